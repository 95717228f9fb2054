#!/usr/bin/env bash
# Fault soak: one terminal against the demo server for MINUTES minutes. The
# server is killed hard and started again on the same port in each of its
# fault modes in turn; then the terminal is killed hard while it writes its
# caches and started offline. Prints, per phase, whether the terminal was
# still alive and whether it logged in again, the resident memory of the
# terminal with every process it started, and whether the offline start
# loaded the whole instrument table.
#
#   tests/soak/soak.sh BUILD_DIR MINUTES
#
# Exits non-zero when the terminal died, a phase saw no new login (the
# silent phases excepted, where none is possible) or the offline start did
# not load the table.
set -uo pipefail

BIN="${1:?build directory}"
MINUTES="${2:-10}"
SERVER="$BIN/server/qdx-demo-server"
TERMINAL="$BIN/qdx-terminal"
[[ -x "$SERVER" && -x "$TERMINAL" ]] || { echo "soak: build $BIN first" >&2; exit 2; }

WORK="$(mktemp -d /tmp/qdx-soak.XXXXXX)"
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR/config/qdx" "$HOME_DIR/data" "$HOME_DIR/runtime"
chmod 700 "$HOME_DIR/runtime"
# Save-data mode, so the terminal writes its caches; the agreement is accepted.
printf '[Software]\nQDX\\Kelv_RBFS\\Contract=1\nQDX\\Kelv_RBFS\\SaveInfo=1\n' >"$HOME_DIR/config/qdx/terminal.ini"

