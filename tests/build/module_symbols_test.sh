#!/usr/bin/env bash
# The browser engine module is loaded into the program with every symbol
# bound at once; each one it needs must come from the program or from a
# library the module links. A layer function that the program's link left
# out would otherwise surface only on a desktop, as a blank login view.
# Usage: module_symbols_test.sh PROGRAM MODULE
set -eu
program=$1
module=$2
for tool in nm ldd; do
  command -v "$tool" >/dev/null && continue
  # Skipped where a tool is missing, except on CI, where every test runs.
  [ "${CI:-}" = true ] && { echo "FAILED: $tool is not installed"; exit 1; }
  echo "skipped: $tool is not installed"
  exit 77
done
for file in "$program" "$module"; do
  [ -f "$file" ] || { echo "FAILED: $file is not built"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mapfile -t libraries < <(ldd "$module" | awk '$3 ~ /^\// {print $3}')
nm -D --defined-only "$program" "${libraries[@]}" | awk 'NF == 3 {print $3}' | sed 's/@.*//' | sort -u >"$tmp/defined"
nm -D --undefined-only "$module" | awk '{print $2}' | grep -v '^_ITM_\|^__gmon_start__$\|^_Jv_' |
  sed 's/@.*//' | sort -u >"$tmp/needed"
missing=$(comm -23 "$tmp/needed" "$tmp/defined")
if [ -n "$missing" ]; then
  echo "the module needs symbols that nothing provides:"
  echo "$missing" | c++filt
  exit 1
fi
echo "ok: all $(wc -l <"$tmp/needed") symbols the module needs are provided"
