#!/usr/bin/env bash
# fuzz.sh [SECONDS] -- builds the fuzz presets of scripts/trees.sh (clang-14,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; `fuzz` with the
# separate-complex interface, `fuzz-interleaved` with the interleaved one)
# and runs every fuzz target of both, each from a fresh copy of its seed
# corpus in fuzz/corpus/<target>. Fails if a target finds a crash, a sanitizer
# report, a leak or a broken check; the input that did it is kept as
# build/<preset>/artifacts/<target>-crash-... (make it a test case in
# tests/unit/).
#
#   bash scripts/maintainer/fuzz.sh         the check test.sh runs: each target replays
#                                its seed corpus, then runs mutated inputs up to
#                                FUZZ_RUNS inputs in all (default below) from the
#                                fixed random seed 1, at most one target per
#                                processor at a time. A count, not a time: a
#                                slower or busier machine runs the same inputs.
#   bash scripts/maintainer/fuzz.sh 3600    a search: every target at once for SECONDS
#                                each, from a random seed.
set -uo pipefail
cd "$(dirname "$0")/../.."
source scripts/trees.sh
seconds=${1:-}
# The routine count: replaying each target's seeds (at most a few hundred
# inputs) and then enough mutations of them that every seed is mutated many
# times over, which is what a regression of a check or a refusal needs to
# show; finding new faults is the timed search's work.
runs=${FUZZ_RUNS:-20000}

for preset in "${FUZZ_PRESETS[@]}"; do
  echo "== fuzz: configure and build $preset"
  build_tree "$preset" "$(nproc)" || exit 1
done

# Each run is PRESET/TARGET: the same target names in both trees.
runs_list=()
for preset in "${FUZZ_PRESETS[@]}"; do
  for f in build/"$preset"/fuzz/*_fuzz; do
    [[ -x $f ]] && runs_list+=("$preset/$(basename "$f")")
  done
done
if [[ ${#runs_list[@]} -eq 0 ]]; then
  echo "fuzz: no targets built"
  exit 1
fi

for preset in "${FUZZ_PRESETS[@]}"; do
  rm -rf "build/$preset/run"
  mkdir -p "build/$preset/run" "build/$preset/artifacts"
done
if [[ -n $seconds ]]; then
  limit=(-max_total_time="$seconds")
  at_once=${#runs_list[@]}
  echo "== fuzz: ${runs_list[*]}, ${seconds} s each, all at once"
else
  limit=(-runs="$runs" -seed=1)
  at_once=$(nproc)
  echo "== fuzz: ${runs_list[*]}, $runs inputs each, $at_once at a time"
fi

# fuzz_one PRESET/TARGET: one target's run, its output in
# build/PRESET/run/TARGET.log and its status in .../TARGET.status.
fuzz_one() {
  local preset=${1%%/*} t=${1#*/}
  local work=build/$preset/run
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t"/ 2> /dev/null
  # -timeout: an input taking 10 s is a hang; -rss_limit_mb: one that keeps
  # growing the heap is a leak even if it is still reachable.
  build/"$preset"/fuzz/"$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/$preset/artifacts/$t-" "$work/$t" \
    > "$work/$t.log" 2>&1
  echo $? > "$work/$t.status"
}

running=0
for run in "${runs_list[@]}"; do
  if [[ $running -ge $at_once ]]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$run" &
  running=$((running + 1))
done
wait

failed=0
for run in "${runs_list[@]}"; do
  log=build/${run%%/*}/run/${run#*/}.log
  status=$(cat "build/${run%%/*}/run/${run#*/}.status" 2> /dev/null || echo 1)
  if [[ $status -eq 0 ]]; then
    count=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}')
    echo "$run: ${count:-?} runs, nothing found"
  else
    failed=1
    echo "FAILED: $run (log $log)"
    grep -E -A25 'ERROR|_fuzz: |runtime error|Test unit written' "$log" | head -60
  fi
done
exit $failed
