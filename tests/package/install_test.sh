#!/usr/bin/env bash
# install_test.sh BUILD_DIR [OCTAVE_CLI [MKOCTFILE]] -- `cmake --install` of
# an Octave tree into a scratch prefix lays out PREFIX/numtoolbox ready for
# addpath: every plug-in with its help file, libvariate.so next to genstate,
# run paths of $ORIGIN alone; the Octave tests then pass against that
# folder, and help reads from it. An outside plug-in compiled against the
# install's include/ and lib/ (#include "util.h") gives the toolbox's bits.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
octave=${2:-octave-cli}
mkoctfile=${3:-mkoctfile}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset LD_LIBRARY_PATH
cmake --install "$build" --prefix "$prefix" > /dev/null
dir=$prefix/numtoolbox

tests=()
# Every command of the command table.
mapfile -t commands < <(sed -n 's/^command \([a-z_0-9]*\) .*/\1/p' "$root/commands/commands.txt")
for c in "${commands[@]}"; do
  for f in "$c.mex" "$c.m"; do
    [[ -f "$dir/$f" ]] || { echo "FAILED: no $f in $dir"; exit 1; }
  done
  tests+=("$root/tests/octave/${c}_test.m")
done
[[ -f "$dir/libvariate.so" ]] || { echo "FAILED: no libvariate.so in $dir"; exit 1; }
grep -q '^% Version ' "$dir/Contents.m" || { echo "FAILED: no Contents.m with its version line in $dir"; exit 1; }
bash "$root/scripts/maintainer/check_runpath.sh" "$dir"
octave_run() { "$octave" --no-history --no-window-system --quiet --norc "$@"; }
octave_run --eval "addpath ('$dir'); assert (! isempty (strfind (evalc ('help tetragamma'), 'X = TETRAGAMMA(N) returns')))"
octave_run "$root/tests/octave/run_tests.m" "$dir" "${tests[@]}" "$root/tests/octave/commands_test.m"

# An outside plug-in: util.h, psi.h and loggamma.h from the install's
# include/, their archives from its lib/, nothing of the sources, compiled as
# docs/library.md says. Its psi polygamma(0, x) must be the digamma command's
# bits (the command gives psi's), its util tetragamma the tetragamma
# command's (util's) and its loggamma invdigamma the invdigamma command's, at
# the special values, the poles and on both sides of each method's cutover.
for f in include/util.h include/psi.h include/loggamma.h lib/libutil.a lib/libpsi.a \
         lib/libloggamma.a; do
  [[ -f "$dir/$f" ]] || { echo "FAILED: no $f in $dir"; exit 1; }
done
outside=$prefix/outside
mkdir -p "$outside"
cat > "$outside/outside_digamma.cpp" << 'EOF'
// [y, t, v] = outside_digamma(x): psi.h's polygamma(0, x), util.h's
// tetragamma and loggamma.h's invdigamma at each element of a real double x.
#include "mex.h"
#include "loggamma.h"
#include "psi.h"
#include "util.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  if (nrhs != 1 || !mxIsDouble(prhs[0]) || mxIsComplex(prhs[0])) mexErrMsgTxt("real double x");
  const double* x = mxGetPr(prhs[0]);
  size_t n = mxGetNumberOfElements(prhs[0]);
  plhs[0] = mxCreateDoubleMatrix(1, n, mxREAL);
  plhs[1] = mxCreateDoubleMatrix(1, n, mxREAL);
  plhs[2] = mxCreateDoubleMatrix(1, n, mxREAL);
  double* y = mxGetPr(plhs[0]);
  double* t = mxGetPr(plhs[1]);
  double* v = mxGetPr(plhs[2]);
  for (size_t i = 0; i < n; ++i) {
    y[i] = polygamma(0, x[i]);
    t[i] = tetragamma(x[i]);
    v[i] = invdigamma(x[i]);
  }
}
EOF
(cd "$outside" && "$mkoctfile" --mex -I"$dir/include" outside_digamma.cpp "$dir/lib/libpsi.a" \
  "$dir/lib/libloggamma.a" "$dir/lib/libutil.a")
octave_run --eval "addpath ('$dir'); addpath ('$outside');
  x = [-2.5, -2, -1e-300, 0, 1e-300, 1e-6, 0.5, 1, 11.999, 12, 1e15, Inf, -Inf, NaN];
  [y, t, v] = outside_digamma (x);
  assert (isequal (typecast (y, 'uint64'), typecast (digamma (x), 'uint64')));
  assert (isequal (typecast (t, 'uint64'), typecast (tetragamma (x), 'uint64')));
  assert (isequal (typecast (v, 'uint64'), typecast (invdigamma (x), 'uint64')))"
