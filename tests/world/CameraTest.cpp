// The camera rig: following, the touch marker, panning by keys, stick, drag, wheel and pinch, the
// box, jumps, the 16:9 frame and the on-screen stick.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "extensions/OrvToolsExtension.h"
#include "platform/Camera.h"
#include "platform/EngineTestFixture.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "world/CameraController.h"
#include "world/CameraResolution.h"
#include "world/CustomJoystick.h"
#include "world/VantorTargetFollow.h"

namespace vantor::test {
namespace {

// At this step 50 frames make one simulated second, which is how the tests below turn speeds per
// second into distances.
constexpr float kDt = 0.02f;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The axes are compared one by one, each with the full tolerance. A NaN on any axis fails, since
// no comparison with NaN holds.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class Lesson : public ComponentOf<Lesson>, public VantorICameraTutorial {
 public:
  int tilts = 0;
  void OnStickTilted() override { ++tilts; }
};

// Sits on the ground object beside its collider, so the count tells whether a press made it
// through to the world.
class Pressed : public ComponentOf<Pressed> {
 public:
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

// A rig looking down at 50 degrees over a 400 m ground, as the colony's does.
class Rig : public ::testing::Test {
 protected:
  // The numbers fit together: from a height of 40 at 50 degrees the view meets the ground 40 / tan
  // 50, about 33.6 m, ahead. With addZ at -34, a target at z = 194 therefore asks for the camera
  // to be at z = 160, where it already stands.
  Rig() {
    GameObject& o = scene.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<Camera>();
    rig = &o.AddComponent<CameraController>();
    rig->min = {0, 10, -40};
    rig->max = {400, 80, 400};
    rig->addZ = -34;
    o.SetLocalPosition({200, 40, 160});
    o.SetLocalRotation(Quat::Euler(50, 0, 0));
    GameObject& g = scene.CreateObject("Ground");
    // The collider is 1 m thick with its centre half a metre down, so its top lies at y = 0, the
    // plane that GroundUnder computes with. Around (200, 0, 200) it covers 0 to 400 on x and z.
    g.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    g.GetComponent<BoxCollider>()->SetCenter({0, -0.5f, 0});
    g.SetLocalPosition({200, 0, 200});
    ground = &g.AddComponent<Pressed>();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
  }
  Vec3 At() const { return rig->gameObject().localPosition(); }
  Input& input() { return platform.input; }
  // The ground point under a screen point, as the camera sees it now.
  Vec3 GroundUnder(Vec2 p) const {
    // The ray is followed until its height is 0, which happens at t = -origin.y / direction.y.
    // Looking straight ahead, direction.y is about -0.766, so from 40 m up t is about 52. The ray
    // must point downwards, or the result lies behind the camera or is not finite.
    Ray r = camera->ScreenPointToRay(p);
    return r.origin + r.direction * (-r.origin.y / r.direction.y);
  }
  GameObject& Target(Vec3 at) {
    GameObject& t = scene.CreateObject("target");
    t.SetLocalPosition(at);
    return t;
  }

