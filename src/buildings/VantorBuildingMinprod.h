#pragma once
// The minprod: its workers forge barrels and bowls at anvils, draw water from cacti, press corn
// oil at minpresses and pump black oil, all at the sites inside its work area.

#include "buildings/VantorDoorMinprod.h"
#include "buildings/VantorJobBuilding.h"

namespace vantor {

class OrvMinprodArea;

class VantorBuildingMinprod : public ComponentOf<VantorBuildingMinprod, VantorJobBuilding> {
 public:
  VantorConstant::TypeBuilding TypeBuilding = VantorConstant::TypeBuilding::Minprod;  // the kind
  std::vector<Ref<VantorDoorMinprod>> allDoor;  // the job doors, in order (template)
  SiteList allExtensionAnvil;
  SiteList allExtensionCactus;
  SiteList allExtensionMinpress;
  SiteList allExtensionPumpjack;
  Ref<OrvMinprodArea> areaWorking;  // template

  const char* NamePrefix() const override { return "minprod"; }
  int32_t DoorCount() const override { return static_cast<int32_t>(allDoor.size()); }
  VantorJobDoor* DoorAt(int32_t index) const override { return allDoor[static_cast<size_t>(index)].get(); }
  GameObject* AreaObject() const override;
  int32_t SiteListCount() const override { return 4; }
  SiteList& SiteListAt(int32_t index) override;
  VantorConstant::TypeBuilding GetBuildingType() const override { return TypeBuilding; }
  void RemapRefs(CloneMap& map) override;
};

}  // namespace vantor
