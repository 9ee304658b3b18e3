#!/usr/bin/env bash
# Builds the game (Release) into build/ and starts it. Extra arguments go to the game.
# Installs and builds only what playing needs: no test suites, no benchmarks (./test.sh adds them).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLINYE_TESTS=OFF -DLINYE_BENCH=OFF >/dev/null
cmake --build build --target linye -j "$(nproc)"
exec build/linye "$@"
