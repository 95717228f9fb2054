#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each and prints one
# table row per target: inputs run, inputs per second (wall clock, as the
# fuzzer counts them, and per CPU second, which other work on the machine
# does not lower), corpus size, crashes. Afterwards:
# - each crash, leak, timeout or out-of-memory input is copied into
#   tests/data/fuzz/TARGET/, which the replay test of every ordinary build
#   runs, so a fault found once stays a test case;
# - the inputs that reached new code are merged (minimised) into
#   fuzz/corpus/TARGET, the seeds every later campaign starts from.
#
#   fuzz/campaign.sh FUZZ_BUILD_DIR SECONDS [TARGET_NAME_REGEX]
#
# Exits non-zero when any target crashed.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:?fuzz build directory}"
SECONDS_EACH="${2:-60}"
ONLY="${3:-.}"
WORK="$BUILD/campaign"
mkdir -p "$WORK"

printf '%-26s %10s %9s %11s %8s %8s %7s\n' target inputs "inputs/s" "inputs/cpu-s" corpus "rss_mb" crashes
failed=0
for target in "$BUILD"/fuzz/*_fuzz; do
    name="$(basename "$target")"
    [[ "$name" =~ $ONLY ]] || continue
    seeds="$ROOT/fuzz/corpus/$name"
    found="$WORK/corpus/$name"
    artifacts="$WORK/artifacts/$name"
    rm -rf "$found" "$artifacts"
    mkdir -p "$found" "$artifacts" "$seeds"
    log="$WORK/$name.log"
    times="$WORK/$name.times"
    # New inputs go to the first folder; the seeds are only read. CPU time is
    # taken from the kernel's account of the child.
    /usr/bin/env time -f '%U %S' -o "$times" \
        "$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" "$found" "$seeds" >"$log" 2>&1
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
    per_second="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)"
    rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n1)"
    cpu="$(awk '{ printf "%.2f", $1 + $2 }' "$times" 2>/dev/null)"
    per_cpu_second="-"
    [[ -n "$runs" && -n "$cpu" ]] && per_cpu_second="$(awk -v r="$runs" -v c="$cpu" 'BEGIN { printf "%d", (c > 0 ? r / c : 0) }')"

    crashes=0
    for artifact in "$artifacts"/*; do
        [[ -f "$artifact" ]] || continue
        crashes=$((crashes + 1))
        mkdir -p "$ROOT/tests/data/fuzz/$name"
        cp "$artifact" "$ROOT/tests/data/fuzz/$name/"
    done
    ((crashes > 0)) && failed=1

    # Keep only what adds coverage to the seeds.
    if compgen -G "$found/*" >/dev/null; then
        "$target" -merge=1 "$seeds" "$found" >"$WORK/$name.merge.log" 2>&1 || true
    fi
    corpus="$(find "$seeds" -type f | wc -l)"
    printf '%-26s %10s %9s %11s %8s %8s %7s\n' "$name" "${runs:-?}" "${per_second:-?}" "$per_cpu_second" \
        "$corpus" "${rss:-?}" "$crashes"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); logs in $WORK"
exit "$failed"
