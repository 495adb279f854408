#pragma once
// The main of a benchmark program that keeps a colony from run to run: the colony goes after the
// last run, while the program's statics (the scene singletons' `current`, the pools) still stand.

#include <benchmark/benchmark.h>

namespace vantor::bench {

template <class Kept>
int RunKeepingColony(int argc, char** argv, Kept& kept) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  kept.reset();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vantor::bench
