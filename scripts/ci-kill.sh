#!/usr/bin/env bash
# The kill test: the real game, driven through equipping and unequipping, chest deposits and
# take-outs, crafting, building, planting and the random player (felling with pickups, crafting,
# buying, eating, deaths), SIGKILLed at seeded instants, some of them inside the save commit's own
# steps (the write hook, LINYE_DEBUG_KILL_AT_WRITE). After each kill linye_save_check judges the
# directory: every file parses, the files are one generation, and in the scripted game the apples
# (backpack + chests), the wood spent on chests (wood + 30 × chests held or built) and the sword's
# bonus agree with that generation; then a continue must exit 0 and leave the same judgement.
#
# Usage: scripts/ci-kill.sh [ROUNDS_PER_LANE] [SEED]
#   KILL_LANES   games run side by side (default 2)
#   LINYE_BIN, LINYE_SAVE_CHECK   the game and the judge (default under build/)
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

main() {
    rounds="${1:-110}"
    seed="${2:-20270104}"
    lanes="${KILL_LANES:-2}"
    bin="${LINYE_BIN:-$here/build/linye}"
    check="${LINYE_SAVE_CHECK:-$here/build/tests/linye_save_check}"
    if [[ ! -x "$bin" || ! -x "$check" ]]; then
        echo "找不到游戏程序或存档核对程序：$bin $check（先构建）" >&2
        exit 2
    fi
    work="$(mktemp -d /tmp/linye-kill.XXXXXX)"
    script="$work/场景.txt"
    write_scenario >"$script"
    echo "杀进程测试：$lanes 条线，每条 $rounds 轮，种子 $seed，目录 $work"
    local pids=()
    for ((lane = 0; lane < lanes; ++lane)); do
        run_lane "$lane" "$rounds" "$((seed + lane * 7919))" >"$work/线$lane.txt" 2>&1 &
        pids+=($!)
    done
    local failed=0
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
    local kills=0 hook=0 commit=0 problems=0
    for ((lane = 0; lane < lanes; ++lane)); do
        kills=$((kills + $(grep -c '^杀死 ' "$work/线$lane.txt")))
        hook=$((hook + $(grep -c '^杀死 写入钩子' "$work/线$lane.txt")))
        commit=$((commit + $(grep -c '提交步骤' "$work/线$lane.txt")))
        problems=$((problems + $(grep -c '^问题 ' "$work/线$lane.txt")))
    done
    echo "杀死 $kills 次（写入钩子 $hook 次，其中在提交的步骤里 $commit 次），问题 $problems 个"
    if ((problems > 0)); then
        grep -h '^问题 ' "$work"/线*.txt | head -40
        failed=1
    fi
    if ((kills < 200 || commit < 20)); then
        echo "杀死的次数不够：要至少 200 次，其中至少 20 次在提交的步骤里" >&2
        failed=1
    fi
    if ((failed)); then
        echo "杀进程测试未通过；存档与记录留在 $work" >&2
        exit 1
    fi
    rm -rf "$work"
}

# The scripted game: goods given at once, a chest crafted and built, a crop planted, then deposits,
# take-outs, equipping and unequipping over and over.
write_scenario() {
    printf 'frames 5\nclick 开始游戏按钮\nframes 90\n'
    printf 'dev give 木头 60\ndev give 苹果 20\ndev give 木刀 1\ndev give 玉米种子 3\nframes 2\n'
    printf 'click 打开背包按钮\nframes 2\nclick 木宝箱\nframes 2\nclick 制作\nframes 2\n'
    printf 'dev select 木宝箱\nframes 2\nclick 建造\nframes 2\nmouse move 760 430\nframes 10\n'
    printf 'click 确认建造按钮\nframes 2\n'
    printf 'dev select 玉米种子\nframes 2\nclick 建造\nframes 2\nmouse move 900 430\nframes 10\n'
    printf 'click 确认种植按钮\nframes 2\n'
    printf 'click 关闭背包按钮\nframes 2\nmouse click 760 430\nframes 2\n'
    local cell='画布/背包背景/背包的子级/宝箱背景/宝箱格子/内容/物品格子(Clone)'
    for ((i = 0; i < 150; ++i)); do
        printf 'dev select 苹果\nframes 2\nclick 存入\nframes %d\n' $((10 + i % 4 * 9))
        printf 'dev select 木刀\nframes 2\nclick 装备\nframes %d\n' $((7 + i % 5 * 8))
        printf 'click %s\nframes 2\nclick 取出\nframes %d\n' "$cell" $((12 + i % 3 * 11))
        printf 'dev select 木刀\nframes 2\nclick 卸载装备\nframes %d\n' $((9 + i % 4 * 7))
    done
    printf 'quit\n'
}

