#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the address of the Debian archive this machine's apt is configured
# with: the first binary ("deb") source whose suite is not a security suite,
# from /etc/apt/sources.list, sources.list.d/*.list or sources.list.d/*.sources.
# Exits 1, saying so, when apt names none.
set -euo pipefail
root=${APT_ROOT:-}

one_line_sources() {
  local file kind
  for file in "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*.list; do
    [[ -r $file ]] || continue
    while read -r kind rest; do
      [[ $kind == deb ]] || continue
      # deb [options] URI SUITE COMPONENTS...
      read -r -a words <<<"$rest"
      local i=0
      if [[ ${words[0]:-} == \[* ]]; then
        while ((i < ${#words[@]})) && [[ ${words[i]} != *\] ]]; do ((i += 1)); done
        ((i += 1))
      fi
      local uri=${words[i]:-} suite=${words[i + 1]:-}
      if [[ -n $uri && $suite != *-security ]]; then
        echo "$uri"
        return 0
      fi
    done <"$file"
  done
  return 1
}

deb822_sources() {
  local file
  for file in "$root"/etc/apt/sources.list.d/*.sources; do
    [[ -r $file ]] || continue
    # One stanza a paragraph: the URIs of the first with Types deb and a suite
    # that is not a security suite.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites !~ /-security/) { split(uris, u, " "); print u[1]; found = 1; exit }
        types = ""; uris = ""; suites = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      END { if (!found) flush() }
    ' "$file" | grep . && return 0
  done
  return 1
}

if ! one_line_sources && ! deb822_sources; then
  echo "apt names no Debian archive here (/etc/apt/sources.list, sources.list.d): give its address" >&2
  exit 1
fi