  // The platform is declared before the scene because members are built in this order and the
  // scene takes the platform in its constructor.
  HeadlessPlatform platform;
  Scene scene{platform};
  Camera* camera = nullptr;
  CameraController* rig = nullptr;
  Pressed* ground = nullptr;
};

struct JumpCase {
  std::string name;
  Vec3 target;
  Vec3 expected;  // where the camera is when ToTarget returns
};

class Jump : public Rig, public ::testing::WithParamInterface<JumpCase> {};

// No frame runs between ToTarget and the checks, so both the move and the end of following must
// happen inside the call. Following is switched on first, otherwise its being off afterwards would
// show nothing.
TEST_P(Jump, ArrivesWithinTheCallAndStopsFollowing) {
  GameObject& t = Target({50, 0, 50});
  rig->targetFollowing = Ref<GameObject>(&t);
  rig->FollowTarget();
  rig->ToTarget(GetParam().target);
  EXPECT_FALSE(rig->isFollow);
  EXPECT_FALSE(rig->targetFollowing);
  ExpectNear(At(), GetParam().expected);
}

// The call limits only the height, to between 10 and 80; x = 5000 and z = -9000 are taken as they
// are. A target with a NaN or an infinity leaves the camera at its start, yet following still
// ends.
INSTANTIATE_TEST_SUITE_P(Camera, Jump,
                         ::testing::Values(JumpCase{"AboveTheBoxLandsOnItsTop", {60, 500, 280}, {60, 80, 280}},
                                           JumpCase{"BelowTheBoxLandsOnItsFloor", {60, -5, 280}, {60, 10, 280}},
                                           JumpCase{"FarAwayArrivesAtOnce", {5000, 30, -9000}, {5000, 30, -9000}},
                                           JumpCase{"NotANumberStaysPut", {kNaN, 30, 10}, {200, 40, 160}},
                                           JumpCase{"InfinitelyFarStaysPut", {10, 30, kInf}, {200, 40, 160}}),
                         ByName{});

// The other half of the rule seen in Jump: x and z are limited by the next frame, 5000 to 400 and
// -9000 to -40, while the height of 30 is inside the box and stays.
TEST_F(Rig, AJumpBeyondTheBoxIsPulledBackOnTheNextFrame) {
  rig->ToTarget({5000, 30, -9000});
  Frames(1);
  ExpectNear(At(), {400, 30, -40});
}

// The goal is the target's x, its z plus addZ, and the camera's own height: for (100, 0, 300) that
// is (100, 40, 266).
TEST_F(Rig, FollowGlidesToTheOffsetKeepingItsHeightAndComesDownIntoTheBox) {
  GameObject& t = Target({100, 0, 300});
  rig->targetFollowing = Ref<GameObject>(&t);
  rig->FollowTarget();
  Frames(1);
  Vec3 first = At();
  EXPECT_GT(first.z, 160);  // on its way, not there yet
  EXPECT_LT(first.z, 300 - 34);
  EXPECT_FLOAT_EQ(first.y, 40);
  Frames(200);
  ExpectNear(At(), {100, 40, 266}, 1e-2f);

  // A zoom above the box while following: the follow goal brings it back down, smoothly.
  rig->gameObject().SetLocalPosition(At() + Vec3{0, 50, 0});
  // The camera now stands at 90, ten above the top of the box. One frame later it must still be
  // above 80, which tells a glide from the hard limit that holds a free camera.
  Frames(1);
  EXPECT_GT(At().y, 80);
  Frames(200);
  EXPECT_NEAR(At().y, 80, 1e-2f);
  EXPECT_TRUE(rig->isFollow);
}

TEST_F(Rig, ADestroyedFollowTargetEndsFollowingAndTheBoxHoldsAgain) {
  GameObject& t = Target({100, 0, 300});
  rig->targetFollowing = Ref<GameObject>(&t);
  rig->FollowTarget();
  Frames(5);
  scene.Destroy(t);
  // This frame lets the rig meet the destroyed target before the camera is moved outside the box.
  Frames(1);
  // Nothing is being followed any more, so a single frame must bring the camera to the edge: x
  // from -100 to 0 and y from 200 to 80, while z = 160 is inside. A follow goal would only have
  // pulled it back gradually.
  rig->gameObject().SetLocalPosition({-100, 200, 160});
  Frames(1);
  EXPECT_FALSE(rig->isFollow);
  ExpectNear(At(), {0, 80, 160});
}

struct PanCase {
  std::string name;
  float heading;
  float horizontal, vertical;  // keys
  Vec2 stick;
  Vec3 moved;                  // per second at speed 20
};

class Pan : public Rig, public ::testing::WithParamInterface<PanCase> {};

// The follow goal equals the starting position, so whatever distance is measured comes from
// panning alone. Fifty frames of 0.02 s are one second, which is why the moved column can be
// compared directly.
TEST_P(Pan, MovesAlongTheHeadingAtTheMoveSpeedAndEndsFollowing) {
  const PanCase& c = GetParam();
  rig->gameObject().SetLocalRotation(Quat::Euler(50, c.heading, 0));
  GameObject& t = Target({200, 0, 194});  // right where the camera looks: following alone moves nothing
  rig->targetFollowing = Ref<GameObject>(&t);
  rig->FollowTarget();
  input().SetAxis("Horizontal", c.horizontal);
  input().SetAxis("Vertical", c.vertical);
  input().stick = c.stick;
  Frames(50);
  EXPECT_FALSE(rig->isFollow);
  ExpectNear(At(), Vec3{200, 40, 160} + c.moved, 1e-2f);
}

// Direction comes from the heading alone, so the 50 degree pitch does not slow the pan. At heading
// 90 the forward key moves along +x. Half a stick gives 10 of the 20 m, and a key value of 7
// counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Camera, Pan,
    ::testing::Values(PanCase{"KeysRightWithoutAnyStick", 0, 1, 0, {}, {20, 0, 0}},
                      PanCase{"KeysForward", 0, 0, 1, {}, {0, 0, 20}},
                      PanCase{"KeysForwardTurnedAQuarter", 90, 0, 1, {}, {20, 0, 0}},
                      PanCase{"StickWinsOverTheKeys", 0, 1, 0, {0, -1}, {0, 0, -20}},
                      PanCase{"StickHalfway", 0, 0, 0, {0.5f, 0}, {10, 0, 0}},
                      PanCase{"KeysBeyondFullCountAsFull", 0, 7, 0, {}, {20, 0, 0}}),
    ByName{});

TEST_F(Rig, TiltingTheStickTellsTheTutorialAndHidesTheExtensionPanel) {
  GameObject& lessonObject = scene.CreateObject("tutorial");
  Lesson& lesson = lessonObject.AddComponent<Lesson>();
  rig->tutorial = Ref<VantorICameraTutorial>(&lesson);
  GameObject& panelObject = scene.CreateObject("extension panel");
  auto& panel = panelObject.AddComponent<OrvToolsExtension>();
  GameObject& container = scene.CreateObject("container", &panelObject);
  panel.container = Ref<GameObject>(&container);

  input().SetAxis("Horizontal", 1);  // keys alone neither teach nor close
  Frames(1);
  EXPECT_EQ(lesson.tilts, 0);
  EXPECT_TRUE(container.activeSelf());

  // The stick is held for a single frame, and one call is expected for it. The container hides in
  // that same frame.
  input().stick = {0, 1};
  Frames(1);
  EXPECT_EQ(lesson.tilts, 1);
  EXPECT_FALSE(container.activeSelf());
}

TEST_F(Rig, WithTheTouchMarkerOnTheStickDoesNothingAndTheCameraDriftsToTheMarker) {
  GameObject& m = scene.CreateObject("marker");
  m.AddComponent<VantorTargetFollow>().activeTouch = true;
  m.SetLocalPosition({260, 0, 160});
  // The marker is already active in this frame, so the rig can take it up before the stick is
  // tilted and the position is recorded.
  Frames(1);
  input().stick = {0, 1};
  input().SetAxis("Vertical", 1);
  // The marker lies 60 m across and 40 m below, about 72.1 m away. A step of 20 * 0.02 = 0.4 m
  // towards it has an x part of 0.4 * 60 / 72.1, about 0.333. The stick and the key both push
  // along z, so any movement there would show that they still steer.
  Vec3 before = At();
  Frames(1);
  Vec3 step = At() - before;
  // 20 m/s for one frame, towards the marker: across and down; the box holds the height.
  EXPECT_NEAR(step.x, 20 * kDt * 60 / std::sqrt(60.0f * 60 + 40 * 40), 1e-3f);
  EXPECT_NEAR(step.z, 0, 1e-4f);

  // A hidden marker steers no more: the stick pans again.
  m.SetActive(false);
  // Stick and key are still held from before, so hiding the marker is the only change. The full
  // 0.4 m now goes along z.
  before = At();
  Frames(1);
  EXPECT_NEAR((At() - before).z, 20 * kDt, 1e-3f);
}

TEST_F(Rig, TheMarkerSitsOnTheGroundUnderTheFingerAndAMissLeavesIt) {
  GameObject& m = scene.CreateObject("marker");
  m.AddComponent<VantorTargetFollow>();
  m.SetLocalPosition({1, 0, 1});
  Vec2 centre{640, 360};
  // Worked out before the touch, with the camera at its start: the centre of the screen looks at
  // about (200, 0, 193.6).
  Vec3 expected = GroundUnder(centre);
  input().touches.push_back({3, centre, {}, TouchPhase::Began});
  Frames(1);
  ExpectNear(m.localPosition(), {expected.x, 0, expected.z}, 1e-2f);
  EXPECT_FALSE(rig->isFollowTouch);  // not active: it marks, it does not steer

  scene.Destroy(ground->gameObject());  // nothing left to hit
  // The first finger is lifted for a whole frame, so the second touch, with an id of its own,
  // counts as a new press. With the ground gone its ray hits nothing, and the marker must keep its
  // last place.
  input().touches.clear();
  Frames(1);
  input().touches.push_back({4, {300, 500}, {}, TouchPhase::Began});
  Frames(1);
  ExpectNear(m.localPosition(), {expected.x, 0, expected.z}, 1e-2f);
}

// All three axes are outside at once, and one frame settles them: -50 to 0, 200 to 80 and 900 to
// 400.
TEST_F(Rig, TheBoxHoldsAFreeCamera) {
  rig->gameObject().SetLocalPosition({-50, 200, 900});
  Frames(1);
  ExpectNear(At(), {0, 80, 400});
}

// Drags of the ground: a press grabs the ground point under it, which stays under the pointer.
struct DragCase {
  std::string name;
  bool finger;
  bool startsOnInterface;
  Vec2 to;
  bool pans;
};

// Lets one test body drive both kinds of pointer. The finger keeps id 7 from Began to Moved so
// that it is one and the same touch; the mouse button is never released, so moving the pointer
// alone continues the drag.
class Drag : public Rig, public ::testing::WithParamInterface<DragCase> {
 protected:
  void Press(Vec2 at) {
    if (GetParam().finger) {
      input().touches = {{7, at, {}, TouchPhase::Began}};
    } else {
      input().pointerPosition = at;
      input().SetButton(0, true);
    }
  }
  void MoveTo(Vec2 at) {
    if (GetParam().finger)
      input().touches = {{7, at, {}, TouchPhase::Moved}};
    else
      input().pointerPosition = at;
  }
};

TEST_P(Drag, MovesTheGrabbedGroundWithThePointer) {
  const DragCase& c = GetParam();
  GameObject& t = Target({200, 0, 194});
  rig->targetFollowing = Ref<GameObject>(&t);
  rig->FollowTarget();
  const Vec2 from{640, 360};
  const Vec3 grabbed = GroundUnder(from);
  // The pointer counts as over the interface only in the frame of the press. The rows that start
  // there must not pan even though the pointer is over the world afterwards: where a drag begins
  // decides for its whole length.
  scene.ui().overridePointerOver = c.startsOnInterface;
  Press(from);
  Frames(1);
  scene.ui().overridePointerOver = false;  // the pointer leaves the interface while held
  // The way is split in two, for the mouse row (640, 360) to (570, 390) to (500, 420). An error
  // that adds up from frame to frame would leave the grabbed point away from the pointer at the
  // end.
  MoveTo({(from.x + c.to.x) / 2, (from.y + c.to.y) / 2});
  Frames(1);
  MoveTo(c.to);
  Frames(1);
  // A real drag is judged by its result: the ground now under the pointer is the ground that was
  // grabbed. Otherwise following must still be on, and since its goal is the starting position,
  // the camera has not moved.
  if (c.pans) {
    ExpectNear(GroundUnder(c.to), grabbed, 1e-2f);
    EXPECT_FALSE(rig->isFollow);
  } else {
    ExpectNear(At(), {200, 40, 160}, 1e-3f);
    EXPECT_TRUE(rig->isFollow);
  }
  EXPECT_FLOAT_EQ(At().y, 40);
}

// The tremble rows move 3 and 2 pixels, about 3.6 in all, and must not count as a drag or end
// following. The real drags cover about 150 pixels or more.
INSTANTIATE_TEST_SUITE_P(Camera, Drag,
                         ::testing::Values(DragCase{"Mouse", false, false, {500, 420}, true},
                                           DragCase{"Finger", true, false, {800, 300}, true},
                                           DragCase{"MouseFromTheInterface", false, true, {500, 420}, false},
                                           DragCase{"FingerFromTheInterface", true, true, {800, 300}, false},
                                           DragCase{"MouseTremble", false, false, {643, 362}, false},
                                           DragCase{"FingerTremble", true, false, {637, 358}, false}),
                         ByName{});

TEST_F(Rig, ReleasingEndsTheDrag) {
  input().pointerPosition = {640, 360};
  input().SetButton(0, true);
  Frames(1);
  input().SetButton(0, false);
  // The release gets a frame of its own before the pointer jumps, so the jump happens with no
  // button held.
  Frames(1);
  input().pointerPosition = {100, 100};
  Frames(1);
  ExpectNear(At(), {200, 40, 160});
}

struct ZoomCase {
  std::string name;
  float scroll;       // wheel notches, up is positive
  float pinchFrom, pinchTo;  // pixels between two fingers; 0: no pinch
  bool overInterface;
  float height;
};

class Zoom : public Rig, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, MovesTheHeightWithinTheBox) {
  const ZoomCase& c = GetParam();
  // Both rates are set here rather than left at their defaults, because the expected heights are
  // worked out from them.
  rig->wheelStep = 3;
  rig->pinchPerPixel = 0.1f;
  scene.ui().overridePointerOver = c.overInterface;
  input().pointerPosition = {640, 360};
  if (c.pinchFrom > 0) {
    input().touches = {{1, {640 - c.pinchFrom / 2, 360}, {}, TouchPhase::Began},
                       {2, {640 + c.pinchFrom / 2, 360}, {}, TouchPhase::Began}};
    // The first frame only sets the distance to start from; the zoom comes from how much it
    // differs in the next frame. Both fingers stay level and centred on x = 640, so there is no
    // sideways movement to be taken for a pan.
    Frames(1);
    input().touches = {{1, {640 - c.pinchTo / 2, 360}, {}, TouchPhase::Moved},
                       {2, {640 + c.pinchTo / 2, 360}, {}, TouchPhase::Moved}};
  }
  input().scrollDelta = c.scroll;
  Frames(1);
  EXPECT_FLOAT_EQ(At().y, c.height);
  EXPECT_FLOAT_EQ(At().x, 200);  // zooming is no pan
}

