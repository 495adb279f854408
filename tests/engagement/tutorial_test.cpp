// The tutorial on the real colony: its start in a new colony and never after a restore, every hook
// at every step of every lesson, the real panels' actions (refused ones never advance), and the
// end by skipping or finishing, which clears everything and saves.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorBuildingRestArea.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "engagement/VantorTutorial.h"
#include "engagement/VantorTutorialHint.h"
#include "market/UIDigitalMarket.h"
#include "platform/Ui.h"
#include "progression/VantorClassHub.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/UIGame.h"

namespace vantor::test {
namespace {

// A lesson number serves three ways here: as the value ActiveLesson() reports, as the index into
// kEndStep, and, plus one, as the number of the page that follows the lesson.
constexpr int kRestArea = 0, kWaremine = 1, kClass = 2;
// The step number at which a lesson is over, one past its last playable step: the rest area lesson
// is played over steps 1 to 9, the waremine lesson over 1 to 8 and the class lesson over 1 to 3.
constexpr int kEndStep[] = {10, 9, 4};

// The cases drive the tutorial of a freshly built colony, either through its hooks directly or
// through the buttons of the real panels, and compare the outcome with Now(). At() is the shortcut
// to any step without playing the ones before it.
class Tutorial : public ::testing::Test, public ColonyFixture {
 public:
  // The platform belongs to the ColonyFixture base, which is destroyed after this body has run, so
  // its files can still be reached here.
  ~Tutorial() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  VantorTutorial& T() const { return *VantorTutorial::current; }

  // Puts lesson `lesson` at `step`, its hint shown, as if the player had come that far.
  void At(int lesson, int step) {
    // The order matters: starting a lesson puts it at step 1, so the wanted step is written
    // afterwards. Hints count from 0 and steps from 1, which is why step 3 shows hint 2.
    if (lesson == kRestArea) T().StartRestAreaLesson();
    if (lesson == kWaremine) T().StartWaremineLesson();
    if (lesson == kClass) T().StartClassLesson();
    T().currentStep = step;
    if (lesson == kRestArea) T().TutorialRestAreaStep(step - 1);
    if (lesson == kWaremine) T().TutorialWaremineStep(step - 1);
    if (lesson == kClass) T().TutorialClassStep(step - 1);
    // An ASSERT in a helper leaves only the helper. The test goes on, with the failure recorded,
    // so a failed At() may be followed by further failures in the caller.
    ASSERT_EQ(T().currentStep, step);
    ASSERT_EQ(T().ActiveLesson(), lesson);
  }

  // All that a hook may change, compared in one go, so that "nothing happened" is a single check.
  // In lesson, hint and page, -1 means that none is active or shown.
  struct State {
    bool running;
    int lesson, step, hint, page;
    bool operator==(const State&) const = default;
  };
  State Now() const { return {T().isTutorial, T().ActiveLesson(), T().currentStep, T().ShownHintIndex(), T().ShownPage()}; }

  // Searches depth first and returns the first match that is active in the hierarchy and carries a
  // Button. A hidden button therefore counts as absent, and an object of the right name without a
  // Button does not end the search. Where several rows hold a button of the same name, pass the
  // row as the root.
  static Button* ButtonNamed(GameObject& root, const std::string& name) {
    if (root.name() == name && root.activeInHierarchy())
      if (Button* b = root.GetComponent<Button>()) return b;
    for (GameObject* child : root.children())
      if (Button* b = ButtonNamed(*child, name)) return b;
    return nullptr;
  }
  // Clicks the button directly, without going through pointer input. A button that is missing or
  // hidden fails the test by name instead of being clicked.
  void Press(GameObject& root, const std::string& name) {
    Button* b = ButtonNamed(root, name);
    ASSERT_NE(b, nullptr) << name;
    b->Click();
  }
  GameObject& TutorialObject() const { return T().gameObject(); }

