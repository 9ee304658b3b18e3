#!/usr/bin/env bash
# CI's soak: ten minutes of game time with the random player on the build test.sh made (a few
# minutes of wall time). The two-hour run is `scripts/soak.sh 120`.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/linye ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$(nproc)" --target linye
fi
dir="$(mktemp -d /tmp/linye-ci-soak.XXXXXX)"
if SOAK_DIR="$dir" scripts/soak.sh "${SOAK_MINUTES:-10}" "${SOAK_SEED:-19}"; then
    rm -rf "$dir"
else
    echo "浸泡测试未通过；存档与日志留在 $dir" >&2
    exit 1
fi