// From a height of 40, one notch up gives 40 - 3 = 37 and two down give 46. Spreading from 100 to
// 200 pixels gives 40 - 100 * 0.1 = 30, and closing from 300 to 100 gives 60. A hundred notches
// would be 300 m, so the box stops them at 10 or 80.
INSTANTIATE_TEST_SUITE_P(Camera, Zoom,
                         ::testing::Values(ZoomCase{"WheelUpComesDown", 1, 0, 0, false, 37},
                                           ZoomCase{"WheelDownGoesUp", -2, 0, 0, false, 46},
                                           ZoomCase{"WheelFarUpStopsOnTheFloor", 100, 0, 0, false, 10},
                                           ZoomCase{"WheelFarDownStopsAtTheTop", -100, 0, 0, false, 80},
                                           ZoomCase{"WheelOverTheInterfaceScrollsIt", 1, 0, 0, true, 40},
                                           ZoomCase{"FingersSpreadComeDown", 0, 100, 200, false, 30},
                                           ZoomCase{"FingersCloseGoUp", 0, 300, 100, false, 60},
                                           ZoomCase{"PinchFromTheInterface", 0, 100, 200, true, 40}),
                         ByName{});

// The fingers move together by (-100, -60) and stay 80 pixels apart. With no change of distance
// there is nothing to zoom, and the shared movement must not be taken for a drag.
TEST_F(Rig, TwoFingersPinchAndDoNotPan) {
  input().touches = {{1, {600, 360}, {}, TouchPhase::Began}, {2, {680, 360}, {}, TouchPhase::Began}};
  Frames(1);
  input().touches = {{1, {500, 300}, {}, TouchPhase::Moved}, {2, {580, 300}, {}, TouchPhase::Moved}};
  Frames(3);
  ExpectNear(At(), {200, 40, 160});
}

