#pragma once
// The work area of a waremine: lists the ore deposits, the corn fields and their ripe
// corn, and the vineyards and their grape bunches standing in it.

#include <array>

#include "buildings/OrvWorkArea.h"
#include "buildings/VantorBuildingWaremine.h"

namespace vantor {

class OrvWaremineArea : public ComponentOf<OrvWaremineArea, OrvWorkAreaOf<VantorBuildingWaremine>> {
 public:
  // Indices follow the site lists: allCorn, allCornField, allAsdiumOre, allGrape, allVineyard. The
  // longer words come first: a "cornfield" is no "corn", a "grapefield" no "grape".
  static constexpr std::array<OrvWorkAreaKeyword, 5> kKeywords{
      {{"asdiumore", 2}, {"cornfield", 1}, {"corn", 0}, {"grapefield", 4}, {"grape", 3}}};

  std::span<const OrvWorkAreaKeyword> Keywords() const override { return kKeywords; }
};

}  // namespace vantor
