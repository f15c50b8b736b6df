#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds Qt for 64-bit Windows from Debian's own source packages of Qt base
# and Qt SVG (those of the machine's release, Debian's patches applied), with
# Debian's MinGW-w64 and the host's Qt tools (moc, rcc, uic of the same version):
#   tools/windows/build-qt.sh CACHE_DIR
# Only what the program needs: Core, Gui, Widgets, Test, the Windows platform and
# style plugins, the SVG image plugin; Qt's bundled zlib, libpng, FreeType,
# HarfBuzz and PCRE2; no network, SQL or D-Bus. The result goes to
# CACHE_DIR/qt-<version>-<hash of this configuration> and is reused while it is
# complete; the last line printed is that folder. Qt SVG's source is optional:
# without it the folder holds Qt base alone.
# VELMORO_QT_JOBS (default at most 5) bounds the parallel compilers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$(realpath -m "$1")
toolchain=$here/mingw-w64-x86_64.cmake
jobs=${VELMORO_QT_JOBS:-$(($(nproc) < 5 ? $(nproc) : 5))}

# The host's Qt, whose tools the cross build runs: its version is the one built.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)
[[ -n $version ]] || { echo "qt6-base-dev-tools is not installed." >&2; exit 1; }
upstream=${version%%+*}
upstream=${upstream%%-*}

base_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DVELMORO_MINGW_SHARED_RUNTIME=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
  # Debian's source drops src/3rdparty/wintab, which tablet events need.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_png=ON
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_vulkan=OFF
)
# The folder changes with the version, these options and the tool chain.
hash=$( (echo "$version"; printf '%s\n' "${base_options[@]}"; cat "$toolchain"; \
         x86_64-w64-mingw32-g++-posix --version | head -n 1) | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-$hash
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
work=$cache/work-$upstream
mkdir -p "$work"
# Qt's own qt-cmake goes on using the tool chain file it was built with: a copy
# of it in the cache, which outlives this clone.
cp "$toolchain" "$cache/mingw-w64-x86_64.cmake"
toolchain=$cache/mingw-w64-x86_64.cmake

# The tree of a Debian source package, fetched into work/source-PACKAGE once.
source_tree() {
  local package=$1 want=$2 tree
  tree=$(find "$work/source-$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*" -print -quit 2>/dev/null || true)
  if [[ -z $tree || ! -f $tree/CMakeLists.txt ]]; then
    rm -rf "$work/source-$package"
    "$here/apt-source.sh" "$work" "$work/source-$package" "$package=$want" >&2 || return 1
    tree=$(find "$work/source-$package" -mindepth 1 -maxdepth 1 -type d -name "$package-*" -print -quit)
    [[ -n $tree ]] || return 1
  fi
  echo "$tree"
}

# Qt base, of the host Qt's version.
built="built in"
if [[ -f $prefix/.base-complete ]]; then
  built="from the cache, its SVG module tried again in"
else
  base_tree=$(source_tree qt6-base "$version")
  rm -rf "$prefix" "$work/build-base"
  cmake -S "$base_tree" -B "$work/build-base" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${base_options[@]}" >&2
  cmake --build "$work/build-base" --parallel "$jobs" >&2
  cmake --install "$work/build-base" >&2
  touch "$prefix/.base-complete"
fi

# Qt SVG against the Qt just installed (its qt-cmake brings the tool chain along).
# When its source cannot be fetched, Qt base alone is the result, said so; the
# next run tries again.
elapsed() {
  local seconds=$(($(date +%s) - start))
  echo "$((seconds / 60)) min $((seconds % 60)) s"
}
if ! svg_tree=$(source_tree qt6-svg "$(dpkg-query -W -f='${Version}' qt6-svg-dev)"); then
  echo "Qt SVG's source package could not be fetched (see apt-get's error above): Qt $upstream" \
    "for Windows without it, $built $(elapsed), in $prefix." >&2
  echo "$prefix"
  exit 0
fi
rm -rf "$work/build-svg"
"$prefix/bin/qt-cmake" -S "$svg_tree" -B "$work/build-svg" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >&2
cmake --build "$work/build-svg" --parallel "$jobs" >&2
cmake --install "$work/build-svg" >&2

touch "$prefix/.complete"
echo "Qt $upstream for Windows built in $(elapsed) into $prefix." >&2
echo "$prefix"
