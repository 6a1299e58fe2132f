#!/usr/bin/env bash
# Start-up of the desktop program to its shown main window and table with the
# 2000-parameter model, the stored model taken without any search, against the
# model load alone measured in the same run.
set -uo pipefail
bin=$1 work=$2
[ -x "$bin/tarvel" ] || { echo "tarvel not built"; exit 0; }
dir="$work/startup"
rm -rf "$dir"; mkdir -p "$dir"; cp -r "$work/model/dat" "$work/model/lng" "$dir/"
{
  printf '[Language]\r\nEnglish=0\r\n[Default]\r\nLangNo=0\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n'
  printf '[Options]\r\nCheckLang=1\r\nCheckInv=1\r\nRegistFile=0\r\n'
  # The start-up link check answers at once: a virtual inverter is on COM1.
  printf '[Comms]\r\nCommport=0\r\nBaudrate=5\r\nParity=1\r\nPrtocol=0\r\n[Ports]\r\nCOM1=%s/COM1\r\n' "$dir"
} > "$dir/Tarvel.ini"
chmod 700 "$dir"
"$bin/tarvel-sim" --data-dir "$work/model" --type SYN2K --baud 38400 --link "$dir/COM1" >/dev/null 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "$dir/COM1" ] && break; sleep 0.1; done
echo
echo "== Start-up of tarvel with the 2000-parameter model (offscreen, stored model, no search)"
# Each run reports its start-up (from the program's own code after the toolkit is up,
# and from main()) and the model load inside that very start-up.
runs=""
for _ in 1 2 3 4 5 6 7; do
  runs+=$(XDG_RUNTIME_DIR="$dir" QT_QPA_PLATFORM=offscreen timeout 60 "$bin/tarvel" --data-dir "$dir" --startup-report 2>/dev/null \
      | awk '/^startup-ms/ {s=$2} /^startup-from-main-ms/ {m=$2} /^model-load-ms/ {l=$2} END {if (l > 0) print s, m, l}')
  runs+=$'\n'
done
echo "$runs" | awk 'NF == 3 {s[++n]=$1; m[n]=$2; l[n]=$3}
  function median(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t } return a[int((n + 1) / 2)] }
  END {
    if (n == 0) { print "tarvel did not report its start-up"; exit }
    S = median(s, n); M = median(m, n); L = median(l, n)
    printf "start-up to shown windows (median of %d): %.1f ms after the toolkit is up, %.1f ms from main(); model load inside it: %.1f ms\n", n, S, M, L
    r = S / L
    printf "%-52s %12.3f %-4s goal %-8.3g ratio-to-goal %.3f %s\n", "start-up / model load", r, "x", 2, r / 2, (r <= 2 ? "ok" : "MISSED")
  }'
