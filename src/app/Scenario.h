#pragma once
// A designer's scenario for vantor-sim: a seed, a length, starting amounts and class points, and a list of timed
// actions (place, recruit, employ). Parsing checks everything it can before the run; what can
// only be known while the colony runs (a spot that is taken, a worker without a home) is refused
// then and reported in the summary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/VantorConstant.h"

namespace vantor {

struct ScenarioAction {
  enum class Kind { Place, Recruit, Employ };
  Kind kind = Kind::Place;
  double at = 0;  // game seconds
  std::string where;  // the action's place in the file, for reports ("/actions/2")
  // place
  std::optional<TypeBuilding> building;
  std::optional<TypeExtension> extension;
  float x = 0, z = 0, rotation = 0;
  // recruit
  int32_t count = 0;
  // employ
  int32_t worker = 0;      // index among the workers recruited by the scenario, in order
  int32_t placement = 0;   // place: its own index among the place actions, in file order;
                           // employ: the index of the place action whose building it means
  TypeConsumable product = TypeConsumable::None;
};

struct Scenario {
  std::optional<uint64_t> seed;
  std::optional<double> seconds;
  std::vector<std::pair<TypeConsumable, int32_t>> resources;  // amounts set before the first step
  std::optional<int32_t> classPoints;  // the colony's class points before the first step
  std::vector<ScenarioAction> actions;  // in the order they run: by time, then file order
};

// Parses scenario JSON; on failure returns nothing and sets `error` to "<file>: at <place>: ...".
std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error);

}  // namespace vantor
