/*
 * Plays a scripted session from a JSON file and collects what it saw for a report. Load checks the
 * form of the whole file and turns it into steps, so a badly formed script fails before any of it
 * is played. BeforeFrame, meant to be called once per frame, carries on a step that lasts several
 * frames or passes new steps to Run until one uses up the frame. While busy_ is set, steps_[next_
 * - 1] is still under way and the busyUntil values say when it ends. The first error stays in
 * error_ and stops the script.
 */
#include "desktop/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "desktop/RenderPrep.h"

namespace vantor {
namespace {

using Json = nlohmann::json;

constexpr int kSceneWaitFrames = 3000;  // a minute of frames: the loading screen takes seconds

// Thrown by the checks below and caught in Load, which puts the file's path in front. The finished
// error reads like "play.json: at /steps/3/speed: expected 1, 2 or 4".
struct ParseError {
  std::string message;
};

[[noreturn]] void Bad(const std::string& where, const std::string& expected) { throw ParseError{where + ": expected " + expected}; }

// The type is tested first, because get<double> on a string, say, throws the JSON library's own
// exception instead of a ParseError.
double Number(const Json& j, const std::string& where, double minimum) {
  if (!j.is_number() || j.get<double>() < minimum || !std::isfinite(j.get<double>()))
    Bad(where, "a number of at least " + std::to_string(static_cast<int>(minimum)));
  return j.get<double>();
}

// Members that start with an underscore pass unchecked, which leaves room for notes in a script.
// `j` must already be known to be an object, as only objects have keys to ask for.
void AllowOnly(const Json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.key().empty() && it.key()[0] == '_') continue;
    bool known = false;
    std::string all;
    for (const char* k : keys) {
      known = known || it.key() == k;
      all += (all.empty() ? "" : ", ") + std::string(k);
    }
    if (!known) Bad(where + "/" + it.key(), "one of the members " + all);
  }
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json root = Json::parse(text.str(), nullptr, false);
  if (root.is_discarded()) {
    error = path + ": not JSON";
    return std::nullopt;
  }
  InputScript script;
  try {
    if (!root.is_object()) Bad("/", "an object with \"steps\"");
    AllowOnly(root, {"window", "seed", "steps"}, "");
    if (root.contains("window")) {
      const Json& w = root["window"];
      if (!w.is_array() || w.size() != 2) Bad("/window", "[width, height] in pixels");
      script.windowWidth = static_cast<int>(Number(w[0], "/window/0", 64));
      script.windowHeight = static_cast<int>(Number(w[1], "/window/1", 64));
    }
    if (root.contains("seed")) script.seed = static_cast<uint64_t>(Number(root["seed"], "/seed", 0));
    if (!root.contains("steps") || !root["steps"].is_array()) Bad("/steps", "an array of steps");
    const Json& steps = root["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string where = "/steps/" + std::to_string(i);
      const Json& j = steps[i];
      if (!j.is_object()) Bad(where, "an object");
      Step s;
      // Kept with the step, so that an error while playing names the file and the step just as an
      // error of Load does.
      s.where = path + ": at " + where;
      // Pixels stay as given and need no camera. World points and objects set `world`, and Resolve
      // projects them when the step runs, so an object is found where it is by then. For an
      // object, `at` holds only the lift.
      auto point = [&](const Json& p, const std::string& at) {
        Point out;
        if (p.is_array() && p.size() == 2) {
          out.at = {static_cast<float>(Number(p[0], at + "/0", -1e6)), static_cast<float>(Number(p[1], at + "/1", -1e6)), 0};
        } else if (p.is_object() && p.contains("world")) {
          AllowOnly(p, {"world"}, at);
          const Json& w = p["world"];
          if (!w.is_array() || w.size() != 3) Bad(at + "/world", "[x, y, z] in metres");
          out.world = true;
          for (int k = 0; k < 3; ++k)
            (&out.at.x)[k] = static_cast<float>(Number(w[k], at + "/world/" + std::to_string(k), -1e6));
        } else if (p.is_object() && p.contains("object") && p["object"].is_string()) {
          AllowOnly(p, {"object", "lift"}, at);
          out.world = true;
          out.object = p["object"].get<std::string>();
          if (p.contains("lift")) out.at.y = static_cast<float>(Number(p["lift"], at + "/lift", -1e6));
        } else {
          Bad(at, "a point: [x, y] in pixels, {\"world\": [x, y, z]} or {\"object\": name}");
        }
        return out;
      };
      // Writes into this step `s`. When both members are given, the frames win and the seconds are
      // not read.
      auto duration = [&](const Json& d, const std::string& at) {
        if (d.contains("frames")) s.frames = static_cast<int>(Number(d["frames"], at + "/frames", 0));
        else if (d.contains("seconds")) s.seconds = Number(d["seconds"], at + "/seconds", 0);
        else Bad(at, "\"frames\" or \"seconds\"");
      };
      // The first action found decides the kind, and AllowOnly then refuses a second one: a step
      // with both "wait" and "tap" is an error, not two steps.
      if (j.contains("wait")) {
        AllowOnly(j, {"wait"}, where);
        const Json& w = j["wait"];
        if (!w.is_object()) Bad(where + "/wait", "{\"frames\": N}, {\"seconds\": S} or {\"scene\": name}");
        AllowOnly(w, {"frames", "seconds", "scene"}, where + "/wait");
        if (w.contains("scene")) {
          s.kind = Step::WaitScene;
          const Json& n = w["scene"];
          if (!n.is_string() || (n != "loading" && n != "colony")) Bad(where + "/wait/scene", "\"loading\" or \"colony\"");
          s.text = n.get<std::string>();
        } else {
          s.kind = Step::Wait;
          duration(w, where + "/wait");
        }
      } else if (j.contains("tap") || j.contains("press") || j.contains("move") || j.contains("release")) {
        const char* key = j.contains("tap") ? "tap" : j.contains("press") ? "press" : j.contains("move") ? "move" : "release";
        AllowOnly(j, {key}, where);
        s.kind = key[0] == 't' ? Step::Tap : key[0] == 'p' ? Step::Press : key[0] == 'm' ? Step::Move : Step::Release;
        s.a = point(j[key], where + "/" + key);
      } else if (j.contains("drag")) {
        AllowOnly(j, {"drag"}, where);
        const Json& d = j["drag"];
        if (!d.is_object() || !d.contains("from") || !d.contains("to")) Bad(where + "/drag", "{\"from\", \"to\", \"frames\"}");
        AllowOnly(d, {"from", "to", "frames"}, where + "/drag");
        s.kind = Step::Drag;
        s.a = point(d["from"], where + "/drag/from");
        s.b = point(d["to"], where + "/drag/to");
        // At least 1 frame, because BeforeFrame divides by this length.
        s.frames = d.contains("frames") ? static_cast<int>(Number(d["frames"], where + "/drag/frames", 1)) : 10;
      } else if (j.contains("key")) {
        AllowOnly(j, {"key", "frames", "seconds"}, where);
        s.kind = Step::Key;
        if (!j["key"].is_string() || !InputFeed::IsKeyName(j["key"])) Bad(where + "/key", "W, A, S, D, Left, Right, Up or Down");
        s.text = j["key"].get<std::string>();
        duration(j, where);
      } else if (j.contains("scroll")) {
        AllowOnly(j, {"scroll"}, where);
        s.kind = Step::Scroll;
        s.number = static_cast<float>(Number(j["scroll"], where + "/scroll", -100));
      } else if (j.contains("screenshot")) {
        AllowOnly(j, {"screenshot"}, where);
        if (!j["screenshot"].is_string() || j["screenshot"].get<std::string>().empty()) Bad(where + "/screenshot", "a file name");
        s.kind = Step::Screenshot;
        s.text = j["screenshot"].get<std::string>();
      } else if (j.contains("probe")) {
        AllowOnly(j, {"probe", "at"}, where);
        if (!j["probe"].is_string() || !j.contains("at")) Bad(where, "{\"probe\": name, \"at\": point}");
        s.kind = Step::Probe;
        s.text = j["probe"].get<std::string>();
        s.a = point(j["at"], where + "/at");
      } else if (j.contains("hit")) {
        AllowOnly(j, {"hit", "at"}, where);
        if (!j["hit"].is_string() || !j.contains("at")) Bad(where, "{\"hit\": name, \"at\": point}");
        s.kind = Step::Hit;
        s.text = j["hit"].get<std::string>();
        s.a = point(j["at"], where + "/at");
      } else if (j.contains("clock")) {
        AllowOnly(j, {"clock"}, where);
        if (!j["clock"].is_string()) Bad(where + "/clock", "a name");
        s.kind = Step::Clock;
        s.text = j["clock"].get<std::string>();
      } else if (j.contains("pause")) {
        AllowOnly(j, {"pause"}, where);
        if (!j["pause"].is_boolean()) Bad(where + "/pause", "true or false");
        s.kind = Step::Pause;
        s.number = j["pause"].get<bool>() ? 1 : 0;
      } else if (j.contains("speed")) {
        AllowOnly(j, {"speed"}, where);
        const Json& v = j["speed"];
        if (!v.is_number_integer() || (v != 1 && v != 2 && v != 4)) Bad(where + "/speed", "1, 2 or 4");
        s.kind = Step::Speed;
        s.number = v.get<float>();
      } else {
        Bad(where, "a step: wait, tap, press, move, release, drag, key, scroll, screenshot, probe, hit, clock, pause or speed");
      }
      script.steps_.push_back(std::move(s));
    }
  } catch (const ParseError& e) {
    error = path + ": at " + e.message;
    return std::nullopt;
  }
  return script;
}

