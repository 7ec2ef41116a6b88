#!/usr/bin/env bash
# check_exports.sh PLUGIN: fails unless the plug-in's dynamic symbol table
# defines exactly one symbol, mexFunction, under the version node MEX.
set -euo pipefail
plugin=$1
# Defined dynamic symbols, skipping the version-node definition itself.
defined=$(readelf --dyn-syms --wide "$plugin" |
  awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $4 != "SECTION" && $8 != "" && $5 != "LOCAL" {print $8}' |
  grep -v '^MEX$' || true)
if [[ "$defined" != "mexFunction@@MEX" ]]; then
  echo "$plugin exports:"
  echo "${defined:-(nothing)}"
  echo "expected exactly mexFunction@@MEX"
  exit 1
fi
echo "$plugin exports mexFunction@@MEX alone"
