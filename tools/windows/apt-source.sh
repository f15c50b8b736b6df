#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches Debian source packages of the machine's own release, through an apt
# configuration of its own (the machine's sources and lists stay as they are):
#   tools/windows/apt-source.sh WORK_DIR DEST_DIR PACKAGE...
# The archive is the one the machine's apt sources name for its release
# (/etc/apt/sources.list and /etc/apt/sources.list.d/*.list, *.sources), or the
# address in VELMORO_ARCHIVE when set. The lists are fetched once per WORK_DIR.
set -euo pipefail

work=$1
dest=$2
shift 2

# The release's code name, e.g. bookworm.
release() {
  local name=""
  if [[ -r /etc/os-release ]]; then
    name=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  fi
  if [[ -z $name ]] && command -v lsb_release >/dev/null; then
    name=$(lsb_release -sc)
  fi
  [[ -n $name ]] || { echo "Cannot tell this machine's release (no VERSION_CODENAME in /etc/os-release)." >&2; exit 1; }
  echo "$name"
}

# Prints "URI<TAB>KEYRING" for the first source of SUITE among the machine's
# apt sources (KEYRING empty when the entry names none).
machine_archive() {
  local suite=$1 f
  local files=()
  [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && files+=("$f")
  done
  ((${#files[@]})) || return 0
  for f in "${files[@]}"; do
    if [[ $f == *.sources ]]; then
      # deb822 stanzas: Types, URIs, Suites, Signed-By (a field may go on over
      # indented lines; only its first line matters here).
      awk -v suite="$suite" '
        function flush() {
          if (types ~ /(^| )deb(-src)?( |$)/ && (" " suites " ") ~ (" " suite " ") && uri != "" && enabled != "no") {
            print uri "\t" key; found = 1; exit
          }
          types = ""; suites = ""; uri = ""; key = ""; enabled = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[^ \t]/ {
          field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^[ \t]+/, "")
          if (field == "types") types = $0
          else if (field == "suites") suites = $0
          else if (field == "uris") { split($0, u, /[ \t]+/); uri = u[1] }
          else if (field == "signed-by") { split($0, k, /[ \t]+/); key = k[1] }
          else if (field == "enabled") enabled = tolower($0)
        }
        END { if (!found) flush() }' "$f"
    else
      # One-line entries: deb [options] URI SUITE COMPONENT...
      awk -v suite="$suite" '
        $1 != "deb" && $1 != "deb-src" { next }
        {
          key = ""; i = 2
          if ($2 ~ /^\[/) {
            opts = ""
            for (; i <= NF; i++) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } }
            if (match(opts, /signed-by=[^] ]+/)) key = substr(opts, RSTART + 10, RLENGTH - 10)
          }
          if ($(i + 1) == suite) { print $i "\t" key; exit }
        }' "$f"
    fi
  done | head -n 1
}

suite=$(release)
archive=${VELMORO_ARCHIVE:-}
keyring=""
if [[ -z $archive ]]; then
  line=$(machine_archive "$suite")
  if [[ -z $line ]]; then
    echo "No apt source of this machine names the release $suite; give the archive's address in VELMORO_ARCHIVE." >&2
    exit 1
  fi
  archive=${line%%$'\t'*}
  keyring=${line#*$'\t'}
fi

apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$dest"
options=""
[[ -n $keyring && -r $keyring ]] && options=" [signed-by=$keyring]"
line="deb-src$options $archive $suite main"
apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
             -o APT::Sandbox::User=root)
if [[ ! -f $apt/sources.list || $(cat "$apt/sources.list") != "$line" ]] ||
   ! compgen -G "$apt/lists/*Sources*" >/dev/null; then
  echo "$line" >"$apt/sources.list"
  apt-get "${apt_options[@]}" update
fi
cd "$dest"
apt-get "${apt_options[@]}" source "$@"
