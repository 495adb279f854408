#include "buildings/VantorBuildingRepair.h"

#include <algorithm>
#include <string>

#include "buildings/VantorIBuilding.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

void Write(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.get(); l && l->text != text) l->text = text;
}

}  // namespace

VantorIBuilding* VantorBuildingRepair::Building() const { return StandingBuilding(targetBuilding); }

void VantorBuildingRepair::Start() {
  UIBuilding::EnlistPanel(containerUI);
}

void VantorBuildingRepair::Update() {
  if (targetBuilding.id().slot == 0) return;  // no building chosen yet
  if (!Building()) {
    // The building collapsed or was pulled down: nothing is left to repair.
    if (GameObject* panel = containerUI.get(); panel && panel->activeSelf()) panel->SetActive(false);
    return;
  }
  UpdateUIData();
}

void VantorBuildingRepair::RemapRefs(CloneMap& map) {
  map.Remap(containerUI);
  map.Remap(targetBuilding);
  for (Ref<Label>* l : {&textResourceAsdiumOre, &textResourceSolidAsdium, &textBenefitAsdiumOre, &textBenefitSolidAsdium,
                        &textHealth})
    map.Remap(*l);
}

void VantorBuildingRepair::ShowUI() { ShowPanelWithCue(containerUI, true, LumoAudioController::kPress); }

void VantorBuildingRepair::ShowUI(GameObject& building) {
  targetBuilding = Ref<GameObject>(&building);
  UpdateUIData();
  ShowUI();
}

void VantorBuildingRepair::HiddenUI() { ShowPanelWithCue(containerUI, false, LumoAudioController::kPress); }

void VantorBuildingRepair::UpdateUIData() {
  Write(textBenefitAsdiumOre, "+" + std::to_string(healthWAsdiumOre));
  Write(textBenefitSolidAsdium, "+" + std::to_string(healthWSolidAsdium));
  if (VantorManager* manager = VantorManager::current.get()) {
    Write(textResourceAsdiumOre, std::to_string(manager->GetDataResource(TypeConsumable::AsdiumOre)));
    Write(textResourceSolidAsdium, std::to_string(manager->GetDataResource(TypeConsumable::SolidAsdium)));
  }
  // A repair's sum stands above the maximum until the building's next frame caps it; the
  // panel shows what the building will keep.
  if (VantorIBuilding* building = Building())
    Write(textHealth, std::to_string(std::min(building->GetCurrentHealth(), building->GetMaxHealth())) + "/" +
                          std::to_string(building->GetMaxHealth()));
}

void VantorBuildingRepair::Repair(TypeConsumable material, int32_t health) {
  VantorManager* manager = VantorManager::current.get();
  VantorIBuilding* building = Building();
  // SolidAsdium cannot be spent before the class points unlock it, as nowhere else in the game.
  if (building && manager && manager->CheckTargetResource(material) && manager->GetDataResource(material) > 0 &&
      building->AddHealth(health)) {
    manager->SubResource(material, 1);
    PlayCue(LumoAudioController::kPress);
    UpdateUIData();
    return;
  }
  PlayCue(LumoAudioController::kRefused);
}

}  // namespace vantor
