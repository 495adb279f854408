#include "app/ColonyRunner.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "content/LoadingScene.h"
#include "core/VantorSaveSystem.h"
#include "platform/FileSystem.h"

namespace vantor {
namespace {

std::string DefaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/vantor";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/vantor";
}

constexpr uint64_t kLargestSave = uint64_t{1} << 30;

// Runs a save and gives back the save system's complaint, if it made one (it speaks only of
// failures when writing).
template <class Save>
std::string SavedQuietly(Save save) {
  std::string failure;
  auto kept = VantorSaveSystem::log;
  VantorSaveSystem::log = [&](const std::string& line) { failure = line; };
  save();
  VantorSaveSystem::log = kept;
  return failure;
}

}  // namespace

ColonyRunner::ColonyRunner(const RunnerOptions& options)
    : platform_(std::make_unique<HeadlessPlatform>(options.seed, /*realFiles=*/true)) {
  platform_->headlessDevice.dataPath = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
  if (options.audio) platform_->audio = options.audio;
  if (options.device) platform_->device = options.device;
  error_ = TryLoadGameContent(*platform_, options.dataDir, content_);
  if (!error_.empty()) return;
  // The content comes from disk either way; only the data folder moves into memory.
  if (options.memoryFiles) {
    platform_->memoryFiles.CreateDirectories(platform_->headlessDevice.dataPath, nullptr);
    platform_->files = &platform_->memoryFiles;
  }
  if (!options.saveFile.empty()) {
    error_ = UseSaveFile(options.saveFile);
    if (!error_.empty()) return;
  }
  sceneIndex_ = options.loadingScreen ? kLoadingScene : kColonyScene;
  scene_ = MakeScene(sceneIndex_);
}

std::unique_ptr<Scene> ColonyRunner::MakeScene(int index) {
  auto scene = std::make_unique<Scene>(*platform_);
  if (index == kLoadingScene) {
    BuildLoadingScene(*scene, content_);
    return scene;
  }
  try {
    BuildColonyScene(*scene, content_);
  } catch (const std::exception& e) {
    // The map could not be laid out (a navigation mesh the ground cannot carry, say).
    error_ = std::string("cannot lay out the colony: ") + e.what();
    return nullptr;
  }
  return scene;
}

// Carries out a scene switch asked for during the frame. A switch at once replaces the scene now;
// a background load makes the new scene on the frame after the request, reports it ready, and lets
// it take over on the frame after that (or once it is activated).
void ColonyRunner::SwitchScenes() {
  HeadlessSceneLoader& loader = platform_->headlessScenes;
  if (loader.requested < 0) return;
  const int index = loader.requested;
  if (!loader.async) {
    loader.requested = -1;
    pending_.reset();
    scene_.reset();  // the old scene's singletons are gone before the new one's arrive
    scene_ = MakeScene(index);
    sceneIndex_ = index;
    return;
  }
  if (!pending_ || pendingIndex_ != index) {
    pending_ = MakeScene(index);
    pendingIndex_ = index;
    loader.loadProgress = pending_ ? 0.9f : 0.0f;
    if (!pending_) loader.requested = -1;  // the colony cannot be laid out: error() says why
    return;
  }
  if (!loader.activateWhenReady) return;
  loader.loadProgress = 1.0f;
  loader.requested = -1;
  scene_ = std::move(pending_);
  sceneIndex_ = index;
}


// Puts the file's colony where the game looks for its save, so that the colony scene restores it on
// its first frame. The records the file's own device wrote are taken as this device's; records it
// holds from yet another device stay foreign and are skipped, as the game skips them.
std::string ColonyRunner::UseSaveFile(const std::string& path) {
  PosixFileSystem disk;
  std::string error;
  std::optional<Bytes> bytes = disk.ReadFile(path, &error, kLargestSave);
  if (!bytes) return path + ": cannot read the save file: " + error;
  SaveFileError problem;
  std::optional<DecodedSave> decoded = DecodeSave(*bytes, &problem);
  if (!decoded) return path + ": not a save file: " + problem.Describe();
  VantorSaveSystem::Use(platform_->headlessDevice, *platform_->files);
  VantorSaveDataCollection& record = decoded->record;
  const int32_t writer = record.systemID, self = VantorSaveSystem::IDAsNumber();
  auto adopt = [&](auto& list) {
    for (auto& element : list)
      if (element && element->systemID == writer) element->systemID = self;
  };
  adopt(record.extensions);
  adopt(record.buildings);
  adopt(record.workers);
  std::string failure = SavedQuietly([&] { VantorSaveSystem::SaveGameData(record); });
  return failure.empty() ? failure : path + ": cannot take the colony in: " + failure;
}

std::string ColonyRunner::WriteSave(const std::string& path) {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return "no colony to save";
  std::string failure = SavedQuietly([&] { manager->SaveGameData(); });
  if (!failure.empty()) return "the colony could not be saved: " + failure;
  std::string error;
  std::optional<Bytes> bytes = platform_->files->ReadFile(VantorSaveSystem::SavePath(), &error, kLargestSave);
  if (!bytes) return "the colony could not be saved: " + error;
  PosixFileSystem disk;
  if (!WriteFileDurably(disk, path, *bytes, &error)) return path + ": " + error;
  return {};
}

void ColonyRunner::Step() {
  if (!scene_) return;  // a switch to a colony that could not be laid out: error() says why
  scene_->Frame(kStep);
  ++steps_;
  SwitchScenes();
}

void ColonyRunner::Frame(float deltaTime) {
  if (!scene_) return;
  const uint64_t before = scene_->time().fixedStepCount;
  scene_->Frame(deltaTime);
  steps_ += static_cast<int64_t>(scene_->time().fixedStepCount - before);
  SwitchScenes();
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
