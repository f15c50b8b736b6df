#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package on a fresh Debian 12 root and runs it there:
#   tools/package/check-install.sh build/velmoro_1.0.0_amd64.deb [ARCHIVE]
# Needs root, mmdebstrap and a Debian archive: ARCHIVE, else $MIRROR, else the
# one this machine's apt is configured with. Never part of the tests.
set -euo pipefail

deb=$(realpath "${1:?usage: $0 velmoro_VERSION_ARCH.deb [ARCHIVE]}")
mirror=${2:-${MIRROR:-$("$(dirname "$0")/apt-archive.sh")}}
checks=$(mktemp)
trap 'rm -f "$checks"' EXIT

cat >"$checks" <<'CHECKS'
#!/bin/sh
set -eu
cd /
fail() { echo "FAILED: $*" >&2; exit 1; }

code=$(velmoro-cli calcola --cognome Rossi --nome Mario --data 01/01/1980 --sesso M --comune Roma)
[ "$code" = RSSMRA80A01H501U ] || fail "calcola gave $code"
echo "calcola: $code"
velmoro-cli verifica PRVSMP80A01H50MJ
[ "$(velmoro-cli varianti RSSMRA80A01H501 | wc -l)" = 128 ] || fail "varianti"
[ "$(velmoro-cli iva 12345678903)" = "Corretta!" ] || fail "iva"
printf 'cognome;nome;datanasc;sesso;comune\nVerdi;Anna;31/12/1999;F;Agliè\n' | velmoro-cli calcola --csv -

# The window starts on Qt's offscreen platform and keeps running until stopped.
status=0
mkdir -p -m 0700 /tmp/runtime
XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=offscreen timeout 3 velmoro 2>/tmp/velmoro.err || status=$?
[ "$status" = 124 ] || { cat /tmp/velmoro.err >&2; fail "the window exited with $status"; }
! grep -i 'could not\|cannot\|failed\|error' /tmp/velmoro.err || fail "the window reported a fault"
echo "window: started and kept running"

[ -s /usr/share/velmoro/FONTI ] || fail "no FONTI"
man -P cat velmoro-cli 2>/dev/null | grep -q 'STATO DI USCITA' || fail "man velmoro-cli"
man -P cat velmoro 2>/dev/null | grep -q 'DESCRIZIONE' || fail "man velmoro"

# Completion of the commands and of an option, as bash does it at a prompt.
words=$(bash -c '. /usr/share/bash-completion/bash_completion
  . /usr/share/bash-completion/completions/velmoro-cli
  COMP_WORDS=(velmoro-cli ver); COMP_CWORD=1; COMP_LINE="velmoro-cli ver"; COMP_POINT=15
  _velmoro_cli velmoro-cli ver velmoro-cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(velmoro-cli calcola --va); COMP_CWORD=2; COMP_LINE="velmoro-cli calcola --va"; COMP_POINT=24
  _velmoro_cli velmoro-cli --va calcola; echo "${COMPREPLY[*]}"
  COMP_WORDS=(velmoro-cli --dati /usr/share/velmoro/co); COMP_CWORD=2
  COMP_LINE="velmoro-cli --dati /usr/share/velmoro/co"; COMP_POINT=${#COMP_LINE}
  _velmoro_cli velmoro-cli /usr/share/velmoro/co --dati; echo "${COMPREPLY[*]}"')
[ "$words" = "$(printf 'verifica\n--varianti\n/usr/share/velmoro/comuni.db')" ] || fail "completion gave: $words"
echo "completion: $(echo $words)"
echo "ALL CHECKS PASSED"
CHECKS

mmdebstrap --variant=apt --include=man-db,bash-completion bookworm /dev/null "$mirror" \
  --customize-hook="copy-in $deb /tmp" \
  --customize-hook="copy-in $checks /tmp" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y /tmp/$(basename "$deb")" \
  --customize-hook="chroot \"\$1\" sh /tmp/$(basename "$checks")"
