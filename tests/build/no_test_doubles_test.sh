#!/usr/bin/env bash
# The program carries none of the tests' doubles: no headless host, no
# scripted engine or cache store, no arming of the layer's fault points, no
# hook for tests only.
# Usage: no_test_doubles_test.sh PROGRAM
set -eu
program=$1
if ! command -v nm >/dev/null; then
  # Skipped where nm is missing, except on CI, where every test runs.
  [ "${CI:-}" = true ] && { echo "FAILED: nm is not installed"; exit 1; }
  echo "skipped: nm is not installed"
  exit 77
fi
symbols=$(nm -C "$program")
[ -n "$symbols" ] || { echo "FAILED: nm found no symbols in $program"; exit 1; }
doubles=$(grep -E 'HeadlessHost|browser::scripted::|test_support::|fault::FailNthCall|fault::DisarmAll|ForTesting|::testing::' <<<"$symbols" || true)
if [ -n "$doubles" ]; then
  echo "FAILED: the program holds $(wc -l <<<"$doubles") symbols of the tests' doubles:"
  head -n 20 <<<"$doubles"
  exit 1
fi
echo "ok: no test double in $program"
