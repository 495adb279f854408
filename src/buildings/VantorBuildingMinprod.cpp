/*
 * Gives the shared job-building code this kind's marker and its four site lists by index, and
 * remaps its references through a clone map.
 */
#include "buildings/VantorBuildingMinprod.h"

#include "buildings/OrvMinprodArea.h"

namespace vantor {

GameObject* VantorBuildingMinprod::AreaObject() const {
  OrvMinprodArea* area = areaWorking.get();
  return area ? area->marker.get() : nullptr;
}

// The default branch serves index 3, so a fifth list needs its own case and a higher
// SiteListCount().
SiteList& VantorBuildingMinprod::SiteListAt(int32_t index) {
  switch (index) {
    case 0: return allExtensionAnvil;
    case 1: return allExtensionCactus;
    case 2: return allExtensionMinpress;
    default: return allExtensionPumpjack;
  }
}

void VantorBuildingMinprod::RemapRefs(CloneMap& map) {
  RemapAll(map, allDoor);
  for (int32_t i = 0; i < SiteListCount(); ++i) RemapAll(map, SiteListAt(i));
  map.Remap(areaWorking);
}

}  // namespace vantor
