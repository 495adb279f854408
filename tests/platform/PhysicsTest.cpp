// Trigger contacts, ray casts and presses delivered to the collider under the pointer.

#include <gmock/gmock.h>

#include "platform/Camera.h"
#include "platform/EngineTestFixture.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Lets a table row choose the collider type that AddShape creates.
enum class Shape { Box, Sphere };

// `size` is the edge of a box or the diameter of a sphere.
Collider& AddShape(GameObject& o, Shape shape, float size) {
  if (shape == Shape::Box) {
    auto& b = o.AddComponent<BoxCollider>();
    b.SetSize({size, size, size});
    return b;
  }
  auto& s = o.AddComponent<SphereCollider>();
  // The radius is half the size, so a sphere reaches as far along an axis as a box of equal size:
  // size 1 gives 0.5 m to each side.
  s.SetRadius(size / 2);
  return s;
}

// A test creates `mover` and `volume` and sets both pointers first, then calls Settle once, then
// moves the mover with StepAt.
class TriggerTest : public EngineTest {
 protected:
  // The mover waits far away for one frame, so that both have started before anything touches.
  void Settle() {
    // Far outside the reach of the shapes used here, so the log that Settle throws away holds no
    // contact.
    mover->SetLocalPosition({100, 0, 0});
    Frames(1);
    Take();
  }
  // The contacts heard in one frame of exactly one fixed step with the mover at x.
  Log StepAt(float x) {
    // The position is set between frames and the default frame of 0.02 s is one fixed step, so
    // each call shows the contacts of a single position.
    mover->SetLocalPosition({x, 0, 0});
    Frames(1);
    return Contacts();
  }
  // The recorders also log Update and the like, so only contact lines are kept. Take empties the
  // log, and a contact is therefore reported by one call only.
  Log Contacts() {
    Log heard;
    for (const std::string& line : Take())
      if (line.find(" Enter ") != std::string::npos || line.find(" Stay ") != std::string::npos ||
          line.find(" Exit ") != std::string::npos)
        heard.push_back(line);
    // The order of the lines is kept, but which side hears first is not promised, so tests with
    // two recorders compare without order.
    return heard;
  }
  GameObject* mover = nullptr;
  GameObject* volume = nullptr;
};

// A row expects contact where one side has a body and at least one collider is a trigger.
struct PairCase {
  const char* name;
  Shape moverShape, volumeShape;
  bool moverHasBody, moverIsTrigger, volumeIsTrigger;
  bool touches;
};

class TriggerPairs : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

// The mover (1 m across) passes through the volume (2 m across) one metre per fixed step.
TEST_P(TriggerPairs, ReportBeginStayOnEveryStepAndEnd) {
  const PairCase& c = GetParam();
  mover = &RecordedObject("mover");
  // Without a Rigidbody the mover still changes place, but as a static collider that must not
  // report anything.
  if (c.moverHasBody) mover->AddComponent<Rigidbody>();
  AddShape(*mover, c.moverShape, 1).SetTrigger(c.moverIsTrigger);
  volume = &RecordedObject("volume");
  AddShape(*volume, c.volumeShape, 2).SetTrigger(c.volumeIsTrigger);
  Settle();

  std::vector<Log> seen;
  // The half widths are 0.5 and 1, so along this axis the shapes overlap while x is within 1.5 of
  // the centre. Of the seven positions, -1, 0 and 1 touch, which are steps 2, 3 and 4; -2 and 2
  // leave a gap of half a metre.
  for (float x : {-3.f, -2.f, -1.f, 0.f, 1.f, 2.f, 3.f}) seen.push_back(StepAt(x));

  auto both = [](const std::string& hook) { return Log{"mover " + hook + " volume", "volume " + hook + " mover"}; };
  // Seven empty logs to begin with: steps without contact expect silence, and rows that never
  // touch expect it throughout.
  std::vector<Log> expected(7);
  if (c.touches) {
    // Enter comes alone on the first touching step, Stay on the two after it, and Exit on the
    // first step apart.
    expected[2] = both("Enter");
    expected[3] = expected[4] = both("Stay");
    expected[5] = both("Exit");
  }
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_THAT(seen[i], UnorderedElementsAreArray(expected[i])) << "fixed step " << i;
}

