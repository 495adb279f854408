#pragma once
// The job door of a kitchen; it starts out asking for RoastedCorn.

#include "buildings/VantorJobDoor.h"

namespace vantor {

class VantorBuildingKitchen;

class VantorDoorKitchen : public ComponentOf<VantorDoorKitchen, VantorJobDoor> {
 public:
  Ref<VantorBuildingKitchen> targetBuilding;  // set in the building's template

  VantorDoorKitchen() { targetResource = TypeConsumable::RoastedCorn; }
  VantorJobBuilding* OwningBuilding() const override;
  void RemapRefs(CloneMap& map) override { map.Remap(targetBuilding); }
};

}  // namespace vantor
