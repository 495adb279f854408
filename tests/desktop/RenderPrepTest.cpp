// Render preparation without a window: what the renderer would be given for a scene.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/Meshes.h"
#include "desktop/RenderPrep.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/Visual.h"

namespace vantor {
namespace {

// A scene with a camera at (0, 10, -20) looking along +Z and tilted down, as the colony's is.
class RenderPrepTest : public ::testing::Test {
 protected:
  RenderPrepTest() {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<Camera>();
    eye.SetLocalPosition({0, 10, -20});
    eye.SetLocalRotation(Quat::Euler(20, 0, 0));
  }
  // The position is local, so under a parent it is relative to that parent. The returned reference
  // lets a test adjust the visual before preparing a frame.
  Visual& Add(Vec3 at, VisualShape shape = VisualShape::Box, VisualMaterial material = VisualMaterial::Matte,
              GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject("thing", parent);
    o.SetLocalPosition(at);
    Visual& v = o.AddComponent<Visual>();
    v.shape = shape;
    v.material = material;
    return v;
  }
  Rect Full() const { return {0, 0, static_cast<float>(platform.screen.width), static_cast<float>(platform.screen.height)}; }
  // Prepares into the one shared frame, so a reference kept from an earlier call shows the newest
  // result, not the old one.
  RenderFrame& Prepare() {
    PrepareFrame(scene, *camera, Full(), frame);
    return frame;
  }

