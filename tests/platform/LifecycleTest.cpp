// The order of hooks within and across frames, templates, and finding objects.

#include <gmock/gmock.h>

#include "platform/Camera.h"
#include "platform/EngineTestFixture.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- templates

class Stats : public ComponentOf<Stats> {
 public:
  // Both values are set away from their defaults in the template, so a copy built afresh instead
  // of copied would show 10 and an empty list.
  int health = 10;
  std::vector<int> loads;
};

// References into its own tree and out of it, as a building's parts and its site would hold.
class Links : public ComponentOf<Links> {
 public:
  Ref<GameObject> part;
  Ref<Stats> partStats;
  Ref<GameObject> outside;
  // Instantiate passes a map from originals to copies. A reference whose target was copied along
  // is turned to the copy; one whose target lies outside the tree has no counterpart and stays as
  // it was.
  void RemapRefs(CloneMap& map) override {
    map.Remap(part);
    map.Remap(partStats);
    map.Remap(outside);
  }
};

TEST_F(EngineTest, InstantiateCopiesTheWholeTreeAndRepointsInnerReferences) {
  GameObject& site = scene->CreateObject("site");
  GameObject& house = scene->CreateTemplate("house");
  house.SetTag("Building");
  house.SetLocalScale({2, 2, 2});
  GameObject& roof = scene->CreateTemplate("roof", &house);
  roof.SetLocalPosition({0, 3, 0});
  // Switched off so that the test can tell whether the copy keeps the roof's own flag, although
  // the house above it is active.
  roof.SetActive(false);
  auto& stats = roof.AddComponent<Stats>();
  stats.health = 42;
  stats.loads = {1, 2, 3};
  auto& links = house.AddComponent<Links>();
  links.part = Ref<GameObject>(&roof);
  links.partStats = Ref<Stats>(&stats);
  links.outside = Ref<GameObject>(&site);

  // The site stands at the origin unrotated, so the copy's world position and yaw come out as the
  // numbers given here, parent or not.
  GameObject& copy = scene->Instantiate(house, {10, 0, 5}, Quat::Yaw(90), &site);
  stats.health = 1;  // the template changes later; the copy keeps its own values

  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(copy.parent(), &site);
  EXPECT_EQ(copy.tag(), "Building");
  EXPECT_NE(copy.GetInstanceID(), house.GetInstanceID());
  EXPECT_NEAR(copy.Position().x, 10, 1e-5);
  EXPECT_NEAR(copy.Rotation().YawDegrees(), 90, 1e-3);
  GameObject* copiedRoof = copy.FindChild("roof");
  ASSERT_NE(copiedRoof, nullptr);
  // Must hold before the checks below, which would pass on the template's own roof and prove
  // nothing.
  ASSERT_NE(copiedRoof, &roof);
  EXPECT_FALSE(copiedRoof->activeSelf());
  EXPECT_EQ(copiedRoof->localPosition(), (Vec3{0, 3, 0}));
  Stats* copiedStats = copiedRoof->GetComponent<Stats>();
  ASSERT_NE(copiedStats, nullptr);
  EXPECT_EQ(copiedStats->health, 42);
  EXPECT_THAT(copiedStats->loads, ElementsAre(1, 2, 3));

  const Links* copiedLinks = copy.GetComponent<Links>();
  EXPECT_EQ(copiedLinks->part.get(), copiedRoof);
  EXPECT_EQ(copiedLinks->partStats.get(), copiedStats);
  EXPECT_EQ(copiedLinks->outside.get(), &site);
  EXPECT_EQ(links.part.get(), &roof) << "the template keeps its own references";
}

