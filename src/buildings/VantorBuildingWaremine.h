#pragma once
// The waremine: its workers mine ore at deposits and pick corn and grapes in the fields inside
// its work area.

#include "buildings/VantorDoorWaremine.h"
#include "buildings/VantorJobBuilding.h"

namespace vantor {

class OrvWaremineArea;

class VantorBuildingWaremine : public ComponentOf<VantorBuildingWaremine, VantorJobBuilding> {
 public:
  std::vector<Ref<VantorDoorWaremine>> allDoor;  // the job doors, in order (template)
  SiteList allCorn;        // ripe corn of corn fields
  SiteList allCornField;   // corn-field extensions
  SiteList allAsdiumOre;   // ore deposits
  SiteList allGrape;       // grape bunches of vineyards
  SiteList allVineyard;    // vineyard extensions
  Ref<OrvWaremineArea> areaWorking;  // template

  const char* NamePrefix() const override { return "waremine"; }
  int32_t DoorCount() const override { return static_cast<int32_t>(allDoor.size()); }
  VantorJobDoor* DoorAt(int32_t index) const override { return allDoor[static_cast<size_t>(index)].get(); }
  GameObject* AreaObject() const override;
  int32_t SiteListCount() const override { return 5; }
  SiteList& SiteListAt(int32_t index) override;
  TypeBuilding GetBuildingType() const override { return TypeBuilding::Waremine; }
  void RemapRefs(CloneMap& map) override;
};

}  // namespace vantor
