#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the normal build, the
# sanitizer build (address + undefined) and a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
scripts/setup.sh
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee "$logs/normal.log"

echo "== sanitizer build (address + undefined) and test"
scripts/build.sh build-asan -DKORVEX_SANITIZE=ON -DKORVEX_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/sanitizers/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" | tee "$logs/asan.log"

echo "== fuzz targets (bounded)"
scripts/build.sh build-fuzz -DKORVEX_FUZZ=ON -DKORVEX_UI=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/fuzz.sh build-fuzz "${KORVEX_FUZZ_SECONDS:-30}"

# One closing line over both test runs ("out of N" counts every test).
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$logs"/*.log