  // The platform is declared before the scene, which is built from it, and is therefore also
  // destroyed after it.
  HeadlessPlatform platform;
  Scene scene{platform};
  Camera* camera = nullptr;
  RenderFrame frame;
};

TEST_F(RenderPrepTest, DrawCallsFollowTheKindsNotTheNumberOfObjects) {
  const struct {
    VisualShape shape;
    VisualMaterial material;
  } kinds[] = {{VisualShape::Box, VisualMaterial::Matte},
               {VisualShape::Capsule, VisualMaterial::Matte},
               {VisualShape::Quad, VisualMaterial::Translucent}};
  // Carries over between rounds, so the scene grows to 1, 40 and then 800 objects of each kind
  // instead of starting again.
  int made = 0;
  for (int perKind : {1, 40, 800}) {
    while (made < perKind) {
      // Objects fill rows of 20 so that all of them stay in view: number 45 lands at x = -5, z =
      // 6, and the last, number 799, at x = 9, z = 24.5.
      for (const auto& k : kinds)
        Add({static_cast<float>(made % 20) - 10, 0, static_cast<float>(made / 20) * 0.5f + 5}, k.shape, k.material);
      ++made;
    }
    const RenderFrame& f = Prepare();
    // One call for each pair of shape and material, however many instances it holds.
    EXPECT_EQ(f.DrawCalls(), 3) << perKind << " of each kind";
    EXPECT_EQ(f.visible, 3 * perKind);
    for (const auto& k : kinds)
      EXPECT_EQ(f.batches[RenderFrame::BatchIndex(k.shape, k.material)].instances.size(), static_cast<size_t>(perKind));
  }
}

TEST_F(RenderPrepTest, OnlyWhatTheCameraSeesIsDrawn) {
  const struct {
    const char* name;
    Vec3 at;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind the camera", {0, 10, -40}, false},
      {"far to the right", {200, 0, 10}, false},
      {"beyond the far plane", {0, 0, 2000}, false},
      {"centre off the left edge, corner inside", {-33, 0, 10}, true},
  };
  for (const auto& c : cases) {
    // A scene of its own for each case, so that the visible and culled counts speak of a single
    // object.
    Scene fresh{platform};
    GameObject& eye = fresh.CreateObject("Main Camera");
    Camera& cam = eye.AddComponent<Camera>();
    eye.SetLocalPosition({0, 10, -20});
    eye.SetLocalRotation(Quat::Euler(20, 0, 0));
    GameObject& o = fresh.CreateObject(c.name);
    o.SetLocalPosition(c.at);
    // Four metres wide, so the box centred at x = -33 reaches to x = -31 and into the picture. A
    // test of the centre alone would wrongly drop it.
    o.AddComponent<Visual>().size = {4, 4, 4};
    PrepareFrame(fresh, cam, Full(), frame);
    EXPECT_EQ(frame.visible, c.seen ? 1 : 0) << c.name;
    EXPECT_EQ(frame.culled, c.seen ? 0 : 1) << c.name;
  }
}

TEST_F(RenderPrepTest, HiddenPartsTemplatesAndDestroyedObjectsAreNotDrawn) {
  Visual& shown = Add({0, 0, 10});
  Visual& hidden = Add({1, 0, 10});
  hidden.gameObject().SetActive(false);
  GameObject& parent = scene.CreateObject("parent");
  parent.SetActive(false);
  Add({2, 0, 10}, VisualShape::Sphere, VisualMaterial::Matte, &parent);
  // A template is only a pattern for copies, so its visual must never be counted.
  GameObject& form = scene.CreateTemplate("form");
  form.AddComponent<Visual>();
  Visual& doomed = Add({3, 0, 10});
  // Only the shown and the doomed visual count: the others are inactive, under an inactive parent,
  // or in a template.
  EXPECT_EQ(Prepare().visible, 2);
  scene.Destroy(doomed.gameObject());
  // A frame runs after Destroy and before the next count, so that the removal has taken effect.
  scene.Frame(0.02f);
  EXPECT_EQ(Prepare().visible, 1);
  // What the logic shows again is drawn again.
  hidden.gameObject().SetActive(true);
  parent.SetActive(true);
  // The shown one, the one switched back on, and the child of the reactivated parent.
  EXPECT_EQ(Prepare().visible, 3);
  // A visual switched off, then on, and one under a grandparent switched off and on.
  shown.SetEnabled(false);
  EXPECT_EQ(Prepare().visible, 2);
  shown.SetEnabled(true);
  GameObject& grand = scene.CreateObject("grand");
  GameObject& middle = scene.CreateObject("middle", &grand);
  Add({4, 0, 10}, VisualShape::Box, VisualMaterial::Matte, &middle);
  EXPECT_EQ(Prepare().visible, 4);
  grand.SetActive(false);
  // Switching off the grandparent hides the visual two levels down, although neither it nor the
  // middle object was changed itself.
  EXPECT_EQ(Prepare().visible, 3);
  grand.SetActive(true);
  EXPECT_EQ(Prepare().visible, 4);
}

TEST_F(RenderPrepTest, AnInstanceCarriesTheWorldPoseSizeOffsetAndTintedColour) {
  GameObject& parent = scene.CreateObject("building");
  parent.SetLocalPosition({5, 0, 10});
  parent.SetLocalRotation(Quat::Yaw(90));
  parent.SetLocalScale({2, 2, 2});
  Visual& v = Add({1, 0, 0}, VisualShape::Cylinder, VisualMaterial::Shiny, &parent);
  v.size = {1, 3, 1};
  v.offset = {0, 0.5f, 0};
  v.color = {0.5f, 1, 1, 1};
  const RenderFrame& f = Prepare();
  const auto& list = f.batches[RenderFrame::BatchIndex(VisualShape::Cylinder, VisualMaterial::Shiny)].instances;
  ASSERT_EQ(list.size(), 1u);
  const RenderInstance& i = list[0];
  // The child sits 1 m along the parent's x, doubled and turned to -z; the offset lifts it by 0.5 × 2.
  EXPECT_NEAR(i.position[0], 5, 1e-4);
  EXPECT_NEAR(i.position[1], 1, 1e-4);
  EXPECT_NEAR(i.position[2], 8, 1e-4);
  // The visual's size times the parent's scale: 1 × 2 across and 3 × 2 = 6 up.
  EXPECT_NEAR(i.scale[0], 2, 1e-5);
  EXPECT_NEAR(i.scale[1], 6, 1e-5);
  // A quaternion holds half the angle, so a turn of 90 degrees about y has sin 45°, about 0.707,
  // in its y part.
  EXPECT_NEAR(i.rotation[1], std::sin(45 * Quat::kDegToRad), 1e-5);
  EXPECT_FLOAT_EQ(i.color[0], 0.5f);

  // A worker's look is an image on its body: it tints the shape.
  Scene tinted{platform};
  GameObject& eye = tinted.CreateObject("eye");
  Camera& cam = eye.AddComponent<Camera>();
  GameObject& body = tinted.CreateObject("body");
  body.SetLocalPosition({0, 0, 10});
  body.AddComponent<Image>().color = {0.2f, 0.4f, 0.6f, 1};
  body.AddComponent<Visual>().color = {0.5f, 0.5f, 1, 1};
  PrepareFrame(tinted, cam, Full(), frame);
  const auto& boxes = frame.batches[RenderFrame::BatchIndex(VisualShape::Box, VisualMaterial::Matte)].instances;
  ASSERT_EQ(boxes.size(), 1u);
  // The two colours are multiplied channel by channel: 0.2 × 0.5 = 0.1 for red and 0.6 × 1 = 0.6
  // for blue.
  EXPECT_FLOAT_EQ(boxes[0].color[0], 0.1f);
  EXPECT_FLOAT_EQ(boxes[0].color[2], 0.6f);
}

// The picture and the pointer must agree: a point drawn somewhere is the point a tap there finds.
TEST_F(RenderPrepTest, ProjectionAgreesWithTheCamerasOwnOverTheFullScreen) {
  const RenderFrame& f = Prepare();
  for (Vec3 p : {Vec3{0, 0, 10}, Vec3{-6, 2, 30}, Vec3{8, -1, 4}, Vec3{3, 5, 60}}) {
    Vec2 mine;
    ASSERT_TRUE(ProjectPoint(f.view, p, mine));
    auto theirs = camera->WorldToScreenPoint(p);
    ASSERT_TRUE(theirs);
    EXPECT_NEAR(mine.x, theirs->x, 0.05f);
    EXPECT_NEAR(mine.y, theirs->y, 0.05f);
  }
  Vec2 ignored;
  // The camera stands at z = -20 looking forward, so this point is behind it and has no place on
  // the screen; the result must say so.
  EXPECT_FALSE(ProjectPoint(f.view, {0, 10, -40}, ignored));
}

TEST_F(RenderPrepTest, LetterboxViewportsInPixels) {
  const struct {
    Rect fractions;
    int width, height;
    Rect pixels;
  } cases[] = {
      {{0, 0, 1, 1}, 1920, 1080, {0, 0, 1920, 1080}},
      {{0, 0.125f, 1, 0.75f}, 1600, 1200, {0, 150, 1600, 900}},
      {{0.1f, 0, 0.8f, 1}, 2400, 1080, {240, 0, 1920, 1080}},
  };
  // Fractions are multiplied by the window's size: 0.125 × 1200 = 150 for the top bar and 0.75 ×
  // 1200 = 900 for the picture's height.
  for (const auto& c : cases) EXPECT_EQ(ViewportPixels(c.fractions, c.width, c.height), c.pixels);
  // Inside a viewport with bars above and below, its centre is the picture's centre.
  PrepareFrame(scene, *camera, {0, 150, 1600, 900}, frame);
  Vec2 centre;
  // A point straight along the camera's view direction falls on the picture's centre at whatever
  // distance.
  const Vec3 ahead = camera->gameObject().Position() + camera->gameObject().Forward() * 30;
  ASSERT_TRUE(ProjectPoint(frame.view, ahead, centre));
  // The bars count in the result: 1600 / 2 = 800 across, and 150 + 900 / 2 = 600 down.
  EXPECT_NEAR(centre.x, 800, 0.05f);
  EXPECT_NEAR(centre.y, 600, 0.05f);
}

TEST_F(RenderPrepTest, WorldLabelsFloatOverTheirObjectsAndPanelsKeepTheirOwn) {
  GameObject& worker = scene.CreateObject("worker");
  worker.SetLocalPosition({0, 0, 10});
  GameObject& name = scene.CreateObject("name", &worker);
  name.SetLocalPosition({0, 2.4f, 0});
  name.AddComponent<Label>().text = "Ayu";
  GameObject& hiddenName = scene.CreateObject("name", &scene.CreateObject("other"));
  hiddenName.AddComponent<Label>().text = "Budi";
  hiddenName.SetActive(false);
  GameObject& panel = scene.CreateObject("panel");
  // The panel above it is what keeps the caption below out of the floating labels.
  panel.AddComponent<Panel>();
  scene.CreateObject("caption", &panel).AddComponent<Label>().text = "coordinatecenter.title";
  scene.CreateObject("empty").AddComponent<Label>();
  platform.localization.SetLanguages({"English (United States)", "Indonesian"});
  // Texts are given in the order of the languages set above, so "Di sini" is the Indonesian one.
  platform.localization.SetTerm("marker.here", {"Here", "Di sini"});
  platform.localization.SetCurrentLanguage("Indonesian");
  GameObject& marker = scene.CreateObject("marker");
  marker.SetLocalPosition({0, 0, 40});  // farther: drawn first, under the nearer name
  marker.AddComponent<Label>().termKey = "marker.here";

  const RenderFrame& f = Prepare();
  // Of the five labels made, the inactive one, the panel's caption and the one without text are
  // left out.
  ASSERT_EQ(f.labels.size(), 2u);
  EXPECT_EQ(f.labels[0].text, "Di sini");
  EXPECT_EQ(f.labels[1].text, "Ayu");
  // The name hangs 2.4 above a worker standing at z = 10, so its world position is the sum of the
  // two.
  auto expected = camera->WorldToScreenPoint({0, 2.4f, 10});
  ASSERT_TRUE(expected);
  EXPECT_NEAR(f.labels[1].screen.x, expected->x, 0.05f);
  EXPECT_NEAR(f.labels[1].screen.y, expected->y, 0.05f);
}

// The settings' quality level and day light, as the renderer is handed them.
TEST_F(RenderPrepTest, TheQualityLevelsDrawDistanceAndTheSunsColourReachTheView) {
  // About 420 from the camera, which lies within the first draw distance of 1000 and beyond the
  // second of 200.
  Add({0, 0, 400}).size = {4, 4, 4};
  platform.rendering.setup = {true, 1000};
  EXPECT_EQ(Prepare().visible, 1);
  EXPECT_TRUE(frame.view.specular);
  platform.rendering.setup = {false, 200};
  platform.rendering.lightColor = {2, 0.5f, -1, 0.3f};
  Prepare();
  EXPECT_EQ(frame.visible, 0) << "beyond the level's draw distance";
  EXPECT_FALSE(frame.view.specular);
  // Red 2 comes down to 1 and blue -1 up to 0, while the alpha of 0.3 is replaced by 1.
  EXPECT_EQ(frame.view.lightColor, (Color{1, 0.5f, 0, 1})) << "each channel held to 0..1";
}

// The angle of a turn, in degrees.
float Degrees(Quat q) { return 2 * std::acos(std::min(1.0f, std::fabs(q.w))) * Quat::kRadToDeg; }

TEST(PoseMotion, EachPoseMovesItsOwnWayAndStillnessStaysStill) {
  HeadlessPlatform platform;
  Scene scene(platform);
  const struct {
    const char* name;
    const char* flag;  // set on the animator; empty: none
    bool own;          // the animator sits on the shape's own object
    bool switchedOn;
    bool lifts, turns;
  } cases[] = {
      {"standing", "", false, true, false, false},
      {"walking", "isWalk", false, true, true, true},
      {"working", "isWorking", false, true, false, true},
      {"carrying", "isHold", false, true, false, true},
      {"a beam at work", "", true, true, false, true},
      {"a beam at rest", "", true, false, false, false},
  };
  for (const auto& c : cases) {
    Animator& a = scene.CreateObject(c.name).AddComponent<Animator>();
    // An empty flag name means that no pose is set, so the animator keeps its initial state.
    if (*c.flag) a.SetBool(c.flag, true);
    a.SetEnabled(c.switchedOn);
    float highest = 0, widest = 0;
    // Samples two seconds in steps of 0.05 and keeps the extremes, since a swing passes through
    // zero and a single moment could miss it.
    for (double t = 0; t < 2; t += 0.05) {
      const Motion m = PoseMotion(a, c.own, t, 7);
      EXPECT_GE(m.lift, 0) << c.name;
      EXPECT_LE(m.lift, 0.1f) << c.name;
      highest = std::max(highest, m.lift);
      widest = std::max(widest, Degrees(m.turn));
    }
    // Comparing the two truth values checks both ways: poses that should lift must do so, and the
    // others must stay down.
    EXPECT_EQ(highest > 0.01f, c.lifts) << c.name;
    EXPECT_EQ(widest > 1, c.turns) << c.name;
    EXPECT_LT(widest, 20) << c.name;
  }
  // Two workers walking side by side do not bob in step.
  Animator& walker = scene.CreateObject("walker").AddComponent<Animator>();
  walker.SetBool("isWalk", true);
  // Same animator and same moment; only the last argument differs, and it alone must shift the
  // bob.
  EXPECT_NE(PoseMotion(walker, false, 0.3, 1).lift, PoseMotion(walker, false, 0.3, 2).lift);
}

TEST_F(RenderPrepTest, AWalkersBodyBobsAsSceneTimeGoesOn) {
  GameObject& worker = scene.CreateObject("worker");
  worker.SetLocalPosition({0, 0, 10});
  Animator& anim = worker.AddComponent<Animator>();
  Visual& body = Add({0, 0.9f, 0}, VisualShape::Capsule, VisualMaterial::Matte, &worker);
  auto height = [&] {
    // Prepares a new frame on each call, and at(0) throws if the capsule is not drawn, so a
    // missing body cannot pass unnoticed.
    return Prepare().batches[RenderFrame::BatchIndex(VisualShape::Capsule, VisualMaterial::Matte)].instances.at(0).position[1];
  };
  EXPECT_FLOAT_EQ(height(), 0.9f);
  anim.SetBool("isWalk", true);
  float highest = 0;
  // Thirty frames of 0.02 make 0.6 seconds of scene time, and the highest point among them is
  // kept.
  for (int f = 0; f < 30; ++f) {
    scene.Frame(0.02f);
    highest = std::max(highest, height());
  }
  // The body rests at 0.9, so it has to rise by more than 0.02 at some point.
  EXPECT_GT(highest, 0.92f);
  (void)body;
}

TEST(Meshes, EveryShapeFitsTheUnitCubeWithUnitNormalsAndWholeTriangles) {
  // Goes through the shapes by number, so a newly added shape is checked here too once the count
  // includes it.
  for (int s = 0; s < kVisualShapeCount; ++s) {
    const auto shape = static_cast<VisualShape>(s);
    const Mesh mesh = MakeMesh(shape);
    ASSERT_FALSE(mesh.indices.empty()) << s;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << s;
    // Starts beyond the expected limits of -0.5 and 0.5 on the opposite sides, so real vertices
    // replace these values.
    float low[3] = {1, 1, 1}, high[3] = {-1, -1, -1};
    for (const MeshVertex& v : mesh.vertices) {
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], v.position[k]);
        high[k] = std::max(high[k], v.position[k]);
      }
      const float n = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
      EXPECT_NEAR(n, 1, 1e-4) << s;
    }
    // An index equal to the vertex count would already point past the end of the list.
    for (uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << s;
    // Each shape spans the unit across; all but the flat quad span it up as well.
    for (int k : {0, 2}) {
      EXPECT_NEAR(low[k], -0.5f, 1e-3) << s;
      EXPECT_NEAR(high[k], 0.5f, 1e-3) << s;
    }
    // The quad lies flat in the x-z plane, so its height is 0 where the other shapes measure 1.
    EXPECT_NEAR(high[1] - low[1], shape == VisualShape::Quad ? 0.0f : 1.0f, 1e-3) << s;
  }
}

}  // namespace
}  // namespace vantor
