#!/usr/bin/env bash
# The demo: the shipped demo model, shown through the command line.
set -euo pipefail
bin=${1:-build/bin}
cli="$bin/tarvel-cli"

echo "== Models shipped with Tarvel"
"$cli" models --data-dir "$bin"
echo
echo "== Parameter table of RVE40 (English)"
"$cli" table --data-dir "$bin" --type RVE40 --language English | head -n 25
echo "..."
echo
echo "== The same in German (decimal comma, ';' between fields)"
"$cli" table --data-dir "$bin" --type RVE40 --language German | head -n 8
echo "..."