struct LetterboxCase {
  std::string name;
  int width, height;
  Rect viewport;
};

class Letterbox : public Rig, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, KeepsTheWorldAtSixteenByNine) {
  const LetterboxCase& c = GetParam();
  auto& frame = rig->gameObject().AddComponent<CameraResolution>();
  // The size is changed before the frame because CameraResolution compares sizes during its update
  // and sets the viewport then.
  platform.screen = {c.width, c.height};
  Frames(1);
  EXPECT_NEAR(camera->viewportRect.x, c.viewport.x, 1e-5f);
  EXPECT_NEAR(camera->viewportRect.y, c.viewport.y, 1e-5f);
  EXPECT_NEAR(camera->viewportRect.width, c.viewport.width, 1e-5f);
  EXPECT_NEAR(camera->viewportRect.height, c.viewport.height, 1e-5f);
  EXPECT_EQ(frame.ScreenSizeX, c.width);
  EXPECT_EQ(frame.ScreenSizeY, c.height);

  // The centre of the picture looks straight ahead, and a point round-trips through the screen.
  const float cx = (c.viewport.x + c.viewport.width / 2) * static_cast<float>(c.width);
  const float cy = (c.viewport.y + c.viewport.height / 2) * static_cast<float>(c.height);
  ExpectNear(camera->ScreenPointToRay({cx, cy}).direction, rig->gameObject().Forward(), 1e-4f);
  // The spot has to lie at height 0, since GroundUnder returns the point where the ray meets that
  // plane.
  Vec3 spot{230, 0, 190};
  std::optional<Vec2> seen = camera->WorldToScreenPoint(spot);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(camera->InViewport(*seen));
  ExpectNear(GroundUnder(*seen), spot, 1e-2f);