SERVER_PID=""
SECOND_PID=""
TERMINAL_PID=""
cleanup() {
    for pid in "$TERMINAL_PID" "$SERVER_PID" "$SECOND_PID"; do
        [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap cleanup EXIT

say() { printf '%s  %s\n' "$(date -u +%H:%M:%S)" "$*"; }

# Starts the demo server with the given options on PORT (0: any); sets
# BOUND_PORT (empty when it did not start) and LAST_SERVER_PID.
start_server() {
    local port="$1"; shift
    local out="$WORK/server-$RANDOM.log"
    "$SERVER" --port "$port" "$@" >"$out" 2>&1 &
    local pid=$!
    local bound=""
    for _ in $(seq 100); do
        bound="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out")"
        [[ -n "$bound" ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    LAST_SERVER_PID=$pid
    BOUND_PORT="$bound"
}

terminal_env() {
    exec env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qdx.link.info=true" \
        XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
        XDG_RUNTIME_DIR="$HOME_DIR/runtime" "$@"
}

TERMINAL_LOG="$WORK/terminal.log"
start_terminal() {
    terminal_env QDX_PASSWORD=demo "$TERMINAL" "IP:127.0.0.1:$PORT" --account demo >>"$TERMINAL_LOG" 2>&1 &
    TERMINAL_PID=$!
}

logins() { grep -c 'qdx.link: logged in' "$TERMINAL_LOG" 2>/dev/null || true; }

# Resident memory in MB of a process and all its descendants.
tree_rss_mb() {
    local root="$1" total=0 pid
    local pids=("$root")
    local i=0
    while ((i < ${#pids[@]})); do
        for pid in $(cat "/proc/${pids[i]}/task/"*/children 2>/dev/null); do pids+=("$pid"); done
        ((i++))
    done
    for pid in "${pids[@]}"; do
        local kb
        kb="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)"
        total=$((total + ${kb:-0}))
    done
    echo $((total / 1024))
}

PHASES=(
    "normal|"
    "garbage|--garbage-before-frames"
    "split|--split-frames"
    "corrupt|--corrupt-payload-once"
    "silent-after-login|--silent-after-login"
    "redirect|--redirect-to SECOND"
    "zlib|--compression zlib"
    "lzo|--compression lzo"
    "popups|--popups --popup-interval 5"
    "fast-clock|--clock-speed 3600"
    "after-hours|--after-hours"
)
PHASE_SECONDS=$(((MINUTES * 60 - 60) / ${#PHASES[@]}))
((PHASE_SECONDS < 20)) && PHASE_SECONDS=20

start_server 0
PORT="$BOUND_PORT"
SERVER_PID=$LAST_SERVER_PID
[[ -n "$PORT" ]] || { echo "soak: the demo server did not start" >&2; exit 1; }
say "demo server on 127.0.0.1:$PORT; $((${#PHASES[@]})) phases of ${PHASE_SECONDS}s; work in $WORK"
start_terminal

deaths=0
phases_without_login=0
printf '%-20s %-6s %-7s %-8s %s\n' phase alive logins rss_mb note
first=1
for entry in "${PHASES[@]}"; do
    name="${entry%%|*}"
    read -r -a options <<<"${entry#*|}"
    if ((first)); then
        first=0
    else
        kill -KILL "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null
        [[ -n "$SECOND_PID" ]] && { kill -KILL "$SECOND_PID" 2>/dev/null; wait "$SECOND_PID" 2>/dev/null; SECOND_PID=""; }
        if [[ "${options[*]:-}" == *SECOND* ]]; then
            start_server 0
            SECOND_PID=$LAST_SERVER_PID
            options=("${options[@]/SECOND/$BOUND_PORT}")
        fi
        bound=""
        for _ in $(seq 50); do
            start_server "$PORT" "${options[@]}"
            bound="$BOUND_PORT"
            SERVER_PID=$LAST_SERVER_PID
            [[ -n "$bound" ]] && break
            sleep 0.2
        done
        [[ -n "$bound" ]] || { say "could not restart the server on port $PORT"; exit 1; }
    fi
    before="$(logins)"
    note=""
    end=$((SECONDS + PHASE_SECONDS))
    peak=0
    while ((SECONDS < end)); do
        if ! kill -0 "$TERMINAL_PID" 2>/dev/null; then
            wait "$TERMINAL_PID" 2>/dev/null
            deaths=$((deaths + 1))
            note="terminal died (exit $?), restarted"
            start_terminal
        fi
        rss="$(tree_rss_mb "$TERMINAL_PID")"
        ((rss > peak)) && peak=$rss
        sleep 2
    done
    after="$(logins)"
    new=$((after - before))
    alive=yes
    kill -0 "$TERMINAL_PID" 2>/dev/null || alive=no
    # A silent server answers nothing after the login, so the login itself is
    # the only thing to see; every other mode must let the terminal log in.
    if ((new == 0)); then
        phases_without_login=$((phases_without_login + 1))
        note="${note:+$note; }no new login"
    fi
    printf '%-20s %-6s %-7s %-8s %s\n' "$name" "$alive" "$new" "$peak" "$note"
done

# Kill the terminal hard while it writes its caches: right after a fresh login
# to a normal server, when the table and the lists arrive and are saved.
kill -KILL "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null
[[ -n "$SECOND_PID" ]] && { kill -KILL "$SECOND_PID" 2>/dev/null; wait "$SECOND_PID" 2>/dev/null; SECOND_PID=""; }
SERVER_PID=""
for _ in $(seq 50); do
    start_server "$PORT"
    bound="$BOUND_PORT"
    SERVER_PID=$LAST_SERVER_PID
    [[ -n "$bound" ]] && break
    sleep 0.2
done
kill -KILL "$TERMINAL_PID" 2>/dev/null; wait "$TERMINAL_PID" 2>/dev/null
: >"$TERMINAL_LOG.online"
terminal_env QDX_PASSWORD=demo "$TERMINAL" "IP:127.0.0.1:$PORT" --account demo >"$TERMINAL_LOG.online" 2>&1 &
TERMINAL_PID=$!
online=""
for _ in $(seq 300); do
    online="$(sed -n 's/.*stock table loaded: \([0-9]*\) records (online).*/\1/p' "$TERMINAL_LOG.online" | tail -n1)"
    [[ -n "$online" ]] && break
    sleep 0.1
done
# Let the lists after the table start arriving and being written, then kill.
sleep 0.5
kill -KILL "$TERMINAL_PID" 2>/dev/null; wait "$TERMINAL_PID" 2>/dev/null
TERMINAL_PID=""
say "terminal killed hard during cache writes (online table: ${online:-none} records)"

# Offline straight after the hard kill: every cache is written atomically, so
# the table saved by the earlier phases (or the new one) must load whole.
terminal_env "$TERMINAL" --offline >"$TERMINAL_LOG.offline" 2>&1 &
TERMINAL_PID=$!
offline=""
for _ in $(seq 300); do
    offline="$(sed -n 's/.*stock table loaded: \([0-9]*\) records (offline).*/\1/p' "$TERMINAL_LOG.offline" | tail -n1)"
    [[ -n "$offline" ]] && break
    kill -0 "$TERMINAL_PID" 2>/dev/null || break
    sleep 0.1
done
offline_alive=yes
kill -0 "$TERMINAL_PID" 2>/dev/null || { offline_alive=no; deaths=$((deaths + 1)); }
kill -TERM "$TERMINAL_PID" 2>/dev/null; wait "$TERMINAL_PID" 2>/dev/null
TERMINAL_PID=""

loaded=no
[[ -n "$online" && "$offline" == "$online" ]] && loaded=yes
say "offline start: alive $offline_alive, table ${offline:-none} of ${online:-?} records, loaded everything: $loaded"
say "deaths: $deaths; phases without a new login: $phases_without_login"
say "logs kept in $WORK"
((deaths == 0 && phases_without_login == 0)) && [[ "$loaded" == yes ]]
