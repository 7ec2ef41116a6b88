# trees.sh -- sourced by test.sh and fuzz.sh: the presets they build and the
# one way a tree is configured and built. A new tree is a preset in
# CMakePresets.json (configure, build and, for a tree with tests, test) and
# its name in one of the lists below.

# The trees whose CTest suites test.sh runs, in the order it builds them: the
# octave tree first, so that its long single-core tests (memcheck, the
# resident-size loop) run while the other trees build.
TEST_PRESETS=(octave x64 x86 asan interleaved octave-interleaved tsan)

# The libFuzzer trees (clang-14), whose targets fuzz.sh runs.
FUZZ_PRESETS=(fuzz fuzz-interleaved)

# build_tree PRESET JOBS: configures build/PRESET from its preset and builds
# it with JOBS jobs. The output goes to build/PRESET.log, removed when both
# steps succeed; on failure its last 40 lines are shown. Returns the status.
build_tree() {
  local preset=$1 jobs=$2
  local log=build/$preset.log
  mkdir -p build
  if cmake --preset "$preset" > "$log" 2>&1 &&
     cmake --build --preset "$preset" -j "$jobs" >> "$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  echo "FAILED: configure and build $preset (build/$preset.log)"
  tail -40 "$log"
  return 1
}

# phase_time NAME SECONDS: notes how long a phase took, in build/phase-times.txt,
# which test.sh prints at its end.
phase_time() {
  printf '%-44s %6d s\n' "$1" "$2" >> build/phase-times.txt
}
