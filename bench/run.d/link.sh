#!/usr/bin/env bash
# Single reads against tarvel-sim, both protocols, and the same reads by libmodbus.
set -uo pipefail
bin=$1 work=$2
echo
echo "== 2000 single reads at 38400 bit/s 8E1 (tarvel-sim on a pseudo-terminal)"
maker=$("$bin/bench_link_reads" "$work/model" maker 2000) ; echo "$maker" | grep -v '^ms-per-exchange'
modbus=$("$bin/bench_link_reads" "$work/model" modbus 2000) ; echo "$modbus" | grep -v '^ms-per-exchange'
if [ -x "$bin/bench_libmodbus_reads" ]; then
  ref=$("$bin/bench_libmodbus_reads" "$work/model" 2000); echo "$ref" | grep -v '^ms-per-exchange'
  ours=$(echo "$modbus" | awk '/^ms-per-exchange/ {print $3}')
  theirs=$(echo "$ref" | awk '/^ms-per-exchange/ {print $3}')
  awk -v o="$ours" -v t="$theirs" 'BEGIN { r = o / t; printf "%-52s %12.3f %-4s goal %-8.3g ratio-to-goal %.3f %s\n", "MODBUS-RTU ms per exchange: ours / libmodbus", r, "x", 1, r, (r <= 1 ? "ok" : "MISSED") }'
else
  echo "libmodbus benchmark not built (make bench installs libmodbus-dev)"
fi