  // Worked out again only when the size changes.
  camera->viewportRect = {0, 0, 1, 1};
  // The viewport was overwritten by hand while the screen kept its size. If it were worked out on
  // each frame, the bars would be back after this one.
  Frames(1);
  EXPECT_EQ(camera->viewportRect, (Rect{0, 0, 1, 1}));
}

// At a height of 1080 a 16:9 picture is 1920 wide, 0.8 of 2400, which leaves 0.1 on each side. At
// a width of 1600 it is 900 high, 0.75 of 1200, which leaves 0.125 above and below.
INSTANTIATE_TEST_SUITE_P(Camera, Letterbox,
                         ::testing::Values(LetterboxCase{"WiderPhone", 2400, 1080, {0.1f, 0, 0.8f, 1}},
                                           LetterboxCase{"FourByThree", 1600, 1200, {0, 0.125f, 1, 0.75f}},
                                           LetterboxCase{"FullHd", 1920, 1080, {0, 0, 1, 1}}),
                         ByName{});

struct BarTapCase {
  std::string name;
  int width, height;
  Vec2 at;
  int presses;
};

class BarTap : public Rig, public ::testing::WithParamInterface<BarTapCase> {};

TEST_P(BarTap, APressInABarReachesNothing) {
  rig->gameObject().AddComponent<CameraResolution>();
  platform.screen = {GetParam().width, GetParam().height};
  // The viewport has to be in place before the tap, or the press would be judged against the full
  // screen.
  Frames(1);
  input().Tap(GetParam().at);
  Frames(1);
  EXPECT_EQ(ground->presses, GetParam().presses);
}

