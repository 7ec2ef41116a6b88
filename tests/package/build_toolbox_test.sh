#!/usr/bin/env bash
# build_toolbox_test.sh [OCTAVE_CLI [TREE_MEX]] -- the in-host build script:
# runs scripts/build_toolbox.m in Octave from a copy of the sources under a
# path with a space into an output folder with a space (Octave's mkoctfile
# splits paths at spaces), checks the help files lie next to the plug-ins and
# the run paths, compares the plug-ins with those of the CMake tree whose
# mex/ folder is TREE_MEX (the same sources, flags and libraries, from the
# build table), then runs the Octave tests of tests/octave against what it
# built, in a fresh Octave.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
octave=${1:-octave-cli}
tree_mex=${2:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/a clone/numtoolbox"
out="$scratch/out folder/mex"
mkdir -p "$clone"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$clone" -xf -
unset LD_LIBRARY_PATH
octave_run() { "$octave" --no-history --no-window-system --quiet --norc "$@"; }

# With scripts/ on the path, as a user would have it.
octave_run --eval "addpath ('$clone/scripts'); build_toolbox ('$out')"

# Every command of the command table.
mapfile -t commands < <(sed -n 's/^command \([a-z_0-9]*\) .*/\1/p' "$root/commands/commands.txt")
tests=()
for c in "${commands[@]}"; do
  for f in "$c.mex" "$c.m"; do
    [[ -f "$out/$f" ]] || { echo "FAILED: build_toolbox left no $f"; exit 1; }
  done
  bash "$root/scripts/maintainer/check_exports.sh" "$out/$c.mex"
  tests+=("$root/tests/octave/${c}_test.m")
done
bash "$root/scripts/maintainer/check_runpath.sh" "$out"
grep -q '^% Version ' "$out/Contents.m" || { echo "FAILED: build_toolbox left no Contents.m"; exit 1; }
if [[ -n "$tree_mex" ]]; then
  python3 "$root/scripts/maintainer/compare_plugins.py" "$tree_mex" "$out"
fi
octave_run "$root/tests/octave/run_tests.m" "$out" "${tests[@]}" "$root/tests/octave/commands_test.m"
