#pragma once
// A rest area: the home of workers. Each of its doors houses one worker; a worker can be employed
// only once it has a home, so rest areas limit the working population together with the worker
// capacity. It employs nobody itself (GetExtend is empty).

#include <vector>

#include "buildings/VantorBuilding.h"
#include "buildings/VantorDoorRestArea.h"

namespace vantor {

class VantorBuildingRestArea : public ComponentOf<VantorBuildingRestArea, VantorBuilding> {
 public:
  VantorConstant::TypeBuilding TypeBuilding = VantorConstant::TypeBuilding::RestArea;  // the kind
  // The doors, in order (template). The save names only the first two, so templates have two.
  std::vector<Ref<VantorDoorRestArea>> allDoors;

  const char* NamePrefix() const override { return "restarea"; }
  int32_t DoorCount() const override { return static_cast<int32_t>(allDoors.size()); }
  GameObject* DoorObjectAt(int32_t index) const override;
  VantorConstant::TypeBuilding GetBuildingType() const override { return TypeBuilding; }
  VantorIBuildingExtend* GetExtend() override { return nullptr; }
  void RemapRefs(CloneMap& map) override;

 protected:
  VantorIBuildingPanel* Panel() const override;
};

}  // namespace vantor