// On the wide screen the picture runs from x = 240 to 2160, so 100 and 2350 fall in the bars. On
// the narrow one it runs from y = 150 to 1050, so 100 and 1150 fall outside and 1000 inside.
INSTANTIATE_TEST_SUITE_P(Camera, BarTap,
                         ::testing::Values(BarTapCase{"LeftBar", 2400, 1080, {100, 540}, 0},
                                           BarTapCase{"RightBar", 2400, 1080, {2350, 900}, 0},
                                           BarTapCase{"TopBar", 1600, 1200, {800, 100}, 0},
                                           BarTapCase{"BottomBar", 1600, 1200, {800, 1150}, 0},
                                           BarTapCase{"PictureOfAWideScreen", 2400, 1080, {1200, 900}, 1},
                                           BarTapCase{"PictureOfANarrowScreen", 1600, 1200, {800, 1000}, 1}),
                         ByName{});

// The press at x = 100 is in the left bar, which ends at 240. The pointer then enters the picture
// with the button still down, but as with the interface, the place of the press decides.
TEST_F(Rig, ADragThatStartsInABarDoesNotPan) {
  rig->gameObject().AddComponent<CameraResolution>();
  platform.screen = {2400, 1080};
  Frames(1);
  input().pointerPosition = {100, 540};
  input().SetButton(0, true);
  Frames(1);
  input().pointerPosition = {1200, 300};
  Frames(1);
  ExpectNear(At(), {200, 40, 160});
}