TEST_F(EngineTest, AwakeRunsInsideTheCreatingCallAndTemplatesGetNoHooks) {
  GameObject& worker = scene->CreateTemplate("worker");
  // The id is part of the component's state and is copied with it, so the copy too is called
  // "template" until the test renames it.
  worker.AddComponent<Recorder>(&log, "template");
  EXPECT_THAT(Take(), IsEmpty());

  GameObject& copy = scene->Instantiate(worker);
  // The rename comes after Instantiate has returned, so a line that still says "template" was
  // written during that call. An Awake put off to a later time would read "copy Awake".
  copy.GetComponent<Recorder>()->id = "copy";
  EXPECT_THAT(Take(), ElementsAre("template Awake")) << "the copy wakes before Instantiate returns";

  // Start runs once, in the first of the two frames, and Update in both. The template, whose id is
  // still "template", adds no line in either.
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre("copy Start", "copy Update", "copy Update"));
}

TEST_F(EngineTest, BuildHoldsBackEveryAwakeUntilTheSceneIsLaidOut) {
  GameObject* foundByFirst = nullptr;
  scene->Build([&] {
    RecordedObject("first");
    RecordedObject("second");
    // Both objects already have their recorders here, yet neither has woken. Outside Build,
    // RecordedObject would have logged an Awake at once.
    EXPECT_THAT(log, IsEmpty());
    // What Awake may look for exists by the time any Awake runs.
    foundByFirst = scene->Find("second");
  });
  EXPECT_NE(foundByFirst, nullptr);
  // The held-back Awakes run before Build returns, in the order the objects were created.
  EXPECT_THAT(Take(), ElementsAre("first Awake", "second Awake"));
}

TEST_F(EngineTest, StartComesOnTheNextFrameAndObjectsMadeDuringUpdateStartThen) {
  Recorder& spawner = Recorded(scene->CreateObject("spawner"));
  spawner.onUpdate = [&](Recorder& r) {
    // The first Frame call counts as frame 1, so the spawn falls into the second. The equality
    // also keeps later frames from spawning again.
    if (r.scene().time().frameCount == 2) RecordedObject("spawned");
  };
  EXPECT_THAT(Take(), ElementsAre("spawner Awake")) << "a live object wakes when the component is added";
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("spawner Start", "spawner Update"));
  Frames(1);
  // The new object wakes inside the spawner's Update but gets neither Start nor Update in this
  // frame.
  EXPECT_THAT(Take(), ElementsAre("spawner Update", "spawned Awake"));
  Frames(1);
  // Starts come as a phase of their own ahead of the Updates, so "spawned Start" precedes even the
  // Update of the older spawner.
  EXPECT_THAT(Take(), ElementsAre("spawned Start", "spawner Update", "spawned Update"));
}

TEST_F(EngineTest, ComponentsWaitingForActivityStartInCreationOrder) {
  GameObject& early = RecordedObject("early");
  GameObject& waker = RecordedObject("waker");
  GameObject& later = RecordedObject("later");
  GameObject& last = RecordedObject("last");
  // This one waits through its component's enabled flag, the others through their object's active
  // flag, so both ways of waiting are covered.
  Recorder& switched = *last.GetComponent<Recorder>();
  // These objects have woken but no frame has run, so their Start is still owed to them.
  for (GameObject* o : {&early, &later}) o->SetActive(false);
  switched.SetEnabled(false);
  // The waker's Start wakes one object made before it and one made after it.
  waker.GetComponent<Recorder>()->onStart = [&](Recorder&) {
    later.SetActive(true);
    early.SetActive(true);
  };
  Take();
  Frames(1);
  // The walk over the starts goes in creation order: early, waker, later. When the waker starts,
  // early has been passed and later is still ahead. Early therefore gets no Update in this frame
  // either, since Update never comes before Start.
  EXPECT_THAT(Take(), ElementsAre("waker Start", "later Enable", "early Enable", "later Start", "waker Update",
                                  "later Update"))
      << "one made later starts in the same walk; one made earlier waits for the next frame";
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("early Start", "early Update", "waker Update", "later Update"));

  // Woken in reverse order, they still start in the order they were made.
  GameObject& first = RecordedObject("first");
  GameObject& second = RecordedObject("second");
  GameObject& gone = RecordedObject("gone");
  for (GameObject* o : {&first, &second, &gone}) o->SetActive(false);
  // Frames pass while the three are inactive, so they wait across frames and not just within one.
  Frames(2);
  Take();
  // The order of waking is second, last, first, gone. The expected starts are last, first, second,
  // as the objects were created.
  second.SetActive(true);
  switched.SetEnabled(true);
  first.SetActive(true);
  gone.SetActive(true);
  scene->Destroy(gone);  // destroyed while waiting: never starts
  Take();
  Frames(1);
  // The destroyed object is skipped by both Start and Update, but still hears OnDestroy, after
  // every Update of the frame.
  EXPECT_THAT(Take(), ElementsAre("last Start", "first Start", "second Start", "early Update", "waker Update",
                                  "later Update", "last Update", "first Update", "second Update", "gone Destroy"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("early Update", "waker Update", "later Update", "last Update", "first Update",
                                  "second Update"));
}

