#include "app/Scenario.h"

#include <algorithm>
#include <limits>

#include "app/ColonyRunner.h"
#include "content/DataFile.h"

namespace vantor {
namespace {

// A scenario runs within the runner's own limits; its actions run within it.
constexpr double kMostSeconds = kLongestRun;
constexpr uint64_t kMostSeed = static_cast<uint64_t>(kLargestSeed);
// Workers one recruit action asks for: recruiting stops at the worker capacity anyway.
constexpr int32_t kMostRecruits = 1000000;
// Amounts a scenario sets, as in the resource catalog.
constexpr int32_t kMostAmount = 1000000000;
// Class points a scenario may start with: as many as an amount, well past the top grade.
constexpr int32_t kMostClassPoints = kMostAmount;
// Where a place action may aim: beyond the largest ground, nothing can be built.
constexpr float kMostCoordinate = 10000;

double RunSeconds(const DataNode& n) {
  const std::string expected = "a number of seconds above 0 and at most " + FormatNumber(kMostSeconds);
  float v = n.Number(0, static_cast<float>(kMostSeconds), expected);
  if (!(v > 0)) n.Fail(expected);
  return v;
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error) {
  try {
    DataNode root = ParseJson(text, file);
    root.AllowOnly({"seed", "seconds", "resources", "classPoints", "actions"});
    Scenario s;
    if (auto seed = root.Optional("seed")) s.seed = seed->WholeNumber(kMostSeed);
    if (auto seconds = root.Optional("seconds")) s.seconds = RunSeconds(*seconds);
    if (auto points = root.Optional("classPoints")) s.classPoints = points->Int(0, kMostClassPoints);
    if (auto resources = root.Optional("resources")) {
      for (auto& [name, amount] : resources->Members()) {
        auto kind = ParseConsumable(name);
        if (!kind || *kind == TypeConsumable::None)
          throw ContentError(file + ": at " + amount.pointer() + ": expected a resource kind, found \"" + Excerpt(name) +
                             "\"");
        s.resources.emplace_back(*kind, amount.Int(0, kMostAmount));
      }
    }
    int32_t places = 0;
    int64_t recruits = 0;  // many large recruit actions add up beyond the int32 range
    if (auto actions = root.Optional("actions")) {
      for (const DataNode& a : actions->Items()) {
        ScenarioAction act;
        act.where = a.pointer();
        act.at = a.Has("at") ? a["at"].Number(0, static_cast<float>(kMostSeconds)) : 0.0;
        int verbs = a.Has("place") + a.Has("recruit") + a.Has("employ");
        if (verbs != 1) a.Fail("an action with exactly one of \"place\", \"recruit\" or \"employ\"");
        if (a.Has("place")) {
          a.AllowOnly({"at", "place", "x", "z", "rotation"});
          act.kind = ScenarioAction::Kind::Place;
          DataNode kind = a["place"];
          std::string name = kind.String();
          act.building = ParseBuilding(name);
          act.extension = ParseExtension(name);
          if ((!act.building && !act.extension) || name == "None" || name == "CoordinateCenter")
            kind.Fail("a building or extension kind that can be placed");
          act.x = a["x"].Number(-kMostCoordinate, kMostCoordinate);
          act.z = a["z"].Number(-kMostCoordinate, kMostCoordinate);
          act.rotation = a.Has("rotation") ? a["rotation"].Number(-360, 360) : 0.0f;
          act.placement = places++;
        } else if (a.Has("recruit")) {
          a.AllowOnly({"at", "recruit"});
          act.kind = ScenarioAction::Kind::Recruit;
          act.count = a["recruit"].Int(1, kMostRecruits);
          recruits += act.count;
        } else {
          a.AllowOnly({"at", "employ"});
          act.kind = ScenarioAction::Kind::Employ;
          DataNode e = a["employ"];
          e.AllowOnly({"worker", "building", "product"});
          act.worker = e["worker"].Int(0, std::numeric_limits<int32_t>::max());
          act.placement = e["building"].Int(0, std::numeric_limits<int32_t>::max());
          auto product = ParseConsumable(e["product"].String());
          if (!product || *product == TypeConsumable::None) e["product"].Fail("a resource kind");
          act.product = *product;
          // Indexes count what the file asks for before this action (by file order).
          if (act.worker >= recruits)
            e["worker"].Fail("the index of a worker recruited by an earlier action (" + std::to_string(recruits) +
                             " recruited so far)");
          if (act.placement >= places)
            e["building"].Fail("the index of an earlier place action (" + std::to_string(places) + " so far)");
        }
        s.actions.push_back(act);
      }
    }
    std::stable_sort(s.actions.begin(), s.actions.end(),
                     [](const ScenarioAction& a, const ScenarioAction& b) { return a.at < b.at; });
    return s;
  } catch (const ContentError& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace vantor
