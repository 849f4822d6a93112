#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its output.
# Usage: tools/run-benchmarks.sh [build-dir (default build/release)] [benchmark options...]
set -euo pipefail
build="${1:-build/release}"
shift || true
found=0
for program in "$build"/bench/bench_*; do
  if [ -f "$program" ] && [ -x "$program" ]; then
    found=1
    echo "== $(basename "$program")"
    "$program" "$@"
    echo
  fi
done
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs in $build/bench; build them with: cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
