#!/usr/bin/env bash
# Puts the plotting speed side by side with gnuplot's on this machine (gnuplot-nox, jq, bc and
# hyperfine are needed here only, not by the project):
#  - a formula surface with hidden lines at the demonstration's mesh and picture size,
#    gnuplot's cost per plot taken inside one process (many plots, divided), next to BM_Plot;
#  - a filled surface, gnuplot's pm3d with depth ordering next to BM_FilledGrid/500;
#  - a point file of random triples, whole processes: gnuplot's points against
#    surflix-render with automatic sizing.
# Usage: bench/compare-gnuplot.sh [build-dir] [triples]
set -euo pipefail
build=${1:-build}
triples=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demonstration mesh: lines 0.05 apart over [-3.14, 3.14] in both passes, samples 0.1
# apart along them, so 126 lines of 63 samples each way; gnuplot's hidden3d samples its
# 126 x 126 isolines at the same 15876 points.
plots=20
cat >"$work/surface.gp" <<EOF
set terminal png size 559,340
set hidden3d
set isosamples 126,126
set xrange [-3.14:3.14]
set yrange [-3.14:3.14]
set zrange [-4:4]
do for [i=1:N] {
    set output sprintf('$work/surface%d.png', i)
    splot sin(x)*sin(y)
}
EOF
# Wall time (fastest run) and processor time (mean user + system), which a loaded machine
# disturbs less, of gnuplot drawing n plots in one process.
measure() {
    hyperfine --style none --runs "$2" --export-json "$work/run.json" "gnuplot -e 'N=$1' $work/surface.gp" >/dev/null
    jq -r '.results[0] | "\([.times[]] | min) \(.user + .system)"' "$work/run.json"
}
read -r wallOne cpuOne < <(measure 1 5)
read -r wallMany cpuMany < <(measure $((plots + 1)) 3)
perPlot() { echo "($2 - $1) * 1000 / $plots" | bc -l | xargs printf '%.1f'; }
echo "gnuplot hidden3d surface, 559x340, per plot: $(perPlot "$wallOne" "$wallMany") ms wall," \
    "$(perPlot "$cpuOne" "$cpuMany") ms processor"
"$build/bin/surflix-bench" --benchmark_filter='^BM_Plot/0/0$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(mean|median) '

# The same random triples as BM_PointFile: t1 t2 t3 per line.
awk -v n="$triples" 'BEGIN { srand(1); for (i = 0; i < n; ++i) printf "%.6g %.6g %.6g\n", \
    6.28 * rand() - 3.14, 6.28 * rand() - 3.14, 6.28 * rand() - 3.14 }' >"$work/points.txt"
cat >"$work/points.gp" <<EOF
set terminal png size 559,340
set output '$work/points-gnuplot.png'
splot '$work/points.txt' using 2:3:1 with points
EOF
hyperfine --style basic --warmup 1 --runs 10 \
    -n gnuplot "gnuplot $work/points.gp" \
    -n surflix-render "$build/bin/surflix-render -p $work/points.txt -o $work/points-surflix.png"

# A filled surface: gnuplot's pm3d with depth ordering on a 500 x 500 grid at 1920 x 1080,
# its cost per plot inside one process, next to BM_FilledGrid/500 (the same grid and size).
cat >"$work/pm3d.gp" <<EOF2
set terminal png size 1920,1080
set pm3d depthorder
set samples 500,500
set isosamples 500,500
set xrange [-3.14:3.14]
set yrange [-3.14:3.14]
set zrange [-4:4]
unset surface
do for [i=1:N] {
    set output sprintf('$work/pm3d%d.png', i)
    splot sin(x)*sin(y) with pm3d
}
EOF2
filledPlots=5
measurePm3d() {
    hyperfine --style none --runs "$2" --export-json "$work/run.json" "gnuplot -e 'N=$1' $work/pm3d.gp" >/dev/null
    jq -r '.results[0] | "\([.times[]] | min) \(.user + .system)"' "$work/run.json"
}
read -r wallOne cpuOne < <(measurePm3d 1 3)
read -r wallMany cpuMany < <(measurePm3d $((filledPlots + 1)) 3)
perFilled() { echo "($2 - $1) * 1000 / $filledPlots" | bc -l | xargs printf '%.1f'; }
echo "gnuplot pm3d depthorder surface, 500x500 at 1920x1080, per plot: $(perFilled "$wallOne" "$wallMany") ms wall," \
    "$(perFilled "$cpuOne" "$cpuMany") ms processor"
"$build/bin/surflix-bench" --benchmark_filter='^BM_FilledGrid/' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(mean|median) '
