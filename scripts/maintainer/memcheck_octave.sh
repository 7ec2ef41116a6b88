#!/usr/bin/env bash
# memcheck_octave.sh OCTAVE_CLI MEXDIR RUN_TESTS FILE... -- runs the Octave
# test files once under valgrind's memcheck, definite and indirect leaks
# included, and fails when a test fails or when memcheck_ours.py finds an
# error that is ours: one that lies in our code (the plug-ins and libvariate.so
# in MEXDIR), or a lost block allocated with one of them on its stack; Octave's
# own errors do not count. The report is kept in the working folder as
# memcheck_octave.xml, or as the file MEMCHECK_XML names.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
octave=$1
mexdir=$2
runner=$3
shift 3
if ! command -v valgrind > /dev/null; then
  echo "memcheck: valgrind is not installed (scripts/setup.sh installs it)"
  exit 1
fi
xml=$PWD/${MEMCHECK_XML:-memcheck_octave.xml}
# --keep-debuginfo: Octave unloads the plug-ins before the leak report at
# exit, and their frames would otherwise show as unknown.
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --keep-debuginfo=yes --num-callers=40 \
  --xml=yes --xml-file="$xml" \
  "$octave" --no-history --no-window-system --quiet --norc "$runner" "$mexdir" "$@"
tests=$?
python3 "$here/memcheck_ours.py" "$xml" "$mexdir"
ours=$?
[[ $tests -eq 0 && $ours -eq 0 ]]
