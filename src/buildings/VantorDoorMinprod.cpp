/*
 * Converting to the base pointer needs the full building class, hence this separate definition.
 */
#include "buildings/VantorDoorMinprod.h"

#include "buildings/VantorBuildingMinprod.h"

namespace vantor {

VantorJobBuilding* VantorDoorMinprod::OwningBuilding() const { return targetBuilding.get(); }

}  // namespace vantor
