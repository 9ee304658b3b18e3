#!/usr/bin/env bash
# Idle cost: how much CPU the game takes while a screen stands (nearly) still, windowed.
# Plays a short script (menu; or a new game, then the screen), waits until the screen is up (the
# script writes a screenshot there), then samples /proc for SECONDS: the whole process (utime +
# stime, every thread, the rasteriser's included) and the main thread alone, which the waits for
# a core on a busy machine do not inflate. Prints both in % of one core, with nproc and the load.
#
# Usage: scripts/idle-cpu.sh SCREEN [SECONDS]
#   SCREEN        menu | backpack (the backpack open) | prompt (the return prompt) | death (the
#                 death panel; its countdown lasts 10 s, so at most 8 s are sampled)
#   LINYE_BIN     the game (default build/linye next to this script's project)
#   DISPLAY       the X server (default :99); e.g. Xvfb :99 -screen 0 1280x720x24 -nolisten tcp &
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

main() {
    screen="${1:-}"
    seconds="${2:-10}"
    bin="${LINYE_BIN:-$here/build/linye}"
    case "$screen" in
    menu | backpack | prompt | death) ;;
    *)
        echo "用法：scripts/idle-cpu.sh menu|backpack|prompt|death [秒数]" >&2
        exit 2
        ;;
    esac
    if [[ "$screen" == death ]] && ((seconds > 8)); then seconds=8; fi
    dir="$(mktemp -d)"
    mark="$dir/已就绪.png"
    {
        echo "frames 60"
        case "$screen" in
        backpack) printf 'click 开始游戏按钮\nframes 400\nclick 打开背包按钮\nframes 30\n' ;;
        prompt) printf 'click 开始游戏按钮\nframes 400\nclick 返回菜单按钮\nframes 30\n' ;;
        death) printf 'click 开始游戏按钮\nframes 400\ndev attr 生命值 0\nframes 10\n' ;;
        esac
        echo "screenshot $mark"
        echo "wait 300"
    } >"$dir/脚本.txt"
    extra=()
    [[ "$screen" == death ]] && extra=(--dev)
    DISPLAY="${DISPLAY:-:99}" "$bin" --window 1280x720 --mute "${extra[@]}" --save-dir "$dir" \
        --script "$dir/脚本.txt" >"$dir/输出.txt" 2>&1 &
    pid=$!
    for _ in $(seq 1 3000); do
        [[ -f "$mark" ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -f "$mark" ]]; then
        echo "画面没有就绪（见 $dir）" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    sleep 1
    ticks() { awk '{print $14 + $15}' "$1"; }
    a=$(ticks "/proc/$pid/stat")
    am=$(ticks "/proc/$pid/task/$pid/stat")
    t0=$(date +%s.%N)
    sleep "$seconds"
    b=$(ticks "/proc/$pid/stat")
    bm=$(ticks "/proc/$pid/task/$pid/stat")
    t1=$(date +%s.%N)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    hz=$(getconf CLK_TCK)
    awk -v s="$screen" -v a="$a" -v b="$b" -v am="$am" -v bm="$bm" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
        -v n="$(nproc)" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
        printf "%s：进程 %.1f %%，主线程 %.1f %%（一个核的百分比，%.1f 秒；nproc %d，负载 %s）\n",
            s, (b - a) * 100 / hz / (t1 - t0), (bm - am) * 100 / hz / (t1 - t0), t1 - t0, n, load }'
    rm -rf "$dir"
}

main "$@"
