#!/usr/bin/env bash
# Builds goldspiral's Debian package from a Release build and checks it with lintian.
#   scripts/package.sh     leaves build-package/goldspiral_VERSION-1_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
      -DGOLDSPIRAL_BENCH=OFF -DGOLDSPIRAL_WINDOW=ON >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/goldspiral_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
# Errors fail the build; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "lintian: no errors"
