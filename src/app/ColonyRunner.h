#pragma once
// Runs the colony without a window: loads the content, builds the colony scene and steps it at
// the fixed rate. Shared by the game executable (until its window exists) and vantor-sim.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"

namespace vantor {

struct RunnerOptions {
  std::string dataDir = VANTOR_DATA_DIR;
  std::string saveDir;  // the persistent data folder; empty: a folder under the user's data home
  // The persistent data folder lives in memory: the run neither reads a save from disk nor leaves
  // one there.
  bool memoryFiles = false;
  std::string saveFile;  // start from the colony in this save file (as if this device had written it)
  bool loadingScreen = false;  // start on the loading screen, as the game does, instead of the colony
  uint64_t seed = 1;    // from 0 to kLargestSeed
  double seconds = 0;   // game seconds to run, up to kLongestRun; 0 = until stopped
  bool realTime = false;
  // The window's own sound and device, used instead of the headless ones when set (owned by the
  // caller, who keeps them for the runner's life).
  AudioDevice* audio = nullptr;
  Device* device = nullptr;
  LocalClock* clock = nullptr;  // the local date and time; the headless clock's fixed day when not set
};

class ColonyRunner {
 public:
  // Loads the content; on failure `error()` says what and where, and nothing else works.
  explicit ColonyRunner(const RunnerOptions& options);
  // The scenes go first; then the save system lets go of this runner's files, and of a colony
  // standing in for their save, so that the next runner in the process starts from its own folder.
  ~ColonyRunner();
  ColonyRunner(const ColonyRunner&) = delete;
  ColonyRunner& operator=(const ColonyRunner&) = delete;
  const std::string& error() const { return error_; }

  // The application's scenes, in build order.
  static constexpr int kLoadingScene = 0, kColonyScene = 1;

  // The running scene. A scene switch asked for during a step (the loading screen's background
  // load, the coordinate center's reset) replaces it after that step.
  Scene& scene() { return *scene_; }
  int sceneIndex() const { return sceneIndex_; }
  HeadlessPlatform& platform() { return *platform_; }
  // Advances one fixed step's worth of game time.
  void Step();
  // Advances one frame of `deltaTime` seconds (0 for a frame in which game time stands still): the
  // scene runs as many fixed steps as the time calls for, and the seconds count them.
  void Frame(float deltaTime);
  // Saves the colony as the game does and copies the save to `path`; an error message or empty.
  std::string WriteSave(const std::string& path);
  // Saves the running colony into the data folder as the game's save button does, through the save
  // system's crash-proof write; an error message or empty. `saved` says whether there was a colony
  // to save: on the loading screen, or before the colony's first frame has restored its save, there
  // is none, and the save already in the data folder stays as it is.
  std::string SaveColony(bool& saved);
  // Game seconds stepped so far, counted in whole steps so that minutes fall where they should.
  double seconds() const { return static_cast<double>(steps_) * 0.02; }
  static constexpr float kStep = 0.02f;
  // Fixed steps in that many game seconds (none for a number outside the run's range).
  static int64_t StepsFor(double seconds);

 private:
  std::string UseSaveFile(const std::string& path);
  std::unique_ptr<Scene> MakeScene(int index);  // nullptr (with error()) when the colony cannot be laid out
  void SwitchScenes();

  std::unique_ptr<HeadlessPlatform> platform_;
  GameContent content_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> pending_;  // a scene loaded in the background, not yet running
  int pendingIndex_ = -1;
  int sceneIndex_ = kColonyScene;
  std::string error_;
  int64_t steps_ = 0;
};

// One line with the elapsed game time, every resource amount and the capacities.
std::string LedgerLine(int64_t seconds);

// Interrupt, terminate and hang-up ask the game to stop. The handler only notes the signal; the
// game's loop asks StopSignal() after each step and saves the colony (SaveColony) before it ends.
void CatchStopSignals();
int StopSignal();  // the signal that asked the game to stop, or 0
const char* SignalName(int signal);

// The ranges of a run's own numbers, for the options and for a scenario's "seconds" and "seed".
inline constexpr double kLongestRun = 31536000;       // game seconds: 365 days
inline constexpr int64_t kLargestSeed = 4294967295;  // any 32-bit number
// Empty when the number is in its range; otherwise what was expected and what was found
// ("expected ..., found nan"), for the caller to put after the option's or the file's place.
std::string CheckRunSeconds(double seconds);
std::string CheckRunSeed(int64_t seed);

// Whether `name` is one of the "--name value" options below.
bool IsRunnerOption(const std::string& name);
// Parses "--name value" options shared by the executables; returns an error message or empty.
std::string ParseRunnerOption(RunnerOptions& options, const std::string& name, const std::string& value);

}  // namespace vantor
