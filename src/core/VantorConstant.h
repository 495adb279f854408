#pragma once
// The words the whole game speaks: the kinds of resource, building, extension and class task.
// The numbers are written into save files and must never change.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantor {

struct VantorConstant {
  enum class TypeConsumable : int32_t {
    None = 0,
    CloudCredit = 1,
    TokenTransaction = 2,
    UniqueBone = 3,
    Trash = 4,
    AsdiumOre = 5,
    SolidAsdium = 6,
    Corn = 7,
    RoastedCorn = 8,
    Bowl = 9,
    Barrel = 10,
    Water = 11,
    CornOil = 12,
    BlackOil = 13,
    Grits = 14,
    Grape = 15,
  };
  enum class TypeBuilding : int32_t {
    None = 0,
    CoordinateCenter = 1,
    RestArea = 2,
    Waremine = 3,
    Kitchen = 4,
    Minprod = 5,
  };
  enum class TypeExtension : int32_t {
    None = 0,
    CornField = 1,
    Campfire = 2,
    Anvil = 3,
    Cactus = 4,
    Minpress = 5,
    Pumpjack = 6,
    Vineyard = 7,
  };
  enum class TypeTask : int32_t {
    None = 0,
    TaskResource = 1,
    TaskBuilding = 2,
    TaskExtension = 3,
  };

  static constexpr int32_t kConsumableCount = 15;  // kinds other than None
  static constexpr int32_t kBuildingCount = 5;
  static constexpr int32_t kExtensionCount = 7;
};

using TypeConsumable = VantorConstant::TypeConsumable;
using TypeBuilding = VantorConstant::TypeBuilding;
using TypeExtension = VantorConstant::TypeExtension;
using TypeTask = VantorConstant::TypeTask;

// The enumeration names as data files, scenarios and summaries write them ("CloudCredit").
std::string_view NameOf(TypeConsumable kind);
std::string_view NameOf(TypeBuilding kind);
std::string_view NameOf(TypeExtension kind);
std::string_view NameOf(TypeTask kind);
// Exact, case-sensitive; empty for an unknown name.
std::optional<TypeConsumable> ParseConsumable(std::string_view name);
std::optional<TypeBuilding> ParseBuilding(std::string_view name);
std::optional<TypeExtension> ParseExtension(std::string_view name);
std::optional<TypeTask> ParseTask(std::string_view name);

}  // namespace vantor
