#!/usr/bin/env bash
# The demo: the shipped demo model and a virtual inverter (tarvel-sim on a
# pseudo-terminal), in the desktop program when there is a display, else
# driven through tarvel-cli.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
cli="$bin/tarvel-cli"

# With a display, the desktop program itself, on the demo data and a virtual inverter.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/tarvel" ] && [ -z "${TARVEL_DEMO_CLI:-}" ]; then
  echo "Starting tarvel --demo (set TARVEL_DEMO_CLI=1 for the command-line demo)"
  exec "$bin/tarvel" --demo
fi
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

model=(--type RVE40 --cpu 1.20 --capacity -1K5-2)
link=(--port "$work/COM1" --baud 38400 --parity even --protocol maker)

echo "== Models shipped with Tarvel"
"$cli" models --data-dir "$bin"
echo
echo "== Parameter table of RVE40 (first rows)"
"$cli" table "${model[@]}" --language English | sed -n 1,12p
echo "..."
echo
echo "== The same in German (decimal comma, ';' between fields)"
"$cli" table "${model[@]}" --language German | sed -n 1,5p
echo "..."
echo
echo "== A virtual inverter on a pseudo-terminal"
"$bin/tarvel-sim" "${model[@]}" --baud 38400 --parity even --link "$work/COM1" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do [ -e "$work/COM1" ] && break; sleep 0.1; done
echo "tarvel-sim serves $(head -n1 "$work/sim.out") (linked as $work/COM1)"
echo
echo "== Detect the inverter"
"$cli" detect --port "$work/COM1"
echo
echo "== Import every parameter into demo.kvd"
"$cli" import "$work/demo.kvd" "${model[@]}" "${link[@]}"
echo "$(grep -c , "$work/demo.kvd") parameters saved"
echo
echo "== Change acceleration time 1 (0009) on the inverter to 25.5 s"
"$cli" write 0009 25.5 "${model[@]}" "${link[@]}"
echo
echo "== Compare demo.kvd with the inverter"
"$cli" compare "$work/demo.kvd" "${link[@]}" || true