// --- one frame, every phase

class Waker : public ComponentOf<Waker> {
 public:
  Log* log = nullptr;
  // Started before a frame, the routine gets past its wait within that same Frame call, after the
  // Updates.
  Routine Wake() {
    co_await NextFrame();
    log->push_back("routine resumed");
  }
};

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
  // The tap below at (400, 300) is the exact centre of this screen, so its ray runs from the eye
  // straight along z through the target at the origin.
  platform.screen = {800, 600};
  GameObject& eye = scene->CreateObject("eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  eye.SetLocalPosition({0, 0, -10});

  GameObject& target = RecordedObject("target");
  target.GetComponent<Recorder>()->recordFixed = true;
  // Without a trigger on one side there would be no Enter line to place in the order.
  target.AddComponent<BoxCollider>().SetTrigger(true);
  GameObject& body = scene->CreateObject("body");
  body.AddComponent<Rigidbody>();
  body.AddComponent<SphereCollider>();
  body.SetLocalPosition({0, 0, 20});  // out of reach until the test moves it
  // The routine's owner lives on: the target's own routines end when it is destroyed.
  Waker& waker = scene->CreateObject("clock").AddComponent<Waker>();
  waker.log = &log;
  Frames(1);
  // Drops the target's own Awake and Start, so the list below holds one frame and what led up to
  // it.
  Take();

  // Moved between frames, the body is met by the fixed step of the next one, ahead of that frame's
  // Update.
  body.SetLocalPosition({0, 0, 0.5f});
  platform.input.Tap({400, 300});
  RecordedObject("newcomer");
  (void)waker.StartRoutine(waker.Wake());
  // Destroying from Update ends nothing at once: the newcomer's Update and the routine still
  // follow, and "target Destroy" closes the frame.
  target.GetComponent<Recorder>()->onUpdate = [&](Recorder& r) { r.scene().Destroy(r.gameObject()); };
  Frames(1);
  // The newcomer wakes at its creation, before the frame begins. The frame of 0.02 s then holds
  // one fixed step with its contacts, followed by the press, the starts, the Updates, the routines
  // and the destruction.
  EXPECT_THAT(Take(), ElementsAre("newcomer Awake", "target Fixed", "target Enter body", "target PointerDown",
                                  "newcomer Start", "target Update", "newcomer Update", "routine resumed",
                                  "target Destroy"));
  EXPECT_FALSE(platform.input.GetMouseButtonDown(0)) << "a press lasts one frame";
}

// One row runs `frames` frames of `dt` seconds and expects `fixedSteps` steps in total.
struct StepCase {
  float dt;
  int frames;
  uint64_t fixedSteps;
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, MatchTheElapsedTime) {
  Frames(GetParam().frames, GetParam().dt);
  EXPECT_EQ(scene->time().fixedStepCount, GetParam().fixedSteps);
}

// A step is 0.02 s. 600 frames of 1/60 s make 10 s, hence 500 steps. Three frames of 0.01 s make
// one step with 0.01 s left over. Two of 0.05 s make five, which works only if the half step left
// by the first frame is carried into the second. One second would owe 50 steps but runs no more
// than 8.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(StepCase{0.02f, 1000, 1000},  // exact frames never drift
                                           StepCase{1.0f / 60, 600, 500}, StepCase{0.01f, 3, 1},
                                           StepCase{0.05f, 2, 5},
                                           StepCase{1.0f, 1, 8}));  // a long frame drops the backlog

