#!/usr/bin/env bash
# Builds the Debian package from the build tree, then checks what it holds and
# that the programs run from an unpacked copy of it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/tarvel_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KB)"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/tarvel/tarvel ./usr/lib/tarvel/tarvel-cli ./usr/lib/tarvel/tarvel-sim ./usr/lib/tarvel/tarvel_pdf.so \
            ./usr/lib/tarvel/dat/Inverter.ini ./usr/lib/tarvel/lng/English.ini \
            ./usr/bin/tarvel ./usr/bin/tarvel-cli ./usr/bin/tarvel-sim \
            ./usr/share/applications/io.github.tarvel.Tarvel.desktop ./usr/share/mime/packages/tarvel.xml \
            ./usr/share/icons/hicolor/scalable/apps/io.github.tarvel.Tarvel.svg \
            ./usr/share/metainfo/io.github.tarvel.Tarvel.metainfo.xml; do
  grep -qE " $path( ->|$)" <<<"$contents" || fail "the package lacks $path"
done
! grep -qE "_test|bench_|tarvel-genmodel|\.a$" <<<"$contents" || fail "tests or build leftovers in the package"

control=$(dpkg-deb -f "$deb")
grep -q "^Package: tarvel" <<<"$control" || fail "package name"
grep -qE "^Depends:.*libqt6widgets6" <<<"$control" || fail "Depends lacks the Qt libraries: $(grep ^Depends <<<"$control")"

# Unpacked in a scratch root, the commands on the PATH find their data through the links.
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/tarvel-cli" models >"$work/models.txt" || fail "tarvel-cli models from the package"
grep -q "RVE40" "$work/models.txt" || fail "tarvel-cli found no model beside itself"
"$root/usr/bin/tarvel-sim" --help >/dev/null || fail "tarvel-sim --help"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/io.github.tarvel.Tarvel.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.tarvel.Tarvel.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "AppStream metadata"; }
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$root/usr/share/mime/packages/tarvel.xml" || fail "MIME package"
fi
echo "package ok"
