#!/usr/bin/env bash
# package_e2e.sh [OCTAVE_CLI] -- the Octave package from end to end, as root
# and as an unprivileged user: builds the tarball with scripts/package.sh,
# then for each user installs it with `pkg install` (global for root, as pkg
# chooses for a superuser; local for anyone else), checks where pkg put each
# file (plug-ins and libvariate.so in the architecture-dependent folder,
# genstate finding libvariate.so there through $ORIGIN, help files and tests
# in the package folder), loads it and runs check_package.m in a fresh Octave
# (the commands, help, lookfor, news, `pkg test`), uninstalls it and checks
# that nothing is left.
#
# Every write stays in one scratch folder: HOME, TMPDIR, pkg's two prefixes
# and its two package lists all point into it, so the test neither sees nor
# changes a package installed on the machine, and runs beside other copies of
# itself. Run as root, the other user is `nobody` (through setpriv); run as
# anyone else, the test installs as that user alone and says so.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
octave=${1:-octave-cli}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"  # the other user works in a folder of its own inside
bash "$root/scripts/package.sh" "$scratch/dist" > /dev/null
tarball=$(echo "$scratch"/dist/numtoolbox-*.tar.gz)
# What check_package.m reads, in the layout it expects, where any user can
# read it (the source tree may lie in a folder only its owner can enter).
mkdir -p "$scratch/src/tests" "$scratch/src/gateway"
cp -r "$root/tests/package" "$root/tests/octave" "$scratch/src/tests/"
cp "$root/gateway/commands.txt" "$scratch/src/gateway/"
chmod -R a+rX "$scratch/dist" "$scratch/src"

unset XDG_CONFIG_HOME XDG_DATA_HOME LD_LIBRARY_PATH
arch=$("$octave" --no-history --quiet --norc --eval \
  'printf ("%s-%s", __octave_config_info__ ("canonical_host_type"), __octave_config_info__ ("api_version"))')

# scenario USER: the whole round as USER ("" for the current user) in the
# scratch folder $scratch/home-USER.
scenario() {
  local user=$1 name=${1:-$(id -un)}
  local dir=$scratch/home-$name
  mkdir -p "$dir"
  local run=()
  if [[ -n "$user" ]]; then
    chown "$user:" "$dir"
    run=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --)
  fi
  # Octave as USER in the scratch home, with pkg's prefixes and lists in it.
  octave_run() {
    "${run[@]}" env HOME="$dir" TMPDIR="$dir" "$octave" --no-history --no-window-system \
      --quiet --norc --eval "pkg prefix '$dir/packages' '$dir/arch'; \
        pkg local_list '$dir/local_list'; pkg global_list '$dir/global_list'; $1"
  }

  echo "== as $name: pkg install $(basename "$tarball")"
  (cd "$dir" && octave_run "pkg install '$tarball'")
  local scope=local list=$dir/local_list
  if [[ $("${run[@]}" id -u) -eq 0 ]]; then scope=global list=$dir/global_list; fi
  grep -q numtoolbox "$list" || { echo "FAILED: not in the $scope package list"; exit 1; }
  local found=("$dir"/packages/numtoolbox-*) archfound=("$dir"/arch/numtoolbox-*/"$arch")
  local package=${found[0]} plugins=${archfound[0]}
  [[ -d "$package" && -d "$plugins" ]] || { echo "FAILED: no package folder or no $arch folder"; exit 1; }

  # The plug-ins and libvariate.so in the architecture folder, the help
  # files (with the tests) and Contents.m in the package folder, and no
  # compiled file beside them.
  local commands
  mapfile -t commands < <(sed -n 's/^command \([a-z_0-9]*\) .*/\1/p' "$root/gateway/commands.txt")
  for c in "${commands[@]}"; do
    [[ -f "$plugins/$c.mex" ]] || { echo "FAILED: no $c.mex in $plugins"; exit 1; }
    [[ -f "$package/$c.m" ]] || { echo "FAILED: no $c.m in $package"; exit 1; }
    bash "$root/scripts/check_exports.sh" "$plugins/$c.mex" > /dev/null
  done
  [[ -f "$plugins/libvariate.so" ]] || { echo "FAILED: no libvariate.so next to genstate.mex"; exit 1; }
  [[ -f "$package/Contents.m" ]] || { echo "FAILED: no Contents.m in $package"; exit 1; }
  if compgen -G "$package/*.mex" > /dev/null || [[ -e "$package/libvariate.so" ]]; then
    echo "FAILED: compiled files in $package, not in its $arch folder"
    exit 1
  fi
  bash "$root/scripts/check_runpath.sh" "$plugins"

  echo "== as $name: pkg load numtoolbox, and the checks"
  (cd "$dir" && octave_run "source ('$scratch/src/tests/package/check_package.m')")

  echo "== as $name: pkg uninstall numtoolbox"
  (cd "$dir" && octave_run "pkg uninstall numtoolbox; assert (isempty (pkg ('list')))")
  if [[ -e "$package" || -e "$plugins" ]]; then
    echo "FAILED: pkg uninstall left $package or $plugins"
    exit 1
  fi
}

if [[ $(id -u) -eq 0 ]]; then
  scenario ""
  scenario nobody
else
  scenario ""
  echo "package_e2e: not root, so the install as another user was not tried"
fi
echo "package_e2e: passed"
