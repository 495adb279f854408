/*
 * Finds the kitchen's ground marker through its work area, and points door, campfire and area
 * references at the clone's parts.
 */
#include "buildings/VantorBuildingKitchen.h"

#include "buildings/OrvKitchenArea.h"

namespace vantor {

GameObject* VantorBuildingKitchen::AreaObject() const {
  OrvKitchenArea* area = areaWorking.get();
  return area ? area->marker.get() : nullptr;
}

void VantorBuildingKitchen::RemapRefs(CloneMap& map) {
  RemapAll(map, allDoor);
  RemapAll(map, allCampFire);
  map.Remap(areaWorking);
}

}  // namespace vantor
