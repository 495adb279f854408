#pragma once
// The JSON summary vantor-sim prints: what a designer (or a test) reads to see how an economy went.
// Keys and their order are stable; new keys are only ever added.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"

namespace vantor {

class Scene;

nlohmann::ordered_json ColonySummary(const Scene& scene, uint64_t seed, double seconds,
                                     const std::vector<ActionOutcome>& outcomes);

}  // namespace vantor