// The last three rows bound the rule: the trigger may sit on the moving side, two colliders
// without a body report nothing, and a body without a trigger on either side reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerPairs,
    ::testing::Values(PairCase{"BoxIntoBox", Shape::Box, Shape::Box, true, false, true, true},
                      PairCase{"SphereIntoBox", Shape::Sphere, Shape::Box, true, false, true, true},
                      PairCase{"BoxIntoSphere", Shape::Box, Shape::Sphere, true, false, true, true},
                      PairCase{"SphereIntoSphere", Shape::Sphere, Shape::Sphere, true, false, true, true},
                      PairCase{"TriggerBodyIntoSolid", Shape::Sphere, Shape::Box, true, true, false, true},
                      PairCase{"TwoStaticColliders", Shape::Box, Shape::Box, false, false, true, false},
                      PairCase{"NoTriggerAtAll", Shape::Sphere, Shape::Box, true, false, false, false}),
    ByName());

// Ends the volume's part in the contact from inside its own OnTriggerEnter.
struct VolumeEnding {
  const char* name;
  // Runs in the middle of contact delivery, so the volume goes away while the physics step is
  // still at work.
  std::function<void(Scene&, GameObject& volume)> end;
};

class TriggerVolumeEnds : public TriggerTest, public ::testing::WithParamInterface<VolumeEnding> {};

