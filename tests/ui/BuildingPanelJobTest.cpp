// The job-building panel on the real colony: opened by a tap, its buttons pressed as the player
// presses them, its refusals heard, and its lists following the colony's workers.

#include <functional>

#include "BuildingPanelFixture.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "core/OrvGlobalSprite.h"
#include "world/CameraController.h"

namespace vantor::test {
namespace {

// Drives the job-building panel through a colony that holds a rest area, a waremine and a kitchen.
// A test prepares workers, opens the panel on a building, runs frames so the lists are built,
// finds a row by its worker and presses a button in it. What the press does to the worker and its
// door is checked at once, while rows and texts are read after a further frame. Cue counts add up
// over a test, so a press is measured against a count taken before it. The buildings are placed in
// member order, after the fixture's constructor has already run its frame.
class JobPanelTest : public BuildingPanelFixture {
 public:
  VantorBuildingRestArea& home = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));
  VantorJobBuilding& waremine = PlaceJob(TypeBuilding::Waremine, Spot(1));
  VantorJobBuilding& kitchen = PlaceJob(TypeBuilding::Kitchen, Spot(2));
};

// The gtest base is joined here and not in JobPanelTest, so that Employing can combine the same
// colony with TestWithParam, and so that the case lambdas can take a plain JobPanelTest.
class JobPanels : public ::testing::Test, public JobPanelTest {};

TEST_F(JobPanels, ATappedJobBuildingOpensItsPanelAndTheCameraFollowsIt) {
  // The constructor's frame ran before the three buildings existed, so this one runs with them in
  // the scene before the tap has to hit one.
  Frames(1);
  const int presses = Cue(0);
  TapOn(waremine.gameObject());
  EXPECT_TRUE(Shown(JobPanel().containerUI));
  EXPECT_EQ(JobPanel().targetBuilding.get(), static_cast<VantorIBuildingExtend*>(&waremine));
  EXPECT_EQ(Cue(0), presses + 1);
  EXPECT_EQ(JobPanel().text_BuildingName->ShownText(platform.localization), "Waremine");
  // Workers employed, then doors: the waremine has three doors and nobody has been employed yet.
  EXPECT_EQ(JobPanel().textInfoSpaceWorker->text, "0/3");
  EXPECT_EQ(CameraController::current->targetFollowing.get(), &waremine.gameObject());
  EXPECT_TRUE(CameraController::current->isFollow);
  PressOnJobPanel("buildingjob.close");
  EXPECT_FALSE(Shown(JobPanel().containerUI));
  // Closing must also release the camera, or the view would stay tied to a building whose panel is
  // gone.
  EXPECT_FALSE(CameraController::current->isFollow);
}

// --- Employing: the happy path and every refusal, each heard.

struct EmployCase {
  // Becomes the last part of the gtest name, so it must be unique in the suite and hold letters,
  // digits or underscores, with no spaces.
  const char* name;
  // Makes the colony of the case around the worker whose row is pressed; returns that worker.
  std::function<VantorWorker&(JobPanelTest&)> prepare;
  // False means the press must play the refusal cue and leave both the worker's job and the
  // building's worker count as they were.
  bool employed;
};

class Employing : public ::testing::TestWithParam<EmployCase>, public JobPanelTest {};

