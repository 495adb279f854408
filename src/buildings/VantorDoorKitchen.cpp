/*
 * Resolves the door's building here, where the full class allows conversion to the base pointer.
 */
#include "buildings/VantorDoorKitchen.h"

#include "buildings/VantorBuildingKitchen.h"

namespace vantor {

VantorJobBuilding* VantorDoorKitchen::OwningBuilding() const { return targetBuilding.get(); }

}  // namespace vantor
