#pragma once
// The work area of a minprod: lists the anvils, cacti, minpresses and pumpjacks standing in it.

#include <array>

#include "buildings/OrvWorkArea.h"
#include "buildings/VantorBuildingMinprod.h"

namespace vantor {

class OrvMinprodArea : public ComponentOf<OrvMinprodArea, OrvWorkAreaOf<VantorBuildingMinprod>> {
 public:
  // Indices follow the site lists: allExtensionAnvil, allExtensionCactus, allExtensionMinpress,
  // allExtensionPumpjack.
  static constexpr std::array<OrvWorkAreaKeyword, 4> kKeywords{
      {{"anvil", 0}, {"cactus", 1}, {"minpress", 2}, {"pumpjack", 3}}};

  std::span<const OrvWorkAreaKeyword> Keywords() const override { return kKeywords; }
};

}  // namespace vantor
