#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with the compiler and linker flags Debian builds its
# own packages with (dpkg-buildflags, every hardening feature), then checks it
# with lintian when that is installed. Configured for /usr, the programs find
# /usr/share/velmoro also by the path built into them.
#   tools/package/build-deb.sh [BUILD_DIR]      (default build-deb/)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DVELMORO_BUILD_TESTS=OFF \
  -DVELMORO_BUILD_BENCH=OFF
cmake --build "$out" -j "$(($(nproc) < 8 ? $(nproc) : 8))"
cmake --build "$out" --target package
if command -v lintian >/dev/null; then
  lintian --info "$out"/velmoro_*.deb
fi
