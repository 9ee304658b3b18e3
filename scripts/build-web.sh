#!/usr/bin/env bash
# Builds the browser version of the game into build-web/: linye.html, .js, .wasm and .data.
#
# Everything comes from Debian: the emscripten compiler, and SDL2, Bullet, Recast/Detour and FreeType
# compiled with it from Debian's own source packages (apt-get source). The compiled libraries are kept
# under build-web/deps/NAME-VERSION/, so a second run only rebuilds the game; a version bump of a
# source package builds that library anew.
#
#   scripts/build-web.sh            dependencies (cached) and the game
#   scripts/build-web.sh deps       only the dependencies
#
# CMAKE_CXX_COMPILER_LAUNCHER=ccache in the environment caches the game's own objects too.
#
# Each step prints how long it took, so its cost on a small CI machine is visible in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${LINYE_WEB_OUT:-$ROOT/build-web}
# LINYE_WEB_DEPS_DIR keeps the compiled libraries somewhere a fresh clone finds them again (a CI
# machine that builds each submission in a new folder).
DEPS=${LINYE_WEB_DEPS_DIR:-$OUT/deps}
PREFIX=$DEPS/prefix
JOBS=${JOBS:-$(nproc)}
WHAT=${1:-all}

# Debian's emscripten runs its JavaScript tools with the node on the path, which may not be Debian's
# own and then misses Debian's acorn and friends. Its HTML minifier is not packaged either: the
# link passes -sMINIFY_HTML=0 (cmake/Web.cmake).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_FROZEN_CACHE=1

