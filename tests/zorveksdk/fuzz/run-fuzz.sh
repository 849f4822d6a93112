#!/usr/bin/env bash
# Builds the libFuzzer targets with clang against the library's sources and runs each for a bounded
# time. Fails on any crash or sanitizer report.
#   run-fuzz.sh <source-dir> <generated-word-list.cpp> [seconds-per-target]
set -euo pipefail

SOURCE_DIR=$1
WORDLIST_SOURCE=$2
SECONDS_PER_TARGET=${3:-20}
CLANG=${CLANG:-clang++}

if ! command -v "$CLANG" >/dev/null; then
  echo "run-fuzz: $CLANG not found" >&2
  exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$SOURCE_DIR/src" $(pkg-config --cflags libsodium libutf8proc))
LIBS=($(pkg-config --libs libsodium libutf8proc libcurl) -lcrypto -lpthread)

# The library once, instrumented for coverage, then one program per target.
mapfile -t SOURCES < <(find "$SOURCE_DIR/src/zorveksdk" -name '*.cpp' | sort)
SOURCES+=("$WORDLIST_SOURCE")
mkdir -p "$WORK/obj"
compile() {
  local source=$1 index=$2
  "$CLANG" "${FLAGS[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$WORK/obj/$index.o"
}
index=0
for source in "${SOURCES[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do
    wait -n || true
  done
  compile "$source" "$index" &
  index=$((index + 1))
done
wait
OBJECTS=("$WORK"/obj/*.o)
if [ "${#OBJECTS[@]}" -ne "${#SOURCES[@]}" ]; then
  echo "run-fuzz: the library did not compile with $CLANG" >&2
  exit 1
fi

status=0
for target in bech32 hex envelope; do
  "$CLANG" "${FLAGS[@]}" -fsanitize=fuzzer "$SOURCE_DIR/tests/zorveksdk/fuzz/${target}_fuzz.cc" "${OBJECTS[@]}" \
    "${LIBS[@]}" -o "$WORK/${target}_fuzz"
  # A writable copy of the seeds; libFuzzer adds what it finds.
  mkdir -p "$WORK/corpus_$target"
  cp "$SOURCE_DIR/tests/zorveksdk/fuzz/corpus/$target/"* "$WORK/corpus_$target/" 2>/dev/null || true
  DICT=()
  if [ -f "$SOURCE_DIR/tests/zorveksdk/fuzz/$target.dict" ]; then
    DICT=(-dict="$SOURCE_DIR/tests/zorveksdk/fuzz/$target.dict")
  fi
  echo "run-fuzz: $target for ${SECONDS_PER_TARGET}s"
  if ! (cd "$WORK" && "./${target}_fuzz" -max_total_time="$SECONDS_PER_TARGET" -max_len=4096 -print_final_stats=1 \
          "${DICT[@]}" "corpus_$target" > "$WORK/$target.log" 2>&1); then
    echo "run-fuzz: $target FAILED" >&2
    tail -n 60 "$WORK/$target.log" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$WORK/$target.log" || true
  fi
done
exit $status
