#!/usr/bin/env bash
# refusal_under_limit.sh OCTAVE_CLI MEXDIR -- tetragamma of a wide sparse
# array holding one entry (1x5e7: 400 MB of column starts) is refused with
# its own message even when the process may not grow by half the argument's
# size: the stored count is tested before anything is copied. A copy first
# would end in Octave's allocation error instead.
#
# A first run measures the process's virtual size with the argument built;
# the second runs under `ulimit -v` of that size plus 200 MB.
set -euo pipefail
octave=$1
mexdir=$2
code="addpath ('$mexdir'); h = sparse (1, 5e7); h(1, 1) = 2;"
octave_run() { "$octave" --no-history --no-window-system --quiet --norc --eval "$1"; }

size_kb=$(octave_run "$code s = fileread ('/proc/self/status');
  disp (regexp (s, 'VmSize:\s*(\d+)', 'tokens', 'once'){1})")
limit_kb=$((size_kb + 200 * 1024))
got=$(ulimit -v "$limit_kb" && octave_run "$code try, tetragamma (h); disp ('no refusal'); catch err, disp (err.message); end" 2>&1)
echo "virtual size with the argument ${size_kb} kB, limit ${limit_kb} kB: $got"
[[ "$got" == "tetragamma: Cannot handle sparse n." ]]
