#!/usr/bin/env bash
# Monitoring: sample period, deadline jitter and CPU against tarvel-sim, and a
# simulated day of continuous logging.
set -uo pipefail
bin=$1
echo
echo "== Monitoring at 38400 bit/s 8E1, 8 channels with alarm and trip (tarvel-sim on a pseudo-terminal)"
"$bin/bench_monitor" "$bin"