// The case is prepared before the panel opens, so even a worker who can't be employed has a row to
// press. The refusal therefore has to come from the press itself, not from a missing row.
TEST_P(Employing, ThePressEmploysOrIsRefusedWithCue1) {
  VantorWorker& worker = GetParam().prepare(*this);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  OrvUIItemBuildingJob* row = ReadyRowOf(worker);
  const int employedBefore = waremine.TotalWorker();
  // Counted after the panel has opened, so that a cue played while opening it isn't taken for the
  // cue of the press.
  const int presses = Cue(0), refusals = Cue(1);
  VantorIJobDoor* jobBefore = worker.targetJob.get();
  ASSERT_NE(row, nullptr);
  Press(row->gameObject(), "buildingjob.employ");
  if (GetParam().employed) {
    EXPECT_EQ(Cue(0), presses + 1);
    EXPECT_EQ(Cue(1), refusals);
    ASSERT_TRUE(worker.targetJob);
    EXPECT_EQ(worker.targetJob->GetJob(), static_cast<VantorIBuildingExtend*>(&waremine));
    EXPECT_EQ(waremine.TotalWorker(), employedBefore + 1);
    // The door and the worker change during the press, but the lists are refreshed by the frame:
    // the row leaves the ready list and appears in the employed one.
    Frames(1);
    EXPECT_EQ(ReadyRowOf(worker), nullptr);
    ASSERT_EQ(InJobRows().size(), 1u);
    EXPECT_EQ(InJobRows()[0]->targetWorker.get(), &worker);
    EXPECT_EQ(JobPanel().textInfoSpaceWorker->text, "1/3");
  } else {
    EXPECT_EQ(Cue(1), refusals + 1);
    EXPECT_EQ(Cue(0), presses);
    // The worker is jobless before the press in both refused cases, so this also checks that no
    // half-made link to a door is left on it.
    EXPECT_EQ(worker.targetJob.get(), jobBefore);
    EXPECT_EQ(waremine.TotalWorker(), employedBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Employing,
    ::testing::Values(
        EmployCase{"HousedAndJobless",
                   [](JobPanelTest& fx) -> VantorWorker& { return fx.HousedWorker(fx.home, 0); }, true},
        EmployCase{"Homeless",
                   [](JobPanelTest& fx) -> VantorWorker& {
                     // Not assigned to a rest-area door, unlike a worker from HousedWorker; the
                     // frame lets the colony take the newcomer in before the panel lists it.
                     VantorWorker& w = fx.NewWorker(Spot(4));
                     fx.Frames(1);
                     return w;
                   },
                   false},
        EmployCase{"EveryDoorTaken",
                   [](JobPanelTest& fx) -> VantorWorker& {
                     // A second rest area is needed for beds: four housed workers take two doors
                     // in each. Three of them fill the waremine's three doors, so the fourth has a
                     // home and no job, and the full building is what remains to refuse it.
                     auto& second = fx.PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(3));
                     VantorWorker& w = fx.HousedWorker(fx.home, 0);
                     for (VantorWorker* other :
                          {&fx.HousedWorker(fx.home, 1), &fx.HousedWorker(second, 0), &fx.HousedWorker(second, 1)})
                       fx.Employ(fx.waremine, *other);
                     return w;
                   },
                   false}),
    [](const auto& c) { return std::string(c.param.name); });

// The row outlives the facts it was built from. The press must look at the worker's job at that
// moment; if it trusted the list, the waremine could take a worker whom a kitchen door still
// holds.
TEST_F(JobPanels, AWorkerEmployedElsewhereSinceTheListWasBuiltIsRefused) {
  VantorWorker& worker = HousedWorker(home, 0);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  OrvUIItemBuildingJob* row = ReadyRowOf(worker);
  ASSERT_NE(row, nullptr);
  Employ(kitchen, worker);  // in the same frame, before the list is rebuilt
  const int refusals = Cue(1);
  Press(row->gameObject(), "buildingjob.employ");
  EXPECT_EQ(Cue(1), refusals + 1);
  EXPECT_EQ(worker.targetJob->GetJob(), static_cast<VantorIBuildingExtend*>(&kitchen));
  EXPECT_EQ(waremine.TotalWorker(), 0);
}

// Both ends of the link are checked before the next frame, the worker's job and the building's
// count, because a door freed later could refuse someone employed in the same frame. The lists
// catch up one frame after.
TEST_F(JobPanels, DismissingFreesTheDoorAtOnceAndListsTheWorkerAgain) {
  VantorWorker& worker = HousedWorker(home, 0);
  Employ(waremine, worker);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  ASSERT_EQ(InJobRows().size(), 1u);
  EXPECT_EQ(ReadyRowOf(worker), nullptr);
  const int presses = Cue(0);
  Press(InJobRows()[0]->gameObject(), "buildingjob.dismiss");
  EXPECT_EQ(Cue(0), presses + 1);
  EXPECT_FALSE(worker.targetJob);
  EXPECT_EQ(waremine.TotalWorker(), 0);
  Frames(1);
  EXPECT_TRUE(InJobRows().empty());
  EXPECT_NE(ReadyRowOf(worker), nullptr);
  EXPECT_EQ(JobPanel().textInfoSpaceWorker->text, "0/3");
}

TEST_F(JobPanels, ProductOptionsAreTheUnlockedOnesAndAPressSetsTheDoor) {
  VantorWorker& worker = HousedWorker(home, 0);
  Employ(waremine, worker);
  VantorIJobDoor& door = *worker.targetJob;
  door.SetActiveTargetResources(TypeConsumable::AsdiumOre);
  Manager().classPointExperiences = 0;  // Grape is unlocked at 45 class points
  JobPanel().ShowBuilding(waremine.gameObject());
  // The product options are nested in the employed worker's row, so they are read after two
  // frames, where the tests of the worker rows alone run one.
  Frames(2);
  ASSERT_EQ(InJobRows().size(), 1u);
  OrvUIItemBuildingInJob& row = *InJobRows()[0];
  auto options = Rows<OrvUIItemTargetResourceJob>(row.transform_ParentTargetResource);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->targetResource, TypeConsumable::AsdiumOre);
  EXPECT_EQ(options[1]->targetResource, TypeConsumable::Corn);
  EXPECT_EQ(row.textTargetResource->text, "Making: Asdium Ore");
  // Blue marks the product the door is set to, red the other options.
  EXPECT_EQ(options[0]->imagePlace->sprite, OrvGlobalSprite::current->placeBlue);
  EXPECT_EQ(options[1]->imagePlace->sprite, OrvGlobalSprite::current->placeRed);

  const int presses = Cue(0);
  options[1]->gameObject().GetComponent<Button>()->Click();
  EXPECT_EQ(Cue(0), presses + 1);
  EXPECT_EQ(door.GetActiveTargetResources(), TypeConsumable::Corn);
  // The row and options found before the press are used again below. That holds because a change
  // of product updates the text and colours in place; rebuilding the rows here would leave these
  // pointers dangling.
  Frames(1);
  EXPECT_EQ(row.textTargetResource->text, "Making: Corn");
  EXPECT_EQ(options[1]->imagePlace->sprite, OrvGlobalSprite::current->placeBlue);
  EXPECT_EQ(options[0]->imagePlace->sprite, OrvGlobalSprite::current->placeRed);

  // Unlocked since: shown the next time the panel opens.
  Manager().classPointExperiences = 45;
  PressOnJobPanel("buildingjob.close");
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(2);
  // Looked up afresh, since the earlier row need not survive closing and opening the panel.
  ASSERT_EQ(InJobRows().size(), 1u);
  // Ore, corn and now grape: exactly 45 points are enough, so the limit is inclusive.
  EXPECT_EQ(Rows<OrvUIItemTargetResourceJob>(InJobRows()[0]->transform_ParentTargetResource).size(), 3u);
}

