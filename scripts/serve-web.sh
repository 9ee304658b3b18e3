#!/usr/bin/env bash
# Serves the browser build (build-web/, from scripts/build-web.sh) on 127.0.0.1 for a browser on
# this machine: scripts/serve-web.sh [port], then open http://127.0.0.1:8080/linye.html.
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${LINYE_WEB_OUT:-$PWD/build-web}
PORT=${1:-8080}
[ -f "$DIR/linye.html" ] || { echo "没有找到 $DIR/linye.html：先运行 scripts/build-web.sh" >&2; exit 1; }
echo "林野求生网页版：http://127.0.0.1:$PORT/linye.html"
# .wasm must go out as application/wasm for the browser to compile it while it downloads.
exec python3 - "$DIR" "$PORT" <<'PY'
import functools, http.server, sys
directory, port = sys.argv[1], int(sys.argv[2])
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html; charset=utf-8"}
    def end_headers(self):
        # Each build replaces the files: the browser asks again instead of mixing two builds.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                functools.partial(Handler, directory=directory)).serve_forever()
PY
