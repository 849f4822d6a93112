#!/usr/bin/env bash
# Runs the game from a build folder (default build/dev). For now that is the headless boot shown in the
# terminal; when the build has the local stand-in servers (brisko-localnet), they run in the background for
# as long as the game does.
set -euo pipefail

build="${1:-build/dev}"
shift || true
game="$build/src/app/brisko"
if [[ ! -x "$game" ]]; then
    echo "play.sh: $game not found; build first (make build)" >&2
    exit 1
fi

localnet=""
for candidate in "$build/tools/localnet/brisko-localnet" "$build/tools/localnet/localnet"; do
    if [[ -x "$candidate" ]]; then
        localnet="$candidate"
        break
    fi
done

localnet_pid=""
stop_localnet() {
    if [[ -n "$localnet_pid" ]] && kill -0 "$localnet_pid" 2>/dev/null; then
        kill "$localnet_pid" 2>/dev/null || true
        wait "$localnet_pid" 2>/dev/null || true
    fi
}
trap stop_localnet EXIT

if [[ -n "$localnet" ]]; then
    "$localnet" serve &
    localnet_pid=$!
    echo "play.sh: local servers started ($localnet, pid $localnet_pid)"
fi

if [[ $# -gt 0 ]]; then
    "$game" "$@"
else
    "$game" --headless --seconds 5
fi
