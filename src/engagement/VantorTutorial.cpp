/*
 * One step machine drives three lessons that differ in the data of `kLessons`. Update opens the
 * first page, a page button starts a lesson through StartLesson, and the game's hooks call
 * Advance, which moves `currentStep` and lets Step show the next hint or end the lesson. The
 * lesson flags, `currentStep` and `dialogOpen_` are shared by these paths and must change
 * together, because Note records them after each visible change. Update also returns a lesson to
 * an earlier step when its hint has lost its target.
 */
#include "engagement/VantorTutorial.h"

#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorTutorialHint.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "progression/VantorClassHub.h"

namespace vantor {

// What tells the three lessons apart.
struct VantorTutorial::Lesson {
  // Pointers to members let Step, Advance and the hint searches work on whichever lesson they are
  // handed.
  bool VantorTutorial::*flag;
  std::vector<Ref<GameObject>> VantorTutorial::*hints;
  int32_t lastHint;  // an index above it ends the lesson
  int32_t endStep;   // the step at which the lesson is over
  int32_t page;      // the follow-up page
};

// The order must match `kRestArea`, `kWaremine` and `kClass`, and the lesson numbers in the
// history. `endStep` is one above the step of the lesson's last hook: the class lesson's last hook
// waits at step 3 and moves it to 4, which ends it.
const VantorTutorial::Lesson VantorTutorial::kLessons[3] = {
    {&VantorTutorial::isRestArea, &VantorTutorial::navigationsRestArea, 9, 10, kRestAreaDonePage},
    {&VantorTutorial::isWaremine, &VantorTutorial::navigationsWaremine, 8, 9, kWaremineDonePage},
    {&VantorTutorial::isClass, &VantorTutorial::navigationsClass, 3, 4, kClassDonePage},
};

namespace {

constexpr int kRestArea = 0, kWaremine = 1, kClass = 2;

void Cue(int cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void VantorTutorial::RemapRefs(CloneMap& map) {
  map.Remap(containerTutorial);
  map.Remap(buttonSkipTutorial);
  for (auto* list : {&textDialogs, &navigationsRestArea, &navigationsWaremine, &navigationsClass})
    for (Ref<GameObject>& r : *list) map.Remap(r);
}

void VantorTutorial::Start() {
  Show(buttonSkipTutorial, false);
  // The camera and the class hub hold the tutorial by its interface and get it here, so both must
  // have set their `current` before this runs to be connected.
  if (CameraController* camera = CameraController::current.get()) camera->tutorial = Ref<VantorICameraTutorial>(this);
  if (VantorClassHub* classes = VantorClassHub::current.get()) classes->tutorial = Ref<VantorIClassTutorial>(this);
}

// The tutorial starts in a colony that is still new once the restore has run: the game state's
// first frame, which restores the save, comes before this check.
void VantorTutorial::Update() {
  const VantorManager* manager = VantorManager::current.get();
  // `_nowRunning` keeps the opening page from being reopened every frame while `theFirst` is still
  // true.
  if (manager && manager->IsStarted() && manager->theFirst && !_nowRunning) {
    currentStep = 1;
    isTutorial = true;
    _nowRunning = true;
    ShowPage(kOpeningPage);  // no button was pressed: no click
  }
  // The open dialog steps aside while the player has a panel open over its place.
  if (GameObject* dialog = containerTutorial.get(); dialog && dialogOpen_) {
    const Panel* face = dialog->GetComponent<Panel>();
    const bool covered = face && PanelOver(scene(), gameObject(), face->ScreenRect());
    // Equal means wrong here: shown while covered, or hidden while uncovered. `dialogOpen_` stays
    // true meanwhile, which is how the dialog finds its way back.
    if (dialog->activeSelf() == covered) dialog->SetActive(!covered);
  }
  FallBackWhereTargetIsGone();
}

void VantorTutorial::HideAll(std::vector<Ref<GameObject>>& list) {
  for (const Ref<GameObject>& r : list) Show(r, false);
}

void VantorTutorial::OpenTutorial(int32_t index) {
  if (!containerTutorial) return;
  Cue(LumoAudioController::kPress);
  ShowPage(index);
}

void VantorTutorial::ShowPage(int32_t index) {
  GameObject* dialog = containerTutorial.get();
  if (!dialog) return;
  // Pages are hidden first, so at most the requested one is up. An index outside the list still
  // opens the dialog, but with no page in it.
  HideAll(textDialogs);
  dialog->SetActive(true);
  dialogOpen_ = true;
  if (index >= 0 && static_cast<size_t>(index) < textDialogs.size()) Show(textDialogs[static_cast<size_t>(index)], true);
  Note();
}

void VantorTutorial::Note() {
  // At the limit the oldest entry makes room, so the history never holds more than `kHistory`
  // changes.
  if (history_.size() >= kHistory) history_.erase(history_.begin());
  history_.push_back({scene().time().time, ActiveLesson(), currentStep, ShownHintIndex(), ShownPage(), isTutorial});
}

int32_t VantorTutorial::ActiveLesson() const {
  for (int32_t i = 0; i < 3; ++i)
    if (this->*kLessons[i].flag) return i;
  return -1;
}

int32_t VantorTutorial::ShownPage() const {
  if (!dialogOpen_ || !containerTutorial) return -1;
  // Looks at the page's own active flag, so a page still counts as shown while the dialog stands
  // aside behind a panel.
  for (size_t i = 0; i < textDialogs.size(); ++i)
    if (const GameObject* page = textDialogs[i].get(); page && page->activeSelf()) return static_cast<int32_t>(i);
  return -1;
}

void VantorTutorial::Step(const Lesson& lesson, int32_t index) {
  std::vector<Ref<GameObject>>& hints = this->*lesson.hints;
  // Either test ends the lesson. For the rest area, the hook of step 9 sets `currentStep` to 10
  // and passes index 9: the index is not above `lastHint`, but the step equals `endStep`.
  if (index > lesson.lastHint || currentStep == lesson.endStep) {
    // Step and flag are reset before the page opens, so the history entry made there shows no
    // active lesson. `isTutorial` stays true, which lets another lesson be started from the
    // dialog.
    currentStep = 1;
    this->*lesson.flag = false;
    HideAll(hints);
    OpenTutorial(lesson.page);
    return;
  }
  Cue(LumoAudioController::kPress);
  Show(buttonSkipTutorial, true);
  // Clearing the three flags before setting one keeps a single lesson active, which ActiveLesson
  // and the hint searches count on.
  isRestArea = isWaremine = isClass = false;
  this->*lesson.flag = true;
  // OnGhostMoved compares this frame with its own to tell the press that began the step from a
  // later one.
  stepFrame_ = scene().time().frameCount;
  targetMissing_ = 0;
  GameObject* dialog = containerTutorial.get();
  if (!dialog) return;
  HideAll(textDialogs);
  HideAll(hints);
  dialog->SetActive(false);
  dialogOpen_ = false;
  if (index >= 0 && static_cast<size_t>(index) < hints.size()) {
    Show(hints[static_cast<size_t>(index)], true);
    if (GameObject* hint = hints[static_cast<size_t>(index)].get())
      if (auto* placed = hint->GetComponent<VantorTutorialHint>()) placed->Place();
  }
  // Recorded last, once the dialog is hidden and the new hint is up.
  Note();
}

void VantorTutorial::TutorialRestAreaStep(int32_t index) { Step(kLessons[kRestArea], index); }
void VantorTutorial::TutorialWaremineStep(int32_t index) { Step(kLessons[kWaremine], index); }
void VantorTutorial::TutorialClassStep(int32_t index) { Step(kLessons[kClass], index); }

void VantorTutorial::StartLesson(const Lesson& lesson) {
  if (!isTutorial) return;
  // Step tests `currentStep` against `endStep`, so a leftover value could end a lesson at once:
  // step 4 of the waremine lesson is the end step of the class lesson.
  currentStep = 1;
  Step(lesson, 0);
}

void VantorTutorial::StartRestAreaLesson() { StartLesson(kLessons[kRestArea]); }
void VantorTutorial::StartWaremineLesson() { StartLesson(kLessons[kWaremine]); }
void VantorTutorial::StartClassLesson() { StartLesson(kLessons[kClass]); }

void VantorTutorial::FinishedTutorial() {
  Show(buttonSkipTutorial, false);
  isTutorial = false;
  _nowRunning = false;
  isRestArea = isWaremine = isClass = false;
  currentStep = 1;
  VantorManager* manager = VantorManager::current.get();
  // Must be cleared along with `_nowRunning`, or the next Update would start the tutorial again,
  // and before the save below, so that the save holds it.
  if (manager) manager->theFirst = false;
  dialogOpen_ = false;
  // Flags and `theFirst` are settled before this, so finishing works without a dialog too.
  if (GameObject* dialog = containerTutorial.get()) {
    dialog->SetActive(false);
    HideAll(textDialogs);
    HideAll(navigationsRestArea);
    HideAll(navigationsWaremine);
    HideAll(navigationsClass);
  }
  Note();
  if (manager) manager->SaveGameData();
}

bool VantorTutorial::Advance(const Lesson& lesson, int32_t step) {
  // An action out of turn is dropped, not remembered: opening the market at step 3 has no effect
  // on the lesson.
  if (!isTutorial || !(this->*lesson.flag) || currentStep != step) return false;
  // The step is raised before Step runs, because Step checks it for the end. From step 3 it
  // becomes 4, and index 3 shows the fourth hint.
  currentStep = step + 1;
  Step(lesson, step);
  return true;
}

GameObject* VantorTutorial::ShownHint() const {
  for (const auto& lesson : kLessons) {
    if (!(this->*lesson.flag)) continue;
    for (const Ref<GameObject>& r : this->*lesson.hints)
      if (GameObject* o = r.get(); o && o->activeSelf()) return o;
  }
  return nullptr;
}

int32_t VantorTutorial::ShownHintIndex() const {
  for (const auto& lesson : kLessons) {
    if (!(this->*lesson.flag)) continue;
    const auto& hints = this->*lesson.hints;
    for (size_t i = 0; i < hints.size(); ++i)
      if (GameObject* o = hints[i].get(); o && o->activeSelf()) return static_cast<int32_t>(i);
  }
  return -1;
}

// A hint that shows a panel's button the player has closed, or a placement the player cancelled,
// would wait for ever: after two frames without its target the lesson goes back to where the
// target comes from.
void VantorTutorial::FallBackWhereTargetIsGone() {
  GameObject* shown = ShownHint();
  VantorTutorialHint* hint = shown ? shown->GetComponent<VantorTutorialHint>() : nullptr;
  // Hints with a negative `backTo` or no target never fall back. A world target outside the
  // camera's viewport also yields no rectangle and so counts as missing.
  if (!hint || hint->backTo < 0 || hint->target.kind == HintTarget::Kind::None || hint->RectOf(hint->target)) {
    targetMissing_ = 0;
    return;
  }
  if (++targetMissing_ < 2) return;
  for (const auto& lesson : kLessons)
    if (this->*lesson.flag) {
      // Keeps step and hint paired: `backTo` 1 gives step 2, whose hint has index 1. Step also
      // resets `targetMissing_`, so the earlier hint gets its own two frames.
      currentStep = hint->backTo + 1;
      Step(lesson, hint->backTo);
      return;
    }
}

// --- Hooks. Where the rest-area and the waremine lesson wait for the same action, the rest-area
// lesson is asked first.

void VantorTutorial::OnMarketOpened() {
  // Advance returns false when the first lesson is not waiting for this action, and then the
  // second is tried.
  if (!Advance(kLessons[kRestArea], 1)) Advance(kLessons[kWaremine], 1);
}

void VantorTutorial::OnBuildingsMenu() {
  if (!Advance(kLessons[kRestArea], 2)) Advance(kLessons[kWaremine], 2);
}

void VantorTutorial::OnBuyPressed(TypeBuilding kind) {
  if (kind == TypeBuilding::RestArea) Advance(kLessons[kRestArea], 3);
  if (kind == TypeBuilding::Waremine) Advance(kLessons[kWaremine], 3);
}

void VantorTutorial::OnStickTilted() {
  if (!Advance(kLessons[kRestArea], 4)) Advance(kLessons[kWaremine], 4);
}

// The press that bought the thing is not a move of its ghost: the step must have begun on an
// earlier frame.
void VantorTutorial::OnGhostMoved() {
  // Returning early leaves the step as it is, so a move on a later frame still counts.
  if (scene().time().frameCount == stepFrame_) return;
  OnStickTilted();
}

void VantorTutorial::OnPlacementConfirmed() {
  if (!Advance(kLessons[kRestArea], 5)) Advance(kLessons[kWaremine], 5);
}

void VantorTutorial::OnReturnToCenter() { Advance(kLessons[kRestArea], 6); }
void VantorTutorial::OnCenterPanelOpened() { Advance(kLessons[kRestArea], 7); }
void VantorTutorial::OnRecruited() { Advance(kLessons[kRestArea], 8); }
// Step 9 becomes 10, the end step, so this closes the lesson and brings up its follow-up page.
void VantorTutorial::OnCenterPanelClosed() { Advance(kLessons[kRestArea], 9); }

void VantorTutorial::OnJobPanelOpened(TypeBuilding kind) {
  if (kind == TypeBuilding::Waremine) Advance(kLessons[kWaremine], 6);
}

void VantorTutorial::OnWorkerEmployed(TypeBuilding kind) {
  if (kind == TypeBuilding::Waremine) Advance(kLessons[kWaremine], 7);
}

// Raises the step to 9, where the waremine lesson ends.
void VantorTutorial::OnJobPanelClosed() { Advance(kLessons[kWaremine], 8); }

void VantorTutorial::OnClassPanelOpened() { Advance(kLessons[kClass], 1); }
void VantorTutorial::OnClassTaskCompleted() { Advance(kLessons[kClass], 2); }
void VantorTutorial::OnClassPanelClosed() { Advance(kLessons[kClass], 3); }

}  // namespace vantor
