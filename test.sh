#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
extra=()
if [ "${CI:-}" = "true" ]; then extra+=(-DLINYE_WERROR=ON); fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLINYE_TESTS=ON -DLINYE_BENCH=ON "${extra[@]}" >/dev/null
cmake --build build -j "$(nproc)"
cd build
ctest --output-on-failure -j "$(nproc)"
