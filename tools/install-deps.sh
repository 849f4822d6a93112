#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian 12's packages.
# Idempotent: packages already present are skipped, so a second run is quick.
# --arm64 adds what the arm64 cross build needs (the cross compiler, qemu, the arm64 sysroot).
set -euo pipefail

ARM64=0
for arg in "$@"; do
  case "$arg" in
    --arm64) ARM64=1 ;;
    *) echo "usage: $0 [--arm64]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git clang clang-format libclang-rt-14-dev lld
  # libraries
  libsodium-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libfmt-dev libutf8proc-dev libcpp-httplib-dev libstb-dev libboost-dev zlib1g-dev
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

if [ "$ARM64" -eq 1 ]; then
  # Host tools only: the arm64 libraries go into a sysroot (tools/arm64-sysroot.sh), not beside the
  # amd64 ones, which multiarch would force to the arm64 packages' exact versions.
  PACKAGES+=(g++-aarch64-linux-gnu qemu-user-static debootstrap)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$ARM64" -eq 1 ]; then
  $SUDO bash "$(dirname "$0")/arm64-sysroot.sh"
  # Tests start the game's programs themselves; the kernel hands arm64 programs to qemu through
  # binfmt_misc. systemd registers Debian's handler at boot; a machine without it (a container) gets
  # it here, from the same file.
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/qemu-aarch64" ]; then
    if [ ! -e "$binfmt/register" ]; then
      $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
    fi
    $SUDO sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $binfmt/register"
  fi
fi
