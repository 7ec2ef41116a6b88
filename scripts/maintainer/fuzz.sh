#!/usr/bin/env bash
# fuzz.sh [SECONDS] -- builds the two fuzz presets (clang-14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer; `fuzz` with the
# separate-complex interface, `fuzz-interleaved` with the interleaved one)
# and runs every fuzz target of both at once for SECONDS each (default 60),
# each from a fresh copy of its seed corpus in fuzz/corpus/<target>. Fails if
# a target finds a crash, a sanitizer report, a leak or a broken check; the
# input that did it is kept as build/<preset>/artifacts/<target>-crash-...
# (make it a test case in tests/unit/). Longer runs: bash scripts/maintainer/fuzz.sh 3600.
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
presets=(fuzz fuzz-interleaved)

mkdir -p build
for preset in "${presets[@]}"; do
  echo "== fuzz: configure and build $preset"
  if ! { cmake --preset "$preset" > "build/$preset.log" 2>&1 &&
         cmake --build --preset "$preset" -j "$(nproc)" >> "build/$preset.log" 2>&1; }; then
    tail -40 "build/$preset.log"
    exit 1
  fi
  rm -f "build/$preset.log"
done

# Each run is PRESET/TARGET: the same target names in both trees.
runs=()
for preset in "${presets[@]}"; do
  for f in build/"$preset"/fuzz/*_fuzz; do
    [[ -x $f ]] && runs+=("$preset/$(basename "$f")")
  done
done
if [[ ${#runs[@]} -eq 0 ]]; then
  echo "fuzz: no targets built"
  exit 1
fi

for preset in "${presets[@]}"; do
  rm -rf "build/$preset/run"
  mkdir -p "build/$preset/run" "build/$preset/artifacts"
done
echo "== fuzz: ${runs[*]}, ${seconds} s each"
pids=()
for run in "${runs[@]}"; do
  preset=${run%%/*}
  t=${run#*/}
  work=build/$preset/run
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t"/ 2> /dev/null
  # -timeout: an input taking 10 s is a hang; -rss_limit_mb: one that keeps
  # growing the heap is a leak even if it is still reachable.
  build/"$preset"/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/$preset/artifacts/$t-" "$work/$t" \
    > "$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!runs[@]}"; do
  run=${runs[$i]}
  log=build/${run%%/*}/run/${run#*/}.log
  if wait "${pids[$i]}"; then
    count=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}')
    echo "$run: ${count:-?} runs, nothing found"
  else
    failed=1
    echo "FAILED: $run (log $log)"
    grep -E -A25 'ERROR|_fuzz: |runtime error|Test unit written' "$log" | head -60
  fi
done
exit $failed
