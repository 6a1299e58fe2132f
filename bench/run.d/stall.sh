#!/usr/bin/env bash
# The windows' thread during an import of the 2000-parameter model at 38400 bit/s.
set -uo pipefail
bin=$1 work=$2
[ -x "$bin/bench_gui_stall" ] || { echo "bench_gui_stall not built"; exit 0; }
echo
echo "== The windows' thread during an import (2000 parameters, 38400 bit/s, offscreen)"
XDG_RUNTIME_DIR="$work" "$bin/bench_gui_stall" "$work/model"
