#!/usr/bin/env bash
# The drawing benchmarks on both raster engines, side by side in one run:
# each program built on the build's engine and its twin on the other one
# (orvat_add_drawing_benchmark), their times in one table with the ratio.
#   bench/engines.sh [BUILD_DIR] [--benchmark_filter=REGEX ...]
set -euo pipefail
build=${1:-build}
shift || true
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pairs=()
for area in graphics toolkit editor; do
    for first in "$build/bench/$area"/orvat_*_bench; do
        [ -x "$first" ] || continue
        for twin in "$first"_cairo "$first"_skia; do
            [ -x "$twin" ] && pairs+=("$first:$twin")
        done
    done
done
[ ${#pairs[@]} -gt 0 ] || { echo "no pair of engine benchmarks in $build/bench" >&2; exit 1; }
for pair in "${pairs[@]}"; do
    first=${pair%%:*} twin=${pair##*:}
    "$first" --benchmark_format=json "$@" >"$out/first.json" 2>/dev/null
    "$twin" --benchmark_format=json "$@" >"$out/twin.json" 2>/dev/null
    /usr/bin/python3 - "$out/first.json" "$out/twin.json" "$(basename "$first")" "${twin##*_}" <<'PY'
import json, sys
first, twin = (json.load(open(p))["benchmarks"] for p in sys.argv[1:3])
name, other = sys.argv[3], sys.argv[4]
times = {b["name"]: (b["real_time"], b["time_unit"]) for b in twin}
print(f"{name}: build's engine | {other} | {other} / build's")
for b in first:
    t = times.get(b["name"])
    if not t:
        continue
    print(f"  {b['name']:<44} {b['real_time']:>10.3f} {b['time_unit']:<3}"
          f" {t[0]:>10.3f} {t[1]:<3} {t[0] / b['real_time'] if b['real_time'] else 0:>6.2f}x")
PY
done
