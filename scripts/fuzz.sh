#!/usr/bin/env bash
# fuzz.sh [SECONDS] -- builds the fuzz preset (clang-14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every fuzz target
# at once for SECONDS each (default 60), each from a fresh copy of its seed
# corpus in fuzz/corpus/<target>. Fails if a target finds a crash, a
# sanitizer report, a leak or a broken check; the input that did it is kept
# as build/fuzz/artifacts/<target>-crash-... (make it a test case in
# tests/unit/). Longer runs: bash scripts/fuzz.sh 3600.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

echo "== fuzz: configure and build"
mkdir -p build
if ! { cmake --preset fuzz > build/fuzz.log 2>&1 &&
       cmake --build --preset fuzz -j "$(nproc)" >> build/fuzz.log 2>&1; }; then
  tail -40 build/fuzz.log
  exit 1
fi
rm -f build/fuzz.log

targets=()
for f in build/fuzz/fuzz/*_fuzz; do
  [[ -x $f ]] && targets+=("$(basename "$f")")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no targets built"
  exit 1
fi

work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work" build/fuzz/artifacts
echo "== fuzz: ${targets[*]}, ${seconds} s each"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t"/ 2> /dev/null
  # -timeout: an input taking 10 s is a hang; -rss_limit_mb: one that keeps
  # growing the heap is a leak even if it is still reachable.
  build/fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t-" "$work/$t" \
    > "$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -E '^stat::number_of_executed_units:' "$work/$t.log" | awk '{print $2}')
    echo "$t: ${runs:-?} runs, nothing found"
  else
    failed=1
    echo "FAILED: $t (log $work/$t.log)"
    grep -E -A25 'ERROR|_fuzz: |runtime error|Test unit written' "$work/$t.log" | head -60
  fi
done
exit $failed
