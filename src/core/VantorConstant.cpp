/*
 * Converts enumeration values to names and back through one table per enumeration, where a name's
 * index is its numeric value, so whatever name a kind yields parses back to that kind.
 */
#include "core/VantorConstant.h"

#include <array>

namespace vantor {
namespace {

// Order must follow the enumerators' numbers: Corn is 7, so "Corn" stands at index 7. A size
// larger than the list would leave empty names that an empty input matches.
constexpr std::array<std::string_view, 16> kConsumables = {
    "None", "CloudCredit", "TokenTransaction", "UniqueBone", "Trash", "AsdiumOre", "SolidAsdium", "Corn",
    "RoastedCorn", "Bowl", "Barrel", "Water", "CornOil", "BlackOil", "Grits", "Grape"};
constexpr std::array<std::string_view, 6> kBuildings = {"None", "CoordinateCenter", "RestArea",
                                                        "Waremine", "Kitchen", "Minprod"};
constexpr std::array<std::string_view, 8> kExtensions = {"None", "CornField", "Campfire", "Anvil",
                                                         "Cactus", "Minpress", "Pumpjack", "Vineyard"};
constexpr std::array<std::string_view, 4> kTasks = {"None", "TaskResource", "TaskBuilding", "TaskExtension"};

template <class E, size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, E kind) {
  // A negative kind wraps to a huge index, so the single bound check rejects both -1 and 16 for a
  // consumable.
  auto i = static_cast<size_t>(kind);
  return i < N ? names[i] : std::string_view();
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  // "Kitchen" matches at index 4 and becomes TypeBuilding::Kitchen; "None" also matches, giving
  // the None value rather than nullopt.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view NameOf(TypeConsumable kind) { return Name(kConsumables, kind); }
std::string_view NameOf(TypeBuilding kind) { return Name(kBuildings, kind); }
std::string_view NameOf(TypeExtension kind) { return Name(kExtensions, kind); }
std::string_view NameOf(TypeTask kind) { return Name(kTasks, kind); }
// The enum is spelled out because it appears only in Parse's return type and cannot be deduced.
std::optional<TypeConsumable> ParseConsumable(std::string_view n) { return Parse<TypeConsumable>(kConsumables, n); }
std::optional<TypeBuilding> ParseBuilding(std::string_view n) { return Parse<TypeBuilding>(kBuildings, n); }
std::optional<TypeExtension> ParseExtension(std::string_view n) { return Parse<TypeExtension>(kExtensions, n); }
std::optional<TypeTask> ParseTask(std::string_view n) { return Parse<TypeTask>(kTasks, n); }

}  // namespace vantor
