#!/usr/bin/env bash
# Soak run: the random player (--autoplay) plays MINUTES of game time headless, as fast as the
# machine allows (headless frames are a fixed 1/60 s), pressing through deaths and menus.
# Samples the process's resident memory and checks, printing every figure:
#   - the game exits 0 (no crash, no hang past the time limit);
#   - no error line on stderr outside the named allow-list below;
#   - peak resident memory after the warm-up is under 110 % of the peak during it;
#   - the counters the player logs once a game minute stay bounded (never negative, under caps,
#     and the object count does not keep climbing);
#   - each log file stays under the 8 MB rotation size and the log never stopped.
#
# Usage: scripts/soak.sh MINUTES [SEED]
#   LINYE_BIN     the game (default build/linye next to this script's project)
#   SOAK_DIR      an empty save directory for the run and its findings (default a new temporary
#                 directory, kept)
#   SOAK_WARMUP   warm-up in game minutes (default 10, or a third of a shorter run)
#   SOAK_SAMPLE   seconds between memory samples (default 0.5)
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

# All in one function: bash reads a script as it runs, so an edit during a two-hour run would
# otherwise change what the running check does next.
main() {

    minutes="${1:-}"
    seed="${2:-1}"
    if ! [[ "$minutes" =~ ^[0-9]+$ ]] || ((minutes < 2)); then
        echo "用法：scripts/soak.sh 分钟数(至少 2) [种子]" >&2
        exit 2
    fi
    bin="${LINYE_BIN:-$here/build/linye}"
    if [[ ! -x "$bin" ]]; then
        echo "找不到游戏程序：$bin（先构建，或设置 LINYE_BIN）" >&2
        exit 2
    fi
    dir="${SOAK_DIR:-$(mktemp -d /tmp/linye-soak.XXXXXX)}"
    mkdir -p "$dir"
    # A fresh game every time: the run starts from no saves, so a seed repeats.
    if [[ -n "$(ls -A "$dir")" ]]; then
        echo "存档目录不是空的：$dir" >&2
        exit 2
    fi
    warmup="${SOAK_WARMUP:-$((minutes / 3 < 10 ? minutes / 3 : 10))}"
    ((warmup < 1)) && warmup=1
    sample="${SOAK_SAMPLE:-0.5}"

    # Error lines a soak run may show, each with why it is not a fault. Extended regular expressions
    # matched against the text after "[错误] ".
    allow_names=()
    allow_res=()

    log="$dir/linye.log"
    samples="$dir/rss.tsv"
    echo "存档目录：$dir"
    echo "命令：$bin --headless --mute --autoplay $seed --seconds $((minutes * 60)) --save-dir $dir"

    start=$(date +%s)
    "$bin" --headless --mute --autoplay "$seed" --seconds $((minutes * 60)) --save-dir "$dir" \
        >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
    pid=$!

    # Wall time guard: far beyond what the run needs on a slow machine.
    limit=$((minutes * 60 + 600))
    minute=0
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        if [[ -n "$rss" ]]; then
            line=$(tac "$log" 2>/dev/null | grep -m1 -o '自动游玩计数 分钟=[0-9]*' || true)
            [[ -n "$line" ]] && minute="${line##*=}"
            printf '%s\t%s\t%s\n' "$(($(date +%s) - start))" "$minute" "$rss" >>"$samples"
        fi
        if (($(date +%s) - start > limit)); then
            echo "超过时限 ${limit} 秒，结束进程" >&2
            kill -KILL "$pid"
            break
        fi
        sleep "$sample"
    done
    wait "$pid"
    status=$?
    wall=$(($(date +%s) - start))

    failures=()
    fail() { failures+=("$1"); }

    echo "---- 结果（${minutes} 分钟游戏时间，种子 $seed，热身 ${warmup} 分钟）"
    echo "墙钟时间：${wall} 秒；退出码：$status"
    ((status == 0)) || fail "退出码 $status"

    # Counter lines: from the rotated file first, so they come in order.
    counters="$dir/counters.txt"
    cat "$log.1" "$log" 2>/dev/null | grep -o '自动游玩计数 .*' >"$counters" || true
    last_minute=$(tail -1 "$counters" | grep -o '分钟=[0-9]*' | cut -d= -f2)
    echo "计数行：$(wc -l <"$counters")，最后一分钟：${last_minute:-无}"
    ((${last_minute:-0} >= minutes - 1)) || fail "只玩到第 ${last_minute:-0} 分钟"

    # Errors (stderr holds every warning and error even when the log file rotated).
    errors="$dir/errors.txt"
    grep -a '^\[错误\] ' "$dir/stderr.txt" | sed 's/^\[错误\] //' >"$errors" || true
    unexpected=0
    declare -A allowed_counts=()
    while IFS= read -r e; do
        hit=""
        for i in "${!allow_res[@]}"; do
            if [[ "$e" =~ ${allow_res[$i]} ]]; then
                hit="${allow_names[$i]}"
                break
            fi
        done
        if [[ -n "$hit" ]]; then
            allowed_counts[$hit]=$((${allowed_counts[$hit]:-0} + 1))
        else
            ((unexpected < 20)) && echo "  意外的错误：$e"
            unexpected=$((unexpected + 1))
        fi
    done <"$errors"
    echo "错误行：$(wc -l <"$errors")，其中意外的：$unexpected"
    for k in "${!allowed_counts[@]}"; do echo "  允许的（$k）：${allowed_counts[$k]}"; done
    echo "警告行：$(grep -ac '^\[警告\] ' "$dir/stderr.txt")"
    ((unexpected == 0)) || fail "$unexpected 行意外的错误"
    if grep -aq '致命\|terminate called\|Segmentation\|AddressSanitizer' "$dir/stderr.txt"; then
        fail "标准错误里有崩溃的痕迹"
    fi

    # Memory.
    if [[ -s "$samples" ]]; then
        read -r warm_peak after_peak warm_end last_rss n < <(awk -v w="$warmup" '
            { if ($2 < w) { if ($3 > wp) wp = $3; we = $3 } else { if ($3 > ap) ap = $3 } last = $3; n++ }
            END { printf "%d %d %d %d %d\n", wp, ap, we, last, n }' "$samples")
        echo "常驻内存（KB）：热身内峰值 $warm_peak，热身结束 $warm_end，之后峰值 $after_peak，最后 $last_rss（$n 个样本）"
        if ((warm_peak > 0 && after_peak > 0)); then
            growth=$(awk -v a="$after_peak" -v b="$warm_peak" 'BEGIN { printf "%.1f", (a - b) * 100 / b }')
            echo "热身后增长：${growth}%"
            awk -v a="$after_peak" -v b="$warm_peak" 'BEGIN { exit !(a * 100 < b * 110) }' ||
                fail "常驻内存增长 ${growth}%（上限 10%）"
        else
            fail "热身前后都要有内存样本"
        fi
    else
        fail "没有内存样本"
    fi

    # Counters: for each key, the peak during the warm-up and after it.
    # Caps well above what the game keeps (10 + 10 creatures, pickups that expire after 90 s, pools
    # that start near a hundred) and far below what a leak reaches in two hours.
    # No creature may stand off the navigation mesh for more than 5 s, not once in the run.
    declare -A cap=([生物]=40 [BOSS]=1 [中立计数]=40 [主动计数]=40 [拾取物]=200 [池空闲]=400 [池按钮]=100 [池文本]=100
        [离网超5秒]=0)
    summary=$(awk -v w="$warmup" '
        {
            m = -1
            for (i = 2; i <= NF; i++) {
                split($i, kv, "=")
                if (kv[1] == "分钟") m = kv[2] + 0
            }
            for (i = 2; i <= NF; i++) {
                split($i, kv, "=")
                if (kv[1] == "分钟" || kv[1] == "场景" || kv[1] == "局" || kv[1] == "动作") continue
                v = kv[2] + 0
                keys[kv[1]] = 1
                if (!(kv[1] in lo) || v < lo[kv[1]]) lo[kv[1]] = v
                # The line of minute m tells the state at its end, so minute w still belongs to the warm-up.
                if (m <= w) { if (v > wp[kv[1]]) wp[kv[1]] = v }
                else { if (v > ap[kv[1]]) ap[kv[1]] = v }
            }
        }
        END { for (k in keys) printf "%s %d %d %d\n", k, lo[k], wp[k], ap[k] }' "$counters" | sort)
    echo "计数（最小 / 热身内峰值 / 之后峰值）："
    while read -r k lo wp ap; do
        [[ -z "$k" ]] && continue
        echo "  $k：$lo / $wp / $ap"
        ((lo >= 0)) || fail "$k 成了负数（$lo）"
        if [[ -n "${cap[$k]:-}" ]] && ((ap > cap[$k] || wp > cap[$k])); then
            fail "$k 超过上限 ${cap[$k]}"
        fi
        # Objects and routines: whatever a scene holds, a later peak well above the warm-up's is a leak
        # (the slack leaves room for what the player builds).
        if [[ "$k" == "对象" || "$k" == "协程" ]] && ((wp == 0 || ap > wp * 11 / 10 + 100)); then
            fail "$k 从 $wp 涨到 $ap"
        fi
    done <<<"$summary"

    games=$(grep -ao '进入游戏 [0-9]* 次' "$log" | tail -1)
    deaths=$(cat "$log.1" "$log" 2>/dev/null | grep -ac '^\[信息\] \(玩家\)\?死亡$')
    echo "死亡：$deaths 次；${games:-进入游戏次数未知}"

    # The log.
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    old=$(stat -c %s "$log.1" 2>/dev/null || echo 0)
    echo "日志：linye.log $size 字节，linye.log.1 $old 字节"
    cap_bytes=$((8 << 20))
    ((size <= cap_bytes && old <= cap_bytes)) || fail "日志文件超过 8 MB"
    if grep -aq '日志停止写入文件' "$dir/stderr.txt"; then fail "日志停止写入文件"; fi

    if ((${#failures[@]})); then
        echo "---- 未通过："
        for f in "${failures[@]}"; do echo "  $f"; done
        exit 1
    fi
    echo "---- 通过"
}

main "$@"
exit
