#!/usr/bin/env bash
# Installs what is missing, builds the game (without the tests and benchmarks, which need more
# packages) and starts it in its window. Arguments go to the game (`--headless` runs it without one).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/packages-build.txt
# A build folder configured before (with the tests, say) is kept as it is.
configure=()
[ -f build/CMakeCache.txt ] || configure=(-DVANTOR_TESTS=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${configure[@]}"
cmake --build build -j "$(nproc)" --target vantor
exec build/src/app/vantor "$@"
