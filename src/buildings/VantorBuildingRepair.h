#pragma once
// The repair panel: shows the chosen building's health and the player's AsdiumOre and
// SolidAsdium, and restores health for one unit of either. A scene singleton; the job-building
// and rest-area panels open it on the building they show (ShowUI(building)).
//
// Refused with cue 1, spending nothing: no building chosen (or it has been destroyed), none of the
// material in storage, the building at full health, or SolidAsdium still locked by class points.
// Once a building has been chosen the texts follow it every frame, shown or not; the panel closes
// by itself when that building is destroyed.

#include <cstdint>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorIBuilding;

class VantorBuildingRepair : public ComponentOf<VantorBuildingRepair> {
 public:
  static inline Ref<VantorBuildingRepair> current;

  Ref<GameObject> containerUI;
  Ref<GameObject> targetBuilding;  // set by the panel that opens this one; never cleared
  Ref<Label> textResourceAsdiumOre;
  Ref<Label> textResourceSolidAsdium;
  Ref<Label> textBenefitAsdiumOre;
  Ref<Label> textBenefitSolidAsdium;
  Ref<Label> textHealth;  // "current/max" of the chosen building
  int32_t healthWAsdiumOre = 5;
  int32_t healthWSolidAsdium = 100;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Cue 0 and show.
  void ShowUI();
  // Chooses `building`, writes the texts and shows the panel.
  void ShowUI(GameObject& building);
  // Cue 0 and hide.
  void HiddenUI();
  void UpdateUIData();
  void RepairWithAsdiumOre() { Repair(TypeConsumable::AsdiumOre, healthWAsdiumOre); }
  void RepairWithSolidAsdium() { Repair(TypeConsumable::SolidAsdium, healthWSolidAsdium); }

  // The chosen building while it stands; nullptr when none was chosen or it is being destroyed.
  VantorIBuilding* Building() const;

 private:
  void Repair(TypeConsumable material, int32_t health);
};

}  // namespace vantor
