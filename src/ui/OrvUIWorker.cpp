/*
 * The whole panel hangs on one reference, targetWorker. ShowWorker and Step set it and call
 * ShowUI, which marks the worker, writes the texts and opens the panel. From then on Update polls
 * it: while it is set, UpdateUIData keeps the camera, marker and texts on that worker; once it is
 * empty, the marker and panel are taken down. Other code can therefore deselect a worker just by
 * resetting the reference, as UIBuilding's close-all does.
 */
#include "ui/OrvUIWorker.h"

#include <algorithm>
#include <string>

#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "production/VantorRecipes.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

void Write(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get(); l && l->text != text) l->text = std::move(text);
}

// "current/max"; the worker caps itself on its own frame, so the panel never shows more than the
// maximum in between.
std::string Pair(int32_t a, int32_t b) { return std::to_string(std::min(a, b)) + "/" + std::to_string(b); }

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

// Registers under two names, so that code knowing only the VantorIWorkerPanel interface reaches
// the same object.
void OrvUIWorker::Awake() {
  current = this;
  VantorIWorkerPanel::current = Ref<VantorIWorkerPanel>(this);
}

void OrvUIWorker::Start() {
  // Enlisting needs UIBuilding::current, which UIBuilding sets in its own Awake, so this waits for
  // Start.
  UIBuilding::EnlistPanel(containerToolsWorker);
}

void OrvUIWorker::RemapRefs(CloneMap& map) {
  for (Ref<Label>* l : {&textWorkerName, &textHealthInfo, &textEnergyInfo, &textStatus}) map.Remap(*l);
  map.Remap(containerToolsWorker);
  map.Remap(targetWorker);
}

VantorWorker* OrvUIWorker::Worker() const {
  GameObject* o = targetWorker.get();
  // An object destroyed this frame may still be reachable through its reference; it counts as
  // nobody selected.
  return o && !o->IsDestroyed() ? o->GetComponent<VantorWorker>() : nullptr;
}

void OrvUIWorker::ShowWorker(GameObject& worker) {
  // Must come before the assignment: it empties targetWorker, and run afterwards it would leave
  // ShowUI with no worker to show.
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // clears the selection
  targetWorker = Ref<GameObject>(&worker);
  ShowUI();
}

// Keeps at most one marker on through marked_: the old worker's goes off before the new one's
// comes on. Null just clears it, and marking the same worker again causes no flicker.
void OrvUIWorker::Mark(VantorWorker* worker) {
  if (VantorWorker* old = marked_.get(); old && old != worker) SetShown(old->part_Pointer, false);
  marked_ = Ref<VantorWorker>(worker);
  if (worker) SetShown(worker->part_Pointer, true);
}

void OrvUIWorker::ShowUI() {
  VantorWorker* worker = Worker();
  if (!worker) return;
  PlayCue(LumoAudioController::kPress);
  if (OrvToolsExtension* tools = OrvToolsExtension::current.get()) SetShown(tools->container, false);
  // Mark remembers a single worker, so this sweep also turns off a pointer it did not switch on
  // itself.
  if (const VantorManager* manager = VantorManager::current.get())
    for (const Ref<VantorWorker>& w : manager->workers)
      if (VantorWorker* other = w.get(); other && other != worker) SetShown(other->part_Pointer, false);
  Mark(worker);
  shownOf_ = RefId();  // write every text afresh
  UpdateUIData();
  SetShown(containerToolsWorker, true);
}

void OrvUIWorker::HiddenUI() {
  PlayCue(LumoAudioController::kPress);
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  SetShown(containerToolsWorker, false);
  // The close-all has already done this and released the camera when a UIBuilding exists;
  // repeating both covers a scene without one. shownOf_ stays set, so the next Update runs its
  // clean-up once and resets it.
  targetWorker.Reset();
  Mark(nullptr);
  if (CameraController* camera = CameraController::current.get()) {
    camera->targetFollowing.Reset();
    camera->isFollow = false;
  }
}

void OrvUIWorker::Update() {
  if (targetWorker) {
    UpdateUIData();
    return;
  }
  // The selection was cleared (by the close-all of the building panels, say), or the worker died:
  // its marker goes, and a panel left showing nobody closes.
  if (marked_ || shownOf_ != RefId()) {
    // After these lines both conditions are false, so the clean-up runs once and not on each idle
    // frame. shownOf_ also catches a worker whose death has already emptied marked_.
    Mark(nullptr);
    shownOf_ = RefId();
    SetShown(containerToolsWorker, false);
  }
}

void OrvUIWorker::UpdateUIData() {
  VantorWorker* worker = Worker();
  if (!worker) return;
  if (CameraController* camera = CameraController::current.get()) {
    if (camera->targetFollowing.get() != &worker->gameObject()) camera->targetFollowing = targetWorker;
    // Set on each call, so following that was switched off elsewhere resumes while a worker is
    // selected.
    camera->isFollow = true;
  }
  // Covers a targetWorker that was set directly, without ShowUI.
  if (marked_.get() != worker) Mark(worker);
  const int32_t now[4] = {worker->currentHealth, worker->maxHealth, worker->currentEnergy, worker->maxEnergy};
  const bool fresh = shownOf_ != worker->refId();
  if (fresh) Write(textWorkerName, worker->gameObject().name());
  if (fresh || now[0] != shown_[0] || now[1] != shown_[1]) Write(textHealthInfo, Pair(now[0], now[1]));
  // When energy falls from 40 to 39 of 50, only this text is formatted, to "39/50"; name and
  // health are left alone.
  if (fresh || now[2] != shown_[2] || now[3] != shown_[3]) Write(textEnergyInfo, Pair(now[2], now[3]));
  for (int i = 0; i < 4; ++i) shown_[i] = now[i];
  shownOf_ = worker->refId();
  if (Label* status = textStatus.get()) {
    const std::string_view term = StatusTerm(*worker);
    // The status is worked out on each call, but the label is given a term only when the key
    // differs from the one it holds.
    if (status->termKey != term) status->SetTerm(std::string(term));
  }
}

