#!/usr/bin/env bash
# test.sh -- runs every test: installs what is missing, builds the seven trees
# (64-bit and 32-bit with our own MEX host, GNU Octave, 64-bit under
# AddressSanitizer and UndefinedBehaviorSanitizer, our host and Octave once
# more with the interleaved-complex interface, and the pool, threaded-command
# and fork tests under ThreadSanitizer), runs each tree's CTest suite (the
# x64 tree's checks that every accuracy figure of the documents is what this
# build measures), compares the builds bit for bit, runs the fuzzers of both
# complex interfaces for a minute each (scripts/fuzz.sh), and ends with one line
# "N passed, N failed" over all of it.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/setup.sh || exit 1

passed=0
failed=0
count() {  # count NAME STATUS: one more check passed or failed
  if [[ $2 -eq 0 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

mkdir -p build
for preset in x64 x86 octave asan interleaved octave-interleaved tsan; do
  echo "== $preset: configure and build"
  if ! { cmake --preset "$preset" > "build/$preset.log" 2>&1 &&
         cmake --build --preset "$preset" -j "$jobs" >> "build/$preset.log" 2>&1; }; then
    tail -40 "build/$preset.log"
    count "build $preset" 1
    continue
  fi
  rm -f "build/$preset.log"
  echo "== $preset: tests"
  log=$(mktemp)
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  # ctest's summary: "N% tests passed, F tests failed out of T"
  summary=$(grep -E "tests failed out of" "$log" | tail -1)
  rm -f "$log"
  if [[ -z "$summary" ]]; then
    count "ctest $preset" 1
    continue
  fi
  f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<< "$summary")
  t=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<< "$summary")
  passed=$((passed + t - f))
  failed=$((failed + f))
done

echo "== the builds against each other, bit for bit"
dumps=$(mktemp -d)
if build/x64/tests/dump_polygamma > "$dumps/x64" && build/x86/tests/dump_polygamma > "$dumps/x86" &&
   build/x64/tests/dump_two_argument > "$dumps/x64-two"; then
  python3 scripts/compare_builds.py cross "$dumps/x64" "$dumps/x86"
  count "64-bit against 32-bit" $?
  # Every element-wise command in Octave against the library in our host.
  cat "$dumps/x64" "$dumps/x64-two" > "$dumps/x64-all"
  octave-cli --no-history --no-window-system --quiet --norc tests/octave/dump_commands.m \
    build/octave/mex "$dumps/octave" "$dumps/x64" "$dumps/x64-two" &&
    python3 scripts/compare_builds.py same "$dumps/x64-all" "$dumps/octave"
  count "the commands in Octave against the library in our 64-bit host" $?
  octave-cli --no-history --no-window-system --quiet --norc tests/octave/dump_commands.m \
    build/octave-interleaved/mex "$dumps/octave-interleaved" "$dumps/x64" "$dumps/x64-two" &&
    python3 scripts/compare_builds.py same "$dumps/x64-all" "$dumps/octave-interleaved"
  count "the interleaved-complex commands in Octave against the library in our 64-bit host" $?
else
  count "polygamma dumps" 1
fi
rm -rf "$dumps"

echo "== fuzz: every fuzz target for a bounded time"
bash scripts/fuzz.sh
count "fuzz" $?

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
