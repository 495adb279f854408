#include "app/Scenario.h"

#include <algorithm>
#include <memory>

#include "content/DataFile.h"

namespace vantor {
namespace {

DataNode Root(const std::string& text, const std::string& file) {
  try {
    auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    return DataNode(root, root.get(), file, "");
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    size_t colon = what.rfind(": ");
    throw ContentError(file + ": byte " + std::to_string(e.byte) + ": expected valid JSON (" +
                       (colon == std::string::npos ? what : what.substr(colon + 2)) + ")");
  }
}

double Seconds(const DataNode& n) {
  float v = n.Float();
  if (v < 0) n.Fail("a number of seconds of at least 0");
  return v;
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error) {
  try {
    DataNode root = Root(text, file);
    root.AllowOnly({"seed", "seconds", "resources", "actions"});
    Scenario s;
    if (auto seed = root.Optional("seed")) s.seed = static_cast<uint64_t>(seed->IntAtLeast(0));
    if (auto seconds = root.Optional("seconds")) s.seconds = Seconds(*seconds);
    if (auto resources = root.Optional("resources")) {
      for (auto& [name, amount] : resources->Members()) {
        auto kind = ParseConsumable(name);
        if (!kind || *kind == TypeConsumable::None)
          throw ContentError(file + ": at " + amount.pointer() + ": expected a resource kind, found \"" + name + "\"");
        s.resources.emplace_back(*kind, amount.Int());
      }
    }
    int32_t places = 0, recruits = 0;
    if (auto actions = root.Optional("actions")) {
      for (const DataNode& a : actions->Items()) {
        ScenarioAction act;
        act.where = a.pointer();
        act.at = a.Has("at") ? Seconds(a["at"]) : 0.0;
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
          act.x = a["x"].Float();
          act.z = a["z"].Float();
          act.rotation = a.Has("rotation") ? a["rotation"].Float() : 0.0f;
          act.placement = places++;
        } else if (a.Has("recruit")) {
          a.AllowOnly({"at", "recruit"});
          act.kind = ScenarioAction::Kind::Recruit;
          act.count = a["recruit"].IntAtLeast(1);
          recruits += act.count;
        } else {
          a.AllowOnly({"at", "employ"});
          act.kind = ScenarioAction::Kind::Employ;
          DataNode e = a["employ"];
          e.AllowOnly({"worker", "building", "product"});
          act.worker = e["worker"].IntAtLeast(0);
          act.placement = e["building"].IntAtLeast(0);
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