// Expects a live manager, an index inside its list and a worker still present there; Step checks
// all three before calling.
void OrvUIWorker::Select(int32_t index) {
  const VantorManager* manager = VantorManager::current.get();
  targetWorker = Ref<GameObject>(&manager->workers[static_cast<size_t>(index)]->gameObject());
  ShowUI();
}

// The list may hold a worker destroyed this frame: stepping passes over it. With nobody to step
// to, the press is refused (the list's length would divide by zero).
void OrvUIWorker::NextWorker() { Step(+1); }
void OrvUIWorker::PrevWorker() { Step(-1); }

void OrvUIWorker::Step(int32_t direction) {
  const VantorManager* manager = VantorManager::current.get();
  const int32_t n = manager ? static_cast<int32_t>(manager->workers.size()) : 0;
  const VantorWorker* selected = Worker();
  // Not listed: next starts at the first worker, previous at the last.
  int32_t i = direction > 0 ? -1 : n;
  for (int32_t k = 0; k < n; ++k)
    if (selected && manager->workers[static_cast<size_t>(k)].get() == selected) i = k;
  for (int32_t step = 1; step <= n; ++step) {
    // The remainder keeps the sign of its left side, so n is added before the second one: from
    // worker 0 of 3, a step back gives (-1 + 3) % 3 = 2, the last. The n-th step lands on the
    // starting worker again, so a lone worker is simply reselected.
    const int32_t k = ((i + direction * step) % n + n) % n;
    if (const VantorWorker* w = manager->workers[static_cast<size_t>(k)].get(); w && !w->gameObject().IsDestroyed())
      return Select(k);
  }
  PlayCue(LumoAudioController::kRefused);
}

void OrvUIWorker::MoveAt(VantorWorker& worker, Vec3 position) {
  // A worker with an agent is moved through it, so that the two agree on the place.
  if (NavAgent* agent = worker.agent.get())
    agent->Warp(position);
  else
    worker.gameObject().SetPosition(position);
}

void OrvUIWorker::GoToRestArea() {
  VantorWorker* worker = Worker();
  if (!worker) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  PlayCue(LumoAudioController::kPress);
  VantorDoorRestArea* home = worker->targetDoorRestArea.get();
  if (!home) {
    // The press cue has already sounded, whether or not the search finds a door.
    worker->FindRestArea();
    return;
  }
  MoveAt(*worker, home->gameObject().Position());
  worker->ResetAnimation();
  // StatusTerm reads these flags; left set, the panel could still say working or carrying for a
  // worker just sent home.
  worker->job_Working = false;
  worker->job_Finished = false;
}

bool OrvUIWorker::Feed(VantorWorker& worker) {
  const bool hungry = worker.currentEnergy < worker.maxEnergy || worker.currentHealth < worker.maxHealth;
  const VantorRecipes* recipes = VantorRecipes::current.get();
  // The order matters: EatSomething is reached only for a worker that lacks something. Energy
  // 50/50 with health 80/100 is enough to count as hungry.
  const bool ate = hungry && recipes && recipes->EatSomething(worker);
  PlayCue(ate ? LumoAudioController::kPress : LumoAudioController::kRefused);
  return ate;
}

void OrvUIWorker::EatGrits() {
  VantorWorker* worker = Worker();
  if (!worker) return;
  if (Feed(*worker)) UpdateUIData();
}

// The first match wins, so a worker with neither home nor job reports no-home. The views returned
// point at string literals and stay valid. Without a manager the storage test is passed over.
std::string_view OrvUIWorker::StatusTerm(const VantorWorker& worker) {
  if (!worker.targetDoorRestArea) return "workerpanel.status.no-home";
  VantorIJobDoor* door = worker.targetJob.get();
  if (!door || !door->GetDoor()) return "workerpanel.status.no-job";
  if (const VantorManager* manager = VantorManager::current.get(); manager && !manager->AvailabelStorage())
    return "workerpanel.status.storage-full";
  if (worker.job_NoEnergy) return "workerpanel.status.too-tired";
  if (worker.job_Working) return "workerpanel.status.working";
  if (worker.job_Finished) return "workerpanel.status.carrying";
  // Ready inside its door with no site, and kept at the door: the dispatcher found nothing to
  // send it to (a worker it sent off has the site as its destination).
  const NavAgent* agent = worker.agent.get();
  const GameObject* office = door->GetDoor();
  Vec3 toDoor = agent ? agent->destination() - office->Position() : Vec3{};
  // Height is ignored: a destination off by (0.6, 3, 0.6) is about 0.85 away on the ground and
  // counts as at the door. A worker without an agent has a zero distance and counts too.
  toDoor.y = 0;
  if (worker.job_Ready && worker._inOffice && !worker.targetJobPlace && toDoor.Length() < 1.0f) {
    const VantorRecipes* recipes = VantorRecipes::current.get();
    if (recipes && !recipes->CheckRecipeAvailable(door->GetActiveTargetResources()))
      return "workerpanel.status.no-materials";
    return "workerpanel.status.no-site";
  }
  return "workerpanel.status.walking";
}

}  // namespace vantor
