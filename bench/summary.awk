# Reads the ratio definitions (bench/ratios.txt) and then qdx_bench's JSON
# output (one field a line, as the library writes it), and prints each ratio
# beside its target. With repetitions only the medians are used. Usage:
#   awk -f bench/summary.awk bench/ratios.txt results.json
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function nanos(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return value
}
function shown(ns) {
    if (ns >= 1e6) return sprintf("%.2f ms", ns / 1e6)
    if (ns >= 1e3) return sprintf("%.0f us", ns / 1e3)
    return sprintf("%.0f ns", ns)
}
# Whether value meets a target such as ">= 0.7" or "< 1".
function meets(value, target,    op, bound) {
    split(target, part, " ")
    op = part[1]; bound = part[2] + 0
    if (op == ">=") return value >= bound
    if (op == ">") return value > bound
    if (op == "<=") return value <= bound
    if (op == "<") return value < bound
    return 1
}
FNR == NR {
    if ($0 ~ /^#/ || trim($0) == "") next
    n = split($0, f, "|")
    if (n < 5) next
    ++rows
    label[rows] = trim(f[1]); kind[rows] = trim(f[2]); bench[rows] = trim(f[3])
    base[rows] = trim(f[4]); target[rows] = trim(f[5])
    next
}
# One benchmark run is an object of "key": value lines.
function value(line) {
    sub(/^[^:]*:[ \t]*/, "", line); sub(/,[ \t]*$/, "", line); gsub(/"/, "", line)
    return line
}
/^[ \t]*"benchmarks"/ { inRuns = 1; next }
!inRuns { next }
/^[ \t]*"(run_name|run_type|aggregate_name|cpu_time|time_unit|bytes_per_second|error_occurred)"/ {
    key = $0; sub(/^[ \t]*"/, "", key); sub(/".*/, "", key)
    field[key] = value($0)
    next
}
/^[ \t]*}/ {
    if (field["run_name"] != "" && field["error_occurred"] != "true" &&
        (field["run_type"] == "iteration" || field["aggregate_name"] == "median")) {
        time[field["run_name"]] = nanos(field["cpu_time"] + 0, field["time_unit"])
        rate[field["run_name"]] = field["bytes_per_second"] + 0
    }
    split("", field)
}
END {
    printf "%-52s %-22s %-10s %s\n", "measurement", "result", "target", "met"
    missing = 0
    for (i = 1; i <= rows; ++i) {
        b = bench[i]; r = base[i]
        if (!(b in time) || (r != "" && !(r in time))) {
            printf "%-52s %-22s %-10s %s\n", label[i], "not measured", target[i], "?"
            ++missing
            continue
        }
        ok = 1
        if (kind[i] == "speed") {
            ratio = time[r] / time[b]; result = sprintf("%.2f x", ratio)
            if (target[i] != "-") ok = meets(ratio, target[i])
        } else if (kind[i] == "share") {
            ratio = time[b] / time[r]; result = sprintf("%.2f", ratio)
            if (target[i] != "-") ok = meets(ratio, target[i])
        } else if (kind[i] == "rate") {
            gbps = rate[b] / 1e9; result = sprintf("%.1f GB/s", gbps)
            if (target[i] != "-") ok = meets(gbps, target[i])
        } else {
            ratio = time[b] / time[r]
            result = kind[i] == "floor" ? sprintf("1 : %.0f, %s", ratio, shown(time[b])) \
                                         : sprintf("%.2f x raw, %s", ratio, shown(time[b]))
            if (target[i] != "-") {
                split(target[i], t, " ")
                ok = meets(time[b] / 1e6, t[1] " " t[2])
            }
        }
        verdict = target[i] == "-" ? "-" : (ok ? "yes" : "NO")
        if (!ok) ++unmet
        printf "%-52s %-22s %-10s %s\n", label[i], result, target[i], verdict
    }
    if (unmet || missing) exit 1
}
