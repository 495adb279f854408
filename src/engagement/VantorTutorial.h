#pragma once
// The tutorial of a new colony. A dialog offers three lessons: placing a rest area and recruiting a
// worker, placing a waremine and employing a worker there, and completing a class task. While a
// lesson runs the dialog hides and one hint at a time shows what to tap next; each of the player's
// actions that the lesson waits for reaches the tutorial through one of the hooks below, called by
// the part of the game where it happened and only once the action succeeded. At the end of a lesson
// the dialog comes back with its follow-up page. A scene singleton.
//
// Steps count from 1 within the running lesson: at step s the lesson shows hint s - 1, and the
// action of step s moves it to s + 1. A hook changes nothing unless the tutorial runs, its lesson is
// the active one and it is at that hook's step. A hint whose target is gone (a panel the player
// closed, a placement cancelled) takes its lesson back to the step named in the hint's data, where
// it can go on. The tutorial runs in a colony that is new after the restore (`theFirst`); finishing
// or skipping it clears every lesson and the step, ends `theFirst` and saves the colony. Nothing of
// it is saved.

#include <cstdint>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "progression/VantorIClassTutorial.h"
#include "world/CameraController.h"

namespace vantor {

class VantorTutorial : public ComponentOf<VantorTutorial>, public VantorICameraTutorial, public VantorIClassTutorial {
 public:
  static inline Ref<VantorTutorial> current;
  // Pages of the dialog.
  static constexpr int32_t kOpeningPage = 0, kRestAreaDonePage = 1, kWaremineDonePage = 2, kClassDonePage = 3;

  Ref<GameObject> containerTutorial;             // the dialog
  Ref<GameObject> buttonSkipTutorial;
  std::vector<Ref<GameObject>> textDialogs;      // the pages, by number
  std::vector<Ref<GameObject>> navigationsRestArea;  // hints, by step index
  std::vector<Ref<GameObject>> navigationsWaremine;
  std::vector<Ref<GameObject>> navigationsClass;
  bool isTutorial = false;
  int32_t currentStep = 1;
  bool isRestArea = false;
  bool isWaremine = false;
  bool isClass = false;
  bool _nowRunning = false;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Make the lesson active and show its hint `index`, or end it (index past its last hint, or its
  // step at its end): back to step 1 with the follow-up page.
  void TutorialRestAreaStep(int32_t index);
  void TutorialWaremineStep(int32_t index);
  void TutorialClassStep(int32_t index);
  void OpenTutorial(int32_t index);  // shows page `index`
  void FinishedTutorial();           // the skip button and the last page

  // The page buttons: a lesson starts at its first step, whatever step another lesson had reached.
  void StartRestAreaLesson();
  void StartWaremineLesson();
  void StartClassLesson();

  // --- The hooks, in lesson order.
  void OnMarketOpened();                     // the market's panel really opened
  void OnBuildingsMenu();                    // the market shows its buildings
  void OnBuyPressed(TypeBuilding kind);      // a building's placement started
  void OnStickTilted() override;             // the on-screen stick moved the view
  void OnGhostMoved();                       // a press on the ground moved the placement's ghost
  void OnPlacementConfirmed();               // the placed thing stands, paid
  void OnReturnToCenter();                   // the HUD's return to the coordinate center
  void OnCenterPanelOpened();
  void OnRecruited();                        // a worker was recruited
  void OnCenterPanelClosed();                // by its own close button
  void OnJobPanelOpened(TypeBuilding kind);  // a tapped building's job panel opened
  void OnWorkerEmployed(TypeBuilding kind);  // a worker was given a door of the building
  void OnJobPanelClosed();                   // by its own close button
  void OnClassPanelOpened() override;
  void OnClassTaskCompleted() override;
  void OnClassPanelClosed() override;

  // What the player saw change, in order: a page opened, a lesson's hint shown, the end. For the
  // summary of a scripted run and for tests; the oldest changes go beyond kHistory.
  struct Change {
    double time = 0;      // scene seconds
    int32_t lesson = -1;  // 0 rest area, 1 waremine, 2 class; -1 none
    int32_t step = 1;
    int32_t hint = -1;    // -1: none shown
    int32_t page = -1;    // -1: the dialog is closed
    bool running = false;
  };
  static constexpr size_t kHistory = 256;
  const std::vector<Change>& history() const { return history_; }
  int32_t ActiveLesson() const;  // -1 when none
  int32_t ShownPage() const;     // -1 when the dialog is closed

  // The hint shown now (nullptr when none).
  GameObject* ShownHint() const;
  int32_t ShownHintIndex() const;  // -1 when none

 private:
  struct Lesson;
  static const Lesson kLessons[3];
  void Step(const Lesson& lesson, int32_t index);
  // The hook of `lesson` at `step`: advances it when it is running there.
  bool Advance(const Lesson& lesson, int32_t step);
  void StartLesson(const Lesson& lesson);
  void HideAll(std::vector<Ref<GameObject>>& list);
  void FallBackWhereTargetIsGone();

  void ShowPage(int32_t index);
  void Note();
  std::vector<Change> history_;
  bool dialogOpen_ = false;  // a page is up (the dialog may stand aside behind a panel meanwhile)
  uint64_t stepFrame_ = 0;  // the frame the present step began on
  int32_t targetMissing_ = 0;  // frames in a row the shown hint's target was not there
};

}  // namespace vantor
