#!/bin/bash
# dieharder_streams.sh [KEY [WORDS [OUT]]] -- Debian's dieharder, all its
# tests (-a), on the concatenated output of the sampling commands' block
# streams: bench/stream_blocks writes blocks 0, 1, 2, ... of the key KEY
# (default 1), WORDS 64-bit words of each (default 4096), into dieharder's
# raw input (-g 200). Part of the benchmarks (scripts/maintainer/performance.sh), not
# of the tests: a full run reads several hundred GB and takes about an hour
# on one core. The report goes to OUT (default build/performance/dieharder.txt);
# docs/samplers.md gives the last result.
set -euo pipefail
cd "$(dirname "$0")/../.."
key=${1:-1}
words=${2:-4096}
out=${3:-build/performance/dieharder.txt}
command -v dieharder > /dev/null || { echo "dieharder_streams: install Debian's dieharder" >&2; exit 2; }
cmake --preset x64 > /dev/null
cmake --build --preset x64 --target stream_blocks > /dev/null
mkdir -p "$(dirname "$out")"
build/x64/bench/stream_blocks "$key" "$words" | dieharder -a -g 200 > "$out"
echo "dieharder_streams: $(grep -c PASSED "$out") passed, $(grep -c WEAK "$out") weak, $(grep -c FAILED "$out") failed ($out)"
