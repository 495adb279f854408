#pragma once
// The kitchen: its workers roast corn and cook grits at the campfires inside its work area.

#include "buildings/VantorDoorKitchen.h"
#include "buildings/VantorJobBuilding.h"

namespace vantor {

class OrvKitchenArea;

class VantorBuildingKitchen : public ComponentOf<VantorBuildingKitchen, VantorJobBuilding> {
 public:
  VantorConstant::TypeBuilding TypeBuilding = VantorConstant::TypeBuilding::Kitchen;  // the kind
  std::vector<Ref<VantorDoorKitchen>> allDoor;  // the job doors, in order (template)
  SiteList allCampFire;
  Ref<OrvKitchenArea> areaWorking;  // template

  const char* NamePrefix() const override { return "kitchen"; }
  int32_t DoorCount() const override { return static_cast<int32_t>(allDoor.size()); }
  VantorJobDoor* DoorAt(int32_t index) const override { return allDoor[static_cast<size_t>(index)].get(); }
  GameObject* AreaObject() const override;
  int32_t SiteListCount() const override { return 1; }
  SiteList& SiteListAt(int32_t) override { return allCampFire; }
  VantorConstant::TypeBuilding GetBuildingType() const override { return TypeBuilding; }
  void RemapRefs(CloneMap& map) override;
};

}  // namespace vantor