// A door set to a product that class points still lock has no option to name it: the row names it
// itself, with the points it waits for, and drops the lock once they are reached.
TEST_F(JobPanels, AProductStillLockedIsNamedWithWhatUnlocksIt) {
  VantorWorker& worker = HousedWorker(home, 0);
  Employ(kitchen, worker);
  VantorIJobDoor& door = *worker.targetJob;
  struct Case {
    TypeConsumable product;
    int32_t classPoints;
    const char* line;
  };
  // The order matters. The second case keeps Grits and moves just the points from 0 to 10, so the
  // line must follow the points as well as the product, and reaching exactly 10 must drop the
  // lock. Roasted Corn shows no lock at 0 points, and None is shown as a dash.
  const Case cases[] = {
      {TypeConsumable::Grits, 0, "Making: Grits (locked until 10 class points)"},
      {TypeConsumable::Grits, 10, "Making: Grits"},
      {TypeConsumable::RoastedCorn, 0, "Making: Roasted Corn"},
      {TypeConsumable::None, 0, "Making: -"},
  };
  // Opened once, outside the loop, so each new line has to come from the refresh of a panel that
  // is already open.
  JobPanel().ShowBuilding(kitchen.gameObject());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Manager().classPointExperiences = c.classPoints;
    door.SetActiveTargetResources(c.product);
    Frames(2);
    ASSERT_EQ(InJobRows().size(), 1u);
    EXPECT_EQ(InJobRows()[0]->textTargetResource->text, c.line);
  }
}

TEST_F(JobPanels, TheReadyListFollowsTheSetOfJoblessWorkersNotOnlyItsSize) {
  VantorWorker& a = HousedWorker(home, 0);
  VantorWorker& b = HousedWorker(home, 1);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  // The checks below look for single workers instead of comparing whole lists, so they depend
  // neither on row order nor on other jobless workers.
  const auto before = ReadyWorkers();
  ASSERT_NE(std::find(before.begin(), before.end(), &a), before.end());
  ASSERT_NE(std::find(before.begin(), before.end(), &b), before.end());
  // In one frame one jobless worker is employed elsewhere and another arrives: the count is the same.
  Employ(kitchen, a);
  VantorWorker& c = NewWorker(Spot(4));
  Frames(2);
  const auto after = ReadyWorkers();
  // Confirms the premise: with equal sizes, a refresh that compared counts would see no change and
  // keep the row of a.
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(std::find(after.begin(), after.end(), &a), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), &b), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), &c), after.end());
}

