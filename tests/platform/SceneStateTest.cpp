// Every scene owns its references, pools, tags and contact reporting: two scenes side by side never
// see each other's objects, a scene on another thread runs as it would alone, destroying a scene
// gives its memory back, and what a scene does never depends on the scenes that came before it.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/EngineTestFixture.h"
#include "platform/Pool.h"
#include "platform/Ref.h"
#include "platform/SceneState.h"

namespace vantor::test {
namespace {

// A scene singleton as the game writes them.
class Warden : public ComponentOf<Warden> {
 public:
  static inline Ref<Warden> current;
  void Awake() override { current = this; }
};

// Writes down every contact it hears, with the step it heard it in.
class Gate : public ComponentOf<Gate> {
 public:
  Log* log = nullptr;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(std::to_string(scene().time().fixedStepCount) + " " + gameObject().name() + " meets " +
                   PhysicsWorld::ObjectOf(other).name());
  }
  void OnTriggerExit(Collider& other) override {
    log->push_back(std::to_string(scene().time().fixedStepCount) + " " + gameObject().name() + " leaves " +
                   PhysicsWorld::ObjectOf(other).name());
  }
};

// Moves along x by `speed` metres a step.
class Walker : public ComponentOf<Walker> {
 public:
  float speed = 0;
  void FixedUpdate() override {
    gameObject().SetPosition(gameObject().Position() + Vec3{speed, 0, 0});
  }
};

// A row of gates and walkers that cross them at different speeds, so that several contacts begin
// and end in one step: the order they are told in is what a change of slots would move.
void BuildCrossing(Scene& scene, Log& log, int gates = 6, int walkers = 6) {
  scene.Build([&] {
    for (int g = 0; g < gates; ++g) {
      GameObject& gate = scene.CreateObject("gate" + std::to_string(g));
      gate.SetPosition({float(g) * 3.0f, 0, 0});
      gate.AddComponent<BoxCollider>().SetTrigger(true);
      gate.AddComponent<Gate>().log = &log;
    }
    for (int w = 0; w < walkers; ++w) {
      GameObject& walker = scene.CreateObject("walker" + std::to_string(w));
      walker.SetPosition({-2.0f, 0, 0});
      walker.AddComponent<Rigidbody>();
      walker.AddComponent<SphereCollider>().SetRadius(0.4f);
      walker.AddComponent<Walker>().speed = 0.05f + 0.01f * float(w % 3);
      walker.AddComponent<Gate>().log = &log;
    }
  });
}

Log RunCrossing(Platform& platform, int frames = 200) {
  Log log;
  Scene scene(platform);
  BuildCrossing(scene, log);
  for (int f = 0; f < frames; ++f) scene.Frame(0.02f);
  return log;
}

TEST(SceneState, TwoScenesSideBySideNeverSeeEachOthersObjects) {
  HeadlessPlatform platform;
  auto colony = std::make_unique<Scene>(platform);
  GameObject& office = colony->CreateObject("office");
  office.AddComponent<Warden>();
  office.SetTag("Building");
  const Ref<GameObject> officeRef(&office);
  const size_t colonyLive = colony->state().refs.Live();

  // The second scene is made while the first lives, as the loading scene makes the colony.
  auto loading = std::make_unique<Scene>(platform);
  GameObject& screen = loading->CreateObject("screen");
  screen.AddComponent<Gate>();
  screen.SetTag("Building");
  const Ref<GameObject> screenRef(&screen);

  EXPECT_EQ(colony->state().refs.Live(), colonyLive) << "the loading scene's objects took slots of the colony";
  EXPECT_EQ(loading->state().refs.Live(), 2u);  // the screen and its warden
  EXPECT_EQ(colony->Find("screen"), nullptr);
  EXPECT_EQ(loading->FindGameObjectsWithTag("Building"), std::vector<GameObject*>{&screen});
  EXPECT_NE(&office.tag(), &screen.tag()) << "each scene keeps its own tags";

  // A reference reads its own scene's object whichever scene runs.
  for (int round = 0; round < 2; ++round) {
    loading->Frame(0.02f);
    EXPECT_EQ(&SceneState::Current(), &loading->state());
    EXPECT_TRUE(screenRef);
    EXPECT_TRUE(officeRef);
    EXPECT_EQ(&Warden::current->scene(), colony.get());
    colony->Frame(0.02f);
    EXPECT_TRUE(screenRef);
    EXPECT_TRUE(officeRef);
  }

  // The loading scene goes while the colony lives on, and the colony is current again.
  loading.reset();
  EXPECT_FALSE(screenRef);
  EXPECT_TRUE(officeRef);
  EXPECT_EQ(&SceneState::Current(), &colony->state());
  colony.reset();
  EXPECT_FALSE(officeRef);
  EXPECT_FALSE(Warden::current);

  // Scenes made later take the gone scenes' tables and slots again; the old references stay empty.
  for (int round = 0; round < 300; ++round) {
    Scene later(platform);
    for (int i = 0; i < 3; ++i) later.CreateObject("filler").AddComponent<Warden>();
    ASSERT_FALSE(officeRef) << "round " << round;
    ASSERT_FALSE(screenRef) << "round " << round;
    ASSERT_TRUE(Warden::current);
  }
}

TEST(SceneState, ASceneOnAnotherThreadRunsAsItWouldAlone) {
  HeadlessPlatform alone;
  const Log expected = RunCrossing(alone);
  ASSERT_FALSE(expected.empty());

  // While this thread runs a crossing of its own, step for step, another thread builds and runs one.
  HeadlessPlatform here, there;
  Log hereLog, thereLog;
  Scene scene(here);
  BuildCrossing(scene, hereLog);
  std::thread other([&] { thereLog = RunCrossing(there); });
  for (int f = 0; f < 200; ++f) scene.Frame(0.02f);
  other.join();
  EXPECT_EQ(thereLog, expected);
  EXPECT_EQ(hereLog, expected);
  EXPECT_EQ(&SceneState::Current(), &scene.state()) << "the other thread's scene is no business of this one";
}

TEST(SceneState, DestroyingASceneGivesItsMemoryBack) {
  HeadlessPlatform platform;
  const size_t before = PoolArena::BytesHeldByAll();
  // Many scenes one after the other hold no more than one of them does.
  for (int round = 0; round < 5; ++round) {
    Scene scene(platform);
    scene.Build([&] {
      for (int i = 0; i < 4000; ++i) {
        GameObject& o = scene.CreateObject("crate");
        o.SetPosition({float(i % 64) * 2.0f, 0, float(i / 64) * 2.0f});
        o.AddComponent<Walker>();
        o.AddComponent<BoxCollider>();
      }
    });
    scene.Frame(0.02f);
    EXPECT_GE(scene.state().pools.BytesHeld(), 4000 * (sizeof(GameObject) + sizeof(Walker) + sizeof(BoxCollider)));
    EXPECT_EQ(PoolArena::BytesHeldByAll(), before + scene.state().pools.BytesHeld()) << "round " << round;
  }
  EXPECT_EQ(PoolArena::BytesHeldByAll(), before);
}

TEST(SceneState, WhatASceneDoesNeverDependsOnTheScenesBeforeIt) {
  HeadlessPlatform platform;
  const Log first = RunCrossing(platform);
  ASSERT_FALSE(first.empty());
  // A scene that makes and frees many objects in an order of its own, and lives on beside the next.
  Scene churn(platform);
  std::vector<GameObject*> made;
  for (int i = 0; i < 300; ++i) {
    GameObject& o = churn.CreateObject("churn");
    o.AddComponent<SphereCollider>();
    made.push_back(&o);
  }
  for (size_t i = 0; i < made.size(); i += 2) churn.Destroy(*made[i]);
  churn.Frame(0.02f);
  EXPECT_EQ(RunCrossing(platform), first);
}

}  // namespace
}  // namespace vantor::test
