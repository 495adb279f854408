// What a worker shows as its legs follow one another: every step shows exactly what its leg calls
// for, whatever the steps before it showed, whatever the worker was made with, after a site put an
// item away, on a new animator and on a copy of the worker.

#include <string>
#include <vector>

#include "workers/WorkerColony.h"

namespace vantor::test {
namespace {

using C = TypeConsumable;
using E = TypeExtension;
using W = VantorWorker;

const char* const kPoseNames[] = {"isWalk", "isWorking", "isFinishedWorking", "isCampfire", "isForge", "isHold",
                                  "isShoot"};
Ref<GameObject> W::*const kCarried[] = {
    &W::part_ResourceAsdiumOre, &W::part_ResourceCorn,     &W::part_ResourceRoastedCorn, &W::part_ResourceBarrel,
    &W::part_ResourceWater,     &W::part_RoastedCorn,      &W::part_ForgeHammer,         &W::part_ForgeAsdiumOre,
    &W::part_ResourceCornOil,   &W::part_ResourceBowl,     &W::part_ResourceGrits,       &W::part_ResourceBlackOil,
    &W::part_ResourceGrape};

enum class Trip { ToDoor, Out, Working, Back };

struct Leg {
  const char* name;
  Trip trip;
  C resource = C::None;  // the product (back) or the input (out)
  E extension = E::None;
  C plan = C::None;
  std::vector<Ref<GameObject> W::*> shown = {};
  const char* pose = nullptr;  // the one animator bool set, if any
};

// Puts the worker on a leg and runs its frame step; at work it holds `site`.
void Go(VantorWorker& w, const Leg& leg, OrvAsdiumOre& site) {
  w.job_Ready = leg.trip == Trip::Out || leg.trip == Trip::Working;
  w.job_Working = leg.trip == Trip::Working;
  w.job_Finished = leg.trip == Trip::Back;
  w.job_TargetResource = leg.trip == Trip::Back ? leg.resource : C::None;
  w.job_TargetPreResource = leg.trip == Trip::Out ? leg.resource : C::None;
  w.job_TargetExtension = leg.extension;
  w.job_TargetPlanResource = leg.plan;
  site.targetWorker = nullptr;
  w.targetJobPlace.Reset();
  if (leg.trip == Trip::Working) {
    site.targetWorker = &w;
    w.targetJobPlace = &site;
  }
  w.Update();
}

void ExpectShows(const VantorWorker& w, const Leg& leg) {
  for (const char* pose : kPoseNames)
    EXPECT_EQ(w.anim->GetBool(pose), leg.pose && std::string(leg.pose) == pose) << leg.name << ": " << pose;
  for (Ref<GameObject> W::*part : kCarried) {
    bool wanted = false;
    for (Ref<GameObject> W::*s : leg.shown) wanted = wanted || s == part;
    EXPECT_EQ(WorkerColony::Shown(w.*part), wanted) << leg.name << ": " << (w.*part)->name();
  }
}

const Leg kOreBack{"carries ore back", Trip::Back, C::AsdiumOre, E::None, C::None, {&W::part_ResourceAsdiumOre},
                   "isFinishedWorking"};
const Leg kForging{"forges",           Trip::Working, C::None, E::Anvil, C::None,
                   {&W::part_ForgeHammer, &W::part_ForgeAsdiumOre}, "isForge"};
const Leg kWalkingBack{"walks back with nothing", Trip::Back, C::None, E::None, C::None, {}, "isWalk"};
const Leg kRoasting{"roasts", Trip::Working, C::None, E::Campfire, C::RoastedCorn, {&W::part_RoastedCorn},
                    "isCampfire"};

// Each leg follows the one above it; some come back to looks shown before, some show nothing.
const Leg kDay[] = {
    kOreBack,
    kForging,
    {"carries a barrel out", Trip::Out, C::None, E::Cactus, C::None, {&W::part_ResourceBarrel}, "isFinishedWorking"},
    kOreBack,
    kOreBack,
    kWalkingBack,
    kRoasting,
    {"cooks grits", Trip::Working, C::None, E::Campfire, C::Grits},
    kRoasting,
    {"presses", Trip::Working, C::None, E::Minpress, C::None, {}, "isHold"},
    kForging,
    {"carries water out", Trip::Out, C::Water, E::Campfire, C::None, {&W::part_ResourceWater}, "isFinishedWorking"},
    {"walks to the door", Trip::ToDoor, C::None, E::None, C::None, {}, "isWalk"},
    {"works a field", Trip::Working, C::None, E::None, C::None, {}, "isWorking"},
    kOreBack,
};

// A worker far from its door and from the deposit it works at (no frame runs, so nothing moves).
class Legs : public WorkerColony {
 public:
  Legs() { Frames(1); }
  VantorWorker& w = Employed("Bob", {50, 0, 50});
  OrvAsdiumOre& site = Ore({-50, 0, 50});
};

TEST_F(Legs, EachShowsOnlyWhatItCallsForWhateverCameBefore) {
  for (const Leg& leg : kDay) {
    Go(w, leg, site);
    ExpectShows(w, leg);
  }
}

TEST_F(WorkerColony, TheFirstStepSetsRightWhatTheWorkerWasMadeWith) {
  VantorWorker& w = Employed("Bob", {50, 0, 50});
  w.part_ResourceCorn->SetActive(true);
  w.part_ForgeHammer->SetActive(true);
  w.anim->SetBool("isHold", true);
  w.anim->SetBool("isShoot", true);
  Frames(1);  // on its way to the door
  ExpectShows(w, {"walks to the door", Trip::ToDoor, C::None, E::None, C::None, {}, "isWalk"});
}

TEST_F(Legs, TheCobPutAwayByTheFireIsShownAgainWhileTheRoastGoesOn) {
  Go(w, kRoasting, site);
  w.part_RoastedCorn->SetActive(false);  // as the campfire does when a roast ends
  Go(w, kRoasting, site);
  ExpectShows(w, kRoasting);
}

TEST_F(Legs, AnAnimatorPutInLaterTakesTheWholePose) {
  Go(w, kOreBack, site);
  Animator& other = scene->CreateObject("rig", &w.gameObject()).AddComponent<Animator>();
  w.anim = &other;
  Go(w, kOreBack, site);
  EXPECT_TRUE(other.GetBool("isFinishedWorking"));
  Go(w, kWalkingBack, site);
  ExpectShows(w, kWalkingBack);
}

TEST_F(Legs, ACopyOfAWorkerShowsWhatItsOwnLegsCallFor) {
  Go(w, kOreBack, site);
  VantorWorker& copy = *scene->Instantiate(w.gameObject(), {60, 0, 50}, Quat{}).GetComponent<VantorWorker>();
  ASSERT_NE(copy.part_ResourceAsdiumOre.get(), w.part_ResourceAsdiumOre.get()) << "the copy carries its own ore";
  ASSERT_NE(copy.anim.get(), w.anim.get());
  ExpectShows(copy, kOreBack);

  for (const Leg& leg : {kWalkingBack, kForging, kOreBack, kWalkingBack}) {
    Go(copy, leg, site);
    ExpectShows(copy, leg);
    ExpectShows(w, kOreBack);
  }
}

// --- The animator's bools themselves.

TEST(AnimatorBools, EachNameKeepsItsOwnValue) {
  Animator anim;
  EXPECT_FALSE(anim.GetBool("isWalk")) << "never set";
  const std::vector<std::pair<std::string, bool>> sets = {
      {"isWalk", true}, {"isHold", false},     {"isShoot", true}, {"isForge", false}, {"isWalking", false},
      {"", true},       {"isFinishedWorking", true}, {"isHold", true}, {"isWalk", false}};
  for (const auto& [name, value] : sets) anim.SetBool(name, value);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"isWalk", false},           {"isHold", true},     {"isShoot", true}, {"isForge", false},
      {"isWalking", false},        {"", true},           {"isFinishedWorking", true},
      {"isFinishedWorkin", false}, {"isFinishedWorkingX", false}, {"iswalk", false}};
  for (const auto& [name, value] : expected) EXPECT_EQ(anim.GetBool(name), value) << "'" << name << "'";

  Animator copy(anim);
  anim.SetBool("isShoot", false);
  EXPECT_TRUE(copy.GetBool("isShoot")) << "a copy keeps its own values";
  EXPECT_TRUE(copy.GetBool("isFinishedWorking"));
}

}  // namespace
}  // namespace vantor::test
