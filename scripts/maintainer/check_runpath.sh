#!/usr/bin/env bash
# check_runpath.sh DIR... -- fails unless every plug-in (*.mex, *.mexa64,
# *.mexglx) and shared library of the toolbox (lib*.so: libvariate.so,
# libnumtoolbox_threads.so) in each DIR has a run path (RUNPATH or RPATH)
# made of $ORIGIN or paths under it alone. An absolute entry points outside
# the toolbox, and an empty entry (a leading, trailing or doubled colon)
# means the current folder: a libvariate.so planted wherever the host was
# started would be loaded in place of ours. A file without a run path passes.
# A DIR holding none of these files fails, so a moved tree cannot pass unseen.
set -uo pipefail
bad=0
for dir in "$@"; do
  found=0
  for file in "$dir"/*.mex "$dir"/*.mexa64 "$dir"/*.mexglx "$dir"/lib*.so; do
    [[ -f "$file" ]] || continue
    found=1
    paths=$(readelf -d "$file" | sed -nE 's/.*\((RUNPATH|RPATH)\).*\[(.*)\]/\2/p')
    if [[ -z "$paths" ]]; then
      echo "$file: no run path"
      continue
    fi
    # Each colon-separated entry is $ORIGIN or $ORIGIN/...; an empty entry
    # fails the pattern as an absolute one does.
    entry='\$ORIGIN(/[^:]*)?'
    [[ "$paths" =~ ^$entry(:$entry)*$ ]] && ok=1 || ok=0
    if [[ $ok -eq 1 ]]; then
      echo "$file: run path $paths"
    else
      echo "FAILED: $file: run path '$paths' has an entry other than \$ORIGIN or under it"
      bad=1
    fi
  done
  if [[ $found -eq 0 ]]; then
    echo "FAILED: no plug-in or libvariate.so in $dir"
    bad=1
  fi
done
exit $bad