# What a directory of the scripted game must hold; the random player's only the general rules.
judge() {
    local dir="$1" kind="$2"
    if [[ "$kind" == 剧本 ]]; then
        "$check" "$dir" --total 苹果=0/20 --total 木刀=0/1 --crafted 木宝箱=0/60 --planted 玉米种子=0/3 \
            --weapon-bonus 2>/dev/null
    else
        "$check" "$dir" 2>/dev/null
    fi
}

run_lane() {
    local lane="$1" rounds="$2" RANDOM_SEED="$3"
    RANDOM=$RANDOM_SEED
    local auto="$work/自动$lane"
    mkdir -p "$auto"
    for ((round = 0; round < rounds; ++round)); do
        local kind dir env args how
        # A quarter through the write hook; of the rest, half the scripted game, half the random player.
        case $((round % 4)) in
            0 | 2) kind=剧本 ;;
            1) kind=随机 ;;
            3) if ((RANDOM % 2)); then kind=剧本; else kind=随机; fi ;;
        esac
        if [[ "$kind" == 剧本 ]]; then
            dir="$work/剧本$lane"
            rm -rf "$dir"
            mkdir -p "$dir"
            args=(--headless --dev --mute --seed 7 --script "$script")
            env=()
        else
            dir="$auto"
            local start=new
            grep -q '"存档": *1' "$dir/偏好设置.prefs.json" 2>/dev/null && start=continue
            args=(--headless --mute --autoplay $((RANDOM * 7 + round)) --frames 100000)
            env=(LINYE_AUTOSTART=$start)
        fi
        local limit
        if ((round % 4 == 3)); then
            local n=$((1 + RANDOM % 12))
            env+=(LINYE_DEBUG_KILL_AT_WRITE=$n)
            limit=60
            how="写入钩子 第 $n 次持久写入"
        else
            # Within the scripted game's first two seconds (it plays for about three), or the random player's first three.
            local span=1800
            [[ "$kind" == 随机 ]] && span=2700
            limit=$(awk -v r="$RANDOM" -v s="$span" 'BEGIN { printf "%.3f", 0.25 + (r % s) / 1000 }')
            how="在 $limit 秒"
        fi
        local out="$work/输出$lane.txt"
        { env "${env[@]}" timeout -s KILL "$limit" "$bin" "${args[@]}" --save-dir "$dir" >"$out" 2>&1; } 2>/dev/null
        local status=$?
        if ((status != 137)); then
            # A hook beyond the run's last durable write, or a script that ended first: no kill.
            echo "未杀死 第 $round 轮（$kind，$how）：状态 $status"
            continue
        fi
        local where=""
        grep -q 'LINYE_DEBUG_KILL commit' "$out" && where="（提交步骤：$(grep -o 'LINYE_DEBUG_KILL commit.*' "$out" | head -1)）"
        if ((round % 4 == 3)); then echo "杀死 写入钩子 第 $round 轮（$kind，$how）$where"; else echo "杀死 第 $round 轮（$kind，$how）"; fi
        local verdict
        if ! verdict=$(judge "$dir" "$kind"); then
            while IFS= read -r line; do echo "问题 线$lane 第 $round 轮（$kind，$how）杀死后：$line"; done <<<"$verdict"
            cp -r "$dir" "$work/失败-线$lane-第$round轮" 2>/dev/null
        fi
        # The next start: finishes what the kill left and continues the game (or stays in the menu).
        LINYE_AUTOSTART=continue timeout -s KILL 60 "$bin" --headless --mute --frames 120 --save-dir "$dir" \
            >"$out" 2>&1
        status=$?
        if ((status != 0)); then
            echo "问题 线$lane 第 $round 轮（$kind，$how）继续游戏退出状态 $status：$(tail -3 "$out" | tr '\n' ' ')"
        fi
        if ! verdict=$(judge "$dir" "$kind"); then
            while IFS= read -r line; do echo "问题 线$lane 第 $round 轮（$kind，$how）继续后：$line"; done <<<"$verdict"
        fi
    done
}

main "$@"
