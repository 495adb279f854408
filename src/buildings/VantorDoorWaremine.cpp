/*
 * Defined where the building class is complete, so its pointer converts to the base.
 */
#include "buildings/VantorDoorWaremine.h"

#include "buildings/VantorBuildingWaremine.h"

namespace vantor {

VantorJobBuilding* VantorDoorWaremine::OwningBuilding() const { return targetBuilding.get(); }

}  // namespace vantor
