#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, then builds and runs every test: once in the default
# (RelWithDebInfo) configuration (its symbolic derivation checks beside its build) and once under
# AddressSanitizer + UndefinedBehaviorSanitizer; then the tests of the libraries that run threads
# (six test executables: the link, the reverb engine, the reverb category, the SDK, the simulated
# device and the application) under ThreadSanitizer. The tsan presets build and run only those.
# Last, the libFuzzer targets are built with clang (fuzz preset), so that they keep compiling; they
# are not run here (scripts/fuzz.sh runs one).
#   scripts/test.sh            all four configurations
#   scripts/test.sh default    one of them (default, asan, tsan or fuzz)
# With VARNOCK_PRUNE_BUILDS=1 (CI sets it) each configuration's build tree is removed once its tests
# have passed, so that the four trees never fill the disk at once; the compiler cache stays.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh

# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
# Four configurations share the cache: keep it large enough for all of them.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

# The parallel jobs within the memory, not only within the cores.
. scripts/build-jobs.sh

prune_build() {
  if [ "${VARNOCK_PRUNE_BUILDS:-0}" = 1 ]; then
    rm -rf "build/$1"
  fi
}

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default asan tsan fuzz)

for preset in "${presets[@]}"; do
  if [ "$preset" = fuzz ]; then
    echo "== fuzz: configure, build the fuzz targets (not run)"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    prune_build fuzz
    continue
  fi
  echo "== ${preset}: configure, build, test"
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = default ]; then
    # The derivation checks read only source files and spend minutes in sympy: they run beside the
    # build, on a few cores, and the build waits for nothing from them. The first listing brings
    # every test list up to date before anything is built, so that the run in the background
    # never reads a test executable while it is being linked.
    derivation_log="build/default/derivation-checks.log"
    ctest --preset default -N -L '^derivation$' >/dev/null
    ctest --preset default -L '^derivation$' -j 4 >"$derivation_log" 2>&1 &
    derivations=$!
    trap 'kill "$derivations" 2>/dev/null || true' EXIT
    cmake --build --preset default -j "$jobs"
    derivation_result=0
    wait "$derivations" || derivation_result=$?
    trap - EXIT
    cat "$derivation_log"
    [ "$derivation_result" -eq 0 ] || exit "$derivation_result"
    ctest --preset default -LE '^derivation$'
    prune_build default
    continue
  fi
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
  prune_build "$preset"
done
