#!/usr/bin/env bash
# Packs the already-built tree (./test.sh built it) into a .deb and checks what a distribution checks:
# lintian with no error or warning, the desktop entry and the AppStream file valid, one version in the
# package, the metadata and the executable, no path of the build tree in the packaged binary, and the
# game from the unpacked package reading the data files beside it.
# Usage: scripts/ci-package.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
source_dir=$(pwd)
id=io.github.linye.Linye
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -x "$deb" "$work/root"

# No accepted tags: the package is to stay free of every error and warning lintian knows.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  grep -v "^running with root privileges" "$work/lintian.log"; echo "lintian 报告了错误或警告"; exit 1
fi
desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; echo "AppStream 文件没有通过检查"; exit 1; }

version=$(sed -n 's/^project(linye VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "CMakeLists.txt 里找不到 project(linye VERSION ...)"; exit 1; }
check() { [ "$2" = "$3" ] || { echo "$1 是 “$2”，应为 “$3”"; exit 1; }; }
check "软件包版本" "$(dpkg-deb -f "$deb" Version)" "$version"
check "linye --version" "$("$work/root/usr/games/linye" --version)" "linye $version"
check "AppStream 最新发布" \
  "$(grep -o '<release version="[^"]*"' "$work/root/usr/share/metainfo/$id.metainfo.xml" | head -1 | cut -d'"' -f2)" \
  "$version"
check "手册页版本" "$(zcat "$work/root/usr/share/man/man6/linye.6.gz" | sed -n 's/^\.TH .*"linye \([0-9.]*\)".*/\1/p')" "$version"
check "Debian changelog 版本" "$(zcat "$work/root/usr/share/doc/linye/changelog.gz" | sed -n '1s/^linye (\([^)]*\)).*/\1/p')" "$version"
"$work/root/usr/games/linye" --help | grep -q -- "--headless" || { echo "linye --help 没有列出选项"; exit 1; }

# The build tree stays on this machine: a packaged binary that names it would look for files there.
for dir in "$build" "$source_dir"; do
  if strings -a "$work/root/usr/games/linye" | grep -qF "$dir"; then
    echo "打包的游戏里含有构建目录的路径：$dir"; exit 1
  fi
done

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" &&
  "$work/root/usr/games/linye" --headless --scene 游戏场景 --frames 30 --save-dir "$work/save" --mute >/dev/null 2>&1)
grep -q "物品数据已加载：.*（$work/root/usr/share/linye/assets/物品数据.json）" "$work/save/linye.log" ||
  { echo "软件包里的游戏没有读到 /usr/share/linye/assets 的物品数据："; cat "$work/save/linye.log"; exit 1; }

echo "软件包检查通过：$(basename "$deb")，用时 $(( $(date +%s) - start )) 秒"
