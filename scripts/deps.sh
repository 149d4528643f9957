#!/usr/bin/env bash
# Installs the Debian packages goldspiral needs that this machine lacks.
#   scripts/deps.sh        what building and running the program needs
#   scripts/deps.sh test   and what the tests and benchmarks need as well
#   scripts/deps.sh package   and what building and checking the Debian package needs
set -euo pipefail

packages=(cmake g++ make pkg-config libfreetype-dev libfontconfig-dev libpng-dev libexpat1-dev zlib1g-dev libcairo2-dev libdxflib-dev
          libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
          fonts-ipafont-gothic qt6-base-dev qt6-qpa-plugins qt6-wayland libqt6svg6 libqt6printsupport6 libqt6concurrent6 libgl-dev gzip
          qt6-translations-l10n)
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev lintian file)
fi
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev python3 python3-pil imagemagick util-linux
             clang libclang-rt-dev acl attr strace chromium appstream desktop-file-utils
             poppler-utils python3-ezdxf ffmpeg xvfb xauth x11-utils openbox xdotool xclip time
             at-spi2-core python3-pyatspi dbus
             inkscape python3-lxml python3-cssselect python3-numpy qpdf mupdf-tools parallel)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
