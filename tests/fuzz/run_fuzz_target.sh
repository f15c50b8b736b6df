#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one fuzz target over its committed corpus; with VELMORO_FUZZ_SECONDS set,
# fuzzes it for that many seconds. New inputs and crashes go to the build
# folder, so that the committed corpus stays as it is.
set -eu
target=$1
corpus=$2
found=$3
mkdir -p "$found"
if [ -z "${VELMORO_FUZZ_SECONDS:-}" ]; then
  exec "$target" -runs=0 -artifact_prefix="$found/" "$corpus"
fi
exec "$target" -max_total_time="$VELMORO_FUZZ_SECONDS" -print_final_stats=1 \
  -artifact_prefix="$found/" "$found" "$corpus"
