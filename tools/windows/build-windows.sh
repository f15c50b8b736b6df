#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core (rules, register) and velmoro-cli for 64-bit Windows with
# Debian's MinGW-w64, and runs their tests under wine:
#   tools/windows/build-windows.sh [BUILD_DIR]      (default build-windows/)
# SQLite is built from Debian's own source package (fetched with apt-get source
# through a private apt configuration, the machine's sources untouched) and
# GoogleTest from /usr/src/googletest. Both are built once into BUILD_DIR/deps.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
out=$(realpath -m "${1:-build-windows}")
host=x86_64-w64-mingw32
toolchain=$source_dir/tools/windows/mingw-w64-x86_64.cmake
deps=$out/deps
work=$out/work
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
mkdir -p "$deps" "$work"

# SQLite from Debian's source package, Debian's patches applied; the amalgamation is
# made with the source's own tools (needs tclsh), then compiled for Windows.
build_sqlite() {
  [[ -f $deps/lib/libsqlite3.a ]] && return
  local apt=$work/apt
  rm -rf "$apt" && mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/source"
  echo "deb-src ${DEBIAN_MIRROR:-http://deb.debian.org/debian} bookworm main" >"$apt/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
                 -o APT::Sandbox::User=root)
  apt-get "${options[@]}" update
  (cd "$apt/source" && apt-get "${options[@]}" source sqlite3)
  local tree
  tree=$(find "$apt/source" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' -print -quit)
  mkdir -p "$work/sqlite-amalgamation"
  (cd "$work/sqlite-amalgamation" && "$tree/configure" --disable-tcl >/dev/null && make sqlite3.c)
  mkdir -p "$deps/lib" "$deps/include"
  "$host-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -c \
    "$work/sqlite-amalgamation/sqlite3.c" -o "$work/sqlite3.o"
  "$host-ar" rcs "$deps/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite-amalgamation/sqlite3.h" "$deps/include/"
}

# GoogleTest (with GoogleMock) from Debian's sources.
build_googletest() {
  [[ -f $deps/lib/cmake/GTest/GTestConfig.cmake ]] && return
  cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DVELMORO_WINDOWS_DEPS="$deps"
  cmake --build "$work/googletest" -j "$jobs"
  cmake --install "$work/googletest"
}

build_sqlite
build_googletest

wine_prefix=$out/wine
cmake -S "$source_dir" -B "$out/velmoro" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORO_BUILD_UI=OFF -DVELMORO_BUILD_BENCH=OFF \
  -DVELMORO_WINDOWS_DEPS="$deps" \
  -DVELMORO_WINEPREFIX="$wine_prefix"
if command -v wine >/dev/null; then
  # The prefix is made once, before the build runs the importer and lists the tests.
  [[ -d $wine_prefix ]] || WINEPREFIX=$wine_prefix WINEDEBUG=-all wineboot --init
  # One wine server for the whole run, the build's own (a server left to stop
  # after its last program ends takes down the programs that start meanwhile),
  # with wine's own services started before any test, so that none of them holds
  # a test's output open.
  WINEPREFIX=$wine_prefix wineserver --kill 2>/dev/null || true
  WINEPREFIX=$wine_prefix wineserver --persistent
  trap 'WINEPREFIX=$wine_prefix wineserver --kill' EXIT
  WINEPREFIX=$wine_prefix WINEDEBUG=-all wine cmd /c exit </dev/null >/dev/null 2>&1
fi
cmake --build "$out/velmoro" -j "$jobs"
if command -v wine >/dev/null; then
  # Now and then wine fails to start a program when many start at once; a test
  # that fails three times in a row fails the run.
  ctest --test-dir "$out/velmoro" --output-on-failure -j "$jobs" --repeat until-pass:3
else
  echo "wine is not installed: built, tests not run." >&2
fi
