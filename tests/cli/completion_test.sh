#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of velmoro-cli, as bash runs it at a prompt: one row per
# command line typed so far (the cursor at its end) and the words offered.
#   completion_test.sh BASH_COMPLETION_SCRIPT VELMORO_CLI_COMPLETION
set -uo pipefail
. "$1"
. "$2"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/archivi"
touch "$folder/comuni.db" "$folder/persone.csv" "$folder/note.txt" "$folder/altro.pdf"

failures=0
# Completes `line` and compares the sorted words with `expected`.
check() {
  local line=$1 expected=$2
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local previous=''
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  _velmoro_cli velmoro-cli "${COMP_WORDS[COMP_CWORD]}" "$previous"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' gave '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check 'velmoro-cli ' 'aggiorna calcola confronta info iva varianti verifica'
check 'velmoro-cli ver' 'verifica'
check 'velmoro-cli c' 'calcola confronta'
check 'velmoro-cli a' 'aggiorna'
check 'velmoro-cli --' '--dati --help --version'
check 'velmoro-cli calcola --va' '--varianti'
check 'velmoro-cli calcola --c' '--cognome --comune --csv'
check 'velmoro-cli calcola --sesso ' 'F M'
check 'velmoro-cli calcola --cognome ' ''
check 'velmoro-cli verifica --' '--dati --json'
check 'velmoro-cli verifica ' '-'
check 'velmoro-cli confronta --' '--csv --dati --json'
check 'velmoro-cli iva --' '--dati --json'
check 'velmoro-cli iva ' '-'
check 'velmoro-cli info --' '--dati'
check "velmoro-cli --dati $folder/" "$folder/archivi $folder/comuni.db"
check "velmoro-cli --dati $folder/archivi/../co" "$folder/archivi/../comuni.db"
check "velmoro-cli --dati $folder/comuni.db ver" 'verifica'
check "velmoro-cli calcola --csv $folder/" "$folder/archivi $folder/note.txt $folder/persone.csv"
check "velmoro-cli confronta --csv $folder/pe" "$folder/persone.csv"
check "velmoro-cli aggiorna $folder/" "$folder/archivi $folder/persone.csv"
check "velmoro-cli aggiorna $folder/persone.csv $folder/pe" "$folder/persone.csv"
cd "$folder"
check 'velmoro-cli calcola --csv ' '- archivi note.txt persone.csv'
check 'velmoro-cli --dati ' 'archivi comuni.db'

((failures == 0)) && echo "all completions as expected"
exit $((failures > 0))
