#pragma once
// A headless scene and a component that writes down which hooks ran, so that a test can compare
// the order of what happened with what the game relies on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace vantor::test {

using Log = std::vector<std::string>;

// Records "<id> <Hook>" for every hook; `onUpdate` lets a test act from inside the frame step.
class Recorder : public ComponentOf<Recorder> {
 public:
  explicit Recorder(Log* into = nullptr, std::string name = {}) : log(into), id(std::move(name)) {}
  Log* log = nullptr;
  std::string id;
  bool recordFixed = false;  // FixedUpdate runs every step: only where a test asks for it
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&, Collider&)> onEnter;

  void Awake() override { Note("Awake"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    if (recordFixed) Note("Fixed");
  }
  void OnTriggerEnter(Collider& other) override {
    Note("Enter " + other.gameObject().name());
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override { Note("Stay " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Note("Exit " + other.gameObject().name()); }
  void OnPointerDown() override { Note("PointerDown"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  void Note(const std::string& what) const {
    if (log) log->push_back(id + " " + what);
  }
};

// Names parameterized cases after their table row's `name`.
struct ByName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& row) const {
    return row.param.name;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  // The log outlives the scene: destroying the scene runs every OnDestroy, and they write to it.
  Log log;
  HeadlessPlatform platform;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(platform);

  // A live object with a recorder named after it.
  Recorder& Recorded(GameObject& o) { return o.AddComponent<Recorder>(&log, o.name()); }
  GameObject& RecordedObject(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    Recorded(o);
    return o;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }
  // What was recorded since the last call.
  Log Take() { return std::exchange(log, {}); }
};

}  // namespace vantor::test
