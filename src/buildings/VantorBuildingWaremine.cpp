/*
 * Serves the marker and the five site lists that the job-building base walks by index, and remaps
 * them along with the doors.
 */
#include "buildings/VantorBuildingWaremine.h"

#include "buildings/OrvWaremineArea.h"

namespace vantor {

GameObject* VantorBuildingWaremine::AreaObject() const {
  OrvWaremineArea* area = areaWorking.get();
  return area ? area->marker.get() : nullptr;
}

// Index 4 falls to the default branch; RemapRefs reaches only the lists below SiteListCount(), so
// both must grow together.
SiteList& VantorBuildingWaremine::SiteListAt(int32_t index) {
  switch (index) {
    case 0: return allCorn;
    case 1: return allCornField;
    case 2: return allAsdiumOre;
    case 3: return allGrape;
    default: return allVineyard;
  }
}

void VantorBuildingWaremine::RemapRefs(CloneMap& map) {
  RemapAll(map, allDoor);
  for (int32_t i = 0; i < SiteListCount(); ++i) RemapAll(map, SiteListAt(i));
  map.Remap(areaWorking);
}

}  // namespace vantor
