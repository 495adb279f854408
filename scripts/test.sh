#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/packages-build.txt scripts/packages-test.txt
scripts/build.sh -DVANTOR_TESTS=ON
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
