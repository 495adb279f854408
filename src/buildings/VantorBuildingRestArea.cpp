/*
 * Hands the shared building code its door objects and its panel; remapping covers just the doors.
 */
#include "buildings/VantorBuildingRestArea.h"

#include "buildings/VantorIBuildingPanel.h"

namespace vantor {

// The index is not checked and must lie in 0 to DoorCount() - 1; an empty door reference gives
// nullptr.
GameObject* VantorBuildingRestArea::DoorObjectAt(int32_t index) const {
  VantorDoorRestArea* door = allDoors[static_cast<size_t>(index)].get();
  return door ? &door->gameObject() : nullptr;
}

void VantorBuildingRestArea::RemapRefs(CloneMap& map) { RemapAll(map, allDoors); }

VantorIBuildingPanel* VantorBuildingRestArea::Panel() const { return VantorIBuildingPanel::restAreaPanel.get(); }

}  // namespace vantor
