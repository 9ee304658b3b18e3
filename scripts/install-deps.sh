#!/usr/bin/env bash
# Installs the Debian packages the game needs. Quiet and quick when everything is already there.
#   scripts/install-deps.sh          what building and running the game needs (./run.sh)
#   scripts/install-deps.sh --test   that, plus the test, benchmark, fuzzing and packaging-check tools
#                                    (./test.sh and CI)
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev
  nlohmann-json3-dev libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libstb-dev libgl1-mesa-dri libegl1
  librsvg2-bin
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang-14 libclang-rt-14-dev
  lintian desktop-file-utils appstream
  clang-format
)
case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "用法：scripts/install-deps.sh [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "正在安装缺少的软件包：${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "需要 root 或 sudo 来安装：${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
