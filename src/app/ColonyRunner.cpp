#include "app/ColonyRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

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

// Runs a save and gives back the save system's last diagnostic line, which says why when the save
// failed.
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
  if (options.clock) platform_->clock = options.clock;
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


ColonyRunner::~ColonyRunner() {
  pending_.reset();
  scene_.reset();
  if (platform_ && platform_->files && VantorSaveSystem::Uses(*platform_->files)) VantorSaveSystem::Release();
}

// Makes the file's colony the saved colony that the colony scene restores on its first frame. The
// records the file's own device wrote are taken as this device's; records it holds from yet another
// device stay foreign and are skipped, as the game skips them. The data folder's own save is left
// as it is until the colony is saved (then it becomes the backup, as at any save).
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
  if (!VantorSaveSystem::StandIn(record)) return path + ": cannot take the colony in: it does not fit a save file";
  return {};
}

std::string ColonyRunner::WriteSave(const std::string& path) {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return "no colony to save";
  bool saved = false;
  std::string failure = SavedQuietly([&] { saved = manager->SaveGameData(); });
  if (!saved) return "the colony could not be saved: " + failure;
  std::string error;
  std::optional<Bytes> bytes = platform_->files->ReadFile(VantorSaveSystem::SavePath(), &error, kLargestSave);
  if (!bytes) return "the colony could not be saved: " + error;
  PosixFileSystem disk;
  if (!WriteFileDurably(disk, path, *bytes, &error)) return "cannot write the save: " + error;  // names the file
  return {};
}

std::string ColonyRunner::SaveColony(bool& saved) {
  saved = false;
  VantorManager* manager = VantorManager::current.get();
  // A colony scene still loading in the background has a manager that has not restored anything.
  if (!scene_ || sceneIndex_ != kColonyScene || !manager || !manager->IsStarted()) return {};
  std::string failure = SavedQuietly([&] { manager->SaveGameData(); });
  if (!failure.empty()) return "the colony could not be saved: " + failure;
  saved = true;
  return {};
}

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, NoteStopSignal);
}

int StopSignal() { return stopSignal; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "interrupted";
    case SIGTERM: return "terminated";
    case SIGHUP: return "hung up";
    default: return "stopped by a signal";
  }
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

int64_t ColonyRunner::StepsFor(double seconds) {
  if (!(seconds > 0)) return 0;  // NaN too
  return static_cast<int64_t>(std::min(seconds, kLongestRun) / 0.02 + 0.5);
}

namespace {

constexpr const char* kSecondsRange = "game seconds from 0 to 31536000 (365 days)";
constexpr const char* kSeedRange = "a whole number from 0 to 4294967295";

// The number as briefly as it reads back (a number that came from a float, as that float).
std::string Shortest(double v) {
  char text[32];
  const bool isFloat = std::isfinite(v) && std::abs(v) <= 3.4e38 && static_cast<double>(static_cast<float>(v)) == v;
  auto [end, failed] = isFloat ? std::to_chars(text, text + sizeof text, static_cast<float>(v))
                               : std::to_chars(text, text + sizeof text, v);
  return failed == std::errc() ? std::string(text, end) : std::string("?");
}

// The whole text as a number of that type, or nothing (no blanks, signs of another type, hex or
// trailing characters).
template <class Number>
std::optional<Number> Whole(const std::string& text) {
  Number v{};
  auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string CheckRunSeconds(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestRun) return {};
  return std::string("expected ") + kSecondsRange + ", found " + Shortest(seconds);
}

std::string CheckRunSeed(int64_t seed) {
  if (seed >= 0 && seed <= kLargestSeed) return {};
  return std::string("expected ") + kSeedRange + ", found " + std::to_string(seed);
}

bool IsRunnerOption(const std::string& name) {
  return name == "--data" || name == "--save-dir" || name == "--seed" || name == "--seconds";
}

std::string ParseRunnerOption(RunnerOptions& o, const std::string& name, const std::string& value) {
  if (name == "--data" || name == "--save-dir") {
    if (value.empty()) return name + ": expected a folder, found \"\"";
    (name == "--data" ? o.dataDir : o.saveDir) = value;
  } else if (name == "--seed") {
    std::optional<int64_t> seed = Whole<int64_t>(value);
    if (!seed || !CheckRunSeed(*seed).empty()) return name + ": expected " + kSeedRange + ", found " + Quoted(value);
    o.seed = static_cast<uint64_t>(*seed);
  } else if (name == "--seconds") {
    std::optional<double> seconds = Whole<double>(value);
    if (!seconds || !CheckRunSeconds(*seconds).empty())
      return name + ": expected " + kSecondsRange + ", found " + Quoted(value);
    o.seconds = *seconds;
  } else {
    return "unknown option " + name;
  }
  return {};
}

}  // namespace vantor
