#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a desktop reads: the menu
# entry, the AppStream metainfo and the icon. Then makes the Debian package, unpacks it into a
# temporary root (no change to the system) and runs the packaged program.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/usr" >/dev/null
desktop-file-validate "$work/usr/share/applications/app.tavelo.desktop.desktop"
appstreamcli validate --no-net "$work/usr/share/metainfo/app.tavelo.desktop.metainfo.xml"
test -s "$work/usr/share/icons/hicolor/scalable/apps/app.tavelo.desktop.svg"
test -x "$work/usr/bin/tavelo"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb="$(ls "$work"/package/tavelo_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libsqlite3 libtesseract5 tesseract-ocr-eng qt6-image-formats-plugins; do
  grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed"; exit 1; }
done
dpkg -x "$deb" "$work/root"
test -f "$work/root/usr/share/applications/app.tavelo.desktop.desktop"
version="$("$work/root/usr/bin/tavelo" --version)"
[ "$version" = "Tavelo 2.3.1" ] || { echo "tavelo --version said: $version"; exit 1; }
echo "package checked: $(basename "$deb")"
