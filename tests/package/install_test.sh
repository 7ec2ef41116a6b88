#!/usr/bin/env bash
# install_test.sh BUILD_DIR [OCTAVE_CLI] -- `cmake --install` of an Octave
# tree into a scratch prefix lays out PREFIX/numtoolbox ready for addpath:
# every plug-in with its help file, libvariate.so next to genstate, run
# paths of $ORIGIN alone; the Octave tests then pass against that folder, and
# help reads from it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
octave=${2:-octave-cli}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset LD_LIBRARY_PATH
cmake --install "$build" --prefix "$prefix" > /dev/null
dir=$prefix/numtoolbox

tests=()
# Every command of the command table.
mapfile -t commands < <(sed -n 's/^command \([a-z_0-9]*\) .*/\1/p' "$root/gateway/commands.txt")
for c in "${commands[@]}"; do
  for f in "$c.mex" "$c.m"; do
    [[ -f "$dir/$f" ]] || { echo "FAILED: no $f in $dir"; exit 1; }
  done
  tests+=("$root/tests/octave/${c}_test.m")
done
[[ -f "$dir/libvariate.so" ]] || { echo "FAILED: no libvariate.so in $dir"; exit 1; }
grep -q '^% Version ' "$dir/Contents.m" || { echo "FAILED: no Contents.m with its version line in $dir"; exit 1; }
bash "$root/scripts/check_runpath.sh" "$dir"
octave_run() { "$octave" --no-history --no-window-system --quiet --norc "$@"; }
octave_run --eval "addpath ('$dir'); assert (! isempty (strfind (evalc ('help tetragamma'), 'X = TETRAGAMMA(N) returns')))"
octave_run "$root/tests/octave/run_tests.m" "$dir" "${tests[@]}" "$root/tests/octave/commands_test.m"
