#pragma once
// The work area of a kitchen: lists the campfires standing in it.

#include <array>

#include "buildings/OrvWorkArea.h"
#include "buildings/VantorBuildingKitchen.h"

namespace vantor {

class OrvKitchenArea : public ComponentOf<OrvKitchenArea, OrvWorkAreaOf<VantorBuildingKitchen>> {
 public:
  static constexpr std::array<OrvWorkAreaKeyword, 1> kKeywords{{{"campfire", 0}}};  // allCampFire

  std::span<const OrvWorkAreaKeyword> Keywords() const override { return kKeywords; }
};

}  // namespace vantor
