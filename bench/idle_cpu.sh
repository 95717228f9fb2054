#!/usr/bin/env bash
# Measures the CPU share and resident memory of a terminal logged in to the
# demo server and left idle for SECONDS (default 30). Offscreen, own profile.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/default"
SECONDS_IDLE="${1:-30}"
WORK="$(mktemp -d)"
trap 'kill $SERVER $TERMINAL 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config/qdx" "$WORK/run"
chmod 700 "$WORK/run"
printf '[Software]\nQDX\\Kelv_RBFS\\Contract=1\n' >"$WORK/config/qdx/terminal.ini"

"$BIN/server/qdx-demo-server" --port 0 >"$WORK/server.log" 2>&1 &
SERVER=$!
for _ in $(seq 100); do
    PORT="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/server.log")"
    [[ -n "$PORT" ]] && break
    sleep 0.1
done
XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run" \
    QT_QPA_PLATFORM=offscreen QDX_PASSWORD=demo \
    "$BIN/qdx-terminal" "IP:127.0.0.1:$PORT" --account demo >/dev/null 2>&1 &
TERMINAL=$!
sleep 5   # log in and settle

ticks() { awk '{print $14 + $15}' "/proc/$TERMINAL/stat"; }
HZ="$(getconf CLK_TCK)"
BEFORE="$(ticks)"
sleep "$SECONDS_IDLE"
AFTER="$(ticks)"
RSS_KB="$(awk '/VmRSS/ {print $2}' "/proc/$TERMINAL/status")"
grep -q "LOGIN .* accepted" "$WORK/server.log" || { echo "terminal did not log in" >&2; exit 1; }
awk -v b="$BEFORE" -v a="$AFTER" -v hz="$HZ" -v s="$SECONDS_IDLE" -v rss="$RSS_KB" \
    'BEGIN { printf "idle CPU %.2f%% of one core over %d s; resident memory %.1f MB\n", 100 * (a - b) / hz / s, s, rss / 1024 }'
