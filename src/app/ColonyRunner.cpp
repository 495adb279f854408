#include "app/ColonyRunner.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "core/VantorConsumables.h"
#include "core/VantorManager.h"

namespace vantor {
namespace {

std::string DefaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/vantor";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/vantor";
}

}  // namespace

ColonyRunner::ColonyRunner(const RunnerOptions& options)
    : platform_(std::make_unique<HeadlessPlatform>(options.seed, /*realFiles=*/true)) {
  platform_->headlessDevice.dataPath = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
  error_ = TryLoadGameContent(*platform_, options.dataDir, content_);
  if (!error_.empty()) return;
  scene_ = std::make_unique<Scene>(*platform_);
  try {
    BuildColonyScene(*scene_, content_);
  } catch (const std::exception& e) {
    // The map could not be laid out (a navigation mesh the ground cannot carry, say).
    error_ = std::string("cannot lay out the colony: ") + e.what();
    scene_.reset();
  }
}

void ColonyRunner::Step() {
  scene_->Frame(kStep);
  ++steps_;
}

std::string LedgerLine(int64_t seconds) {
  VantorManager* m = VantorManager::current.get();
  VantorConsumables* c = VantorConsumables::current.get();
  if (!m || !c) return "(no colony)";
  std::string line = "[" + VantorManager::FormatTime(seconds) + "]";
  for (const auto& r : c->consumables)
    line += " " + std::string(NameOf(r.typeConsumable)) + "=" + std::to_string(r.total);
  line += " | storage " + std::to_string(m->currentStorage) + "/" + std::to_string(m->maxStorage);
  line += " | workers " + std::to_string(m->workers.size()) + "/" + std::to_string(m->maxWorker);
  return line;
}

std::string ParseRunnerOption(RunnerOptions& o, const std::string& name, const std::string& value) {
  try {
    if (name == "--data") {
      o.dataDir = value;
    } else if (name == "--save-dir") {
      o.saveDir = value;
    } else if (name == "--seed") {
      size_t used = 0;
      o.seed = std::stoull(value, &used);
      if (used != value.size()) return "--seed: expected a whole number, found \"" + value + "\"";
    } else if (name == "--seconds") {
      size_t used = 0;
      o.seconds = std::stod(value, &used);
      if (used != value.size() || o.seconds < 0) return "--seconds: expected a number of seconds, found \"" + value + "\"";
    } else {
      return "unknown option " + name;
    }
  } catch (const std::exception&) {
    return name + ": expected a number, found \"" + value + "\"";
  }
  return {};
}

}  // namespace vantor
