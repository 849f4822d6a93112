#!/usr/bin/env bash
# Fails when a tracked C++ file is not clean under the repository's .clang-format (run `make format`).
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.h' '*.cpp' | xargs -r -P "$(nproc)" -n 40 sh -c \
    'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)
if [ -n "$bad" ]; then
    echo "Not clean under .clang-format (run make format):"
    echo "$bad"
    exit 1
fi
