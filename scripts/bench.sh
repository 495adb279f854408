#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs every benchmark on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
BUILD_TYPE=Release scripts/build.sh -DVANTOR_TESTS=ON
for b in build/bench/vantor_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  taskset -c 0 "$b" "$@"
done
