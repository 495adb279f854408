/*
 * Runs the life of a production site around one worker slot, while the derived kind supplies the
 * job through MachineStep and Presence. SetWorker fills the slot and Release empties it together
 * with _isUsed, the flag that BeginCondition checks so that jobs do not overlap. Loss of all
 * health and Demolish both end in Wreck, and OnDestroy takes the site out of the registry on any
 * other way out.
 */
#include "extensions/VantorExtension.h"

#include <algorithm>

#include "buildings/VantorTap.h"
#include "core/VantorInt32.h"
#include "core/VantorManager.h"
#include "extensions/JobSite.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Navigation.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "workers/VantorWorker.h"

namespace vantor {

std::optional<std::string> VantorExtension::GetNameWorker() const { return JobSite::NameOf(targetWorker); }

bool VantorExtension::HeldBy(const VantorWorker& worker) const { return JobSite::Names(targetWorker, worker); }

bool VantorExtension::HaveWorker() const { return static_cast<bool>(targetWorker); }

void VantorExtension::SetWorker(VantorWorker& worker) {
  // The first accepted worker keeps the slot; a later one is turned away without notice until the
  // slot is emptied.
  if (targetWorker || !worker.job_Ready || !Accepts(worker)) return;
  targetWorker = Ref<VantorWorker>(&worker);
}

void VantorExtension::SetNoWorker() { targetWorker.Reset(); }

GameObject* VantorExtension::GetPlace() const { return &gameObject(); }

std::string VantorExtension::GetName() const {
  const VantorManager* m = VantorManager::current.get();
  return m ? m->GetName(GetType()) : std::string();
}

bool VantorExtension::AddHealth(int32_t amount) {
  if (currentHealth >= maxHealth) return false;
  currentHealth = SaturatingAdd(currentHealth, amount);
  return true;
}

bool VantorExtension::IsPointerOverUIObject() const {
  return scene().ui().IsPointerOverUi(scene().platform().input.pointerPosition);
}

bool VantorExtension::Accepts(const VantorWorker& worker) const { return worker.job_TargetExtension == GetType(); }

bool VantorExtension::BeginCondition(const VantorWorker& worker, TypeExtension kind) const {
  return !_isUsed && !worker.job_Finished && worker.job_TargetExtension == kind;
}

void VantorExtension::Start() {
  if (VantorManager* m = VantorManager::current.get()) {
    if (!m->IsRegistered(*this)) m->RegisterExtension(*this);
  }
  scene().navigation().RescanBeforeWalking();
  if (HasWorkingSound()) _audioWorking = Ref<AudioSource>(gameObject().GetComponent<AudioSource>());
  JobSite::TakeName(gameObject(), NamePrefix());
  FirstFrame();
}

void VantorExtension::Update() {
  // The object lasts until the end of the frame, so the steps below still run once after a wreck.
  if (currentHealth <= 0) Wreck();
  HandleTap();
  MachineStep();
  // The slot is read after MachineStep, so a worker dropped there is not served in this frame.
  if (VantorWorker* w = Worker()) Presence(*w);
}

void VantorExtension::OnDestroy() {
  // However it goes (wreck, demolition, the scene closing), the registry never keeps it.
  if (VantorManager* m = VantorManager::current.get()) m->UnregisterExtension(*this);
}

void VantorExtension::Wreck() {
  // Demolish and the health check in Update can both arrive here before the object is gone; the
  // flag makes sure the Trash is paid once.
  if (wrecked_) return;
  wrecked_ = true;
  if (VantorManager* m = VantorManager::current.get()) {
    m->UnregisterExtension(*this);
    m->AddResource(TypeConsumable::Trash, kWreckTrash);
  }
  scene().Destroy(gameObject());
}

void VantorExtension::Demolish() {
  // Subtracting the larger value brings health to zero or below in either case: 80 of 100 ends at
  // -20, and 120 of 100 ends at 0.
  currentHealth -= std::max(maxHealth, currentHealth);
  Wreck();
}

void VantorExtension::HandleTap() {
  if (!ConsumeTap(*this, _isMe)) return;
  // The panel has the camera follow the extension it shows, the anvil as every other kind.
  if (OrvToolsExtension* panel = OrvToolsExtension::current.get()) {
    // The target is set first because ShowUI reads it for the name and the camera.
    panel->targetExtension = Ref<GameObject>(&gameObject());
    panel->ShowUI();
  }
}

void VantorExtension::RestartWorkingEffect() {
  if (_isUsed) JobSite::RestartWorkingEffect(*this, _audioWorking, _effectWorking);
}

void VantorExtension::StopWorking() { JobSite::StopWorking(*this, _audioWorking, _effectWorking); }

// Unlike the field places' Release, this one leaves sound and effect running; StopWorking is a
// separate call.
void VantorExtension::Release() {
  targetWorker.Reset();
  _isUsed = false;
}

bool VantorExtension::SendHomeIfTired(VantorWorker& worker) {
  // Energy equal to the cost is enough: at a cost of 5, a worker with 5 stays and one with 4 is
  // let go. After a true result the slot is empty, so the caller must not start the job.
  if (worker.currentEnergy >= energyConsume) return false;
  worker.job_NoEnergy = true;
  Release();
  return true;
}

VantorWorker* VantorExtension::Worker() const { return targetWorker.get(); }

}  // namespace vantor