TEST_P(TriggerVolumeEnds, WhileTouchingReportsNothingMore) {
  mover = &RecordedObject("mover");
  mover->AddComponent<Rigidbody>();
  AddShape(*mover, Shape::Sphere, 1);
  volume = &RecordedObject("volume");
  AddShape(*volume, Shape::Box, 2).SetTrigger(true);
  // The handler sits on the volume itself, so the contact ends while one of its two Enter calls is
  // still running.
  volume->GetComponent<Recorder>()->onEnter = [&](Recorder& r, Collider&) { GetParam().end(r.scene(), *volume); };
  Settle();

  mover->SetLocalPosition({});
  Frames(1, 0.04f);  // two fixed steps: the second must not hear of the volume
  // Both sides hear Enter, although the volume's own handler ends the contact. No Stay follows
  // from the second step.
  EXPECT_THAT(Contacts(), UnorderedElementsAre("mover Enter volume", "volume Enter mover"));
  // At 0.5 the shapes would still overlap and at 10 they would have parted. Neither a Stay nor a
  // late Exit may come.
  EXPECT_THAT(StepAt(0.5f), IsEmpty());
  EXPECT_THAT(StepAt(10), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerVolumeEnds,
    ::testing::Values(
        VolumeEnding{"ObjectDestroyed", [](Scene& s, GameObject& v) { s.Destroy(v); }},
        VolumeEnding{"ColliderDestroyed", [](Scene& s, GameObject& v) { s.Destroy(*v.GetComponent<Collider>()); }},
        VolumeEnding{"Deactivated", [](Scene&, GameObject& v) { v.SetActive(false); }},
        VolumeEnding{"ColliderDisabled", [](Scene&, GameObject& v) { v.GetComponent<Collider>()->SetEnabled(false); }}),
    ByName());

// Changes the mover's colliders after it has walked with a single small one, which the search knows.
struct MoverChange {
  const char* name;
  std::function<void(Scene&, GameObject& mover)> change;
};

class MoverCollidersChange : public TriggerTest, public ::testing::WithParamInterface<MoverChange> {};

// Whatever colliders the mover has after the change move with it: only a large one reaches the volume.
TEST_P(MoverCollidersChange, EveryColliderItHasNowMovesWithIt) {
  mover = &RecordedObject("mover");
  mover->AddComponent<Rigidbody>();
  // A radius of 0.1 m, so this sphere would have to come within 1.1 m of the volume's centre to
  // touch it.
  AddShape(*mover, Shape::Sphere, 0.2f);
  volume = &RecordedObject("volume");
  AddShape(*volume, Shape::Box, 2).SetTrigger(true);
  Settle();
  // One step with the small collider alone, so the search has taken it in before the change is
  // made.
  EXPECT_THAT(StepAt(50), IsEmpty());
  GetParam().change(*scene, *mover);
  // The new collider takes part in a step far away first. The next move then shows whether it is
  // followed to its new place.
  EXPECT_THAT(StepAt(50), IsEmpty());
  // The large box reaches 2 m and the volume 1 m, together 3, so at 2.5 they overlap. The small
  // sphere reaches only 1.1 in all and stays out, which is why a single pair of lines is expected.
  EXPECT_THAT(StepAt(2.5f), UnorderedElementsAre("mover Enter volume", "volume Enter mover"));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, MoverCollidersChange,
    ::testing::Values(MoverChange{"LargeOneAdded", [](Scene&, GameObject& m) { AddShape(m, Shape::Box, 4); }},
                      MoverChange{"SmallOneReplaced",
                                  [](Scene& s, GameObject& m) {
                                    // The small one is looked up and destroyed before the large
                                    // one is added, so there is no doubt which collider
                                    // GetComponent returns.
                                    s.Destroy(*m.GetComponent<Collider>());
                                    AddShape(m, Shape::Box, 4);
                                  }}),
    ByName());

TEST_F(TriggerTest, ColliderInAFreedSlotIsANewContact) {
  mover = &RecordedObject("mover");
  mover->AddComponent<Rigidbody>();
  AddShape(*mover, Shape::Sphere, 1);
  // Created without a recorder, so the mover's lines are the only ones to expect and their order
  // can be compared exactly.
  volume = &scene->CreateObject("volume");
  Collider& first = AddShape(*volume, Shape::Box, 2);
  first.SetTrigger(true);
  // Copied now, because the collider can't be asked for its slot once it has been freed.
  const uint32_t slot = first.refId().slot;
  Settle();
  EXPECT_THAT(StepAt(0), ElementsAre("mover Enter volume"));

  // Update comes after the fixed step, so this frame still reports Stay. The volume is freed at
  // its end, before another step could report an Exit.
  mover->GetComponent<Recorder>()->onUpdate = [&](Recorder& r) {
    if (!volume) return;
    r.scene().Destroy(*volume);
    // Cleared at once, since the object is gone after this frame and the handler must not destroy
    // it again.
    volume = nullptr;
  };
  EXPECT_THAT(StepAt(0), ElementsAre("mover Stay volume"));
  mover->GetComponent<Recorder>()->onUpdate = nullptr;

  GameObject& rebuilt = scene->CreateObject("rebuilt");
  Collider& second = AddShape(rebuilt, Shape::Box, 2);
  second.SetTrigger(true);
  // If the new collider took another slot, the last check would pass without testing anything.
  ASSERT_EQ(second.refId().slot, slot) << "the test needs the freed slot reused";
  // The new collider has the old one's slot, place and size. Contacts remembered by slot alone
  // would take it for the old one and report Stay instead of Enter.
  EXPECT_THAT(StepAt(0), ElementsAre("mover Enter rebuilt"));
}

TEST_F(TriggerTest, BodyHearsOfItsChildCollidersAndNeverTouchesItself) {
  GameObject& walker = RecordedObject("walker");
  // The body sits on the parent, which has no collider of its own; it collides through those of
  // its children.
  walker.AddComponent<Rigidbody>();
  GameObject& feet = RecordedObject("feet", &walker);
  AddShape(feet, Shape::Sphere, 1);
  // A trigger that overlaps the feet would report a contact if the two did not belong to the same
  // body.
  AddShape(RecordedObject("hands", &walker), Shape::Sphere, 1).SetTrigger(true);  // overlaps the feet
  // StepAt moves the parent, and both children follow with their colliders.
  mover = &walker;
  volume = &RecordedObject("door");
  AddShape(*volume, Shape::Box, 2).SetTrigger(true);
  Settle();
  // Feet and hands both reach the door: each is a contact of its own, and the walker hears both.
  EXPECT_THAT(StepAt(0), UnorderedElementsAre("feet Enter door", "walker Enter door", "hands Enter door",
                                              "walker Enter door", "door Enter feet", "door Enter hands"));
}

// --- layers
//
// The mover (a body) stands in the volume; layer 1 never touches itself, nor layer 2.

struct LayerCase {
  const char* name;
  uint8_t moverLayer, volumeLayer;
  bool touches;
};

class LayeredPair : public TriggerTest {
 protected:
  // The layer rules are set before the colliders exist, and Settle comes last, so the first StepAt
  // of a test meets the final layers.
  void Build(uint8_t moverLayer, uint8_t volumeLayer) {
    scene->physics().SetLayersTouch(1, 1, false);
    scene->physics().SetLayersTouch(1, 2, false);
    mover = &RecordedObject("mover");
    mover->AddComponent<Rigidbody>();
    moverShape = &AddShape(*mover, Shape::Sphere, 1);
    // Both sides are triggers, so layers are the only thing that can keep this pair from touching.
    moverShape->SetTrigger(true);
    moverShape->SetLayer(moverLayer);
    volume = &RecordedObject("volume");
    Collider& box = AddShape(*volume, Shape::Box, 2);
    box.SetTrigger(true);
    box.SetLayer(volumeLayer);
    Settle();
  }
  static Log Both(const std::string& hook) { return {"mover " + hook + " volume", "volume " + hook + " mover"}; }
  Collider* moverShape = nullptr;
};

class PairLayers : public LayeredPair, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PairLayers, TouchOnlyWhereTheirLayersTouch) {
  const LayerCase& c = GetParam();
  Build(c.moverLayer, c.volumeLayer);
  EXPECT_THAT(StepAt(0), UnorderedElementsAreArray(c.touches ? Both("Enter") : Log{}));
  EXPECT_THAT(StepAt(0.2f), UnorderedElementsAreArray(c.touches ? Both("Stay") : Log{}));
  // The scene counts the pair once, though two recorders write a line for it.
  EXPECT_EQ(scene->physics().ContactCount(), c.touches ? 1u : 0u);
  // At 0.2 the shape overlaps the volume and also finds the mover's own collider, which makes two,
  // even in rows where the layers keep the pair from touching.
  EXPECT_EQ(scene->physics().Overlap(moverShape->GetWorldShape()).size(), 2u) << "queries see every layer";
}

