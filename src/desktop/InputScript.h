#pragma once
// A scripted player for the real window: presses, drags, key holds and waits at given frames or
// game seconds, screenshots where asked, and a report of what it saw. Tests drive the game with it
// the way a player would (README.md, "Scripted play", describes the file).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/InputFeed.h"
#include "platform/Math.h"

namespace vantor {

class Scene;

// What a step sees of the running game.
struct ScriptContext {
  Scene* scene = nullptr;  // empty while no scene runs
  int sceneIndex = -1;     // 0 the loading screen, 1 the colony
  Input& input;
  InputFeed& feed;
  PlayControls& controls;
  double gameSeconds = 0;  // fixed steps run so far, in seconds
  int drawableWidth = 0, drawableHeight = 0;
  Rect viewport;  // pixels the scene is drawn into
};

class InputScript {
 public:
  // Reads a script; an error names the file and the place in it.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  int windowWidth = 1280, windowHeight = 720;
  uint64_t seed = 1;

  // Runs the steps due before this frame. False once the last step has run: the game ends.
  // An error (a wait that never ends, an object that is not there) ends the script with `error`.
  bool BeforeFrame(ScriptContext& context);
  // A screenshot asked for this frame (a path), to be written once the frame is drawn.
  std::optional<std::string> TakeScreenshotRequest();
  void ScreenshotWritten(const std::string& path, const std::string& error);
  const std::string& error() const { return error_; }
  // A sound the game started in this frame (the audio device's record, as a player hears it).
  void SoundPlayed(std::string_view clip, bool loop);
  // Probes, hits, clocks, screenshots, sounds and frames: the "script" member of the summary.
  nlohmann::ordered_json Report() const;

 private:
  struct Point {
    bool world = false;
    std::string object;  // an object's position, by name
    Vec3 at;             // pixels (x, y) or a world point, or the lift above the object
  };
  struct Step {
    enum Kind { Wait, WaitScene, Tap, Press, Move, Release, Drag, Key, Scroll, Screenshot, Probe, Hit, Clock, Pause, Speed };
    Kind kind = Wait;
    std::string where;  // place in the file
    int frames = 0;
    double seconds = -1;  // waits and holds measured in game seconds when not negative
    Point a, b;
    std::string text;  // key name, screenshot path, probe name, scene name
    float number = 0;
  };
  bool Resolve(const Point& p, ScriptContext& c, Vec2& out, const std::string& where);
  // Starts the step; false when it keeps the script waiting.
  bool Run(Step& s, ScriptContext& c);
  bool Fail(const std::string& message);

  std::vector<Step> steps_;
  size_t next_ = 0;
  uint64_t frame_ = 0;
  nlohmann::ordered_json sounds_ = nlohmann::ordered_json::array();
  // The step in progress (a wait, a drag, a key hold) and its frames or time.
  bool busy_ = false;
  uint64_t busyUntilFrame_ = 0;
  double busyUntilSeconds_ = -1;
  uint64_t busyStartFrame_ = 0;
  Vec2 dragFrom_, dragTo_;
  std::optional<std::string> shot_;
  std::string error_;
  nlohmann::ordered_json probes_ = nlohmann::ordered_json::object(), hits_ = nlohmann::ordered_json::object(),
                         clocks_ = nlohmann::ordered_json::object(), screenshots_ = nlohmann::ordered_json::array();
};

}  // namespace vantor
