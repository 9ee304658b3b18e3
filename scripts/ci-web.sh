#!/usr/bin/env bash
# The browser build and its test in a real browser: builds build-web/ (scripts/build-web.sh), then plays
# it in Debian's headless chromium (tests/web/browser-test.mjs) and runs the --bench route there.
# Each step prints its time. LINYE_WEB_NO_BENCH=1 leaves the route out.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

if ! command -v chromium >/dev/null 2>&1 && [ -z "${CHROMIUM:-}" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "正在安装 chromium"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi

scripts/build-web.sh

t=$(date +%s)
(cd tests/web && npm install --no-audit --no-fund --no-package-lock --loglevel=error >/dev/null)
echo "== puppeteer-core: $(( $(date +%s) - t )) s"

t=$(date +%s)
node tests/web/browser-test.mjs build-web
echo "== 浏览器测试: $(( $(date +%s) - t )) s"
echo "== 网页版共 $(( $(date +%s) - start )) s"
