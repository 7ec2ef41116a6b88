#!/usr/bin/env bash
# check_exports.sh [--interleaved] PLUGIN: fails unless the plug-in's dynamic
# symbol table defines exactly one symbol, mexFunction, under the version
# node MEX. With --interleaved (a plug-in built against the interleaved-complex
# interface) it must define exactly two: mexFunction and the marker
# __mx_has_interleaved_complex__ by which its host tells it so
# (gateway/interface_marker.cpp), both under MEX.
set -euo pipefail
expected="mexFunction@@MEX"
if [[ ${1:-} == --interleaved ]]; then
  expected=$'__mx_has_interleaved_complex__@@MEX\nmexFunction@@MEX'
  shift
fi
plugin=$1
# Defined dynamic symbols, skipping the version-node definition itself.
defined=$(readelf --dyn-syms --wide "$plugin" |
  awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $4 != "SECTION" && $8 != "" && $5 != "LOCAL" {print $8}' |
  grep -v '^MEX$' | LC_ALL=C sort || true)
if [[ "$defined" != "$expected" ]]; then
  echo "$plugin exports:"
  echo "${defined:-(nothing)}"
  echo "expected exactly:"
  echo "$expected"
  exit 1
fi
echo "$plugin exports" $expected "alone"
