#!/usr/bin/env bash
# Whole-model import against tarvel-sim, and parameter-file writing and reading.
set -uo pipefail
bin=$1 work=$2
echo
echo "== Import of the 2000-parameter model at 38400 bit/s 8E1"
"$bin/bench_transfer" "$work/model" import-maker
"$bin/bench_transfer" "$work/model" import-modbus
echo
echo "== Parameter file of 2000 parameters"
"$bin/bench_transfer" "$work/model" file
