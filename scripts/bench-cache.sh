#!/usr/bin/env bash
# Simulates the colony benchmark's frames in a cache model: instructions, first-level data misses
# and last-level misses per object per frame, for one colony size. Unlike the timed benchmark it
# does not depend on what else the machine is running, so two builds compare exactly.
#
# Usage: bash scripts/bench-cache.sh [WORKERS]     (100, 1000 or 10000; default 1000)
# LL_BYTES and LL_WAYS set the simulated last level (default 32 MiB, 16 ways; 3 MiB and 12 ways, a
# tenth, make the 1,000-worker colony stand in for the 10,000-worker one in a full-size cache).
# Address randomisation is off, so a build gives the same figures run after run.
set -euo pipefail
cd "$(dirname "$0")/.."
workers="${1:-1000}"
ll="${LL_BYTES:-33554432}"
ways="${LL_WAYS:-16}"
scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt scripts/packages-profile.txt
cmake -S . -B build-cache -DCMAKE_BUILD_TYPE=Release -DVANTOR_BENCH_CALLGRIND=ON > /dev/null
cmake --build build-cache -j "$(nproc)" --target vantor_bench_worker_loop
log="$(mktemp)"
trap 'rm -f "$log" "$log.out"' EXIT
setarch "$(uname -m)" -R valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --cache-sim=yes \
  --D1=32768,8,64 --LL="$ll,$ways,64" --callgrind-out-file="$log.out" \
  build-cache/bench/vantor_bench_worker_loop --benchmark_filter="WorkerLoopFrame/$workers/" > "$log" 2>&1 ||
  { cat "$log"; exit 1; }
awk -v ll="$ll" '
  /^WorkerLoopFrame\// {
    frames = $6
    for (i = 1; i <= NF; ++i)
      if ($i ~ /^objects=/) { objects = substr($i, 9); if (objects ~ /k$/) objects = substr(objects, 1, length(objects) - 1) * 1000 }
  }
  /I +refs:/ { gsub(",", "", $4); ir = $4 }
  /D1 +misses:/ { gsub(",", "", $4); d1 = $4 }
  /LL misses:/ { gsub(",", "", $4); lm = $4 }
  END {
    if (!objects || !frames || !ir) { print "no figures: see the benchmark output"; exit 1 }
    n = objects * frames
    printf "%d objects, %d simulated frames, a %g MiB last level\n", objects, frames, ll / 1048576
    printf "per object per frame: %.0f instructions, %.2f first-level data misses, %.2f last-level misses\n", ir / n, d1 / n, lm / n
  }' "$log" || { cat "$log"; exit 1; }