// Keeps only the first error. The result is false in every case, so that callers can return it
// directly.
bool InputScript::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool InputScript::Resolve(const Point& p, ScriptContext& c, Vec2& out, const std::string& where) {
  if (!p.world) {
    out = {p.at.x, p.at.y};
    return true;
  }
  // Having a camera implies having a scene, so c.scene needs no second test further down.
  Camera* camera = c.scene ? c.scene->mainCamera() : nullptr;
  if (!camera) return Fail(where + ": no camera to see the point through");
  Vec3 world = p.at;
  if (!p.object.empty()) {
    GameObject* o = c.scene->Find(p.object);
    if (!o) return Fail(where + ": no object named \"" + p.object + "\"");
    world = o->Position() + Vec3{0, p.at.y, 0};
  }
  RenderView view = MakeView(*camera, c.viewport, c.scene->platform().rendering);
  if (!ProjectPoint(view, world, out)) return Fail(where + ": the point lies behind the camera");
  return true;
}

// True: the next step may run in the same frame. False: this frame's input is given (or the
// script waits), or the script failed.
bool InputScript::Run(Step& s, ScriptContext& c) {
  Vec2 p;
  switch (s.kind) {
    case Step::Wait:
      busy_ = true;
      // With frame_ at 10 and 3 frames this is 13: frames 10, 11 and 12 pass, and the next step
      // runs in frame 13. A wait in seconds follows the game's time instead, and -1 there means
      // that the frames decide.
      busyUntilFrame_ = frame_ + static_cast<uint64_t>(s.frames);
      busyUntilSeconds_ = s.seconds >= 0 ? c.gameSeconds + s.seconds : -1;
      return false;
    case Step::WaitScene:
      busy_ = true;
      busyUntilFrame_ = frame_ + kSceneWaitFrames;
      return false;
    case Step::Tap:
      if (!Resolve(s.a, c, p, s.where)) return false;
      c.input.Tap(p);
      return false;
    case Step::Press:
      if (!Resolve(s.a, c, p, s.where)) return false;
      c.input.pointerPosition = p;
      c.input.SetButton(0, true);
      // Returning false ends this frame's steps, so a press and the release after it fall in
      // different frames.
      return false;
    case Step::Move:
      if (!Resolve(s.a, c, p, s.where)) return false;
      c.input.pointerPosition = p;
      return false;
    case Step::Release:
      if (!Resolve(s.a, c, p, s.where)) return false;
      c.input.pointerPosition = p;
      c.input.SetButton(0, false);
      return false;
    case Step::Drag:
      // Both ends are resolved at the start, so the path stays fixed on the screen even if the
      // camera moves during the drag.
      if (!Resolve(s.a, c, dragFrom_, s.where) || !Resolve(s.b, c, dragTo_, s.where)) return false;
      c.input.pointerPosition = dragFrom_;
      c.input.SetButton(0, true);
      busy_ = true;
      busyStartFrame_ = frame_;
      busyUntilFrame_ = frame_ + static_cast<uint64_t>(s.frames);
      return false;
    case Step::Key:
      // The key stays down until BeforeFrame lets it go. The feed's EndFrame has to run after this
      // for the axis to move in the same frame.
      c.feed.HoldKey(s.text, true);
      busy_ = true;
      busyUntilFrame_ = frame_ + static_cast<uint64_t>(s.frames);
      busyUntilSeconds_ = s.seconds >= 0 ? c.gameSeconds + s.seconds : -1;
      return false;
    case Step::Scroll:
      c.input.scrollDelta += s.number;
      return false;
    case Step::Screenshot:
      shot_ = s.text;
      return true;
    case Step::Probe: {
      if (!Resolve(s.a, c, p, s.where)) return false;
      probes_[s.text] = {p.x, p.y};
      return true;
    }
    case Step::Hit: {
      if (!Resolve(s.a, c, p, s.where)) return false;
      // A point in pixels resolves without a camera, so there may be none here; the result is then
      // null, as for a miss.
      Camera* camera = c.scene ? c.scene->mainCamera() : nullptr;
      std::optional<RaycastHit> hit;
      // As a press does: nothing is hit through a letterbox bar.
      if (camera && camera->InViewport(p)) hit = c.scene->physics().Raycast(camera->ScreenPointToRay(p), camera->farClip);
      hits_[s.text] = hit ? nlohmann::ordered_json(hit->collider->gameObject().name()) : nlohmann::ordered_json();
      return true;
    }
    case Step::Clock:
      clocks_[s.text] = c.gameSeconds;
      return true;
    case Step::Pause:
      c.controls.paused = s.number != 0;
      return true;
    case Step::Speed:
      c.controls.speed = static_cast<int>(s.number);
      return true;
  }
  return true;
}