  // The comparisons are strict, so rectangles that only share an edge do not meet: one spanning x
  // 0 to 10 and one starting at x 10 give 10 < 10, which is false.
  static bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  // The walk starts at the object itself, so the root counts as being under itself.
  static bool Under(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
      if (p == &root) return true;
    return false;
  }
  // The shown hint's bubble lies over no panel or button of the game and within the screen.
  void ExpectBubbleClear() const {
    const GameObject* shown = T().ShownHint();
    ASSERT_NE(shown, nullptr);
    const Widget& bubble = *shown->GetComponent<VantorTutorialHint>()->bubble;
    const Rect b = bubble.ScreenRect();
    const Vec2 screen = scene.ui().ScreenSize(platform.screen);
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= screen.x && b.y + b.height <= screen.y) << shown->name();
    for (const Widget* w : scene.ui().widgets()) {
      // The tutorial's own widgets are left out, since the bubble is one of them and would
      // otherwise be reported as lying over itself.
      if (!w->IsActiveAndEnabled() || Under(w->gameObject(), T().gameObject())) continue;
      if (!dynamic_cast<const Panel*>(w) && !dynamic_cast<const Button*>(w)) continue;
      const Rect r = w->VisibleRect();
      // A rectangle without area still passes Meet when it lies inside the bubble: with x 5 and
      // width 0 against 0 to 10, both 0 < 5 and 5 < 10 hold. Widgets with nothing visible have to
      // be skipped before the comparison.
      if (r.width <= 0 || r.height <= 0) continue;
      EXPECT_FALSE(Meet(b, r)) << shown->name() << "'s bubble lies over " << w->gameObject().name();
    }
  }
};

TEST_F(Tutorial, ANewColonyShowsTheOpeningPageOnItsFirstFrameWithoutAClick) {
  EXPECT_TRUE(Manager().theFirst);
  // The tutorial runs but no lesson has been chosen yet: the step rests at 1, no hint is up and
  // only the opening page shows.
  EXPECT_EQ(Now(), (State{true, -1, 1, -1, VantorTutorial::kOpeningPage}));
  EXPECT_FALSE(T().buttonSkipTutorial->activeSelf());
  EXPECT_EQ(Played("cue.press"), 0);
}

TEST_F(Tutorial, TheDialogStepsAsideWhileAPanelIsOpenOverItsPlace) {
  Press(*colony.interface, "open settings");
  Frames(1);
  EXPECT_FALSE(T().containerTutorial->activeSelf()) << "the settings lie over the dialog's place";
  // Stepping aside switches off the container only. The page number is kept, which is how the same
  // page returns once the settings close.
  EXPECT_EQ(T().ShownPage(), VantorTutorial::kOpeningPage) << "its page is still up, behind";
  Press(*colony.settings, "close");
  Frames(1);
  EXPECT_TRUE(T().containerTutorial->activeSelf());
  EXPECT_EQ(T().ShownPage(), VantorTutorial::kOpeningPage);
}

// --- Every hook against every lesson and step.

struct Waits {
  int lesson;
  int step;
};

// One player action and where it counts. An empty list means the action must leave every lesson
// alone, as with buying a kitchen, which no lesson asks for.
struct HookCase {
  const char* name;
  std::function<void(VantorTutorial&)> call;
  std::vector<Waits> advances;  // the lessons and steps at which it moves its lesson on
};

// Taken together the lists name each step of each lesson exactly once, so one action, and no other
// in the table, moves a given step on. A new step needs an entry here and a higher kEndStep.
// OnGhostMoved is not in the table because it is ignored in the frame its step began; the stick
// test below covers it.
std::vector<HookCase> Hooks() {
  return {
      {"market opened", [](VantorTutorial& t) { t.OnMarketOpened(); }, {{kRestArea, 1}, {kWaremine, 1}}},
      {"buildings menu", [](VantorTutorial& t) { t.OnBuildingsMenu(); }, {{kRestArea, 2}, {kWaremine, 2}}},
      {"rest area bought", [](VantorTutorial& t) { t.OnBuyPressed(TypeBuilding::RestArea); }, {{kRestArea, 3}}},
      {"waremine bought", [](VantorTutorial& t) { t.OnBuyPressed(TypeBuilding::Waremine); }, {{kWaremine, 3}}},
      {"kitchen bought", [](VantorTutorial& t) { t.OnBuyPressed(TypeBuilding::Kitchen); }, {}},
      {"stick", [](VantorTutorial& t) { t.OnStickTilted(); }, {{kRestArea, 4}, {kWaremine, 4}}},
      {"placement", [](VantorTutorial& t) { t.OnPlacementConfirmed(); }, {{kRestArea, 5}, {kWaremine, 5}}},
      {"return to center", [](VantorTutorial& t) { t.OnReturnToCenter(); }, {{kRestArea, 6}}},
      {"center panel opened", [](VantorTutorial& t) { t.OnCenterPanelOpened(); }, {{kRestArea, 7}}},
      {"recruited", [](VantorTutorial& t) { t.OnRecruited(); }, {{kRestArea, 8}}},
      {"center panel closed", [](VantorTutorial& t) { t.OnCenterPanelClosed(); }, {{kRestArea, 9}}},
      {"waremine panel", [](VantorTutorial& t) { t.OnJobPanelOpened(TypeBuilding::Waremine); }, {{kWaremine, 6}}},
      {"kitchen panel", [](VantorTutorial& t) { t.OnJobPanelOpened(TypeBuilding::Kitchen); }, {}},
      {"employed at a waremine", [](VantorTutorial& t) { t.OnWorkerEmployed(TypeBuilding::Waremine); }, {{kWaremine, 7}}},
      {"employed at a minprod", [](VantorTutorial& t) { t.OnWorkerEmployed(TypeBuilding::Minprod); }, {}},
      {"job panel closed", [](VantorTutorial& t) { t.OnJobPanelClosed(); }, {{kWaremine, 8}}},
      {"class panel opened", [](VantorTutorial& t) { t.OnClassPanelOpened(); }, {{kClass, 1}}},
      {"class task completed", [](VantorTutorial& t) { t.OnClassTaskCompleted(); }, {{kClass, 2}}},
      {"class panel closed", [](VantorTutorial& t) { t.OnClassPanelClosed(); }, {{kClass, 3}}},
  };
}

// Tries 19 hooks at 20 steps (9 + 8 + 3), 380 combinations in all. No frame runs between At() and
// the hook, so the state compared is what the call itself left behind.
TEST_F(Tutorial, EachHookAdvancesItsLessonOnceAtItsStepAndNothingElse) {
  for (const HookCase& hook : Hooks())
    for (int lesson : {kRestArea, kWaremine, kClass})
      for (int step = 1; step < kEndStep[lesson]; ++step) {
        SCOPED_TRACE(std::string(hook.name) + ", lesson " + std::to_string(lesson) + " at step " + std::to_string(step));
        At(lesson, step);
        const State before = Now();
        hook.call(T());
        bool advances = false;
        for (const Waits& w : hook.advances) advances = advances || (w.lesson == lesson && w.step == step);
        if (!advances) {
          EXPECT_EQ(Now(), before);
          continue;
        }
        const State after = Now();
        // For example, closing the center panel at rest area step 9 gives 9 + 1 = 10, the end
        // step, so page 1 comes up and the step returns to 1. At step 6 the same lesson would go
        // to step 7 with hint 6.
        if (step + 1 == kEndStep[lesson])
          EXPECT_EQ(after, (State{true, -1, 1, -1, lesson + 1})) << "the lesson ends with its follow-up page";
        else
          EXPECT_EQ(after, (State{true, lesson, step + 1, step, -1}));
        // The lesson now waits for a different action, so a repeated call, such as a second
        // opening of the market at step 2, must be ignored.
        hook.call(T());  // the same action again: once is enough
        EXPECT_EQ(Now(), after);
      }
}

TEST_F(Tutorial, HooksChangeNothingOnceTheTutorialIsOver) {
  At(kRestArea, 1);
  T().FinishedTutorial();
  const State over = Now();
  // Unlike the end of a lesson, which leaves the tutorial running on a follow-up page, finishing
  // leaves no page up and isTutorial false.
  EXPECT_EQ(over, (State{false, -1, 1, -1, -1}));
  for (const HookCase& hook : Hooks())
    for (const Waits& w : hook.advances) {
      // Even with a lesson flag and a step set by hand, a tutorial that is not running hears nothing.
      T().isRestArea = w.lesson == kRestArea;
      T().isWaremine = w.lesson == kWaremine;
      T().isClass = w.lesson == kClass;
      T().currentStep = w.step;
      // The flags and the step are now exactly what this hook waits for, so only isTutorial being
      // false can hold it back.
      hook.call(T());
      EXPECT_EQ(T().currentStep, w.step) << hook.name;
    }
}

TEST_F(Tutorial, StartingALessonStartsAtItsFirstStepWhateverStepAnotherHadReached) {
  At(kWaremine, 6);
  // The waremine lesson is still active at step 6 here. Starting another must both replace it and
  // reset the step, or the market hook below would find no lesson waiting at step 1.
  T().StartRestAreaLesson();
  EXPECT_EQ(Now(), (State{true, kRestArea, 1, 0, -1}));
  T().OnMarketOpened();
  EXPECT_EQ(T().currentStep, 2);
}

struct EndCase {
  const char* name;
  std::function<void(Tutorial&)> end;
};

TEST_F(Tutorial, SkippingOrFinishingClearsEveryLessonAndTheStepEndsTheNewColonyAndSaves) {
  const EndCase cases[] = {
      {"skip during a lesson", [](Tutorial& f) { f.Press(f.TutorialObject(), "skip"); }},
      {"finish on a follow-up page", [](Tutorial& f) {
         f.T().OnCenterPanelClosed();  // at step 9: the lesson ends with page 1
         // The button is looked up inside page 1 itself, so the press fails unless that page is
         // really the one on screen.
         f.Press(*f.T().textDialogs[1], "tutorial.finish");
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run in the same colony. The old save is removed so that a file found afterwards
    // was written by this ending, and the flags are raised again because the first case has
    // already ended the tutorial.
    platform.files->RemoveAll(VantorSaveSystem::SavePath(), nullptr);
    T().isTutorial = T()._nowRunning = true;
    Manager().theFirst = true;
    // Step 9 is the last of the rest area lesson, which lets the second case reach its follow-up
    // page with a single hook.
    At(kRestArea, 9);
    c.end(*this);
    EXPECT_FALSE(T().isTutorial || T()._nowRunning || T().isRestArea || T().isWaremine || T().isClass);
    EXPECT_EQ(T().currentStep, 1);
    EXPECT_FALSE(Manager().theFirst);
    EXPECT_FALSE(T().containerTutorial->activeSelf());
    EXPECT_FALSE(T().buttonSkipTutorial->activeSelf());
    EXPECT_EQ(T().ShownHint(), nullptr);
    std::string error;
    auto bytes = platform.files->ReadFile(VantorSaveSystem::SavePath(), &error, 1u << 26);
    ASSERT_TRUE(bytes) << "the colony was saved: " << error;
    SaveFileError problem;
    auto saved = DecodeSave(*bytes, &problem);
    ASSERT_TRUE(saved);
    // Read from the file rather than the manager: the flag has to be cleared before the save is
    // written, or the stored colony would still count as new.
    EXPECT_FALSE(saved->record.setting_theFirst);
    // The tutorial could also be started again by the running game, so frames have to pass before
    // the page is checked.
    Frames(2);
    EXPECT_EQ(T().ShownPage(), -1) << "a tutorial once ended does not start again";
  }
}

// --- The real panels' actions: the lesson moves on only when the action succeeded.

TEST_F(Tutorial, TheRestAreaLessonMovesOnlyWithActionsThatSucceeded) {
  Press(TutorialObject(), "tutorial.lesson.restarea");
  EXPECT_EQ(Now(), (State{true, kRestArea, 1, 0, -1}));
  Frames(1);
  ExpectBubbleClear();
  Press(*colony.interface, "market");
  Frames(1);
  EXPECT_EQ(Now(), (State{true, kRestArea, 2, 1, -1}));
  Frames(1);
  ExpectBubbleClear();
  // The hint frames the buildings tab.
  Button* buildingsTab = ButtonNamed(*UIDigitalMarket::current->containerDigitalMarket, "digital-market.menu.buildings");
  ASSERT_NE(buildingsTab, nullptr);
  ASSERT_TRUE(T().ShownHint()->GetComponent<VantorTutorialHint>()->framed);
  EXPECT_EQ(*T().ShownHint()->GetComponent<VantorTutorialHint>()->framed, buildingsTab->TouchRect());
  // Another tab of the same menu is pressed first, to show that the lesson waits for the buildings
  // tab and not for just any change of menu.
  Press(*UIDigitalMarket::current->containerDigitalMarket, "digital-market.menu.extensions");
  EXPECT_EQ(T().currentStep, 2) << "the extensions are not the lesson's menu";
  Press(*UIDigitalMarket::current->containerDigitalMarket, "digital-market.menu.buildings");
  Frames(1);
  EXPECT_EQ(Now(), (State{true, kRestArea, 3, 2, -1}));
  Frames(1);
  ExpectBubbleClear();
  // The hint frames the rest area's buy button.
  const VantorTutorialHint& buyHint = *T().ShownHint()->GetComponent<VantorTutorialHint>();
  ASSERT_TRUE(buyHint.framed);
  UIDigitalMarket& market = *UIDigitalMarket::current;
  Button* restAreaBuy = nullptr;
  // The button's name does not tell which building it buys, so the row is chosen by its item's
  // building type and the button is then searched for within that row.
  for (GameObject* row : market.parentItems->children())
    if (auto* item = row->GetComponent<UIItemDigitalMarketBuilding>();
        item && item->dataItem && item->dataItem->building == TypeBuilding::RestArea)
      restAreaBuy = ButtonNamed(*row, "market.buy");
  ASSERT_NE(restAreaBuy, nullptr);
  EXPECT_EQ(*buyHint.framed, restAreaBuy->TouchRect());
  restAreaBuy->Click();
  Frames(1);
  EXPECT_EQ(T().currentStep, 4);
  Frames(1);
  ExpectBubbleClear();
  // Placement: the press that moves the ghost is the step; a refused spot (the coordinate center)
  // does not confirm.
  market.MoveGhostTo(colony.coordinateCenter->Position());
  // The move is reported by hand, as a press on the ground would be. It counts because frames have
  // passed since step 4 began with the purchase.
  T().OnGhostMoved();
  EXPECT_EQ(T().currentStep, 5);
  Frames(1);
  ExpectBubbleClear();
  const int32_t credit = Manager().GetDataResource(TypeConsumable::CloudCredit);
  market.Confirm();
  Frames(1);
  EXPECT_EQ(T().currentStep, 5) << "a refused placement does not advance";
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::CloudCredit), credit);
  // A spot well away from the center, where the ghost touches nothing. It is asserted to be
  // allowed before confirming, so that a blocked spot is not mistaken for a lesson that failed to
  // move on.
  const Vec3 free = colony.coordinateCenter->Position() + Vec3{30, 0, 20};
  market.MoveGhostTo(free);
  Frames(1);  // the ghost hears what it touches at the next fixed step
  ASSERT_TRUE(market.spotAllowed());
  market.Confirm();
  Frames(1);
  EXPECT_EQ(T().currentStep, 6);
  Frames(1);
  ExpectBubbleClear();
  Press(*colony.interface, "to center");
  EXPECT_EQ(T().currentStep, 7);
  Frames(1);
  ExpectBubbleClear();
  VantorBuildingCoordinateCenter& center = *VantorBuildingCoordinateCenter::current;
  center.ShowUI();
  EXPECT_EQ(T().currentStep, 8);
  Frames(1);
  ExpectBubbleClear();
  // A recruit refused for want of credit leaves the lesson where it is.
  const int32_t all = Manager().GetDataResource(TypeConsumable::CloudCredit);
  // All the credit is taken away to force the refusal and then given back, so the second press
  // differs from the first only in being affordable.
  Manager().SubResource(TypeConsumable::CloudCredit, all);
  Press(center.gameObject(), "coordinatecenter.recruit");
  EXPECT_EQ(T().currentStep, 8);
  Manager().AddResource(TypeConsumable::CloudCredit, all);
  Frames(1);
  Press(center.gameObject(), "coordinatecenter.recruit");
  EXPECT_EQ(T().currentStep, 9);
  Frames(1);
  ExpectBubbleClear();
  Press(center.gameObject(), "coordinatecenter.close");
  EXPECT_EQ(Now(), (State{true, -1, 1, -1, VantorTutorial::kRestAreaDonePage}));
}

// The camera hears the on-screen stick; the press that bought the thing is not a move of its ghost.
TEST_F(Tutorial, TheStickOrALaterPressOnTheGroundMovesThePlacementStepOn) {
  At(kRestArea, 4);
  T().OnGhostMoved();
  EXPECT_EQ(T().currentStep, 4) << "in the frame the step began";
  platform.input.stick = {0.6f, 0};
  Frames(1);
  // The stick is released before the second half. Left tilted, it would move the waremine lesson
  // on during the next frame, and the check of OnGhostMoved would prove nothing.
  platform.input.stick = {};
  EXPECT_EQ(T().currentStep, 5);

  At(kWaremine, 4);
  // With one frame passed since the step began, the same call that was ignored above now counts as
  // a move.
  Frames(1);
  T().OnGhostMoved();
  EXPECT_EQ(T().currentStep, 5);
}

TEST_F(Tutorial, AnEmployRefusedForAWorkerWithoutAHomeDoesNotAdvance) {
  GameObject& waremine = Place(TypeBuilding::Waremine, Spot(1));
  NewWorker(Spot(1) + Vec3{0, 0, 8});  // homeless
  Frames(2);
  At(kWaremine, 6);
  OrvUIBuildingJob& panel = *OrvUIBuildingJob::current;
  // Opening the waremine's job panel is itself step 6, so the lesson already stands at 7, waiting
  // for a worker to be employed, when the refusal is tried.
  panel.ShowBuilding(waremine);
  EXPECT_EQ(T().currentStep, 7);
  Frames(1);
  Press(*panel.containerUI, "buildingjob.employ");
  EXPECT_EQ(T().currentStep, 7);
  // The close hook is heard only at step 8. Had the refused employment advanced the lesson, this
  // press would have ended it.
  Press(*panel.containerUI, "buildingjob.close");
  EXPECT_EQ(T().currentStep, 7) << "closing comes after employing";
}

TEST_F(Tutorial, AHintWhoseTargetIsGoneTakesTheLessonBackWhereItCanGoOn) {
  At(kRestArea, 1);
  Press(*colony.interface, "market");
  Press(*UIDigitalMarket::current->containerDigitalMarket, "digital-market.menu.buildings");
  Frames(1);
  ASSERT_EQ(T().currentStep, 3);
  UIDigitalMarket::current->HiddenDigitalMarketing();  // the player closes the market instead of buying
  Frames(3);
  // The lesson falls back two steps, not one: step 2 points at the buildings tab, which lies in
  // the closed market too, so only step 1, opening the market, can be carried out from here.
  EXPECT_EQ(Now(), (State{true, kRestArea, 1, 0, -1}));
  T().OnMarketOpened();
  EXPECT_EQ(T().currentStep, 2) << "and the lesson goes on from there";
}

// The market's part in both lessons: opening it is step 1 even while an alien keeps it shut,
// and only the buildings tab is step 2.
TEST_F(Tutorial, TheMarketMovesBothLessonsByItsOpeningAndItsBuildingsTab) {
  for (int lesson : {kRestArea, kWaremine}) {
    SCOPED_TRACE(lesson == kRestArea ? "rest area" : "waremine");
    UIDigitalMarket& market = *UIDigitalMarket::current;
    At(lesson, 1);
    GameObject& alien = scene.CreateObject("alien");
    alien.SetTag("Alien");
    // The count covers the whole run, so each pass compares with the value just before its own
    // refusal.
    const int refused = Played("cue.refused");
    market.ShowDigitalMarketing();
    EXPECT_EQ(Played("cue.refused"), refused + 1);
    EXPECT_FALSE(market.containerDigitalMarket->activeInHierarchy()) << "no market while an alien is on the map";
    EXPECT_EQ(T().currentStep, 2) << "the opening was the lesson's step all the same";
    scene.Destroy(alien);
    Frames(1);
    // This second opening finds the lesson at step 2, where opening the market no longer counts;
    // the step has to stay there until the buildings tab is chosen.
    market.ShowDigitalMarketing();
    ASSERT_TRUE(market.containerDigitalMarket->activeInHierarchy());
    market.ChangeMenu(2);
    EXPECT_EQ(T().currentStep, 2) << "the extensions never touch the lesson";
    market.ChangeMenu(1);
    EXPECT_EQ(T().currentStep, 3);
    market.ChangeMenu(1);
    EXPECT_EQ(T().currentStep, 3) << "only the step it waits for";
    // The market must be closed again for the second pass, which expects it to stay shut while its
    // own alien is on the map.
    market.HiddenDigitalMarketing();
    Frames(1);
  }
}

// --- A colony restored from a save never shows the tutorial, not even on its first frame.

TEST(TutorialAfterARestore, NeverShowsItsFirstPage) {
  // Declared first and so destroyed last, after the scenes and the platform that use the folder.
  TempDir folder{"vantor-tutorial-restore"};
  HeadlessPlatform platform(1, /*realFiles=*/true);
  platform.headlessDevice.dataPath = folder.path();
  GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);
  {
    // The inner scope ends the first scene before the second is built, so the current pointers
    // read further down belong to the restored colony and the save file is all that links the two.
    Scene first(platform);
    BuildColonyScene(first, content);
    first.Frame(0.02f);
    ASSERT_TRUE(VantorManager::current->SaveGameData());
  }
  Scene scene(platform);
  BuildColonyScene(scene, content);
  for (int i = 0; i < 5; ++i) {
    // The checks follow every single frame, so a tutorial that showed itself only on the first one
    // and then withdrew would still be caught.
    scene.Frame(0.02f);
    EXPECT_FALSE(VantorManager::current->theFirst);
    EXPECT_FALSE(VantorTutorial::current->isTutorial);
    EXPECT_FALSE(VantorTutorial::current->containerTutorial->activeSelf());
    EXPECT_TRUE(VantorTutorial::current->history().empty());
  }
  platform.files->RemoveAll(folder.path(), nullptr);
}

