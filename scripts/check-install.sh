#!/usr/bin/env bash
# Installs the built game into a scratch prefix, starts it there from another directory and checks it
# read the installed data files; then builds the Debian package and checks its control fields.
# (scripts/ci-package.sh runs lintian and the metadata validators on that package.)
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
id=io.github.linye.Linye
for f in bin/linye share/linye/assets/物品数据.json share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
         share/man/man6/linye.6.gz share/doc/linye/copyright share/doc/linye/changelog.gz; do
  [ -e "$work/prefix/$f" ] || { echo "安装后缺少 $f"; exit 1; }
done
# Each PNG icon is drawn at the size its folder names.
for size in 48 64 128 256; do
  png="$work/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || { echo "图标 $png 是 $dims，应为 ${size}x${size}"; exit 1; }
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$work/prefix/bin/linye" --headless --scene 游戏场景 --frames 30 --save-dir "$work/save" --mute >/dev/null 2>&1
grep -q "物品数据已加载：.*（$work/prefix/share/linye/assets/物品数据.json）" "$work/save/linye.log" ||
  { echo "安装的游戏没有读到安装目录里的物品数据："; cat "$work/save/linye.log"; exit 1; }
if command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
  deb=$(ls "$work"/deb/*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for d in fonts-wqy-microhei libsdl2 libbullet libepoxy; do
    case "$depends" in *"$d"*) ;; *) echo "软件包依赖缺少 $d：$depends"; exit 1 ;; esac
  done
  # Listed whole first: grep -q stopping early would break dpkg-deb's pipe, and pipefail fail the check.
  contents=$(dpkg-deb -c "$deb")
  case "$contents" in *usr/share/applications/$id.desktop*) ;; *) echo "软件包里没有桌面启动项"; exit 1 ;; esac
  case "$contents" in *usr/games/linye*) ;; *) echo "软件包里的游戏不在 /usr/games"; exit 1 ;; esac
else
  echo "没有 dpkg-shlibdeps，跳过软件包检查"
fi
echo "安装检查通过"
