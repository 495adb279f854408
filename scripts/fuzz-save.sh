#!/usr/bin/env bash
# Fuzzes the save reader for SECONDS (default 60) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Builds with clang into build-fuzz/ (apart from the normal build);
# inputs that crash, or that make the reader hold memory out of proportion to their size (see
# tests/fuzz/ReadMemory.h), land in build-fuzz/artifacts/. Extra arguments go to libFuzzer.
# Usage: scripts/fuzz-save.sh [SECONDS] [libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
out=build-fuzz
mkdir -p "$out/corpus" "$out/artifacts"

sources=(src/core/Nrbf.cpp src/core/VantorSaveReader.cpp src/core/VantorSaveWriter.cpp src/core/VantorSaveSchema.cpp
  src/core/VantorSaveDataCollection.cpp)
flags=(-std=c++20 -g -O1 -Isrc -Itests -fno-omit-frame-pointer)
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  tests/fuzz/SaveFuzz.cpp "${sources[@]}" -o "$out/save_fuzz"
clang++ "${flags[@]}" tests/fuzz/SaveFuzzSeeds.cpp tests/save/SaveSamples.cpp "${sources[@]}" -o "$out/save_fuzz_seeds"
"$out/save_fuzz_seeds" "$out/corpus"

# Files of the .NET peer too, in every form it writes, when Mono is there.
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -nologo -out:"$out/Vantor.exe" tests/save/VantorRecords.cs tests/save/VantorSavePeer.cs
  for sample in empty full shared interned many; do
    mono "$out/Vantor.exe" sample "$sample" "$out/corpus/peer-$sample.vantor"
    mono "$out/Vantor.exe" sample "$sample" "$out/corpus/peer-$sample-untyped.vantor" --types-when-needed
  done
fi

exec "$out/save_fuzz" "$out/corpus" -dict=tests/fuzz/save.dict -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$@"