// The rule was set for layers 1 and 2 in that order and holds for 2 and 1 as well. Layer 1 still
// touches layer 0. A mover given layer 40 goes on touching the first layer.
INSTANTIATE_TEST_SUITE_P(Layers, PairLayers,
                         ::testing::Values(LayerCase{"BothOnTheFirstLayer", 0, 0, true},
                                           LayerCase{"ALayerThatDoesNotTouchItself", 1, 1, false},
                                           LayerCase{"LayersThatDoNotTouch", 1, 2, false},
                                           LayerCase{"TheOtherWayRound", 2, 1, false},
                                           LayerCase{"ACrowdLayerWithTheFirst", 1, 0, true},
                                           LayerCase{"ALayerPastTheLastIsRefused", 40, 0, true}),
                         ByName());

// While the two touch (the mover on layer 0, the volume on layer 2), their layers stop touching,
// and later touch again.
struct LayerChange {
  const char* name;
  // Called with false to part the two layers and with true to restore them; each row must undo
  // exactly what it did.
  std::function<void(Scene&, Collider& mover, bool touch)> set;
};

class LayerChanges : public LayeredPair, public ::testing::WithParamInterface<LayerChange> {};

TEST_P(LayerChanges, EndTheContactAndBeginItAgain) {
  // Layers 0 and 2 touch because Build switches off only 1 with 1 and 1 with 2.
  Build(0, 2);
  EXPECT_THAT(StepAt(0), UnorderedElementsAreArray(Both("Enter")));
  GetParam().set(*scene, *moverShape, false);
  // The mover has not moved and the shapes still overlap, so this Exit comes from the layers
  // alone. It is reported once; the next step is silent.
  EXPECT_THAT(StepAt(0), UnorderedElementsAreArray(Both("Exit")));
  EXPECT_THAT(StepAt(0.2f), IsEmpty());
  GetParam().set(*scene, *moverShape, true);
  EXPECT_THAT(StepAt(0), UnorderedElementsAreArray(Both("Enter")));
}

