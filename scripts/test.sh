#!/usr/bin/env bash
# test.sh -- runs every test: installs what is missing, builds the trees of
# scripts/trees.sh's TEST_PRESETS (64-bit and 32-bit with our own MEX host,
# GNU Octave, 64-bit under AddressSanitizer and UndefinedBehaviorSanitizer,
# our host and Octave once more with the interleaved-complex interface, and
# the pool, threaded-command and fork tests under ThreadSanitizer),
# runs each tree's CTest suite (the x64 tree's checks that every accuracy
# figure of the documents is what this build measures), compares the builds
# bit for bit, runs the fuzzers of both complex interfaces for a fixed number
# of inputs each (scripts/maintainer/fuzz.sh), and ends with one line "N passed, N
# failed" over all of it, after the time each phase took.
#
# The trees are built one after another, each with every processor; each
# tree's suite starts as soon as the tree is built and runs while the next
# ones build. So the long single-core tests of the octave tree (built first)
# overlap the rest of the work instead of ending it.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/trees.sh
jobs=$(nproc)
start=$SECONDS

bash scripts/setup.sh || exit 1

mkdir -p build
rm -f build/phase-times.txt
results=$(mktemp -d)

passed=0
failed=0
count() {  # count NAME STATUS: one more check passed or failed
  if [[ $2 -eq 0 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

# suite PRESET: the tree's CTest suite, its output in $results/PRESET.log, its
# passed and failed counts in $results/PRESET.counts ("0 1" when ctest gives
# no summary).
suite() {
  local preset=$1 t0=$SECONDS
  local log=$results/$preset.log
  ctest --preset "$preset" -j "$jobs" > "$log" 2>&1
  # ctest's summary: "N% tests passed, F tests failed out of T"
  local summary
  summary=$(grep -E "tests failed out of" "$log" | tail -1)
  if [[ -z "$summary" ]]; then
    echo "0 1" > "$results/$preset.counts"
  else
    sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/' <<< "$summary" |
      awk '{print $1 - $2, $2}' > "$results/$preset.counts"
  fi
  phase_time "ctest $preset" $((SECONDS - t0))
}

suites=()     # the presets whose suites were started, in order
pids=()       # and the process of each
for preset in "${TEST_PRESETS[@]}"; do
  echo "== $preset: configure and build"
  t0=$SECONDS
  build_tree "$preset" "$jobs"
  status=$?
  phase_time "build $preset" $((SECONDS - t0))
  if [[ $status -ne 0 ]]; then
    count "build $preset" 1
    continue
  fi
  echo "== $preset: tests started"
  suite "$preset" &
  suites+=("$preset")
  pids+=($!)
done

echo "== fuzz: every fuzz target for a fixed number of inputs"
t0=$SECONDS
bash scripts/maintainer/fuzz.sh
count "fuzz" $?
phase_time "fuzz (build and run)" $((SECONDS - t0))

echo "== the builds against each other, bit for bit"
t0=$SECONDS
dumps=$(mktemp -d)
if [[ -x build/x64/tests/dump_polygamma && -x build/x86/tests/dump_polygamma ]] &&
   build/x64/tests/dump_polygamma > "$dumps/x64" && build/x86/tests/dump_polygamma > "$dumps/x86" &&
   build/x64/tests/dump_two_argument > "$dumps/x64-two"; then
  python3 scripts/maintainer/compare_builds.py cross "$dumps/x64" "$dumps/x86"
  count "64-bit against 32-bit" $?
  # Every element-wise command in Octave against the library in our host.
  cat "$dumps/x64" "$dumps/x64-two" > "$dumps/x64-all"
  octave-cli --no-history --no-window-system --quiet --norc tests/octave/dump_commands.m \
    build/octave/mex "$dumps/octave" "$dumps/x64" "$dumps/x64-two" &&
    python3 scripts/maintainer/compare_builds.py same "$dumps/x64-all" "$dumps/octave"
  count "the commands in Octave against the library in our 64-bit host" $?
  octave-cli --no-history --no-window-system --quiet --norc tests/octave/dump_commands.m \
    build/octave-interleaved/mex "$dumps/octave-interleaved" "$dumps/x64" "$dumps/x64-two" &&
    python3 scripts/maintainer/compare_builds.py same "$dumps/x64-all" "$dumps/octave-interleaved"
  count "the interleaved-complex commands in Octave against the library in our 64-bit host" $?
else
  count "polygamma dumps" 1
fi
rm -rf "$dumps"
phase_time "the builds against each other" $((SECONDS - t0))

# The suites, in the order they were started.
for i in "${!suites[@]}"; do
  preset=${suites[$i]}
  wait "${pids[$i]}"
  echo "== $preset: tests"
  cat "$results/$preset.log"
  read -r p f < "$results/$preset.counts"
  passed=$((passed + p))
  failed=$((failed + f))
  [[ $f -eq 0 ]] || echo "FAILED: $f of the $preset tree's tests"
done
rm -rf "$results"

echo "== time per phase (phases overlap; processors: $jobs)"
cat build/phase-times.txt
printf '%-44s %6d s\n' "all" $((SECONDS - start))
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
