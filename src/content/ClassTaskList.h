#pragma once
// The class tasks from data/progression/tasks.json, as the registry takes them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Localization.h"
#include "progression/DataTaskBuilding.h"
#include "progression/DataTaskExtension.h"
#include "progression/DataTaskResource.h"

namespace vantor {

class VantorClassTask;

struct ClassTaskList {
  int32_t maxGroup = 0;
  std::vector<DataTaskBuilding> buildings;  // each kind's tasks in file order
  std::vector<DataTaskExtension> extensions;
  std::vector<DataTaskResource> resources;

  // Copies the tasks into the registry (before its first frame).
  void FillRegistry(VantorClassTask& registry) const;
};

// Every task with a number of its own (1 or more, unique in the file), a group from 1 to maxGroup,
// one target, a target value of at least 1, the class points that offer it and a description term
// of the translation table. Throws ContentError naming the place.
ClassTaskList LoadClassTaskList(const FileSystem& files, const std::string& dataDir, const Localization& terms);

}  // namespace vantor
