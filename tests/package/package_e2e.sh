#!/usr/bin/env bash
# package_e2e.sh [OCTAVE_CLI] -- the Octave package from end to end, with the
# README's own lines: builds the tarball with scripts/package.sh, installs it
# offline (`pkg install TARBALL`), and in a fresh Octave loads it and runs
# check_package.m (the three commands, their help from the installed package,
# lookfor, `pkg test`); then `pkg uninstall numtoolbox` must leave no package
# listed and nothing for `pkg load` to warn about.
#
# Octave installs for the user alone, but for root into its global folders
# and list; the sequence is run as the calling user and, when that is root,
# once more as the unprivileged user nobody. Every write stays in a scratch
# folder: a scratch HOME whose .octaverc points pkg's prefix and both package
# lists into the scratch folder (so root's global install lands there too).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
octave=${1:-octave-cli}
# The mex/ folder of the CMake tree whose plug-ins the installed ones must
# match (sources, flags, libraries), when given.
tree_mex=${2:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash "$root/scripts/package.sh" "$scratch/dist" > /dev/null
tarball=$(echo "$scratch"/dist/numtoolbox-*.tar.gz)
# A copy the unprivileged user can read wherever the clone lies.
cp "$here/check_package.m" "$scratch/check_package.m"
unset XDG_CONFIG_HOME XDG_DATA_HOME LD_LIBRARY_PATH

# prepare DIR: a scratch HOME in DIR whose .octaverc keeps pkg inside DIR.
prepare() {
  mkdir -p "$1/home"
  cat > "$1/home/.octaverc" << EOF
pkg ("prefix", "$1/packages", "$1/packages");
pkg ("local_list", "$1/local_list");
pkg ("global_list", "$1/global_list");
EOF
}

# sequence DIR [AS...]: the README's install, check and uninstall in DIR, each
# Octave started through AS (empty: as the calling user). Octave runs without
# --norc, so that the scratch HOME's .octaverc is read, as a user's would be.
sequence() {
  local dir=$1
  shift
  octave_run() {
    (cd "$dir" && "$@" env HOME="$dir/home" "$octave" --no-history --no-window-system --quiet \
      --eval "$OCTAVE_CODE")
  }

  echo "== pkg install $(basename "$tarball")"
  OCTAVE_CODE="pkg install '$tarball'" octave_run "$@"

  # genstate finds libvariate.so next to itself, and nowhere else.
  local genstate
  genstate=$(find "$dir/packages" -name genstate.mex)
  [[ -f "$(dirname "$genstate")/libvariate.so" ]] ||
    { echo "FAILED: no libvariate.so next to $genstate"; return 1; }
  bash "$root/scripts/maintainer/check_runpath.sh" "$(dirname "$genstate")"
  for plugin in "$(dirname "$genstate")"/*.mex; do
    bash "$root/scripts/maintainer/check_exports.sh" "$plugin"
  done
  if [[ -n "$tree_mex" ]]; then
    python3 "$root/scripts/maintainer/compare_plugins.py" "$tree_mex" "$(dirname "$genstate")"
  fi

  echo "== pkg load numtoolbox, and the checks"
  OCTAVE_CODE="source ('$scratch/check_package.m')" octave_run "$@"

  echo "== pkg uninstall numtoolbox"
  OCTAVE_CODE="pkg uninstall numtoolbox" octave_run "$@"
  local after
  after=$(OCTAVE_CODE="disp (numel (pkg ('list'))); try, pkg load numtoolbox; catch err, disp (err.message); end" \
    octave_run "$@" 2>&1)
  echo "$after"
  if [[ "$after" != $'0\npackage numtoolbox is not installed' ]]; then
    echo "FAILED: after pkg uninstall, pkg list and pkg load say the above"
    return 1
  fi
}

echo "== as $(id -un)"
prepare "$scratch/self"
sequence "$scratch/self"
if [[ $(id -u) -eq 0 ]]; then
  echo "== as nobody"
  prepare "$scratch/nobody"
  chown -R nobody "$scratch/nobody"
  chmod 755 "$scratch" "$scratch/dist"
  chmod 644 "$tarball" "$scratch/check_package.m"
  sequence "$scratch/nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups
fi
