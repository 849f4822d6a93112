#!/usr/bin/env bash
# Builds the arm64 sysroot the cross build compiles against and qemu runs in: Debian 12's arm64
# packages unpacked into a folder (default build/arm64-sysroot). A folder rather than dpkg's
# multiarch: installing :arm64 -dev packages beside the amd64 ones forces the amd64 libraries to
# the exact same version, upgrading (or removing) packages a machine already builds with.
# Idempotent: a sysroot made from the same package list is kept.
set -euo pipefail

ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)/build/arm64-sysroot}"
MIRROR="${ARM64_MIRROR:-http://deb.debian.org/debian}"

PACKAGES=(
  libc6-dev libstdc++-12-dev
  libsodium-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libfmt-dev libutf8proc-dev libcpp-httplib-dev libstb-dev libboost-dev zlib1g-dev
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libsecret-1-dev libgtest-dev libgmock-dev libbenchmark-dev
)
LIST="$(printf '%s\n' "${PACKAGES[@]}")"
STAMP="$ROOT/.brisko-packages"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$LIST" ]; then
  exit 0
fi

echo "Building the arm64 sysroot in $ROOT"
rm -rf "$ROOT"
mkdir -p "$ROOT"
# --foreign only downloads and unpacks: nothing arm64 is run, so no binfmt or chroot is needed.
debootstrap --arch=arm64 --foreign --variant=minbase \
  --include="$(IFS=,; echo "${PACKAGES[*]}")" bookworm "$ROOT" "$MIRROR"
for deb in "$ROOT"/var/cache/apt/archives/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$ROOT"
done
rm -rf "$ROOT"/var/cache/apt/archives/*.deb "$ROOT/debootstrap"
# Absolute links (libfoo.so -> /usr/lib/...) would point into the host: make them relative.
find "$ROOT" -xdev -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target="$(readlink "$link")"
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$ROOT$target")" "$link"
done
printf '%s\n' "$LIST" > "$STAMP"
