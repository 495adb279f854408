/*
 * Loads the class tasks from JSON into three lists, one for each kind of target, and copies them
 * into the registry on request. The loader reads the group limit first, then takes each entry
 * through the same steps: allowed keys, exactly one target, an unused id, the target's kind, and
 * the fields all kinds share. The first entry that breaks a rule stops the load, so no partial
 * list is returned.
 */
#include "content/ClassTaskList.h"

#include <unordered_map>

#include "content/DataFile.h"
#include "core/VantorConstant.h"
#include "progression/VantorClassTask.h"

namespace vantor {
namespace {

constexpr int32_t kMostId = 1000000000;
constexpr int32_t kMostGroup = 10000;
constexpr int32_t kMostValue = 1000000000;
constexpr int32_t kMostClassPoints = 50000;  // where the ladder's top grade begins

// The parser passed in decides the kind. An unknown name and the name of None fail alike, so a
// loaded task has a real target.
template <class Kind>
Kind Target(const DataNode& node, std::optional<Kind> (*parse)(std::string_view), const char* what) {
  std::optional<Kind> kind = parse(node.String());
  if (!kind || *kind == Kind::None) node.Fail(std::string("the name of ") + what + " (not None)");
  return *kind;
}

// What every kind of task reads from its entry.
void ReadCommon(const DataNode& node, int32_t maxGroup, const Localization& terms, DataTask& task) {
  // Takes the base type by reference, so one function fills the shared fields of all three task
  // kinds.
  task.id = node["id"].Int(1, kMostId);
  task.categoryTask = node["group"].Int(1, maxGroup);
  task.targetValue = node["targetValue"].Int(1, kMostValue);
  task.targetClassPoint = node["targetClassPoint"].Int(0, kMostClassPoints);
  DataNode description = node["description"];
  task.description = description.NonEmptyString();
  if (!terms.HasTerm(task.description)) description.Fail("a term key of translations.csv");
}

}  // namespace

// Assignment replaces what these registry fields held, and this list keeps its own copy.
void ClassTaskList::FillRegistry(VantorClassTask& registry) const {
  registry.maxGroup = maxGroup;
  registry.allTaskBuilding = buildings;
  registry.allTaskExtension = extensions;
  registry.allTaskResource = resources;
}

ClassTaskList LoadClassTaskList(const FileSystem& files, const std::string& dataDir, const Localization& terms) {
  DataNode root = LoadJsonFile(files, dataDir, "progression/tasks.json");
  root.AllowOnly({"maxGroup", "tasks"});
  ClassTaskList out;
  out.maxGroup = root["maxGroup"].Int(1, kMostGroup);
  std::unordered_map<int32_t, std::string> seen;  // id -> where it was first given
  for (const DataNode& node : root["tasks"].Items()) {
    node.AllowOnly({"id", "group", "building", "extension", "resource", "targetValue", "targetClassPoint", "description"});
    // Each Has counts as 0 or 1: an entry with both a building and a resource gives 2 and fails,
    // as does one with none. This is why the last branch below can take the resource without
    // asking.
    const int targets = node.Has("building") + node.Has("extension") + node.Has("resource");
    if (targets != 1) node.Fail("exactly one target: \"building\", \"extension\" or \"resource\"");
    DataNode id = node["id"];
    const int32_t number = id.Int(1, kMostId);
    // One map serves all three kinds, so a building task and a resource task can't share id 7.
    // emplace leaves an existing entry alone, so the message points to the first use.
    if (auto [at, fresh] = seen.emplace(number, id.pointer()); !fresh)
      id.Fail("a task id not used before (" + std::to_string(number) + " is the id at " + at->second + ")");
    if (node.Has("building")) {
      DataTaskBuilding task;
      task.targetBuilding = Target(node["building"], ParseBuilding, "a building kind");
      ReadCommon(node, out.maxGroup, terms, task);
      out.buildings.push_back(task);
    } else if (node.Has("extension")) {
      DataTaskExtension task;
      task.targetExtension = Target(node["extension"], ParseExtension, "an extension kind");
      ReadCommon(node, out.maxGroup, terms, task);
      out.extensions.push_back(task);
    } else {
      DataTaskResource task;
      task.targetResource = Target(node["resource"], ParseConsumable, "a resource kind");
      ReadCommon(node, out.maxGroup, terms, task);
      out.resources.push_back(task);
    }
  }
  return out;
}

}  // namespace vantor
