#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# float-cast-overflow included) in build-fuzz and runs each over its seed corpus for a share of
# LINYE_FUZZ_SECONDS (90 in all by default). Fails on any crash, hang, sanitizer report or broken
# invariant; the input that caused it is kept in build-fuzz/发现/ and the fuzzer's output is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

total=${LINYE_FUZZ_SECONDS:-90}
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINYE_FUZZ=ON \
  -DLINYE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null

names=()
for f in fuzz/*.cpp; do
  name=$(basename "$f" .cpp)
  [ "$name" = "模糊测试工具" ] && continue
  names+=("$name")
done
per=$((total / ${#names[@]}))
[ "$per" -lt 5 ] && per=5

found=build-fuzz/发现
mkdir -p "$found"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for name in "${names[@]}"; do
  # New inputs go to a scratch folder; the seed corpus in the tree is only read.
  mkdir -p "$work/$name"
  log="$work/$name.log"
  # Every target but the script parser reads JSON: the save files' tokens and edge numbers help.
  dict=()
  [ "$name" != "输入脚本" ] && dict=(-dict=fuzz/存档词典.dict)
  if build-fuzz/"fuzz_$name" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      "${dict[@]}" -print_final_stats=1 -artifact_prefix="$found/$name-" "$work/$name" "fuzz/corpus/$name" \
      >"$log" 2>&1; then
    echo "模糊测试 $name：$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') 次输入，没有问题"
  else
    echo "模糊测试 $name 发现问题："
    tail -n 60 "$log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "模糊测试失败：${failed[*]}（输入在 $found/）"
  exit 1
fi
echo "模糊测试：${#names[@]} 个目标都没有发现问题"
