#pragma once
// The demolition panel: asks before the chosen building is pulled down. A scene singleton; the
// job-building and rest-area panels open it on the building they show (ShowUI(building)).
//
// Confirming pulls the building down at once (VantorBuilding::Demolish): cue 2 and 100 Trash in
// the ledger on the press itself, whatever else this frame did to the building before or after
// (a repair, a bullet, a second press), and the building is gone at the end of the frame. Nothing
// else is given back.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorIBuilding;

class VantorBuildingDestroy : public ComponentOf<VantorBuildingDestroy> {
 public:
  static inline Ref<VantorBuildingDestroy> current;

  Ref<GameObject> containerUI;
  Ref<GameObject> targetBuilding;  // set by the panel that opens this one

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override {
    map.Remap(containerUI);
    map.Remap(targetBuilding);
  }

  // Cue 3 (alarm) and show the confirmation.
  void ShowUI();
  // Chooses `building` and shows the confirmation.
  void ShowUI(GameObject& building);
  // Cue 0 and hide.
  void HiddenUI();
  // Refused with cue 1 when no building is chosen or it is already being destroyed.
  void BuildingDestroy();

  VantorIBuilding* Building() const;
};

}  // namespace vantor
