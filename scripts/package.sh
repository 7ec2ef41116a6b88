#!/usr/bin/env bash
# package.sh [OUTDIR] -- builds the Octave package numtoolbox-VERSION.tar.gz
# into OUTDIR (default build/package), VERSION being the project version in
# CMakeLists.txt. Install it offline with
#   octave-cli --no-history --eval 'pkg install OUTDIR/numtoolbox-VERSION.tar.gz'
# (for the user who runs it, or for every user when root runs it).
#
# The package, by Octave's conventions:
#   DESCRIPTION, COPYING (the LICENSE file), NEWS (the releases), and INDEX,
#                 written from the command table commands/commands.txt
#   inst/NAME.m   the help text help/NAME.m, then the test blocks of
#                 tests/octave/NAME_test.m, so `pkg test numtoolbox` and
#                 `test NAME` run them, after the helpers of tests/octave
#                 they call (check_threads.m and its kin) as test functions
#   inst/Contents.m  the version line and one line per command
#                 (scripts/maintainer/write_contents.m)
#   src/          the gateways, the command table and the build table
#                 (commands/), the sources of every library of the build
#                 table with the headers beside them (lib/), the export map
#                 and a Makefile (package/Makefile) that builds from the two
#                 tables the plug-ins and the shared libraries
#                 (libvariate.so, libnumtoolbox_threads.so) in src/ and
#                 lists them in src/FILES, from which pkg installs them into
#                 the package's architecture-dependent folder
#   post_install.m   run by pkg once it has installed the package: moves
#                 each help file next to its plug-in, where Octave's help
#                 looks for it and where it cannot shadow the plug-in
#
# DESCRIPTION's Url is where the sources live: NUMTOOLBOX_URL when set, else
# the URL of the clone's origin, else the file: URL of the repository itself.
# The project has no public home page, so none is made up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)
cd "$root"

name=numtoolbox
version=$(sed -nE 's/^project\(numtoolbox VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
if [[ -z "$version" ]]; then
  echo "package: no project(numtoolbox VERSION x.y.z) in CMakeLists.txt" >&2
  exit 1
fi
table=commands/commands.txt
build_table=commands/build.txt
mapfile -t commands < <(sed -n 's/^command \([a-z_0-9]*\) .*/\1/p' "$table")
# The sources of every library of the build table: "library NAME KIND NEEDS
# SOURCES...".
mapfile -t library_sources < <(awk '$1 == "library" { for (i = 5; i <= NF; i++) print $i }' \
                                 "$build_table")
sources=(NEWS package/post_install.m cmake/mex.map "$table" "$build_table"
         "${library_sources[@]}")
for c in "${commands[@]}"; do
  sources+=("commands/$c.cpp" "help/$c.m" "tests/octave/${c}_test.m")
done
for f in "${sources[@]}"; do
  if [[ ! -f "$f" ]]; then
    echo "package: $f is missing" >&2
    exit 1
  fi
done

url=${NUMTOOLBOX_URL:-$(git remote get-url origin 2> /dev/null || true)}
if [[ -z "$url" ]]; then
  repository=$(git rev-parse --path-format=absolute --git-common-dir 2> /dev/null || echo "$root/.git")
  url=file://$(dirname "$repository")
elif [[ "$url" == /* ]]; then
  url=file://$url
fi

# The date of the last commit, so the same sources give the same package.
epoch=$(git log -1 --format=%ct 2> /dev/null || date +%s)
date=$(date -u -d "@$epoch" +%F)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg=$stage/$name-$version
mkdir -p "$pkg/inst" "$pkg/src/commands"

sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" -e "s|@URL@|$url|" package/DESCRIPTION.in \
  > "$pkg/DESCRIPTION"
# INDEX: the commands under their categories, in the order of the table.
{
  echo "numtoolbox >> Numerical toolbox"
  awk '$1 == "command" {
         category = $4; for (i = 5; i <= NF; i++) category = category " " $i
         if (!(category in listed)) { order[++n] = category; listed[category] = "" }
         listed[category] = listed[category] " " $2 "\n"
       }
       END { for (k = 1; k <= n; k++) printf "%s\n%s", order[k], listed[order[k]] }' "$table"
} > "$pkg/INDEX"
cp LICENSE "$pkg/COPYING"
cp NEWS "$pkg/NEWS"
cp package/post_install.m "$pkg/post_install.m"
octave-cli --no-history --no-window-system --quiet --norc \
  --eval "addpath ('$root/scripts/maintainer'); write_contents ('$pkg/inst/Contents.m', '$root')"

# The test helpers: the function files of tests/octave that the tests there
# share (the Octave tests find them on the path, run_tests.m adds the
# folder). A packaged file carries each one its tests call as a test
# function block (%!function ... %!endfunction), for the tests run where the
# folder is not on the path.
mapfile -t helpers < <(for f in tests/octave/*.m; do
                         grep -v '^[[:space:]]*\([#%]\|$\)' "$f" | head -1 | grep -q '^function' &&
                           basename "$f" .m
                       done)
# as_test_function FILE: the function of FILE, its lines as test code.
as_test_function() {
  sed -n '/^function/,$p' "$1" | sed -e 's/^/%!/' -e 's/^%!$//'
}
for c in "${commands[@]}"; do
  test_file=tests/octave/${c}_test.m
  {
    cat "help/$c.m"
    # The helpers first: a test function is defined when its block is run.
    for h in "${helpers[@]}"; do
      if grep -q "^%!.*\<$h *(" "$test_file"; then
        if grep -q "^%!function.*\<$h *(" "$test_file"; then
          echo "package: $test_file defines $h, a helper of tests/octave" >&2
          exit 1
        fi
        printf '\n## tests/octave/%s.m, a helper of the tests below, copied by scripts/package.sh.\n' "$h"
        as_test_function "tests/octave/$h.m"
      fi
    done
    printf '\n## The tests below are %s, copied by scripts/package.sh.\n\n' "$test_file"
    cat "$test_file"
  } > "$pkg/inst/$c.m"
  # Comments alone, or Octave would see a script beside the plug-in.
  if grep -qvE '^[[:space:]]*([%#]|$)' "$pkg/inst/$c.m"; then
    echo "package: help/$c.m and tests/octave/${c}_test.m must hold comments alone" >&2
    exit 1
  fi
  cp "commands/$c.cpp" "$pkg/src/commands/"
done
cp "$table" "$build_table" "$pkg/src/commands/"
# Each library's sources in their folders under src/lib/, with the headers
# beside them.
for f in "${library_sources[@]}"; do
  folder=$(dirname "$f")
  mkdir -p "$pkg/src/$folder"
  cp "$f" "$pkg/src/$folder/"
  find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.inc' \) -exec cp {} "$pkg/src/$folder/" \;
done
cp cmake/mex.map "$pkg/src/mex.map"
cp package/Makefile "$pkg/src/Makefile"

tarball=$out/$name-$version.tar.gz
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  -C "$stage" -cf - "$name-$version" | gzip -n -9 > "$tarball"
echo "package: $tarball"
