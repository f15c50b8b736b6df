#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the Windows installer under wine, for the current user and then for all
# users: it installs silently, the Start menu entry and the uninstall entry are
# there, the installed tool computes a code and the window starts; the uninstaller
# then leaves nothing of the program behind (files, folders, Start menu, registry).
#   tools/windows/try-installer.sh WINEPREFIX velmoro-setup-VERSION.exe
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
setup=$(realpath "$2")
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmoro'

fail() {
  echo "try-installer: $*" >&2
  exit 1
}

# A Windows folder of the prefix (an environment variable's value) as a path here.
unix_folder() {
  local value
  value=$(wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r')
  winepath -u "$value" 2>/dev/null
}

# What the prefix holds, but for wine's own changing folders and files.
listing() {
  (cd "$WINEPREFIX/drive_c" && find . \( -ipath './windows' -o -ipath '*/temp' \) -prune -o -print |
    sort)
}

# Waits until the path is gone: the uninstaller finishes in a copy of itself.
wait_gone() {
  for _ in $(seq 120); do
    [[ -e $1 ]] || return 0
    sleep 0.5
  done
  return 1
}

try_mode() {
  local mode=$1 hive programs menu dir before after
  if [[ $mode == CurrentUser ]]; then
    hive=HKCU
    programs=$(unix_folder LOCALAPPDATA)/Programs
    menu=$(unix_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs
  else
    hive=HKLM
    programs=$(unix_folder ProgramW6432)
    menu=$(unix_folder ProgramData)/Microsoft/Windows/Start\ Menu/Programs
  fi
  dir=$programs/Velmoro
  before=$(listing)

  wine "$setup" /S "/$mode" </dev/null || fail "$mode: the installer failed"
  [[ -f $dir/velmoro.exe && -f $dir/comuni.db && -f $dir/platforms/qwindows.dll ]] ||
    fail "$mode: the program is not in $dir"
  [[ -f $menu/Velmoro.lnk ]] || fail "$mode: no Start menu entry in $menu"
  wine reg query "$hive\\$key" /v UninstallString </dev/null >/dev/null 2>&1 ||
    fail "$mode: no uninstall entry under $hive"

  local code
  code=$(cd /tmp && wine "$dir/velmoro-cli.exe" calcola --cognome ROSSI --nome MARIO \
    --data 01/01/1980 --sesso M --comune ROMA </dev/null | tr -d '\r')
  [[ $code == RSSMRA80A01H501U ]] || fail "$mode: the installed tool printed '$code'"
  # The window starts and stays up until it is closed.
  wine "$dir/velmoro.exe" </dev/null >/dev/null 2>&1 &
  local window=$!
  sleep 5
  kill -0 "$window" 2>/dev/null || fail "$mode: the installed window did not stay up"
  wine taskkill /IM velmoro.exe /F </dev/null >/dev/null 2>&1 || true
  wait "$window" 2>/dev/null || true

  wine "$dir/uninstall.exe" /S "/$mode" </dev/null || fail "$mode: the uninstaller failed"
  wait_gone "$dir" || fail "$mode: $dir is still there: $(ls -R "$dir" | head)"
  [[ ! -e $menu/Velmoro.lnk ]] || fail "$mode: the Start menu entry is still there"
  if wine reg query "$hive\\$key" </dev/null >/dev/null 2>&1; then
    fail "$mode: the uninstall entry is still under $hive"
  fi
  after=$(listing)
  if [[ $before != "$after" ]]; then
    fail "$mode: left behind: $(diff <(echo "$before") <(echo "$after") | grep '^>' | head)"
  fi
  echo "Installer, $mode: installed, started, uninstalled, nothing left behind."
}

try_mode CurrentUser
try_mode AllUsers
