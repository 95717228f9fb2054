#!/usr/bin/env bash
# Measures the memory of a terminal logged in to the demo server: resident
# set (RSS) and proportional set (PSS, shared pages split between the
# processes that share them) of the terminal alone and together with every
# process it started (the web engine's helpers). Runs on a real X server
# (Xvfb when there is no display), with its own profile, and waits WAIT
# seconds (default 20) after the login before it reads /proc.
#
# With QDX_POPUP_SEEN=1 the profile says the daily pop-up page was already
# shown today (at the exchange, UTC+8), as on a second start the same day.
#
# With --offline among the terminal arguments no server is started: the
# terminal starts offline (from an empty work directory) and WAIT counts from
# the end of its offline load.
#
# usage: bench/measure_memory.sh [WAIT] [terminal arguments...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${QDX_BUILD_DIR:-$ROOT/build/default}"
WAIT="${1:-20}"
shift || true
WORK="$(mktemp -d)"
SERVER=""
TERMINAL=""
XVFB=""
cleanup() {
    for pid in $TERMINAL $SERVER $XVFB; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/config/qdx" "$WORK/data" "$WORK/run"
chmod 700 "$WORK/run"
# Nobody is there to read the user agreement.
printf '[Software]\nQDX\\Kelv_RBFS\\Contract=1\n' >"$WORK/config/qdx/terminal.ini"
if [[ "${QDX_POPUP_SEEN:-0}" == 1 ]]; then
    printf 'QDX\\Kelv_RBFS\\PopupMsgDate=%s\n' "$(date -u -d '+8 hours' '+%Y/%m/%d')" \
        >>"$WORK/config/qdx/terminal.ini"
fi

if [[ -z "${DISPLAY:-}" ]]; then
    for n in $(seq 90 120); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && break 2
            sleep 0.1
        done
        echo "Xvfb on :$n did not start" >&2
        exit 1
    done
fi

OFFLINE=0
for arg in "$@"; do
    [[ "$arg" == --offline ]] && OFFLINE=1
done
ADDRESS=()
if ((OFFLINE == 0)); then
    "$BIN/server/qdx-demo-server" --port 0 >"$WORK/server.log" 2>&1 &
    SERVER=$!
    PORT=""
    for _ in $(seq 100); do
        PORT="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/server.log")"
        [[ -n "$PORT" ]] && break
        sleep 0.1
    done
    [[ -n "$PORT" ]] || { cat "$WORK/server.log" >&2; echo "demo server did not start" >&2; exit 1; }
    ADDRESS=("IP:127.0.0.1:$PORT" --account demo)
fi

XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run" \
    QT_QPA_PLATFORM=xcb QDX_PASSWORD=demo \
    "$BIN/qdx-terminal" "${ADDRESS[@]}" "$@" >"$WORK/terminal.log" 2>&1 &
TERMINAL=$!
if ((OFFLINE == 0)); then
    READY="LOGIN .* accepted"
    READY_LOG="$WORK/server.log"
else
    READY="offline load finished"
    READY_LOG="$WORK/terminal.log"
fi
for _ in $(seq 300); do
    grep -q "$READY" "$READY_LOG" && break
    sleep 0.1
done
grep -q "$READY" "$READY_LOG" || { echo "terminal did not log in" >&2; exit 1; }
sleep "$WAIT"
kill -0 "$TERMINAL" 2>/dev/null || { cat "$WORK/terminal.log" >&2; echo "terminal ended" >&2; exit 1; }

# The terminal and all its descendants, found through the parent field of
# /proc/PID/stat (the process name in field 2 may hold blanks, so the fields
# are read after its closing parenthesis).
descendants() {
    local parent="$1" stat pid ppid
    for stat in /proc/[0-9]*/stat; do
        pid="${stat#/proc/}"
        pid="${pid%/stat}"
        ppid="$(sed 's/.*) //' "$stat" 2>/dev/null | cut -d' ' -f2)" || continue
        if [[ "$ppid" == "$parent" ]]; then
            echo "$pid"
            descendants "$pid"
        fi
    done
}

# kB of one field of /proc/PID/smaps_rollup ("Rss" or "Pss").
field_kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

mb() { awk -v kb="${1:-0}" 'BEGIN { printf "%.1f", kb / 1024 }'; }

HELPERS="$(descendants "$TERMINAL")"
main_rss="$(field_kb "$TERMINAL" Rss)"
main_pss="$(field_kb "$TERMINAL" Pss)"
all_rss="$main_rss"
all_pss="$main_pss"
count=0
for pid in $HELPERS; do
    rss="$(field_kb "$pid" Rss)"
    pss="$(field_kb "$pid" Pss)"
    all_rss=$((all_rss + ${rss:-0}))
    all_pss=$((all_pss + ${pss:-0}))
    count=$((count + 1))
    echo "helper $pid: RSS $(mb "$rss") MB, PSS $(mb "$pss") MB: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-70)"
done
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $WAIT s after $( ((OFFLINE)) && echo "the offline load" || echo login), X display $DISPLAY"
echo "terminal alone: RSS $(mb "$main_rss") MB, PSS $(mb "$main_pss") MB"
echo "with $count helper processes: RSS $(mb "$all_rss") MB, PSS $(mb "$all_pss") MB"