TEST_F(JobPanels, TheEmployedListFollowsTheSetOfWorkersNotOnlyTheirNumber) {
  VantorWorker& a = HousedWorker(home, 0);
  VantorWorker& b = HousedWorker(home, 1);
  Employ(waremine, a);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  ASSERT_EQ(InJobRows().size(), 1u);
  ASSERT_EQ(InJobRows()[0]->targetWorker.get(), &a);
  // The same door passes from one worker to the other in one frame.
  VantorIJobDoor& door = *a.targetJob;
  // Both directions of the link are moved by hand: the door's worker, then each worker's job. The
  // job is copied to b before a's is reset, and the count stays at 1 throughout, so the identity
  // of the worker is all that differs.
  door.SetTargetWorker(&b);
  b.targetJob = a.targetJob;
  a.targetJob.Reset();
  Frames(1);
  ASSERT_EQ(InJobRows().size(), 1u);
  EXPECT_EQ(InJobRows()[0]->targetWorker.get(), &b);
}

TEST_F(JobPanels, ACollapseWithThePanelOpenClosesItAndTheRepairDialog) {
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  PressOnJobPanel("buildingjob.repair");
  ASSERT_TRUE(Shown(Repair().containerUI));
  // Takes away the whole maximum at once, so no health is left whatever the maximum is.
  waremine.SubstractHealth(waremine.GetMaxHealth());  // shot down
  Frames(2);
  EXPECT_FALSE(Shown(JobPanel().containerUI));
  EXPECT_FALSE(Shown(Repair().containerUI));
  EXPECT_EQ(Cue(2), 1);
  Frames(1);
  EXPECT_TRUE(ReadyRows().empty());
  EXPECT_TRUE(InJobRows().empty());
}

TEST_F(JobPanels, FollowingAWorkerClosesThePanelAndTheCameraFollowsIt) {
  VantorWorker& jobless = HousedWorker(home, 0);
  VantorWorker& employed = HousedWorker(home, 1);
  Employ(waremine, employed);
  // Both kinds of row carry a follow button under the same term. Following closes the panel, so
  // each round opens it again.
  for (VantorWorker* worker : {&jobless, &employed}) {
    SCOPED_TRACE(worker == &jobless ? "jobless row" : "employed row");
    JobPanel().ShowBuilding(waremine.gameObject());
    Frames(1);
    // Stays null when the expected row is missing, so the test stops at the assertion instead of
    // reading a row that isn't there.
    GameObject* row = nullptr;
    if (worker == &jobless && ReadyRowOf(jobless)) row = &ReadyRowOf(jobless)->gameObject();
    if (worker == &employed && !InJobRows().empty()) row = &InJobRows()[0]->gameObject();
    ASSERT_NE(row, nullptr);
    Press(*row, "buildingjob.follow");
    EXPECT_FALSE(Shown(JobPanel().containerUI));
    EXPECT_EQ(CameraController::current->targetFollowing.get(), &worker->gameObject());
    EXPECT_TRUE(CameraController::current->isFollow);
  }
}

TEST_F(JobPanels, TheWorkAreaButtonClosesThePanelAndShowsTheMarker) {
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  GameObject* marker = waremine.AreaObject();
  ASSERT_NE(marker, nullptr);
  // Hidden beforehand, so that the marker seen after the press is the work of the button.
  ASSERT_FALSE(marker->activeSelf());
  PressOnJobPanel("buildingjob.area");
  EXPECT_FALSE(Shown(JobPanel().containerUI));
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(JobPanel().icon_ShowHideArea->sprite, JobPanel().sprite_ShowArea);
}

