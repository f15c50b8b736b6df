#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds Velmoro for 64-bit Windows with Debian's MinGW-w64: the window
# (velmoro.exe), the tool and the importer, their tests run under wine, and the
# program folder packed as an NSIS installer and a portable zip:
#   tools/windows/build-windows.sh [--archive URI] [BUILD_DIR]    (default build-windows/)
# Debian's source packages come through an apt configuration of the script's own
# (the machine's sources and lists untouched), from the archive the machine's apt
# sources name for its release, or from URI. SQLite is built from its source
# package and GoogleTest from /usr/src/googletest, once, into BUILD_DIR/deps;
# Qt base and Qt SVG from theirs by build-qt.sh, once, into the cache folder
# VELMORO_QT_CACHE (default ~/.cache/velmoro-windows), kept across clones.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
out=""
while (($#)); do
  case $1 in
    --archive) export VELMORO_ARCHIVE=$2; shift 2 ;;
    --archive=*) export VELMORO_ARCHIVE=${1#*=}; shift ;;
    -*) echo "usage: $0 [--archive URI] [BUILD_DIR]" >&2; exit 64 ;;
    *) out=$1; shift ;;
  esac
done
out=$(realpath -m "${out:-build-windows}")
host=x86_64-w64-mingw32
toolchain=$source_dir/tools/windows/mingw-w64-x86_64.cmake
deps=$out/deps
work=$out/work
jobs=${VELMORO_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
qt_cache=${VELMORO_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmoro-windows}
mkdir -p "$deps" "$work"
run_start=$(date +%s)

# SQLite from Debian's source package, Debian's patches applied; the amalgamation is
# made with the source's own tools (needs tclsh), then compiled for Windows.
build_sqlite() {
  [[ -f $deps/lib/libsqlite3.a ]] && return
  rm -rf "$work/sqlite-source"
  tools/windows/apt-source.sh "$work" "$work/sqlite-source" sqlite3
  local tree
  tree=$(find "$work/sqlite-source" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' -print -quit)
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
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DVELMORO_WINDOWS_DEPS="$deps" \
    -DVELMORO_MINGW_SHARED_RUNTIME=ON
  cmake --build "$work/googletest" -j "$jobs"
  cmake --install "$work/googletest"
}

build_sqlite
build_googletest
qt=$(tools/windows/build-qt.sh "$qt_cache" | tail -n 1)

# Without Qt SVG (its source could not be fetched) the pictures are drawn by the
# host's Qt SVG at build time, with the same renderer the Linux build uses.
picture_renderer=()
if [[ ! -f $qt/lib/cmake/Qt6Svg/Qt6SvgConfig.cmake ]]; then
  renderer=$work/host/velmoro_render_svg
  if [[ ! -x $renderer || $renderer -ot resources/render_svg.cpp ]]; then
    mkdir -p "$work/host"
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -fPIC resources/render_svg.cpp -o "$renderer" \
      $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
  fi
  picture_renderer=(-DVELMORO_PICTURE_RENDERER="$renderer")
fi

# The DLLs, plugins and translations the programs need, laid out beside them in
# the folder $1 (there is no windeployqt for a cross build); with "tests", Qt Test's too.
lay_out_runtime() {
  local dir=$1 gcc_dir
  mkdir -p "$dir"/{platforms,styles,imageformats,translations}
  gcc_dir=$(dirname "$("$host-g++-posix" -print-libgcc-file-name)")
  cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "$dir/"
  cp "$("$host-g++-posix" -print-file-name=libwinpthread-1.dll)" "$dir/"
  cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$dir/"
  [[ ${2:-} != tests ]] || cp "$qt/bin/Qt6Test.dll" "$dir/"
  [[ ! -f $qt/bin/Qt6Svg.dll ]] || cp "$qt/bin/Qt6Svg.dll" "$dir/"
  cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
  if [[ -f $qt/plugins/imageformats/qsvg.dll ]]; then
    cp "$qt/plugins/imageformats/qsvg.dll" "$dir/imageformats/"
  else
    rmdir "$dir/imageformats" 2>/dev/null || true
  fi
  cp /usr/share/qt6/translations/qtbase_it.qm "$dir/translations/"
  cp tools/windows/qt.conf "$dir/"
}

wine_prefix=$out/wine
build=$out/velmoro
cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORO_BUILD_BENCH=OFF \
  -DVELMORO_WINDOWS_DEPS="$deps;$qt" -DVELMORO_MINGW_SHARED_RUNTIME=ON \
  -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${picture_renderer[@]}" \
  -DVELMORO_WINEPREFIX="$wine_prefix"
# The Qt test programs, the tool and the importer (run by the build) load the
# same DLLs as the window, from bin/.
lay_out_runtime "$build/bin" tests
if command -v wine >/dev/null; then
  # Wine shows the windows of the Qt tests (real Windows windows) on an X server
  # of the run's own when there is no display.
  if [[ -z ${DISPLAY:-} ]] && command -v Xvfb >/dev/null; then
    screen=99
    while [[ -e /tmp/.X$screen-lock || -e /tmp/.X11-unix/X$screen ]]; do screen=$((screen + 1)); done
    Xvfb ":$screen" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$screen"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$screen ]] && break; sleep 0.1; done
  fi
  # The prefix is made once, before the build runs the importer and lists the tests.
  [[ -d $wine_prefix ]] || WINEPREFIX=$wine_prefix WINEDEBUG=-all wineboot --init
  # One wine server for the whole run, the build's own (a server left to stop
  # after its last program ends takes down the programs that start meanwhile).
  WINEPREFIX=$wine_prefix wineserver --kill 2>/dev/null || true
  WINEPREFIX=$wine_prefix wineserver --persistent
  trap 'WINEPREFIX=$wine_prefix wineserver --kill; [[ -z ${xvfb_pid:-} ]] || kill "$xvfb_pid"' EXIT
  # The windows open on a desktop of wine's own (a virtual desktop), which gives
  # the keys to the window in front as Windows does without a window manager.
  # Its process, and wine's own services, are started here, before any test, so
  # that none of them holds a test's output open.
  for setting in 'Explorer /v Desktop /d Default' 'Explorer\Desktops /v Default /d 1280x1024'; do
    # shellcheck disable=SC2086
    WINEPREFIX=$wine_prefix WINEDEBUG=-all wine reg add "HKCU\\Software\\Wine\\"$setting /f \
      </dev/null >/dev/null 2>&1
  done
  WINEPREFIX=$wine_prefix WINEDEBUG=-all \
    wine explorer /desktop=Default,1280x1024 </dev/null >/dev/null 2>&1 &
  for _ in $(seq 50); do
    pgrep -f 'explorer.exe /desktop=Default' >/dev/null && break
    sleep 0.2
  done
  WINEPREFIX=$wine_prefix WINEDEBUG=-all wine cmd /c exit </dev/null >/dev/null 2>&1
fi
cmake --build "$build" -j "$jobs"
if command -v wine >/dev/null; then
  # Now and then wine fails to start a program when many start at once; a test
  # that fails three times in a row fails the run.
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:3
else
  echo "wine is not installed: built, tests not run." >&2
fi

# The program folder: what the installer installs and the zip holds.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
folder=$out/Velmoro
rm -rf "$folder"
lay_out_runtime "$folder"
cp "$build"/bin/{velmoro.exe,velmoro-cli.exe,comuni.db} "$folder/"
cp data/FONTI "$folder/FONTI.txt"
cp LICENSE "$folder/LICENSE.txt"
"$host-strip" "$folder"/*.exe
rm -f "$out/velmoro-$version-windows-x64.zip"
(cd "$out" && zip -qr "velmoro-$version-windows-x64.zip" Velmoro)
# What the installer puts in the program's folder and the uninstaller takes away,
# as NSIS lines.
nsis_files() {
  local folder=$1 rel win
  echo '!ifdef INSTALL'
  while read -r rel; do
    win=${rel//\//\\}
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\""
    find "$folder/$rel" -mindepth 1 -maxdepth 1 -type f -printf 'File "%p"\n' | sort
  done < <(find "$folder" -type d -printf '%P\n' | sort)
  echo 'SetOutPath "$INSTDIR"'
  echo '!else'
  while read -r rel; do
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done < <(find "$folder" -type f -printf '%P\n' | sort)
  while read -r rel; do
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done < <(find "$folder" -mindepth 1 -type d -printf '%P\n' | sort -r)
  echo '!endif'
}
nsis_files "$folder" >"$work/files.nsh"
makensis -V2 -DVERSION="$version" -DSOURCE="$folder" -DFILES="$work/files.nsh" \
  -DICON="$source_dir/resources/velmoro.ico" \
  -DOUTFILE="$out/velmoro-setup-$version.exe" tools/windows/velmoro.nsi
if command -v wine >/dev/null; then
  tools/windows/try-installer.sh "$wine_prefix" "$out/velmoro-setup-$version.exe"
fi
elapsed=$(($(date +%s) - run_start))
echo "Windows build done in $((elapsed / 60)) min $((elapsed % 60)) s:"
echo "  $out/velmoro-setup-$version.exe"
echo "  $out/velmoro-$version-windows-x64.zip"