// The on-screen stick, seen by a camera at z = 10 looking along +z: world points are taken at a
// depth of 10, on the plane z = 20.
class Joystick : public ::testing::Test {
 protected:
  Joystick() {
    GameObject& c = scene.CreateObject("Main Camera");
    c.SetTag("MainCamera");
    camera = &c.AddComponent<Camera>();
    c.SetLocalPosition({0, 0, 10});
    GameObject& p = scene.CreateObject("player");
    GameObject& stick = scene.CreateObject("stick");
    joystick = &stick.AddComponent<CustomJoystick>();
    joystick->player = Ref<GameObject>(&p);
    player = &p;
    GameObject& knob = scene.CreateObject("knob");
    GameObject& base = scene.CreateObject("base");
    joystick->circle = Ref<Image>(&knob.AddComponent<Image>());
    joystick->outerCircle = Ref<Image>(&base.AddComponent<Image>());
    scene.Frame(kDt);
  }
  // The result is dereferenced unchecked, so the point must be one the camera can project; z = 20
  // is in front of it, at the depth of 10.
  Vec2 Screen(float x, float y) const { return *camera->WorldToScreenPoint({x, y, 20}); }

  HeadlessPlatform platform;
  Scene scene{platform};
  Camera* camera = nullptr;
  CustomJoystick* joystick = nullptr;
  GameObject* player = nullptr;
};

TEST_F(Joystick, DeflectionIsCappedAtFullAndReleaseHidesTheStick) {
  struct Row {
    float dragX, dragY;
    Vec3 moved;  // per fixed step, speed 5
  };
  // At speed 5 a full tilt moves 5 * 0.02 = 0.1 per step. Drags of 3 and 1 both give that, as the
  // tilt is capped at 1, while 0.5 gives 0.05. The player moves against the direction of the drag,
  // hence the minus signs.
  const std::vector<Row> rows = {{3, 0, {-0.1f, 0, 0}}, {1, 0, {-0.1f, 0, 0}}, {0, 0.5f, {0, -0.05f, 0}}};
  for (const Row& r : rows) {
    // The sum is only a label for failures; 3, 1 and 0.5 tell the rows apart.
    SCOPED_TRACE(r.dragX + r.dragY);
    player->SetLocalPosition({});
    platform.input.pointerPosition = Screen(0, 0);
    platform.input.SetButton(0, true);
    scene.Frame(kDt);  // the press: the stick appears where it began
    EXPECT_TRUE(joystick->outerCircle->enabled());
    platform.input.pointerPosition = Screen(r.dragX, r.dragY);
    // This frame takes in the dragged position. The step is measured over the next one, when the
    // tilt has been the same from its start.
    scene.Frame(kDt);
    Vec3 before = player->localPosition();
    scene.Frame(kDt);
    ExpectNear(player->localPosition() - before, r.moved, 1e-4f);
    // Two frames pass before the images are checked. They are hidden again by then, so in the next
    // row the check after the press sees them appear anew.
    platform.input.SetButton(0, false);
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_FALSE(joystick->circle->enabled());
    EXPECT_FALSE(joystick->outerCircle->enabled());
  }
}

// The velocity is passed by reference and carried from call to call, so the caller has to keep it
// for the whole glide. The 300 steps make 6 s, twenty times the smooth time of 0.3 s.
TEST(SmoothDamp, SettlesOnTheGoalWithoutPassingIt) {
  Vec3 at{0, 0, 0}, velocity;
  float last = 0;
  for (int i = 0; i < 300; ++i) {
    at = CameraController::SmoothDamp(at, {10, 0, 0}, velocity, 0.3f, kDt);
    EXPECT_LE(at.x, 10);
    // Together with the upper limit this means that the value never turns back and never passes
    // the goal, so there is no swinging around 10.
    EXPECT_GE(at.x, last);
    last = at.x;
  }
  EXPECT_NEAR(at.x, 10, 1e-3f);
  // A long frame neither overshoots nor blows up.
  velocity = {};
  // A single step of 5 s is far longer than the smooth time. The velocity is cleared first so that
  // it starts from rest, and it must still land between 9 and 10.
  at = CameraController::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, 0.3f, 5.0f);
  EXPECT_LE(at.x, 10);
  EXPECT_GT(at.x, 9);
}

}  // namespace
}  // namespace vantor::test
