/*
 * Runs a building's life from registration to collapse. Start registers it and settles its number
 * and names, Update then works through health, upkeep and taps, and Collapse takes it out of the
 * registry and pays the Trash. Damage only lowers the health and waits for Update, while Demolish
 * collapses without waiting; the collapsed_ flag they share keeps the payout to one.
 */
#include "buildings/VantorBuilding.h"

#include <algorithm>

#include "buildings/VantorIBuildingPanel.h"
#include "buildings/VantorTap.h"
#include "core/VantorInt32.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"

namespace vantor {

VantorIBuilding* StandingBuilding(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o && !o->IsDestroyed() ? o->GetComponent<VantorIBuilding>() : nullptr;
}

void VantorBuilding::Start() {
  if (VantorManager* manager = VantorManager::current.get()) {
    if (!manager->IsRegistered(*this)) manager->RegisterBuilding(*this);
  }
  scene().navigation().RescanBeforeWalking();  // walkers route around the new building
  // Registration and the rescan above apply to restored buildings too; only numbering is skipped.
  if (isBackup) return;           // the restore has set the number and the names
  const int32_t number = gameObject().GetInstanceID();
  VantorManager* manager = VantorManager::current.get();
  saveInstance = manager ? manager->NumberForNewBuilding(*this, number) : number;
  ApplyNames();
}

void VantorBuilding::OnDestroy() {
  if (VantorManager* manager = VantorManager::current.get()) manager->UnregisterBuilding(*this);
}

std::string VantorBuilding::DoorName(int32_t index) const {
  return "door" + std::to_string(index) + "-" + NamePrefix() + std::to_string(saveInstance);
}

void VantorBuilding::ApplyNames() {
  gameObject().SetName(NamePrefix() + std::to_string(saveInstance));
  for (int32_t i = 0; i < DoorCount(); ++i) {
    GameObject* door = DoorObjectAt(i);
    if (!door) return;
    door->SetName(DoorName(i + 1));
  }
}

bool VantorBuilding::AddHealth(int32_t total) {
  // At 90 of 100, adding 30 gives 120 until Update caps it; a second repair before then is
  // refused.
  if (currentHealth >= maxHealth) return false;
  currentHealth = SaturatingAdd(currentHealth, total);  // capped on the next frame
  return true;
}

void VantorBuilding::Collapse() {
  // Set first, because the object lives on until the frame ends and Update or Demolish may still
  // reach it.
  collapsed_ = true;
  PlayCue(LumoAudioController::kDestroyed);
  if (VantorManager* manager = VantorManager::current.get()) {
    manager->UnregisterBuilding(*this);
    manager->AddResource(TypeConsumable::Trash, kCollapseTrash);
  }
  scene().Destroy(gameObject());  // the doors and the work area go with it
}

void VantorBuilding::Demolish() {
  // Subtracting the larger value leaves zero or less: 80 of 100 becomes -20, 130 of 100 becomes 0.
  currentHealth -= std::max(maxHealth, currentHealth);
  if (!collapsed_) Collapse();
}

void VantorBuilding::Update() {
  if (currentHealth < 1 && !collapsed_) Collapse();
  FrameUpkeep();
  currentHealth = std::min(currentHealth, maxHealth);
  if (ConsumeTap(*this, _isMe)) {
    OnTapExtra();
    if (VantorIBuildingPanel* panel = Panel()) panel->ShowBuilding(gameObject());
  }
}

}  // namespace vantor
