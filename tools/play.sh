#!/usr/bin/env bash
# Plays the game from a build folder (default build/dev): starts the local stand-in servers
# (brisko-localnet serve) on the addresses the game's development settings name, waits until the game
# server answers, runs the windowed game and stops the servers when the game exits (also on Ctrl+C).
# Without a display it says so and runs the headless boot instead.
#   tools/play.sh [build-dir] [brisko options...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build/dev}"
shift || true
game="$build/src/app/brisko"
localnet="$build/tools/localnet/brisko-localnet"
settings="$root/data/settings/localnet.json"
# The stand-in's own settings: the shop account's key and the owner, for the share it pays per purchase.
server_settings="$root/tools/localnet/server-settings.json"
if [[ ! -x "$game" ]]; then
    echo "play.sh: $game not found; build first (make build)" >&2
    exit 1
fi

# The game's own folder for writable files; the logs of this run go there too.
data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
data_dir="$data_home/brisko"
mkdir -p -m 0700 "$data_dir"
localnet_log="$data_dir/localnet.log"

# "http://127.0.0.1:18780/" -> 18780; the settings are the source of truth for every port.
port_of() { sed -E 's|^[a-z]+://[^:/]+:([0-9]+).*$|\1|' <<<"$1"; }
setting() { jq -r "$1 // empty" "$settings" 2>/dev/null || true; }
game_url="$(setting '.gameServer.baseUrl')"
api_url="$(setting '.chain.networks.MainNet.api')"
node_url="$(setting '.chain.networks.MainNet.node')"
shop_address="$(setting '.shop.toAddress')"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${SDL_VIDEODRIVER:-}" != "offscreen" ]]; then
    echo "play.sh: no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set);" \
         "running the headless boot instead (make play-headless)"
    window=0
else
    window=1
fi

localnet_pid=""
stop_localnet() {
    if [[ -n "$localnet_pid" ]] && kill -0 "$localnet_pid" 2>/dev/null; then
        kill -TERM "$localnet_pid" 2>/dev/null || true
        wait "$localnet_pid" 2>/dev/null || true
        echo "play.sh: local servers stopped"
    fi
    localnet_pid=""
}
trap stop_localnet EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

answers() {
    curl -s -o /dev/null --max-time 1 -d get=35 "${game_url%/}/connect/versions.php"
}

if [[ ! -x "$localnet" ]]; then
    echo "play.sh: $localnet not built; the game runs without its online world"
elif [[ -z "$game_url" || -z "$api_url" || -z "$node_url" ]]; then
    echo "play.sh: $settings does not name the game server and chain addresses; not starting local servers" >&2
elif answers; then
    echo "play.sh: local servers already answer at $game_url; using them"
else
    args=(serve --game-port "$(port_of "$game_url")" --api-port "$(port_of "$api_url")"
          --node-port "$(port_of "$node_url")")
    if [[ -f "$server_settings" ]]; then
        args+=(--settings "$server_settings")
    else
        echo "play.sh: no $server_settings; the owner's share of purchases is not paid by the server"
    fi
    if [[ -n "$shop_address" ]]; then
        args+=(--shop-address "$shop_address")
    else
        echo "play.sh: no shop address in $settings; payments are confirmed only to one the server's settings name"
    fi
    "$localnet" "${args[@]}" >>"$localnet_log" 2>&1 &
    localnet_pid=$!
    for _ in $(seq 1 100); do
        if answers; then
            break
        fi
        if ! kill -0 "$localnet_pid" 2>/dev/null; then
            wait "$localnet_pid" 2>/dev/null || true
            localnet_pid=""
            echo "play.sh: the local servers did not start; see $localnet_log" >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! answers; then
        echo "play.sh: the local servers do not answer at $game_url after 10 s; see $localnet_log" >&2
        exit 1
    fi
    echo "play.sh: local servers at $game_url (pid $localnet_pid), log $localnet_log"
fi

echo "play.sh: game log $data_dir/brisko.log"
status=0
if [[ "$window" -eq 1 ]]; then
    "$game" "$@" || status=$?
else
    headless="$build/src/app/brisko-headless"
    [[ -x "$headless" ]] || headless="$game"
    "$headless" --headless --seconds 5 "$@" || status=$?
fi
exit "$status"
