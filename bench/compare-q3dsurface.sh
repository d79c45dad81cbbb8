#!/usr/bin/env bash
# Puts BM_FilledGrid/500 side by side with Qt Data Visualization's Q3DSurface drawing the same
# grid at the same size, in one run of surflix-bench, under Xvfb with Mesa's software renderer
# (Xvfb and qt6-datavisualization-dev are needed here only, not by the project).
# The build must have been configured with -DSURFLIX_BENCH_Q3DSURFACE=ON.
# Usage: bench/compare-q3dsurface.sh [build-dir] [repetitions]
set -euo pipefail
build=${1:-build}
repetitions=${2:-5}
bench="$build/bin/surflix-bench"
if ! QT_QPA_PLATFORM=offscreen "$bench" --benchmark_list_tests 2>/dev/null | grep -q '^BM_Q3DSurfaceGrid'; then
    echo "$bench has no BM_Q3DSurfaceGrid: configure with -DSURFLIX_BENCH_Q3DSURFACE=ON" >&2
    exit 1
fi
# A display of its own: the first free one from :90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
medians=$(DISPLAY=":$display" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 "$bench" \
    --benchmark_filter='^BM_(FilledGrid|Q3DSurfaceGrid)/500' --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median ')
echo "$medians"
awk '{ time[$1 ~ /Q3D/ ? "peer" : "ours"] = $2 }
     END { if (time["ours"] > 0) printf "Q3DSurface / Surflix: %.1fx\n", time["peer"] / time["ours"] }' <<<"$medians"
