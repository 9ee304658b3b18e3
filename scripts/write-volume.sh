#!/usr/bin/env bash
# What a windowed hour of play writes to the disk, estimated headless: the random player plays an
# hour of game time as fast as the machine allows (headless frames are a fixed 1/60 s, and the save
# commits go by those frames' clock, once a second at most, as in a windowed game). The figure is
# the process's write() bytes (/proc/PID/io wchar), the log file included: an upper bound of what
# the saves wrote. Usage: scripts/write-volume.sh [MINUTES] [SEED]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-60}"
seed="${2:-7}"
bin="${LINYE_BIN:-$here/build/linye}"
dir="$(mktemp -d /tmp/linye-volume.XXXXXX)"
"$bin" --headless --mute --autoplay "$seed" --seconds $((minutes * 60)) --save-dir "$dir" >/dev/null 2>&1 &
pid=$!
last=0
while kill -0 "$pid" 2>/dev/null; do
    w=$(awk '/^wchar:/ {print $2}' "/proc/$pid/io" 2>/dev/null)
    [[ -n "$w" ]] && last=$w
    sleep 0.2
done
wait "$pid"
status=$?
log=$(stat -c %s "$dir/linye.log" 2>/dev/null || echo 0)
echo "游戏时间 $minutes 分钟，种子 $seed，退出状态 $status"
echo "写入总量（含日志）：$((last / 1048576)) MB（$last 字节），其中日志 $((log / 1048576)) MB"
rm -rf "$dir"
