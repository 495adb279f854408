// What a worker shows: the carried item and pose for each leg of the job, its name and look, its
// name label and the tap that opens the worker panel.

#include <cmath>
#include <set>

#include "content/NameList.h"
#include "platform/EngineTestFixture.h"
#include "platform/Ui.h"
#include "ui/VantorSettings.h"
#include "workers/NameGenerator.h"
#include "workers/VantorIWorkerPanel.h"
#include "workers/VantorWorkerStyle.h"
#include "workers/WorkerColony.h"

namespace vantor::test {
namespace {

using C = TypeConsumable;
using E = TypeExtension;

// The test body turns each value into three job flags: Back sets only job_Finished, Out sets only
// job_Ready, and Working sets job_Ready together with job_Working.
enum class Leg { Back, Out, Working };

struct PoseCase {
  std::string name;
  Leg leg;
  C resource = C::None;  // job_TargetResource (back) or job_TargetPreResource (out)
  E extension = E::None;
  C plan = C::None;
  // Pointers to members let a row name a part before any worker exists; the test compares them
  // with the fields of kWorkerCarriedParts. Null means that no part may be visible.
  Ref<GameObject> VantorWorker::*shown = nullptr;  // the one item shown, if any
  Ref<GameObject> VantorWorker::*alsoShown = nullptr;
  const char* pose = nullptr;  // the one animator bool set, if any
};

using W = VantorWorker;
// Rows may stop early, and the left-out fields keep their defaults. BackWithCredit therefore
// expects no visible part and no animator bool at all, while BackWithNothing still expects isWalk.
const PoseCase kPoses[] = {
    // Walking back with the product.
    {"BackWithNothing", Leg::Back, C::None, E::None, C::None, nullptr, nullptr, "isWalk"},
    {"BackWithCredit", Leg::Back, C::CloudCredit},
    {"BackWithOre", Leg::Back, C::AsdiumOre, E::None, C::None, &W::part_ResourceAsdiumOre, nullptr, "isFinishedWorking"},
    {"BackWithRoastedCorn", Leg::Back, C::RoastedCorn, E::None, C::None, &W::part_ResourceRoastedCorn, nullptr,
     "isFinishedWorking"},
    {"BackWithGrits", Leg::Back, C::Grits, E::None, C::None, &W::part_ResourceGrits, nullptr, "isFinishedWorking"},
    {"BackWithBlackOil", Leg::Back, C::BlackOil, E::None, C::None, &W::part_ResourceBlackOil, nullptr,
     "isFinishedWorking"},
    {"BackWithGrape", Leg::Back, C::Grape, E::None, C::None, &W::part_ResourceGrape, nullptr, "isFinishedWorking"},
    // Walking out to the site with its input.
    {"OutWaterToFire", Leg::Out, C::Water, E::Campfire, C::None, &W::part_ResourceWater, nullptr, "isFinishedWorking"},
    {"OutBowlToFire", Leg::Out, C::Bowl, E::Campfire, C::None, &W::part_ResourceBowl, nullptr, "isFinishedWorking"},
    {"OutCornToFire", Leg::Out, C::None, E::Campfire, C::None, &W::part_ResourceCorn, nullptr, "isFinishedWorking"},
    {"OutOreToAnvil", Leg::Out, C::Barrel, E::Anvil, C::None, &W::part_ResourceAsdiumOre, nullptr, "isFinishedWorking"},
    {"OutBarrelToCactus", Leg::Out, C::None, E::Cactus, C::None, &W::part_ResourceBarrel, nullptr, "isFinishedWorking"},
    {"OutCornToPress", Leg::Out, C::RoastedCorn, E::Minpress, C::None, &W::part_ResourceRoastedCorn, nullptr,
     "isFinishedWorking"},
    {"OutBarrelToPress", Leg::Out, C::Barrel, E::Minpress, C::None, &W::part_ResourceBarrel, nullptr, "isFinishedWorking"},
    {"OutOilToPump", Leg::Out, C::CornOil, E::Pumpjack, C::None, &W::part_ResourceCornOil, nullptr, "isFinishedWorking"},
    {"OutNothingToPump", Leg::Out, C::Grape, E::Pumpjack, C::None, nullptr, nullptr, "isWalk"},
    {"OutToAField", Leg::Out, C::RoastedCorn, E::CornField, C::None, nullptr, nullptr, "isWalk"},
    // At work.
    {"PressHolds", Leg::Working, C::None, E::Minpress, C::None, nullptr, nullptr, "isHold"},
    {"AnvilForges", Leg::Working, C::None, E::Anvil, C::None, &W::part_ForgeHammer, &W::part_ForgeAsdiumOre, "isForge"},
    {"FireRoasts", Leg::Working, C::None, E::Campfire, C::RoastedCorn, &W::part_RoastedCorn, nullptr, "isCampfire"},
    {"FireCooksGritsWithoutAPose", Leg::Working, C::None, E::Campfire, C::Grits},
    {"FieldWork", Leg::Working, C::None, E::None, C::None, nullptr, nullptr, "isWorking"},
};

class Poses : public WorkerColony, public ::testing::WithParamInterface<PoseCase> {};

// The job fields are written by hand and GoToOffice is called directly, so the checks see the
// outcome of that one call. The only frame runs before the fields are set, which keeps the
// colony's own update from changing them in between.
TEST_P(Poses, ShowTheItemAndPoseOfTheLeg) {
  const PoseCase& c = GetParam();
  VantorWorker& w = Employed("Bob", {50, 0, 50});
  Frames(1);
  w.job_Ready = c.leg != Leg::Back;
  w.job_Finished = c.leg == Leg::Back;
  w.job_Working = c.leg == Leg::Working;
  w.job_TargetExtension = c.extension;
  w.job_TargetPlanResource = c.plan;
  // Only the field that belongs to the leg is written. A Working row sets neither, so its outcome
  // depends on the extension and the planned resource alone.
  if (c.leg == Leg::Back) w.job_TargetResource = c.resource;
  if (c.leg == Leg::Out) w.job_TargetPreResource = c.resource;
  w.ResetAnimation();
  w.GoToOffice();

  // All seven bools are compared, so a second pose set by mistake fails as well. The test on
  // c.pose comes first because a std::string must not be built from null; with a null pose every
  // bool has to be false.
  for (const char* bool_ : {"isWalk", "isWorking", "isFinishedWorking", "isCampfire", "isForge", "isHold", "isShoot"})
    EXPECT_EQ(w.anim->GetBool(bool_), c.pose && std::string(c.pose) == bool_) << bool_;
  // The whole table is walked, so a part that is wrongly visible fails like one that is missing.
  // For AnvilForges exactly the hammer and the forge ore may show; for a row with two null
  // pointers nothing may.
  for (const WorkerCarriedPart& part : kWorkerCarriedParts)
    EXPECT_EQ(Shown(w.*part.field), part.field == c.shown || part.field == c.alsoShown) << part.key;
}

INSTANTIATE_TEST_SUITE_P(Tables, Poses, ::testing::ValuesIn(kPoses), ByName());

// Every product a carried part is listed for shows that part, and no other, on the walk back; every
// part is built into the shipped worker under its own name.
TEST_F(WorkerColony, EveryCarriedPartShowsOnTheWalkBackWithItsProduct) {
  VantorWorker& w = Employed("Bob", {50, 0, 50});
  Frames(1);
  for (const WorkerCarriedPart& row : kWorkerCarriedParts) {
    // The assertion ends the test here if the part is missing, because the next line dereferences
    // it.
    ASSERT_TRUE(w.*row.field) << row.key << " is missing from the worker template";
    EXPECT_EQ((w.*row.field)->name(), row.key);
    // Parts without a product are checked for their presence and name only, as no walk back could
    // bring them up.
    if (row.product == C::None) continue;
    // One worker serves all rows, so the job is set up afresh and the animation reset each time. A
    // part still visible from the previous row would fail the inner loop.
    w.job_Finished = true;
    w.job_TargetResource = row.product;
    w.ResetAnimation();
    w.GoToOffice();
    // This also demands that a product belongs to one part: if two different parts were listed for
    // the same product, at least one of their rows would fail here.
    for (const WorkerCarriedPart& part : kWorkerCarriedParts)
      EXPECT_EQ(Shown(w.*part.field), part.field == row.field) << "back with " << row.key << ": " << part.key;
    EXPECT_TRUE(w.anim->GetBool("isFinishedWorking")) << row.key;
  }
}

// Anvil is the site for which the row OutOreToAnvil expects the ore and isFinishedWorking. Those
// two are therefore the ones checked to be absent while _inOffice is set.
TEST_F(WorkerColony, AtItsDoorAReadyWorkerShowsNothingAndWaits) {
  VantorWorker& w = Employed("Bob", {50, 0, 50});
  Frames(1);
  w.job_Ready = true;
  w._inOffice = true;
  w.job_TargetExtension = E::Anvil;
  w.ResetAnimation();
  w.GoToOffice();
  EXPECT_FALSE(Shown(w.part_ResourceAsdiumOre));
  EXPECT_FALSE(w.anim->GetBool("isFinishedWorking"));
}

// --- Names and looks.

TEST(WorkerNames, DrawnFromTheShippedListOnly) {
  PosixFileSystem disk;
  // The lists are installed for NameGenerator as a whole, not for an instance, so this has to come
  // before the static calls below.
  InstallNameLists(LoadNameLists(disk, VANTOR_DATA_DIR));
  const auto& list = NameGenerator::Names(NameGenerator::kMaleFirstNames);
  std::set<std::string> names(list.begin(), list.end());
  // A fixed seed makes the same names come up on each run, so the count of distinct names below
  // cannot change from run to run.
  Random random(7);
  std::set<std::string> drawn;
  for (int i = 0; i < 1000; ++i) {
    std::string name = NameGenerator::GiveAName(random, NameGenerator::kMaleFirstNames, false);
    EXPECT_TRUE(names.count(name)) << "'" << name << "' is no name of the list";
    drawn.insert(name);
  }
  // If draws are uniform, 1000 of them reach more than half of a list of up to roughly 1400 names.
  // A generator stuck on a few entries would pass the membership check above but fail this one.
  EXPECT_GT(drawn.size(), list.size() / 2) << "names are drawn across the whole list";
  // Each generator is advanced only by its own calls, so both are in the same state at every
  // round, whichever argument is evaluated first.
  Random one(11), two(11);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(NameGenerator::GiveAName(one, 4, false), NameGenerator::GiveAName(two, 4, false)) << "same seed, same names";
}

TEST_F(WorkerColony, ANewWorkerTakesADrawnNameARestoredOneKeepsItsOwn) {
  // With a single name in the list the draw can only give Zed, so the test needs no seed. The list
  // has to be replaced before the fresh worker gets its name.
  NameGenerator::SetNames(NameGenerator::kMaleFirstNames, {"Zed"});
  GameObject& fresh = scene->Instantiate(*workerTemplate, {}, Quat{});
  VantorWorker& restored = Recruit("Quentin", {});
  VantorSettings& settings = scene->CreateObject("Settings").AddComponent<VantorSettings>();
  // The setting is on before the first frame, so the labels are expected to be visible, and to
  // carry the object's name, once that frame has run.
  settings.setting_ShowWorkerName = true;
  Frames(1);
  EXPECT_EQ(fresh.name(), "Zed");
  EXPECT_EQ(restored.gameObject().name(), "Quentin");
  EXPECT_EQ(fresh.GetComponent<VantorWorker>()->objectTextName->GetComponent<Label>()->text, "Zed");
  EXPECT_TRUE(restored.objectTextName->activeSelf());
  // The toggle flips the setting from on to off. The label is looked at only after another frame,
  // which gives the worker the chance to follow the change.
  settings.ToggleWorkerNames();
  Frames(1);
  EXPECT_FALSE(restored.objectTextName->activeSelf());
}

struct StyleCase {
  std::string name;
  std::vector<Color> styles;
};

const StyleCase kStyles[] = {
    {"ThreeLooks", {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"OneLook", {{0.5f, 0.5f, 0.5f, 1}}},
};

class Looks : public SmallColony, public ::testing::WithParamInterface<StyleCase> {};

// Each worker chooses its look itself, so the test relies on numbers: with three equally likely
// looks, the chance that 60 workers miss a given one is (2/3)^60, about 3 in 100 billion.
TEST_P(Looks, EveryLookAppearsOverManyWorkers) {
  WorkerTemplateData data;
  data.styles = GetParam().styles;
  GameObject& worker = BuildWorkerTemplate(*scene, data);
  std::vector<VantorWorkerStyle*> made;
  for (int i = 0; i < 60; ++i) made.push_back(scene->Instantiate(worker, {}, Quat{}).GetComponent<VantorWorkerStyle>());
  Frames(1);
  std::set<std::vector<float>> seen;
  for (VantorWorkerStyle* s : made) {
    Color c = s->myStyle->color;
    // Colours are stored as float vectors because those have an ordering that std::set can use.
    // Alpha is left out, so looks that differ only in alpha would count as one.
    seen.insert({c.r, c.g, c.b});
  }
  // Equality works both ways: a look that never appears lowers the count, and a body left in some
  // other colour raises it.
  EXPECT_EQ(seen.size(), data.styles.size());
}

INSTANTIATE_TEST_SUITE_P(Workers, Looks, ::testing::ValuesIn(kStyles), ByName());

// A painted look is kept frame after frame without looking at the list again; each of these
// changes, made after the first paint, must still show on the next frame.
struct RepaintCase {
  std::string name;
  // A plain function pointer is enough because the lambdas capture nothing; everything they change
  // is passed in. The second argument serves the row that swaps the body.
  void (*change)(VantorWorkerStyle& style, Image& other);
  bool onOther;  // the look ends up on the other body
  Color expected;
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// The chosen number wraps around the length of the list: with three looks, 4 gives index 1, green,
// and 3 gives index 0, red. An empty list has no index to wrap to, so the body keeps the red it
// had.
const RepaintCase kRepaints[] = {
    {"AnotherChoice", [](VantorWorkerStyle& s, Image&) { s.targetStyle = 4; }, false, kGreen},
    {"AChoiceOfTheSameLook", [](VantorWorkerStyle& s, Image&) { s.targetStyle = 3; }, false, kRed},
    {"AnotherList", [](VantorWorkerStyle& s, Image&) { s.styles = std::vector<Color>{kGrey}; }, false, kGrey},
    {"TheListGivenAgainWithTheChosenLookChanged",
     [](VantorWorkerStyle& s, Image&) { s.styles = std::vector<Color>{kGrey, kGreen, kBlue}; }, false, kGrey},
    {"AnEmptyListLeavesTheBody", [](VantorWorkerStyle& s, Image&) { s.styles = std::vector<Color>{}; }, false, kRed},
    {"AnotherBody", [](VantorWorkerStyle& s, Image& other) { s.myStyle = &other; }, true, kRed},
    {"ABodyPaintedByOthersIsLeftAlone", [](VantorWorkerStyle& s, Image&) { s.myStyle->color = kBlue; }, false, kBlue},
};

class Repaints : public SmallColony, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(Repaints, AfterTheFirstPaint) {
  GameObject& o = scene->CreateObject("Worker");
  auto& body = o.AddComponent<Image>();
  auto& other = scene->CreateObject("Other").AddComponent<Image>();
  // The other body starts grey, so when the row AnotherBody finds it red, that colour must have
  // come from the style.
  other.color = kGrey;
  auto& style = o.AddComponent<VantorWorkerStyle>();
  style.styles = std::vector<Color>{kRed, kGreen, kBlue};
  style.myStyle = &body;
  Frames(1);
  // The choice is made after the first frame so that it replaces whatever look the style picked
  // for itself on starting.
  style.targetStyle = 0;
  Frames(2);
  // Without a red body at this point the rows that expect red afterwards would prove nothing, so
  // the test stops here if the first paint failed.
  ASSERT_EQ(body.color, kRed);
  GetParam().change(style, other);
  Frames(2);
  EXPECT_EQ(GetParam().onOther ? other.color : body.color, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Workers, Repaints, ::testing::ValuesIn(kRepaints), ByName());

// --- The name label and the tap.

float DegreesBetween(Quat a, Quat b) {
  // For unit quaternions the angle is twice the arc cosine of the dot product: a dot of 0.7071
  // gives 45 degrees, hence 90. The absolute value is needed because q and -q are the same
  // rotation, and the cap because rounding just above 1 would make acos return NaN.
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return std::acos(std::min(dot, 1.0f)) * 2 * Quat::kRadToDeg;
}

TEST_F(WorkerColony, TheNameLabelTurnsTowardsItsTilt) {
  VantorWorker& w = Recruit("Bob", home->gameObject().Position());  // at home: it does not turn itself
  home->targetWorker = &w;
  w.targetDoorRestArea = home;
  scene->CreateObject("Settings").AddComponent<VantorSettings>().setting_ShowWorkerName = true;
  w.smoothRotationTextName = 10;
  Frames(1);
  // One frame lasts 0.02 s, so at 10 degrees per second the label has turned 0.2 degrees away from
  // its starting orientation.
  EXPECT_NEAR(DegreesBetween(w.objectTextName->Rotation(), Quat{}), 10 * 0.02f, 0.01f)
      << "from far away it turns smoothRotationTextName degrees per second";
  Frames(100);
  // The tilt is written as (0, 180 - q.y, -50, 0) of the worker's own orientation q.
  const float y = 180, z = -50, length = std::sqrt(y * y + z * z);
  // DegreesBetween needs unit quaternions, so the tilt is divided by its length: sqrt(180² + 50²)
  // is about 186.8, which gives roughly (0, 0.964, -0.268, 0). Here q.y is 0 because the worker
  // has not turned.
  EXPECT_LT(DegreesBetween(w.objectTextName->Rotation(), {0, y / length, z / length, 0}), 0.01f);
}

// Awake puts this object into current, and the test hands the panel to the worker in no other way.
// Names are kept in the order of the calls, so a panel opened twice would show as two entries.
class RecordingPanel : public ComponentOf<RecordingPanel>, public VantorIWorkerPanel {
 public:
  void Awake() override { current = Ref<RecordingPanel>(this); }
  void ShowWorker(GameObject& worker) override { shown.push_back(worker.name()); }
  std::vector<std::string> shown;
};

TEST_F(WorkerColony, ATapOpensTheWorkerPanelUnlessThePointerIsOverTheInterface) {
  auto& panel = scene->CreateObject("WorkerPanel").AddComponent<RecordingPanel>();
  VantorWorker& w = Recruit("Bob", {50, 0, 50});
  Frames(1);
  Input& input = platform.input;
  // A tap takes two frames, one with the button down and one with it up. _isMe has to be set
  // before the first of them, as that is the frame that handles the press.
  auto tap = [&](bool overUi) {
    scene->ui().overridePointerOver = overUi;
    input.SetButton(0, true);
    w._isMe = true;  // the press landed on the worker's collider
    scene->Frame(0.02f);
    input.SetButton(0, false);
    scene->Frame(0.02f);
  };
  // The blocked tap comes first on purpose: if its flag survived, it could open the panel later.
  // The exact list at the end proves that the second tap opened it once and that nothing was left
  // over from the first.
  tap(true);
  EXPECT_TRUE(panel.shown.empty());
  EXPECT_FALSE(w._isMe) << "every press clears the tap flag";
  tap(false);
  EXPECT_EQ(panel.shown, std::vector<std::string>{"Bob"});
}

}  // namespace
}  // namespace vantor::test
