#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one window test program on an X server of its own (Xvfb, on a display
# that the server picks itself, so that tests run side by side never share
# one), with Qt's xcb platform, as on a desktop.
#   run_under_xvfb.sh XVFB PROGRAM [ARGUMENTS...]
set -uo pipefail
xvfb=$1
shift
work=$(mktemp -d)
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The server writes its display number, then a line end, once it takes clients.
for _ in $(seq 200); do
  if grep -q . "$work/display" 2>/dev/null && [[ $(tail -c1 "$work/display" | od -An -c) == *'\n'* ]]; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n1 "$work/display")
if [[ -z $display ]]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
