#!/usr/bin/env bash
# setup.sh -- installs what building and testing the toolbox needs, from
# Debian's packages, and only what is missing. Runs apt-get as root, or
# through sudo for another user.
set -euo pipefail

packages=(
  cmake make g++ binutils file   # the build, and readelf for the export check
  g++-multilib                   # the 32-bit x86 build
  googletest                     # GoogleTest sources, built for each tree
  libbenchmark-dev               # benchmarks
  octave liboctave-dev           # the Octave host and its mex.h
  python3                        # comparison of builds
  libboost-dev libgsl-dev        # the peers in the benchmarks and the accuracy comparison
  python3-mpmath python3-matplotlib  # the accuracy comparison and its plot
  python3-gmpy2                  # mpmath's fast integers: the references in 0.7 of the time
  clang-14 libclang-rt-14-dev    # the fuzzers (libFuzzer and the sanitizers)
  valgrind                       # the Octave tests under memcheck
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: every package needed is installed"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo > /dev/null; then
  sudo=(sudo)
else
  echo "setup: missing ${missing[*]}; run this as root or install sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]} (apt-get)"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