// The class lesson played on the real class panel: its HUD button, a task's complete button and
// its close button each move the lesson on, and each hint frames the button to press next.
TEST_F(Tutorial, TheClassLessonHearsTheClassPanel) {
  // Takes the full path from the interface root, which pins down the one button meant. It does not
  // ask whether the object is active, as Press does.
  const auto press = [&](const std::string& path) {
    GameObject* o = colony.interface->FindChild(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<Button>()->Click();
  };
  T().StartClassLesson();
  Frames(1);
  ASSERT_EQ(Now(), (State{true, kClass, 1, 0, -1}));
  press("HUD/class tasks");
  Frames(2);
  EXPECT_EQ(Now(), (State{true, kClass, 2, 1, -1}));
  Button* complete = ButtonNamed(*VantorClassHub::current->parentItem, "class.complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(*T().ShownHint()->GetComponent<VantorTutorialHint>()->framed, complete->TouchRect());

  // Completing a task short of its target is refused and leaves the lesson where it is.
  complete->Click();
  Frames(1);
  EXPECT_EQ(T().currentStep, 2);
  // Placing the building meets the first task's target of one rest area. The same button, refused
  // a moment ago, is then pressed again, so the target is what makes the difference.
  PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));  // the first task: one rest area
  Frames(1);
  complete->Click();
  Frames(2);
  EXPECT_EQ(Now(), (State{true, kClass, 3, 2, -1}));
  press("ClassHub/panel/class.close");
  Frames(1);
  // Step 3 was the last of this lesson, so closing the panel ends it: no lesson is active, the
  // step is back at 1 and the class lesson's own closing page is up.
  EXPECT_EQ(Now(), (State{true, -1, 1, -1, VantorTutorial::kClassDonePage}));
}

}  // namespace
}  // namespace vantor::test
