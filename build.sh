#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian or Ubuntu machine, builds Velmoro, then runs it or its tests.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run every test (the format,
#                     layering and warnings checks among them), run them all again
#                     under the address and undefined-behaviour sanitizers, then
#                     build the fuzz targets with clang and fuzz each for a few seconds
#   ./build.sh test_sanitized   the sanitizer pass alone
#   ./build.sh test_fuzz        the fuzz targets alone
#   ./build.sh windows [--archive URI]
#                     optional: the window, the tool and the importer cross-built
#                     for Windows with Qt built from Debian's sources, their tests
#                     run under wine, an installer and a zip (tools/windows/build-windows.sh)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make
  libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev qt6-svg-dev qt6-translations-l10n
  fonts-wine
  xvfb
  bash-completion desktop-file-utils appstream dpkg-dev file man-db
  clang-format clang libclang-rt-14-dev
)

# For ./build.sh windows only: MinGW-w64, wine and an X server for it, GoogleTest's
# sources, what building SQLite and Qt from Debian's source packages needs (the
# host's Qt of the same version lends its tools), Qt's translations, NSIS and zip.
windows_packages=(
  cmake g++ make ninja-build pkg-config
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb
  googletest
  dpkg-dev tcl
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
  nsis zip
)

setup() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return
  fi
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}. Install them as root (apt-get install), or install sudo." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$(nproc)"
}

# The whole suite again, built by g++ with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/: the first report of either
# (a leak included), and any index of a standard container out of its bounds,
# stops the test it happens in and fails the run.
test_sanitized() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
    -DVELMORO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
  cmake --build build-asan -j "$(nproc)"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
}

# The fuzz targets, built by clang (warnings as errors there too) into
# build-fuzz/, each fuzzed for VELMORO_FUZZ_SECONDS (3) from its corpus.
test_fuzz() {
  CXX=clang++ cmake -S . -B build-fuzz -DVELMORO_BUILD_UI=OFF -DVELMORO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
  cmake --build build-fuzz -j "$(nproc)"
  VELMORO_FUZZ_SECONDS="${VELMORO_FUZZ_SECONDS:-3}" \
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)"
}

case "${1:-}" in
  run)
    setup
    build
    if [[ -x build/bin/velmoro && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
      exec build/bin/velmoro
    fi
    echo "No display here: the command-line tool instead."
    build/bin/velmoro-cli --help
    exec build/bin/velmoro-cli calcola --cognome ROSSI --nome MARIO --data 01/01/1980 --sesso M --comune ROMA
    ;;
  test)
    setup
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    test_sanitized
    test_fuzz
    ;;
  test_sanitized)
    setup
    test_sanitized
    ;;
  test_fuzz)
    setup
    test_fuzz
    ;;
  windows)
    packages=("${windows_packages[@]}")
    setup
    exec tools/windows/build-windows.sh "${@:2}" build-windows
    ;;
  *)
    echo "usage: $0 run|test|test_sanitized|test_fuzz|windows" >&2
    exit 64
    ;;
esac
