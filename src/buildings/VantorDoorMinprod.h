#pragma once
// The job door of a minprod; it starts out asking for Barrel.

#include "buildings/VantorJobDoor.h"

namespace vantor {

class VantorBuildingMinprod;

class VantorDoorMinprod : public ComponentOf<VantorDoorMinprod, VantorJobDoor> {
 public:
  Ref<VantorBuildingMinprod> targetBuilding;  // set in the building's template

  VantorDoorMinprod() { targetResource = TypeConsumable::Barrel; }
  VantorJobBuilding* OwningBuilding() const override;
  void RemapRefs(CloneMap& map) override { map.Remap(targetBuilding); }
};

}  // namespace vantor
