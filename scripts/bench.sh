#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs every benchmark on one core: among them
# vantor_bench_colony, the largest colony the buildable area holds, and vantor_bench_worker_loop, the
# engine's stress test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
BUILD_TYPE=Release scripts/build.sh -DVANTOR_TESTS=ON
for b in build/bench/vantor_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  taskset -c 0 "$b" "$@"
done
