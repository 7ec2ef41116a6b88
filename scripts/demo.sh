#!/usr/bin/env bash
# demo.sh -- builds the toolbox's commands for GNU Octave (installing what is
# missing) and runs a short demonstration of them in octave-cli.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
echo "== building the Octave plug-ins into build/octave/mex"
cmake --preset octave > /dev/null
cmake --build --preset octave -j "$(nproc)" > /dev/null
echo "== running scripts/tour.m in octave-cli"
octave-cli --no-history --no-window-system --quiet --norc scripts/tour.m build/octave/mex
