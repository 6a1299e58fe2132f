#!/usr/bin/env bash
# The parameter table's fill against formatting its cell texts, on the generated model.
set -uo pipefail
bin=$1 work=$2
echo
echo "== Parameter table fill (2000 parameters)"
"$bin/bench_table_fill" "$work/model"
