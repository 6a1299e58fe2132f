#!/usr/bin/env bash
# The monitoring chart: the windows' thread during a recording, and drawing a full sweep.
set -uo pipefail
bin=$1 work=$2
[ -x "$bin/bench_monitor_chart" ] || { echo "bench_monitor_chart not built"; exit 0; }
echo
echo "== Monitoring chart (offscreen, 900 x 480)"
runtime="$work/runtime"; mkdir -p -m 700 "$runtime"
XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$runtime}" "$bin/bench_monitor_chart"