bool InputScript::BeforeFrame(ScriptContext& c) {
  // Counts the frame on every way out of the function, so frame_ is still this frame's number
  // throughout the body.
  struct Count {
    uint64_t& frame;
    ~Count() { ++frame; }
  } count{frame_};
  if (!error_.empty()) return false;
  if (busy_) {
    Step& s = steps_[next_ - 1];
    switch (s.kind) {
      case Step::Wait:
        // The small margin lets a sum of frame times that falls just short of the target count as
        // reached.
        if (busyUntilSeconds_ >= 0 ? c.gameSeconds + 1e-9 < busyUntilSeconds_ : frame_ < busyUntilFrame_) return true;
        busy_ = false;
        break;
      case Step::WaitScene:
        // Scene 1 is the colony and any other index counts as loading. The arrival is tested
        // before the time limit, so a scene that comes in the last frame still passes.
        if ((s.text == "colony") != (c.sceneIndex == 1)) {
          if (frame_ >= busyUntilFrame_) return Fail(s.where + ": the " + s.text + " scene did not come");
          return true;
        }
        busy_ = false;
        break;
      case Step::Drag: {
        // With the press in frame 10 and a length of 10, frame 11 gives t = 0.1 and frame 20 gives
        // 1, where the button is let go at the end point. The next step waits for the frame after
        // that.
        const float t = std::min(1.0f, static_cast<float>(frame_ - busyStartFrame_) /
                                           static_cast<float>(busyUntilFrame_ - busyStartFrame_));
        c.input.pointerPosition = dragFrom_ + (dragTo_ - dragFrom_) * t;
        if (t < 1) return true;
        c.input.SetButton(0, false);
        busy_ = false;
        return true;
      }
      case Step::Key:
        if (busyUntilSeconds_ >= 0 ? c.gameSeconds + 1e-9 < busyUntilSeconds_ : frame_ < busyUntilFrame_) return true;
        // The next step does not start in this frame, so two steps in a row with the same key have
        // a frame between them in which it is up.
        c.feed.HoldKey(s.text, false);
        busy_ = false;
        return true;
      default:
        busy_ = false;
        break;
    }
  }
  while (next_ < steps_.size()) {
    Step& s = steps_[next_++];
    // Run says false both when the frame is used up and when the step failed; error_ tells the two
    // apart.
    if (!Run(s, c)) return error_.empty();
  }
  // busy_ is false whenever the loop runs out, so this reports the end of the script. After a last
  // step that used up its frame, that comes one frame later.
  return busy_;
}

std::optional<std::string> InputScript::TakeScreenshotRequest() {
  auto s = std::move(shot_);
  // Moving out of an optional leaves it holding a value, so without the reset the next call would
  // hand out another request.
  shot_.reset();
  return s;
}

void InputScript::ScreenshotWritten(const std::string& path, const std::string& error) {
  if (!error.empty()) Fail(path + ": " + error);
  screenshots_.push_back(path);
}

void InputScript::SoundPlayed(std::string_view clip, bool loop) {
  // BeforeFrame has already counted the frame when it returns, so a sound played after its first
  // call is listed with frame 1.
  sounds_.push_back({{"frame", frame_}, {"clip", std::string(clip)}, {"loop", loop}});
}

nlohmann::ordered_json InputScript::Report() const {
  nlohmann::ordered_json r;
  r["frames"] = frame_;
  // Counts the steps begun, so one that failed or is still under way is included.
  r["stepsRun"] = next_;
  r["probes"] = probes_;
  r["hits"] = hits_;
  r["clocks"] = clocks_;
  r["screenshots"] = screenshots_;
  r["sounds"] = sounds_;
  if (!error_.empty()) r["error"] = error_;
  return r;
}

}  // namespace vantor
