#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian 12's packages.
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git clang clang-format libclang-rt-14-dev
  # libraries
  libsodium-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libfmt-dev libutf8proc-dev libcpp-httplib-dev libstb-dev libboost-dev
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  # the sealing key in the desktop's Secret Service (loaded at run time, not linked)
  libsecret-1-dev
  # tests and measurements
  libgtest-dev libgmock-dev libbenchmark-dev glslang-tools xvfb xauth sqlite3 python3
  # a private session bus and keyring for the Secret Service tests
  dbus-bin dbus-daemon gnome-keyring
  # make play: the readiness probe of the local servers and the settings reader
  curl jq
  # data shipped with the game: the bundled font and the mnemonic word list's source
  fonts-dejavu-core python3-mnemonic
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
