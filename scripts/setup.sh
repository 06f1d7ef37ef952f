#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavelo need.
# Packages already present are skipped, so a second run takes a second or two.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqt6opengl6-dev
  qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  libsqlite3-dev libssl-dev
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-eng
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-noto-core fonts-dejavu-core fonts-droid-fallback
  xvfb xauth x11-utils dbus dbus-x11
  desktop-file-utils appstream dpkg-dev
  qt6-pdf-dev libpocketsphinx-dev pocketsphinx-en-us espeak-ng poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
