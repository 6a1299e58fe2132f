#!/usr/bin/env bash
# Runs every benchmark and prints each figure with its ratio to the goal.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/tarvel-genmodel" "$work/model" --lng-from "$bin/lng" >/dev/null
echo "== Model load (2000 parameters)"
"$bin/bench_model_load" "$work/model" SYN2K 1.00
for extra in "$(dirname "$0")"/run.d/*.sh; do
  [ -e "$extra" ] && bash "$extra" "$bin" "$work"
done
exit 0
