// Names from the building's number, and the job contract over the doors.

#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingMinprod.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/BuildingsFixture.h"

namespace vantor::test {
namespace {

// Checks how a building's number becomes its own name and its doors' names, and how a job building
// answers for its doors: who works there, which door is free and what each one makes. The
// parameterized tests place one building per case, either restored with a preset number or fresh,
// and run frames before reading the names. The others share a fixture with one three-door
// building, change its doors directly and read the result back through the building. Where an
// effect is due only once a frame has run, the test runs it between the change and the check.
struct NamingCase {
  std::string name;
  TypeBuilding kind;
  int32_t number;
  std::string building;
  std::vector<std::string> doors;
};

class Naming : public ::testing::TestWithParam<NamingCase>, public ColonyFixture {};

// A restored building arrives with its number and its names already given; a placed one takes
// its object's instance number on its first frame.
TEST_P(Naming, RestoredBuildingKeepsNumberAndNames) {
  const NamingCase& c = GetParam();
  auto& b = PlaceAs<VantorBuilding>(c.kind, Spot(0));
  // Flag, number and names are all set before this test runs a frame, so a first frame that put
  // the instance number in their place would fail the checks below.
  b.isBackup = true;
  b.saveInstance = c.number;
  b.ApplyNames();
  Frames(2);
  EXPECT_EQ(b.saveInstance, c.number);
  EXPECT_EQ(b.GetName(), c.building);
  // This has to stop the test, because the loop indexes the expected names by door and a surplus
  // door would read past their end.
  ASSERT_EQ(b.DoorCount(), static_cast<int32_t>(c.doors.size()));
  for (int32_t i = 0; i < b.DoorCount(); ++i) EXPECT_EQ(b.DoorObjectAt(i)->name(), c.doors[static_cast<size_t>(i)]);
}

TEST_P(Naming, PlacedBuildingIsNamedFromItsInstanceNumber) {
  const NamingCase& c = GetParam();
  auto& b = PlaceAs<VantorBuilding>(c.kind, Spot(0));
  Frames(1);
  int32_t id = b.gameObject().GetInstanceID();
  EXPECT_EQ(b.GetSaveInstanceID(), id);
  // The instance number is not known beforehand, so the expected name is built from it; the case's
  // own number plays no part here.
  EXPECT_EQ(b.GetName(), std::string(b.NamePrefix()) + std::to_string(id));
  EXPECT_EQ(b.DoorObjectAt(0)->name(), "door1-" + b.GetName());
  EXPECT_TRUE(Registered(b));
}

// The hyphen in "minprod-7" is the minus sign of -7 and not a separator, as "kitchen42" shows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Naming,
    ::testing::Values(NamingCase{"Kitchen", TypeBuilding::Kitchen, 42, "kitchen42", {"door1-kitchen42", "door2-kitchen42"}},
                      NamingCase{"MinprodNegative", TypeBuilding::Minprod, -7, "minprod-7",
                                 {"door1-minprod-7", "door2-minprod-7", "door3-minprod-7"}},
                      NamingCase{"Waremine", TypeBuilding::Waremine, 3, "waremine3",
                                 {"door1-waremine3", "door2-waremine3", "door3-waremine3"}},
                      NamingCase{"RestAreaNegative", TypeBuilding::RestArea, -12345, "restarea-12345",
                                 {"door1-restarea-12345", "door2-restarea-12345"}}),
    ByName{});

class JobDoors : public ColonyTest {
 protected:
  VantorBuildingMinprod& minprod = PlaceAs<VantorBuildingMinprod>(TypeBuilding::Minprod, Spot(1));
  // Indexes start at 0 while door names start at 1, so Door(0) is the one named "door1-...".
  VantorJobDoor& Door(int i) { return *minprod.allDoor[static_cast<size_t>(i)]; }
};

TEST_F(JobDoors, NamingStopsAtADoorThatIsGone) {
  scene.Destroy(Door(1).gameObject());
  Frames(1);
  // Taken before the renumbering: ApplyNames ends at the missing second door, so the third must
  // keep this name and not become "door3-minprod99".
  std::string third = Door(2).gameObject().name();
  minprod.saveInstance = 99;
  minprod.ApplyNames();
  EXPECT_EQ(minprod.GetName(), "minprod99");
  EXPECT_EQ(Door(0).gameObject().name(), "door1-minprod99");
  EXPECT_EQ(Door(2).gameObject().name(), third);
}

TEST_F(JobDoors, FirstFreeDoorInDoorOrder) {
  VantorWorker& a = NewWorker(Spot(2));
  // Taking the middle door first leaves a free one on either side, so the search must return the
  // lower index.
  Door(1).SetTargetWorker(&a);
  EXPECT_EQ(minprod.TotalWorker(), 1);
  EXPECT_EQ(minprod.MaxWorker(), 3);
  EXPECT_TRUE(minprod.CheckSpaceWorkIsAvailable());
  EXPECT_EQ(minprod.GetAvailableDoor(), &Door(0));
  EXPECT_EQ(minprod.GetAllWorkerInJobArea(), std::vector<VantorWorker*>{&a});

  VantorWorker& b = NewWorker(Spot(2));
  VantorWorker& c = NewWorker(Spot(2));
  Door(0).SetTargetWorker(&b);
  Door(2).SetTargetWorker(&c);
  EXPECT_EQ(minprod.GetAvailableDoor(), nullptr);
  EXPECT_FALSE(minprod.CheckSpaceWorkIsAvailable());
  // Workers are listed by door and not by time of assignment: a came first but holds the second
  // door, which gives b, a, c.
  EXPECT_EQ(minprod.GetAllWorkerInJobArea(), (std::vector<VantorWorker*>{&b, &a, &c}));
}

TEST_F(JobDoors, BuildingWithoutDoorsHasNoRoom) {
  minprod.allDoor.clear();
  // Zero workers against zero places must read as full, not as room for one.
  EXPECT_EQ(minprod.MaxWorker(), 0);
  EXPECT_FALSE(minprod.CheckSpaceWorkIsAvailable());
  EXPECT_EQ(minprod.GetAvailableDoor(), nullptr);
  EXPECT_TRUE(minprod.GetTargetResource().empty());
}

TEST_F(JobDoors, DoorOfADestroyedWorkerIsFreeAgain) {
  VantorWorker& w = NewWorker(Spot(2));
  Door(0).SetTargetWorker(&w);
  scene.Destroy(w.gameObject());
  EXPECT_EQ(minprod.TotalWorker(), 1);  // still there for the rest of the frame
  Frames(1);
  // The test never clears the door itself; the worker's end alone must free it.
  EXPECT_EQ(Door(0).GetTargetWorker(), nullptr);
  EXPECT_EQ(minprod.TotalWorker(), 0);
  EXPECT_EQ(minprod.GetAvailableDoor(), &Door(0));
}

TEST_F(JobDoors, ProductsAreTheBuildingsOwnListAndEachDoorsChoice) {
  EXPECT_EQ(Door(0).GetActiveTargetResources(), TypeConsumable::Barrel);
  Door(2).SetActiveTargetResources(TypeConsumable::Water);
  // One entry per door with repeats kept: the first two doors still have the default Barrel, the
  // third was switched to Water.
  EXPECT_EQ(minprod.GetTargetResource(),
            (std::vector<TypeConsumable>{TypeConsumable::Barrel, TypeConsumable::Barrel, TypeConsumable::Water}));
  // Comparing addresses proves that the door hands out the building's own list and not a copy.
  EXPECT_EQ(&Door(1).GetTargetResources(), &minprod.allTargetResource);
  EXPECT_EQ(Door(1).GetTotalTargetResource(), static_cast<int32_t>(minprod.allTargetResource.size()));
  EXPECT_EQ(Door(1).GetJob(), static_cast<VantorIBuildingExtend*>(&minprod));
}

TEST_F(JobDoors, DoorOfACollapsingBuildingReadsAsGoneAtOnce) {
  EXPECT_EQ(Door(0).GetDoor(), &Door(0).gameObject());
  scene.Destroy(minprod.gameObject());
  // No frame runs before this check: a destroyed worker still counts until the frame ends, but
  // this door must read null immediately.
  EXPECT_EQ(Door(0).GetDoor(), nullptr);
}

}  // namespace
}  // namespace vantor::test