// The first row changes the rule and leaves the colliders alone. The second moves the mover to
// layer 1, which does not touch 2. The third moves both to layer 1, which does not touch itself,
// so two changes at once must still give a single Exit.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerChanges,
    ::testing::Values(LayerChange{"TheWorldIsTold",
                                  [](Scene& s, Collider&, bool touch) { s.physics().SetLayersTouch(0, 2, touch); }},
                      LayerChange{"TheColliderMoves",
                                  [](Scene&, Collider& c, bool touch) { c.SetLayer(touch ? 0 : 1); }},
                      LayerChange{"BothMoveToACrowdLayer",
                                  [](Scene& s, Collider& c, bool touch) {
                                    c.SetLayer(touch ? 0 : 1);
                                    s.Find("volume")->GetComponent<Collider>()->SetLayer(touch ? 2 : 1);
                                  }}),
    ByName());

// --- ray casts

struct Body {
  const char* name;
  Shape shape;
  Vec3 at;
  float size;
  // In degrees, about the vertical axis.
  float yaw = 0;
  bool trigger = false;
  bool active = true;
};

struct RayCase {
  const char* name;
  std::vector<Body> bodies;
  Ray ray;
  bool hitTriggers;
  const char* hit;  // nullptr: nothing
  // From the ray's origin to the surface that is hit; not read where `hit` is null.
  float distance;
};

class Raycasts : public EngineTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, FindTheNearestActiveCollider) {
  const RayCase& c = GetParam();
  for (const Body& b : c.bodies) {
    GameObject& o = scene->CreateObject(b.name);
    o.SetLocalPosition(b.at);
    o.SetLocalRotation(Quat::Yaw(b.yaw));
    AddShape(o, b.shape, b.size).SetTrigger(b.trigger);
    // Switched off last, after the collider was added, so the ray must skip a collider that the
    // scene has already seen active.
    o.SetActive(b.active);
  }
  // No frame has run since the bodies were placed, so the query itself must take account of their
  // current positions.
  auto hit = scene->physics().Raycast(c.ray, 100, c.hitTriggers);
  if (!c.hit) {
    // The message is built only when the expectation fails, which means there is a hit to name.
    EXPECT_FALSE(hit) << hit->collider->gameObject().name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4);
  // The point and the distance must agree, which also requires the rays in the table to have unit
  // direction.
  EXPECT_NEAR(Vec3::Distance(hit->point, c.ray.origin), c.distance, 1e-4);
}

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