TEST_F(JobPanels, ATapOnThePanelNeverReachesTheBuildingBehindIt) {
  // The kitchen stands where the open panel covers it on screen.
  LookAt(kitchen.gameObject().Position() - Vec3{22, 0, 0});
  Frames(1);
  JobPanel().ShowBuilding(waremine.gameObject());
  CameraController::current->isFollow = false;  // the view stays where it is
  Frames(1);
  auto at = scene.mainCamera()->WorldToScreenPoint(kitchen.gameObject().Position() + Vec3{0, 2, 0});
  ASSERT_TRUE(at);
  // Guards the premise: if the layout moved and the kitchen were no longer covered, the test would
  // prove nothing. The tap point is in screen pixels and the panel's rectangle in unscaled
  // interface units, so the point is divided by the scale; at scale 2, pixel 400 becomes 200.
  ASSERT_TRUE(JobPanel().containerUI->GetComponent<Widget>()->ScreenRect().Contains(*at * (1 / scene.ui().scale())))
      << "the kitchen is not under the panel: " << at->x << ", " << at->y;
  platform.input.Tap(*at);
  Frames(2);
  EXPECT_EQ(JobPanel().targetBuilding.get(), static_cast<VantorIBuildingExtend*>(&waremine));
  EXPECT_TRUE(Shown(JobPanel().containerUI));

  // The same tap with the panel closed opens the kitchen's.
  PressOnJobPanel("buildingjob.close");
  Frames(1);
  // The point is still good because the camera was kept from moving. This second tap shows that
  // the panel, and not a bad aim, stopped the first one.
  platform.input.Tap(*at);
  Frames(2);
  EXPECT_EQ(JobPanel().targetBuilding.get(), static_cast<VantorIBuildingExtend*>(&kitchen));
}

// --- One building panel at a time.

TEST_F(JobPanels, OpeningAnyBuildingPanelClosesTheOthersAndThePlacementTools) {
  GameObject& tool = scene.CreateObject("rotate left", colony.interface);
  tool.AddComponent<Button>().rect = {10, 600, 60, 60};
  UIBuilding::current->EnlistPlacementTool(tool);
  GameObject& ghost = scene.CreateObject("ghost");
  GameObject& ghosts = scene.CreateObject("prototypes");
  ghost.SetParent(&ghosts);
  // The ghost has to hang under the container registered here, since opening a panel is expected
  // to clear the container's children. The tool button, by contrast, is merely hidden.
  UIBuilding::current->containerPrototype = Ref<GameObject>(&ghosts);

  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(1);
  PressOnJobPanel("buildingjob.repair");
  EXPECT_TRUE(Shown(Repair().containerUI));
  EXPECT_FALSE(tool.activeSelf());
  EXPECT_TRUE(ghost.IsDestroyed());

  // The coordinate center's panel closes the job panel and its dialog, and the other way round.
  VantorBuildingCoordinateCenter& center = *VantorBuildingCoordinateCenter::current;
  // No frame runs between this call and the checks, so the other panels must be closed within the
  // call; otherwise two could be open together until the next refresh.
  center.ShowUI();
  EXPECT_TRUE(Shown(center.containerUI));
  EXPECT_FALSE(Shown(JobPanel().containerUI));
  EXPECT_FALSE(Shown(Repair().containerUI));
  JobPanel().ShowBuilding(kitchen.gameObject());
  EXPECT_FALSE(Shown(center.containerUI));
  EXPECT_TRUE(Shown(JobPanel().containerUI));
  PressOnJobPanel("buildingjob.demolish");
  EXPECT_TRUE(Shown(Destroy().containerUI));
  // The demolition dialog was opened for the kitchen. Left open, it would ask about one building
  // while the panel behind it shows another.
  JobPanel().ShowBuilding(waremine.gameObject());
  EXPECT_FALSE(Shown(Destroy().containerUI));
}

TEST_F(JobPanels, TheCoordinateCentersHomelessRowsStandOneUnderTheOther) {
  for (int i = 0; i < 4; ++i) NewWorker(Spot(4));
  Frames(1);
  VantorBuildingCoordinateCenter& center = *VantorBuildingCoordinateCenter::current;
  center.ShowUI();
  Frames(2);
  std::vector<Rect> rects;
  // Rows already destroyed may still be among the children, and their old rectangles would spoil
  // the comparison.
  for (GameObject* row : center.parentItemContent->children())
    if (!row->IsDestroyed()) rects.push_back(row->GetComponent<Widget>()->ScreenRect());
  // With fewer than two rows the loop below would compare nothing and pass.
  ASSERT_GE(rects.size(), 4u);
  // y grows downwards, so a row must start at or below the bottom of the one before: after a row
  // at 100 with height 40, the next may start at 140 but not at 139.
  for (size_t i = 1; i < rects.size(); ++i) EXPECT_GE(rects[i].y, rects[i - 1].y + rects[i - 1].height);
}

}  // namespace
}  // namespace vantor::test
