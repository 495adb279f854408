// vantor-sim: runs the colony headless for a number of game seconds and prints a JSON summary.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ColonyRunner.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"

using namespace vantor;

namespace {

nlohmann::ordered_json Summary(const RunnerOptions& options, ColonyRunner& runner) {
  nlohmann::ordered_json out;
  out["seed"] = options.seed;
  out["seconds"] = runner.seconds();
  nlohmann::ordered_json ledger = nlohmann::ordered_json::object();
  if (VantorConsumables* c = VantorConsumables::current.get())
    for (const auto& r : c->consumables) ledger[std::string(NameOf(r.typeConsumable))] = r.total;
  out["ledger"] = ledger;
  if (VantorManager* m = VantorManager::current.get()) {
    out["capacity"] = {{"currentStorage", m->currentStorage},
                       {"maxStorage", m->maxStorage},
                       {"workers", m->workers.size()},
                       {"maxWorker", m->maxWorker}};
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  RunnerOptions options;
  options.seconds = 60;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::puts("usage: vantor-sim [--data DIR] [--save-dir DIR] [--seed N] [--seconds N]");
      return 0;
    }
    std::string error = i + 1 < argc ? ParseRunnerOption(options, arg, argv[++i]) : arg + ": expected a value";
    if (!error.empty()) {
      std::fprintf(stderr, "vantor-sim: %s\n", error.c_str());
      return 2;
    }
  }
  ColonyRunner runner(options);
  if (!runner.error().empty()) {
    std::fprintf(stderr, "vantor-sim: cannot start: %s\n", runner.error().c_str());
    return 1;
  }
  for (int64_t i = 0, n = ColonyRunner::StepsFor(options.seconds); i < n; ++i) runner.Step();
  std::printf("%s\n", Summary(options, runner).dump(2).c_str());
  return 0;
}
