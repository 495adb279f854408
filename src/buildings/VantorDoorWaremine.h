#pragma once
// The job door of a waremine; it starts out asking for AsdiumOre.

#include "buildings/VantorJobDoor.h"

namespace vantor {

class VantorBuildingWaremine;

class VantorDoorWaremine : public ComponentOf<VantorDoorWaremine, VantorJobDoor> {
 public:
  Ref<VantorBuildingWaremine> targetBuilding;  // set in the building's template

  VantorDoorWaremine() { targetResource = TypeConsumable::AsdiumOre; }
  VantorJobBuilding* OwningBuilding() const override;
  void RemapRefs(CloneMap& map) override { map.Remap(targetBuilding); }
};

}  // namespace vantor