step_start=0
step() { step_start=$(date +%s); echo "== $*"; }
step_done() { echo "== $1: $(( $(date +%s) - step_start )) s"; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
fi
as_root() {
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "需要 root 或 sudo：$*" >&2; exit 1
  fi
  $SUDO "$@"
}

ensure_packages() {
  local want=(emscripten dpkg-dev cmake make nlohmann-json3-dev libglm-dev libstb-dev fonts-wqy-microhei)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "正在安装缺少的软件包：${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# apt-get source needs deb-src lines. When none are configured, one is added beside the binary
# entries, for the same mirrors and suites.
ensure_sources() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/linye-web-src.sources
  echo "添加源码软件源：$list"
  local tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
  elif [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    list=/etc/apt/sources.list.d/linye-web-src.list
    grep '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' >"$tmp"
  else
    . /etc/os-release
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\n' \
      "${VERSION_CODENAME:-bookworm}" >"$tmp"
  fi
  as_root install -m 644 "$tmp" "$list"
  rm -f "$tmp"
  as_root apt-get update -qq
}

# The version apt-get source will fetch, read off its .dsc file name.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' ${1}_\(.*\)\.dsc .*/\1/p" | head -1
}

# Unpacks the Debian source package $1 (patches applied) into $2 and prints the tree's path.
fetch_source() {
  local pkg=$1 dir=$2
  rm -rf "$dir"; mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
    echo "apt-get source $pkg 失败" >&2; exit 1; }
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

EMCMAKE_FLAGS=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions")

# build_dep NAME SOURCE-PACKAGE FUNCTION: builds once per source version, marks it done with a stamp.
build_dep() {
  local name=$1 pkg=$2 fn=$3
  local ver
  ver=$(source_version "$pkg")
  [ -n "$ver" ] || { echo "找不到源码包 $pkg" >&2; exit 1; }
  local stamp=$DEPS/$name-$ver.stamp
  if [ -f "$stamp" ]; then echo "== $name $ver：已缓存"; return 0; fi
  step "$name $ver"
  rm -f "$DEPS/$name"-*.stamp
  local src
  src=$(fetch_source "$pkg" "$DEPS/src/$name")
  local bld=$DEPS/build/$name
  rm -rf "$bld"; mkdir -p "$bld"
  "$fn" "$src" "$bld" >"$DEPS/$name.log" 2>&1 || { tail -40 "$DEPS/$name.log" >&2; exit 1; }
  rm -rf "$DEPS/src/$name" "$bld"
  touch "$stamp"
  step_done "$name $ver"
}

build_sdl2() {
  emcmake cmake -S "$1" -B "$2" "${EMCMAKE_FLAGS[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  cmake --build "$2" -j "$JOBS"
  cmake --install "$2"
}

build_bullet() {
  # Only the three libraries the game links; the demos, extras and tests are left out.
  emcmake cmake -S "$1" -B "$2" "${EMCMAKE_FLAGS[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  cmake --build "$2" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics
  local inc=$PREFIX/include/bullet lib=$PREFIX/lib
  mkdir -p "$inc" "$lib"
  (cd "$1/src" && find . -name '*.h' \( -path './LinearMath/*' -o -path './BulletCollision/*' \
      -o -path './BulletDynamics/*' -o -name 'btBullet*Common.h' \) -exec cp --parents {} "$inc" \;)
  find "$2" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' |
    xargs -I{} cp {} "$lib/"
}

build_recast() {
  emcmake cmake -S "$1" -B "$2" "${EMCMAKE_FLAGS[@]}" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$2" -j "$JOBS" --target Recast Detour DetourCrowd
  local inc=$PREFIX/include/recastnavigation lib=$PREFIX/lib
  mkdir -p "$inc" "$lib"
  cp "$1"/Recast/Include/*.h "$1"/Detour/Include/*.h "$1"/DetourCrowd/Include/*.h "$inc/"
  find "$2" -name 'libRecast*.a' -o -name 'libDetour*.a' | xargs -I{} cp {} "$lib/"
  # Debian's libraries carry no suffix; the game's CMake looks for Recast, Detour and DetourCrowd.
  (cd "$lib" && for f in libRecast-*.a libDetour-*.a libDetourCrowd-*.a; do
     [ -e "$f" ] && mv "$f" "${f%%-*}.a"; done; true)
}

build_freetype() {
  # Only what the game reads: TrueType outlines from one file. No zlib, PNG, bzip2, Brotli or HarfBuzz.
  emcmake cmake -S "$1" -B "$2" "${EMCMAKE_FLAGS[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$2" -j "$JOBS"
  cmake --install "$2"
}

# The header-only libraries come from their Debian packages, linked into the prefix so that the
# host's own /usr/include (its C library) never lands on the compiler's path.
link_headers() {
  mkdir -p "$PREFIX/include"
  local d
  for d in nlohmann glm stb; do
    [ -d "/usr/include/$d" ] || { echo "缺少 /usr/include/$d" >&2; exit 1; }
    ln -sfn "/usr/include/$d" "$PREFIX/include/$d"
  done
}

build_deps() {
  step "Debian 软件包"
  ensure_packages
  ensure_sources
  step_done "Debian 软件包"
  mkdir -p "$DEPS" "$PREFIX"
  build_dep sdl2 libsdl2 build_sdl2
  build_dep bullet bullet build_bullet
  build_dep recast recastnavigation build_recast
  build_dep freetype freetype build_freetype
  link_headers
}

total_start=$(date +%s)
build_deps
if [ "$WHAT" = deps ]; then
  echo "== 依赖共 $(( $(date +%s) - total_start )) s"
  exit 0
fi

mkdir -p "$OUT"
step "游戏"
emcmake cmake -S "$ROOT" -B "$OUT/game" -DCMAKE_BUILD_TYPE=Release -DLINYE_WEB_DEPS="$PREFIX" \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >"$OUT/game.log" 2>&1 ||
  { tail -40 "$OUT/game.log" >&2; exit 1; }
cmake --build "$OUT/game" -j "$JOBS" >>"$OUT/game.log" 2>&1 || { grep -B2 -A12 'error' "$OUT/game.log" | head -80 >&2; exit 1; }
for f in linye.html linye.js linye.wasm linye.data; do cp "$OUT/game/$f" "$OUT/$f"; done
step_done "游戏"
ls -l "$OUT"/linye.* | awk '{ printf "   %-12s %9d 字节\n", $9, $5 }' | sed "s|$OUT/||"
echo "== 共 $(( $(date +%s) - total_start )) s"
