#!/usr/bin/env bash
# performance.sh -- runs the four benchmarks and writes docs/performance.md
# from what they measured, with the machine they ran on:
#   build/x64/bench/polygamma_bench           the library against Boost, GSL, std
#   build/x64/bench/tetragamma_command_bench  the command through our host
#   bench/tetragamma_octave_bench.m           the command in Octave against psi
#   bench/commands_octave_bench.m             each command in Octave against its idiom
#   bench/single_octave_bench.m               each command on single against double
#   bench/samplers_octave_bench.m             the samplers against Octave's generators
#   bench/ismember_octave_bench.m             ismember_sorted against ismember
#   scripts/maintainer/dieharder_streams.sh              dieharder on the samplers' block streams
# Installs what is missing (scripts/setup.sh), builds what the benchmarks need
# in the x64 and octave trees, and keeps the raw output in build/performance/.
#
#   bash scripts/maintainer/performance.sh            # the full run, several minutes
#   QUICK=1 bash scripts/maintainer/performance.sh    # fewer repetitions, to try it out
#
# Run it on a quiet machine: other work on the same cores shows in the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/setup.sh

if [[ -n "${QUICK:-}" ]]; then
  repetitions=2 command_repetitions=3 octave_runs=3 target_runs=2
else
  repetitions=5 command_repetitions=9 octave_runs=7 target_runs=5
fi

echo "performance: building the benchmarks (x64) and the Octave plug-in (octave)"
cmake --preset x64 > /dev/null
cmake --build --preset x64 -j "$(nproc)" --target polygamma_bench tetragamma_command_bench \
  parallel_bench > /dev/null
cmake --preset octave > /dev/null
cmake --build --preset octave -j "$(nproc)" > /dev/null

out=build/performance
mkdir -p "$out"

# One core, the same for every benchmark, where there are several: the
# second of the processors this script may run on (the first where it has
# one), so that `taskset -c 10-14 bash scripts/maintainer/performance.sh`
# measures on cores 10 to 14 alone. On one core the commands use one thread.
pin=()
if command -v taskset > /dev/null && [[ $(nproc) -gt 1 ]]; then
  allowed=$(taskset -pc $$ | sed 's/.*: //')
  cpus=()
  for range in ${allowed//,/ }; do
    if [[ $range == *-* ]]; then cpus+=($(seq "${range%-*}" "${range#*-}")); else cpus+=("$range"); fi
  done
  pin=(taskset -c "${cpus[1]:-${cpus[0]}}")
fi
export NUMTOOLBOX_NUM_THREADS=1

echo "performance: polygamma_bench ($repetitions repetitions)"
"${pin[@]}" build/x64/bench/polygamma_bench --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/polygamma.json" --benchmark_out_format=json > "$out/polygamma.txt"

# The accurate polygamma's targets lie within a few percent of the peers and
# the fast forms, where one run's medians differ from the next run's by more
# than the repetitions within a run: their benchmarks again in separate
# processes, for the spread from run to run.
target_filter='^(di|tri|tetra)gamma/(positive|negative)/(ours|polygamma|boost_double|gsl)$'
rm -rf "$out/polygamma_runs" && mkdir -p "$out/polygamma_runs"
echo "performance: the polygamma targets' benchmarks in $target_runs more runs"
for run in $(seq "$target_runs"); do
  "${pin[@]}" build/x64/bench/polygamma_bench --benchmark_filter="$target_filter" \
    --benchmark_out="$out/polygamma_runs/$run.json" --benchmark_out_format=json > /dev/null
done

echo "performance: tetragamma_command_bench ($command_repetitions repetitions)"
"${pin[@]}" build/x64/bench/tetragamma_command_bench \
  --benchmark_repetitions="$command_repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/command.json" --benchmark_out_format=json > "$out/command.txt"

echo "performance: tetragamma_octave_bench.m ($octave_runs runs)"
"${pin[@]}" octave-cli --no-history --no-window-system --quiet --norc \
  bench/tetragamma_octave_bench.m build/octave/mex "$octave_runs" > "$out/octave.txt"

echo "performance: commands_octave_bench.m ($octave_runs runs)"
"${pin[@]}" octave-cli --no-history --no-window-system --quiet --norc \
  bench/commands_octave_bench.m build/octave/mex "$octave_runs" > "$out/commands_octave.txt"

echo "performance: single_octave_bench.m ($octave_runs runs)"
"${pin[@]}" octave-cli --no-history --no-window-system --quiet --norc \
  bench/single_octave_bench.m build/octave/mex "$octave_runs" > "$out/single_octave.txt"

echo "performance: tetragamma_command_bench on the scalar path ($command_repetitions repetitions)"
NUMTOOLBOX_KERNELS=scalar "${pin[@]}" build/x64/bench/tetragamma_command_bench \
  --benchmark_repetitions="$command_repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/command_scalar.json" --benchmark_out_format=json > "$out/command_scalar.txt"

# The threads and the kernels: unpinned, every processor.
unset NUMTOOLBOX_NUM_THREADS
echo "performance: parallel_bench ($repetitions repetitions)"
build/x64/bench/parallel_bench --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/parallel.json" --benchmark_out_format=json > "$out/parallel.txt"
echo "performance: parallel_octave_bench.m ($octave_runs runs), without and with hugetlb"
octave-cli --no-history --no-window-system --quiet --norc \
  bench/parallel_octave_bench.m build/octave/mex "$octave_runs" > "$out/parallel_octave.txt"
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 octave-cli --no-history --no-window-system --quiet --norc \
  bench/parallel_octave_bench.m build/octave/mex "$octave_runs" > "$out/parallel_octave_hugetlb.txt"
echo "performance: commands_octave_bench.m on every processor ($octave_runs runs)"
octave-cli --no-history --no-window-system --quiet --norc \
  bench/commands_octave_bench.m build/octave/mex "$octave_runs" > "$out/commands_octave_threads.txt"
echo "performance: single_octave_bench.m on every processor ($octave_runs runs)"
octave-cli --no-history --no-window-system --quiet --norc \
  bench/single_octave_bench.m build/octave/mex "$octave_runs" > "$out/single_octave_threads.txt"

echo "performance: samplers_octave_bench.m ($octave_runs runs), one thread and every processor"
octave-cli --no-history --no-window-system --quiet --norc \
  bench/samplers_octave_bench.m build/octave/mex "$octave_runs" > "$out/samplers_octave.txt"
echo "performance: ismember_octave_bench.m ($octave_runs runs), one thread and every processor"
octave-cli --no-history --no-window-system --quiet --norc \
  bench/ismember_octave_bench.m build/octave/mex "$octave_runs" > "$out/ismember_octave.txt"
if command -v dieharder > /dev/null; then
  echo "performance: dieharder on the samplers' block streams (about an hour)"
  bash scripts/maintainer/dieharder_streams.sh 1 4096 "$out/dieharder.txt"
fi

lscpu > "$out/lscpu.txt"
taskset -pc $$ | sed 's/.*: //' > "$out/allowed_cpus.txt"
nproc > "$out/nproc.txt"
echo "${pin[*]:-}" > "$out/pinned.txt"
/usr/bin/python3 scripts/maintainer/performance_report.py "$out" docs/performance.md
echo "performance: wrote docs/performance.md (raw output in $out/)"
