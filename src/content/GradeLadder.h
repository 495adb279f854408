#pragma once
// The class grade ladder from data/progression/grades.json.

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "progression/VantorClass.h"

namespace vantor {

// Lowest grade first; each grade's point above the one before. Throws ContentError.
std::vector<VantorClassData> LoadGradeLadder(const FileSystem& files, const std::string& dataDir);

}  // namespace vantor
