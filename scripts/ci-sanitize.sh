#!/usr/bin/env bash
# The second build of CI: everything with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer (with float-cast-overflow, which "undefined" leaves out: a NaN or 1e30
# from a file cast to an int), then the whole suite. Any report of either ends its process with an
# error, so it fails the test it happened in; the executable tests start the sanitized linye.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${LINYE_JOBS:-$(nproc)}"
extra=()
if [ "${CI:-}" = "true" ]; then extra+=(-DLINYE_WERROR=ON); fi
# -O1, the level the sanitizers are made for: at -O3 the instrumented build costs twice the compile
# time (a test file 55 CPU-seconds against 27) for checks that find the same faults.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DLINYE_SANITIZE=address -DLINYE_BENCH=OFF "${extra[@]}" >/dev/null
cmake --build build-asan -j "$jobs"
cd build-asan
ctest --output-on-failure -j "$jobs"
