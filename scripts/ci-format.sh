#!/usr/bin/env bash
# Checks the habits a reviewer would otherwise check by hand: every tracked C++ source is formatted
# as .clang-format says, and every commit subject since the rule was adopted fits in 72 characters.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
# Compared with clang-format's own output: its --dry-run flags namespace comments with CJK names that
# it would leave as they are.
unformatted=()
for f in "${files[@]}"; do
  clang-format --style=file "$f" | cmp -s - "$f" || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}" >&2
  echo "格式检查失败：上面 ${#unformatted[@]} 个文件未按 .clang-format 整理（clang-format -i 文件）" >&2
  exit 1
fi
echo "格式检查：${#files[@]} 个源文件无误"

# Older subjects were written before the rule; the check starts after them.
first_checked=22930bc
if git cat-file -e "${first_checked}^{commit}" 2>/dev/null; then
  long=$(git log --format='%h %s' "${first_checked}..HEAD" | awk '{ h = $1; sub(/^[^ ]+ /, ""); if (length($0) > 72) print h " " $0 }')
  if [ -n "$long" ]; then
    echo "提交标题超过 72 个字符：" >&2
    echo "$long" >&2
    exit 1
  fi
  echo "提交标题：都不超过 72 个字符"
else
  echo "提交标题：历史不完整，跳过检查"
fi
