/*
 * Holds one chosen building while the player is asked to confirm its demolition. ShowUI stores the
 * choice, Update withdraws the question if that building stops standing, and BuildingDestroy
 * carries it out. Each step resolves the reference anew through Building(), so a building that
 * fell in the meantime is not pulled down again.
 */
#include "buildings/VantorBuildingDestroy.h"

#include <algorithm>

#include "buildings/VantorBuilding.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorTap.h"
#include "engagement/LumoAudioController.h"
#include "ui/UIBuilding.h"

namespace vantor {

VantorIBuilding* VantorBuildingDestroy::Building() const { return StandingBuilding(targetBuilding); }

void VantorBuildingDestroy::Start() {
  UIBuilding::EnlistPanel(containerUI);
}

// Slot 0 counts as no choice made, and then an open panel is left alone.
void VantorBuildingDestroy::Update() {
  // A building that collapsed under fire while the question was open needs no answer.
  if (targetBuilding.id().slot == 0 || Building()) return;
  if (GameObject* panel = containerUI.get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void VantorBuildingDestroy::ShowUI() { ShowPanelWithCue(containerUI, true, LumoAudioController::kAlarm); }

void VantorBuildingDestroy::ShowUI(GameObject& building) {
  targetBuilding = Ref<GameObject>(&building);
  ShowUI();
}

void VantorBuildingDestroy::HiddenUI() { ShowPanelWithCue(containerUI, false, LumoAudioController::kPress); }

void VantorBuildingDestroy::BuildingDestroy() {
  VantorIBuilding* building = Building();
  if (!building) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  if (auto* standing = dynamic_cast<VantorBuilding*>(building))
    standing->Demolish();
  else  // a building kind of another family: it collapses on its own next frame
    building->SubstractHealth(std::max(building->GetMaxHealth(), building->GetCurrentHealth()));
  // Hidden directly instead of through HiddenUI, which would add the press cue.
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
}

}  // namespace vantor
