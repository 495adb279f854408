/*
 * Turns the colony's class points into the class panel's header and rows, and pays out a task
 * completed from its row. The panel takes the points from the manager and the threshold from the
 * ladder, then clones a template row for each matching record or task. A row passes its button
 * press to the panel's MarkCompleted, which updates the task and the manager before both lists are
 * rebuilt. Rows keep plain pointers into the catalogs and the task registry, while the singletons
 * are looked up at each use and may be missing.
 */
#include "progression/VantorClassHub.h"

#include <string>
#include <vector>

#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/LumoToast.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "progression/VantorClass.h"
#include "progression/VantorClassTask.h"
#include "progression/VantorIClassTutorial.h"
#include "progression/VantorITask.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

void Cue(int cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

int32_t ClassPoints() {
  const VantorManager* manager = VantorManager::current.get();
  return manager ? manager->classPointExperiences : 0;
}

int32_t NextClassPoint(int32_t points) {
  const VantorClass* ladder = VantorClass::current.get();
  return ladder ? ladder->GetNextClassPoint(points) : 0;
}

// Writes only on a difference, so the refreshes made every frame leave an unchanged label
// untouched.
void SetText(Label* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

void DestroyChildren(Scene& scene, GameObject* parent) {
  if (!parent) return;
  // Walks a copy of the child list, so whatever Destroy does to the parent's own list cannot upset
  // the loop.
  for (GameObject* child : std::vector<GameObject*>(parent->children())) scene.Destroy(*child);
}

// Unlocked above `points` and at or below `next`: what reaching the next grade brings.
bool UnlocksNext(int32_t needClassPoint, int32_t points, int32_t next) {
  // With 10 points and a threshold of 15, needs of 11 to 15 pass while 10 and 16 fail. Beyond the
  // ladder the threshold is 0, so nothing passes for a point count of zero or more.
  return needClassPoint > points && needClassPoint <= next;
}

}  // namespace

// --- Preview rows.

void VantorItemClassUnlock::Start() {
  // A record without a sprite is passed over as if it were unset, so its name is not shown either.
  // The panel stores the record right after cloning, before this first-frame call.
  const Sprite* icon = nullptr;
  const std::string* name = nullptr;
  if (dataConsumable && dataConsumable->sprite) {
    icon = dataConsumable->sprite;
    name = &dataConsumable->name;
  } else if (dataBuilding && dataBuilding->sprite) {
    icon = dataBuilding->sprite;
    name = &dataBuilding->name;
  } else if (dataExtension && dataExtension->sprite) {
    icon = dataExtension->sprite;
    name = &dataExtension->name;
  }
  if (!name) return;  // the template's looks stay
  if (Image* image = iconUnlock.get()) image->sprite = icon;
  if (Label* label = textUnlock.get()) label->SetTerm(*name);
}

void VantorItemClassUnlock::RemapRefs(CloneMap& map) {
  map.Remap(iconUnlock);
  map.Remap(textUnlock);
}

// --- Task rows.

void VantorItemClassTask::Start() {
  if (Image* icon = textIconTask.get(); icon && dataTask) icon->sprite = dataTask->GetIcon();
}

void VantorItemClassTask::Update() {
  if (!dataTask) return;
  SetText(textTaskName.get(), dataTask->GetName());
  // Compares the term key and not the shown text, which may be a translation, so the term is set
  // again only when the key changes.
  if (Label* description = textTaskDescription.get(); description && description->termKey != dataTask->GetDescription())
    description->SetTerm(dataTask->GetDescription());
  // Progress past the target is shown as it is (120/100).
  SetText(textInfoProgress.get(), std::to_string(dataTask->GetTotalHave()) + "/" + std::to_string(dataTask->GetTargetValue()));
}

void VantorItemClassTask::RemapRefs(CloneMap& map) {
  map.Remap(textIconTask);
  map.Remap(textTaskName);
  map.Remap(textTaskDescription);
  map.Remap(textInfoProgress);
  map.Remap(hub);
}

void VantorItemClassTask::MarkCompleted() {
  // The panel plays the cue for the outcome; a row without a panel plays the refusal cue itself.
  if (VantorClassHub* panel = hub.get())
    panel->MarkCompleted(dataTask);
  else
    Cue(1);
}

// --- The panel.

void VantorClassHub::RemapRefs(CloneMap& map) {
  map.Remap(containerUI);
  map.Remap(textMyClass);
  map.Remap(textClassInfoPoint);
  map.Remap(sliderProgressClass);
  map.Remap(parentItem);
  map.Remap(itemUI);
  map.Remap(containerNextUnlock);
  map.Remap(templateItemUnlock);
  map.Remap(emptyNextUnlock);
  map.Remap(tutorial);
}

void VantorClassHub::Start() { UIBuilding::EnlistPanel(containerUI); }

void VantorClassHub::Update() {
  if (GameObject* panel = containerUI.get(); panel && panel->activeInHierarchy()) RefreshHeader();
}

void VantorClassHub::RefreshHeader() {
  const int32_t points = ClassPoints();
  const VantorClass* ladder = VantorClass::current.get();
  // Without a ladder, or beyond its end, the grade is empty and the threshold 0, so 120 points
  // read "120/0".
  const int32_t next = NextClassPoint(points);
  if (Label* label = textMyClass.get()) {
    const std::string title = scene().platform().localization.GetTranslation("class.my-class");
    SetText(label, title + ": " + (ladder ? ladder->GetClassNama(points) : std::string()));
  }
  SetText(textClassInfoPoint.get(), std::to_string(points) + "/" + std::to_string(next));
  if (Slider* slider = sliderProgressClass.get()) {
    slider->maxValue = static_cast<float>(next);
    slider->SetValueWithoutNotify(static_cast<float>(points));
  }
}

void VantorClassHub::ShowUI() {
  GameObject* panel = containerUI.get();
  if (!panel) return;
  Start();  // listed before the first close-all, whichever frame the panel opens on
  UpdateTaskData();
  UpdateNextClassUnlock();
  if (UIBuilding* ui = UIBuilding::current.get()) {
    ui->ShowPanel(*panel);  // closes the others; cue 0
  } else {
    Cue(0);
    panel->SetActive(true);
  }
  // Update leaves the header alone while the panel is closed, so it is brought up to date here at
  // opening.
  RefreshHeader();
  if (VantorIClassTutorial* t = tutorial.get()) t->OnClassPanelOpened();
}

void VantorClassHub::HiddenUI() {
  GameObject* panel = containerUI.get();
  if (!panel) return;
  // Read before the panel is switched off: hiding a closed panel still plays the cue but tells the
  // tutorial nothing.
  const bool wasOpen = panel->activeSelf();
  Cue(0);
  panel->SetActive(false);
  if (wasOpen)
    if (VantorIClassTutorial* t = tutorial.get()) t->OnClassPanelClosed();
}

void VantorClassHub::UpdateNextClassUnlock() {
  GameObject* list = containerNextUnlock.get();
  DestroyChildren(scene(), list);
  const int32_t points = ClassPoints();
  const int32_t next = NextClassPoint(points);
  const GameObject* row = templateItemUnlock.get();
  int32_t shown = 0;
  // Counts only when a row is made, so without a list or a template `shown` stays 0 and the empty
  // notice appears.
  const auto add = [&](auto setRecord) {
    if (!list || !row) return;
    GameObject& made = scene().Instantiate(*row, list);
    if (VantorItemClassUnlock* item = made.GetComponent<VantorItemClassUnlock>()) setRecord(*item);
    ++shown;
  };
  if (const VantorBuildings* catalog = VantorBuildings::current.get())
    for (const VantorDataBuilding& record : catalog->buildings)
      if (UnlocksNext(record.needClassPoint, points, next)) add([&](VantorItemClassUnlock& i) { i.dataBuilding = &record; });
  if (const VantorExtensions* catalog = VantorExtensions::current.get())
    for (const VantorDataExtension& record : catalog->extensions)
      if (UnlocksNext(record.needClassPoint, points, next)) add([&](VantorItemClassUnlock& i) { i.dataExtension = &record; });
  if (const VantorConsumables* catalog = VantorConsumables::current.get())
    for (const VantorDataConsumable& record : catalog->consumables)
      if (UnlocksNext(record.needClassPoint, points, next)) add([&](VantorItemClassUnlock& i) { i.dataConsumable = &record; });
  if (GameObject* empty = emptyNextUnlock.get()) empty->SetActive(shown == 0);
}

void VantorClassHub::UpdateTaskData() {
  GameObject* list = parentItem.get();
  DestroyChildren(scene(), list);
  const VantorClassTask* registry = VantorClassTask::current.get();
  const GameObject* row = itemUI.get();
  if (!registry || !list || !row) return;
  const int32_t points = ClassPoints();
  for (VantorITask* task : registry->allTask) {
    // A need equal to the points is enough: at 5 points a task needing 5 is listed and one needing
    // 6 waits.
    if (task->GetNeedPoint() > points || task->CheckIfFinished()) continue;
    GameObject& made = scene().Instantiate(*row, list);
    if (VantorItemClassTask* item = made.GetComponent<VantorItemClassTask>()) {
      item->dataTask = task;
      item->hub = Ref<VantorClassHub>(this);
      item->Update();  // its texts show from the frame it appears in
    }
  }
}

bool VantorClassHub::MarkCompleted(VantorITask* task) {
  // A finished task is refused as well: a second tap on its row in the frame it was completed in
  // (the row goes only at the frame's end) must not pay twice.
  if (!task || task->CheckIfFinished() || task->GetTotalHave() < task->GetTargetValue()) {
    Cue(1);
    return false;
  }
  if (VantorIClassTutorial* t = tutorial.get()) t->OnClassTaskCompleted();
  // Set before the rebuild below, which skips finished tasks, so this one gets no new row.
  task->SetFinished(true);
  Cue(0);
  VantorManager* manager = VantorManager::current.get();
  // Raised before the lists are rebuilt, so going from 4 to 5 points brings in a task needing 5
  // right away.
  if (manager) ++manager->classPointExperiences;
  task->SendResources();
  if (manager) manager->AddResource(TypeConsumable::CloudCredit, 1);
  if (LumoToast* toast = LumoToast::current.get())
    toast->MakeToast(scene().platform().localization.GetTranslation("class.task.reward"));
  UpdateTaskData();
  UpdateNextClassUnlock();
  if (manager) {
    // Recorded before the save, so that the save can include this completion.
    manager->tasksFinished.push_back(task->GetTaskID());
    manager->SaveGameData();
  }
  return true;
}

}  // namespace vantor
