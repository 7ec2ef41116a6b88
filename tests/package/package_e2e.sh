#!/usr/bin/env bash
# package_e2e.sh [OCTAVE_CLI] -- the Octave package from end to end: builds
# the tarball with scripts/package.sh, installs it offline into a scratch
# home, and in a fresh Octave loads it and runs check_package.m (the three
# commands, their help from the installed package, lookfor, `pkg test`).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
octave=${1:-octave-cli}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash "$root/scripts/package.sh" "$scratch/dist"
tarball=$(echo "$scratch"/dist/numtoolbox-*.tar.gz)

# Octave keeps the package list and the packages under HOME, or under the XDG
# folders when those are set; nothing may come from the build tree either.
export HOME=$scratch/home
unset XDG_CONFIG_HOME XDG_DATA_HOME LD_LIBRARY_PATH
mkdir -p "$HOME"
cd "$scratch"
octave_run() { "$octave" --no-history --no-window-system --quiet --norc "$@"; }

echo "== pkg install -local $(basename "$tarball")"
octave_run --eval "pkg install -local '$tarball'"

# genstate finds libvariate.so next to itself, and nowhere else.
genstate=$(find "$HOME" -name genstate.mex)
[[ -f "$(dirname "$genstate")/libvariate.so" ]] || { echo "FAILED: no libvariate.so next to $genstate"; exit 1; }
bash "$root/scripts/check_runpath.sh" "$(dirname "$genstate")"
for plugin in "$(dirname "$genstate")"/*.mex; do
  bash "$root/scripts/check_exports.sh" "$plugin"
done

echo "== pkg load numtoolbox, and the checks"
octave_run "$here/check_package.m"
