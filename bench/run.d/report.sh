#!/usr/bin/env bash
# The parameter report of the generated model written to PDF, and its page count.
set -uo pipefail
bin=$1 work=$2
[ -x "$bin/bench_report_pdf" ] || { echo "bench_report_pdf not built"; exit 0; }
echo
echo "== Parameter report to PDF (2000 parameters, A4 portrait, offscreen)"
runtime="$work/runtime"; mkdir -p -m 700 "$runtime"
XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$runtime}" "$bin/bench_report_pdf" "$work/model"
