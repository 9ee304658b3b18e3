#!/usr/bin/env bash
# Screenshots of every screen at each window size, for checking the layout by eye: menu, settings,
# new-game prompt, loading screen, HUD with pickups, backpack, detail view, crafting, build panel,
# chest side, cooking, shop (with a purchase's toast and a refusal in the lane), attribute points,
# return prompt and death panel. Touch controls on, so the joystick and the attack button are in
# the shots; one desktop HUD shot for the key hint.
# Usage: layout-screens.sh PATH/TO/linye OUTDIR [SIZES...]
#        (default: 1280x720 1920x1080 2400x1080 900x900 720x1280)
# Needs xvfb-run.
set -u
exe=${1:?usage: layout-screens.sh PATH/TO/linye OUTDIR [SIZES...]}
out=${2:?usage: layout-screens.sh PATH/TO/linye OUTDIR [SIZES...]}
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080 2400x1080 900x900 720x1280)
mkdir -p "$out"
run() { # size name extra-args script
  local size=$1 name=$2 extra=$3 script=$4 w=${1%x*} h=${1#*x}
  # Each run a fresh save folder: the first run's game ends in a death and a new saved game,
  # which would make the next run's start button ask first.
  local save
  save=$(mktemp -d)
  printf '%s\n' "$script" >"$save/$name.txt"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$exe" --window "$size" --save-dir "$save" --seed 7 --dev $extra \
    --script "$save/$name.txt" >"$out/$size-$name.log" 2>&1
  echo "$size $name: exit $?"
  rm -rf "$save"
}
for size in "${sizes[@]}"; do
  w=${size%x*}; h=${size#*x}
  # A point on the ground a little ahead of the character, in window pixels from the top left.
  gx=$((w * 760 / 1280)); gy=$((h * 430 / 720))
  p="$out/$size"
  run "$size" menu "--touch" "wait 2
screenshot $p-01-menu.png
click 游戏设置按钮
frames 10
screenshot $p-02-settings.png
click 返回
frames 2
click 开始游戏按钮
frames 1
screenshot $p-03-loading.png
wait 4
dev give 木头 60
dev give 肉 3
dev give 货币 40
dev give 木火堆 1
dev spawn 掉落物/掉落_木头 0.5
dev spawn 掉落物/掉落_碎石 0.5
dev spawn 掉落物/掉落_苹果 0.5
dev spawn 掉落物/掉落_橡胶 0.5
frames 40
screenshot $p-04-hud-pickups.png
click 打开背包按钮
frames 10
screenshot $p-05-backpack.png
dev select 木头
frames 5
screenshot $p-06-detail.png
click 木刀
frames 5
screenshot $p-07-recipe.png
click 木宝箱
frames 2
click 制作
frames 2
dev select 木宝箱
frames 2
click 建造
frames 2
mouse move $gx $gy
frames 10
screenshot $p-08-build.png
click 取消建造按钮
frames 2
click 关闭背包按钮
frames 2
dev spawn 建筑/木火堆 1.5
frames 30
click 打开工作台按钮
frames 5
click 肉
frames 5
screenshot $p-10-cooking.png
click 关闭工作台按钮
frames 2
click 打开商店按钮
frames 5
click 普通药水
frames 5
screenshot $p-11-shop.png
click 购买按钮
frames 3
screenshot $p-11b-shop-bought.png
click 金丹
frames 2
click 购买按钮
frames 3
screenshot $p-11c-shop-refused.png
click 关闭按钮
frames 2
dev attr 属性点 3
click 属性按钮
frames 10
screenshot $p-12-points.png
click 返回菜单按钮
frames 10
screenshot $p-13-return-prompt.png
click 返回
frames 2
click 属性按钮
frames 2
dev attr 生命值 0
frames 30
screenshot $p-14-death.png
click 按钮
wait 3
click 开始游戏按钮
frames 10
screenshot $p-15-new-game-prompt.png
quit"
  # The chest side: a chest built where the pointer points, then tapped (a run of its own, so a
  # tap that misses on some screen shape costs only this shot).
  run "$size" chest "--touch" "wait 2
click 开始游戏按钮
wait 4
dev give 木宝箱 1
dev give 苹果 3
click 打开背包按钮
frames 5
dev select 木宝箱
frames 2
click 建造
frames 2
mouse move $gx $gy
frames 10
click 确认建造按钮
frames 2
click 关闭背包按钮
frames 2
mouse click $gx $gy
frames 5
dev select 苹果
frames 5
screenshot $p-09-chest.png
quit"
  run "$size" desktop "" "wait 2
click 开始游戏按钮
wait 4
screenshot $p-16-desktop-hud.png
quit"
done