// --- finding and activity

TEST_F(EngineTest, FindSeesOnlyActiveLiveObjectsInSceneOrder) {
  auto tagged = [&](const char* name, GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = scene->CreateObject(name, parent);
    o.SetTag("Worker");
    return o;
  };
  // Shares both name and tag with live objects, so a search that looked into templates would
  // return it or list one object too many.
  scene->CreateTemplate("twin").SetTag("Worker");
  GameObject& first = tagged("first");
  tagged("asleep").SetActive(false);
  GameObject& hidden = scene->CreateObject("hidden");
  hidden.SetActive(false);
  // Its own flag stays on; it is the inactive parent that hides it.
  tagged("underHidden", &hidden);
  // Made before the other "twin", so Find would return this one if destroyed objects still
  // counted.
  GameObject& gone = tagged("twin");
  GameObject& last = tagged("last");
  GameObject& twin = tagged("twin");
  scene->Destroy(gone);
  Frames(1);

  // A plain ElementsAre, because the order is part of the promise: creation order, with the
  // destroyed, inactive and hidden ones left out.
  EXPECT_THAT(scene->FindGameObjectsWithTag("Worker"), ElementsAre(&first, &last, &twin));
  EXPECT_EQ(scene->FindWithTag("Worker"), &first);
  EXPECT_EQ(scene->Find("twin"), &twin);
  EXPECT_EQ(scene->Find("asleep"), nullptr);
  EXPECT_EQ(scene->Find("underHidden"), nullptr);
  hidden.SetActive(true);
  EXPECT_EQ(scene->Find("underHidden")->parent(), &hidden);
}

// Destroying marks a whole branch at once, and it is freed at the end of the frame; destroying a
// component marks no object.
TEST_F(EngineTest, SceneKnowsWhileDestroyedObjectsAwaitTheEndOfTheFrame) {
  GameObject& house = scene->CreateObject("house");
  scene->CreateObject("door", &house);
  GameObject& worker = RecordedObject("worker");
  EXPECT_FALSE(scene->HoldsDestroyedObjects());
  // The component is destroyed while its object lives on, so the scene must still answer no.
  scene->Destroy(*worker.GetComponent<Recorder>());
  EXPECT_FALSE(scene->HoldsDestroyedObjects());
  scene->Destroy(house);
  scene->Destroy(house);  // twice is once
  EXPECT_TRUE(scene->HoldsDestroyedObjects());
  Frames(1);
  EXPECT_FALSE(scene->HoldsDestroyedObjects());
  scene->Destroy(worker);
  EXPECT_TRUE(scene->HoldsDestroyedObjects());
  Frames(1);
  EXPECT_FALSE(scene->HoldsDestroyedObjects());
}

TEST_F(EngineTest, SetActiveReachesDescendantsButKeepsTheirOwnFlag) {
  GameObject& root = RecordedObject("root");
  GameObject& child = RecordedObject("child", &root);
  GameObject& off = RecordedObject("off", &child);
  // Switched off before the first frame, so it has woken but never started.
  off.SetActive(false);
  Frames(1);
  Take();

  // "off" was inactive already and hears nothing of this, neither here nor when the root comes
  // back.
  root.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Frames(1);
  root.SetActive(true);
  Frames(1);
  // The frame in between adds no Update. Coming back brings Enable but no second Start, since both
  // had started before.
  EXPECT_THAT(Take(), ElementsAre("root Disable", "child Disable", "root Enable", "child Enable", "root Update",
                                  "child Update"));
  EXPECT_FALSE(off.activeInHierarchy());
  off.SetActive(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("off Enable", "off Start", "root Update", "child Update", "off Update"))
      << "an object that was never active starts when it first is";
}

}  // namespace
}  // namespace vantor::test
