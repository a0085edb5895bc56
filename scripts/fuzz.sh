#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and AddressSanitizer and runs one of them.
#   scripts/fuzz.sh <target> [seconds]     e.g. scripts/fuzz.sh composer_fuzzer 300
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-120}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$target" -j "$(nproc)"
corpus=fuzz/corpus/${target%_fuzzer}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work"/ 2>/dev/null || true
"build/fuzz/fuzz/$target" -max_total_time="$seconds" "$work"