// Distances run to the near surface: a box of edge 2 at z 5 is hit at 5 - 1 = 4. Turned by 45
// degrees it shows a corner, half a diagonal or about 1.41 from its centre, so 3.59. The ball
// beside the ray is 3 m off with a radius of 1. The box at 150 begins at 149, past the limit of
// 100. The diagonal ball's centre is about 7.07 away, its surface 6.07.
INSTANTIATE_TEST_SUITE_P(
    Rays, Raycasts,
    ::testing::Values(
        RayCase{"Box", {{"box", Shape::Box, {0, 0, 5}, 2}}, kAlongZ, true, "box", 4},
        RayCase{"Sphere", {{"ball", Shape::Sphere, {0, 0, 10}, 2}}, kAlongZ, true, "ball", 9},
        RayCase{"NearestOfSeveral",
                {{"far", Shape::Box, {0, 0, 20}, 2}, {"near", Shape::Sphere, {0, 0, 8}, 2}, {"mid", Shape::Box, {0, 0, 12}, 2}},
                kAlongZ, true, "near", 7},
        RayCase{"TurnedBoxShowsItsCorner", {{"box", Shape::Box, {0, 0, 5}, 2, 45}}, kAlongZ, true, "box",
                5 - std::sqrt(2.0f)},
        RayCase{"Behind", {{"box", Shape::Box, {0, 0, -5}, 2}}, kAlongZ, true, nullptr, 0},
        RayCase{"Beside", {{"ball", Shape::Sphere, {3, 0, 5}, 2}}, kAlongZ, true, nullptr, 0},
        RayCase{"OutOfReach", {{"box", Shape::Box, {0, 0, 150}, 2}}, kAlongZ, true, nullptr, 0},
        RayCase{"FromInside", {{"ball", Shape::Sphere, {0, 0, 0}, 4}}, kAlongZ, true, "ball", 0},
        RayCase{"InactiveIgnored",
                {{"off", Shape::Box, {0, 0, 3}, 2, 0, false, false}, {"on", Shape::Box, {0, 0, 9}, 2}}, kAlongZ, true,
                "on", 8},
        RayCase{"TriggersSkippedWhenAsked",
                {{"zone", Shape::Box, {0, 0, 3}, 2, 0, true}, {"wall", Shape::Box, {0, 0, 9}, 2}}, kAlongZ, false,
                "wall", 8},
        RayCase{"DiagonalRay", {{"ball", Shape::Sphere, {5, 0, 5}, 2}}, Ray{{0, 0, 0}, Vec3{1, 0, 1}.Normalized()},
                true, "ball", std::sqrt(50.0f) - 1}),
    ByName());

// --- pointer presses, through the main camera

struct TapCase {
  const char* name;
  Vec2 at;
  // The name of the object whose recorder must log the press.
  const char* receiver;  // nullptr: nobody
};

class PointerPress : public EngineTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PointerPress, GoesToTheColliderUnderThePointer) {
  platform.screen = {800, 600};
  // A decoy tagged as the main camera looks away; the scene's chosen camera looks at the targets.
  GameObject& decoy = scene->CreateObject("decoy");
  decoy.SetTag("MainCamera");
  decoy.AddComponent<Camera>();
  decoy.SetLocalRotation(Quat::Yaw(180));
  GameObject& eye = scene->CreateObject("eye");
  eye.SetLocalPosition({0, 0, -10});
  // Set explicitly, this camera must win over the one that carries the tag.
  scene->SetMainCamera(&eye.AddComponent<Camera>());

  AddShape(RecordedObject("near"), Shape::Box, 1);
  GameObject& far = RecordedObject("far");
  far.SetLocalPosition({0, 0, 5});
  // The sphere begins at z 3, behind the near box whose front is at -0.5, so a tap at the centre
  // passes through both and must go to the box.
  AddShape(far, Shape::Sphere, 4);
  Frames(1);
  Take();

  platform.input.Tap(GetParam().at);
  Frames(1);
  // Both recorders also log an Update in this frame; with those removed, the log holds only who
  // received the press.
  std::erase_if(log, [](const std::string& s) { return s.ends_with("Update"); });
  if (GetParam().receiver)
    EXPECT_THAT(log, ElementsAre(std::string(GetParam().receiver) + " PointerDown"));
  else
    EXPECT_THAT(log, IsEmpty());
}

// The second tap is 52 pixels off the centre row: enough to miss the small box, yet still on the
// larger sphere behind it.
INSTANTIATE_TEST_SUITE_P(Taps, PointerPress,
                         ::testing::Values(TapCase{"Centre", {400, 300}, "near"},
                                           TapCase{"AboveTheNearBox", {400, 248}, "far"},
                                           TapCase{"EmptySky", {50, 50}, nullptr}),
                         ByName());

}  // namespace
}  // namespace vantor::test
