#pragma once
// The first-name lists new workers draw from, from data/names.json.

#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace vantor {

struct NameList {
  int type = 0;  // the code the game asks NameGenerator for
  std::vector<std::string> names;
};

// Every name must be one capitalised word of letters; the list the game asks for (type 4) must be
// there and not empty. Throws ContentError naming the place and what was expected.
std::vector<NameList> LoadNameLists(const FileSystem& files, const std::string& dataDir);

// Hands the lists to NameGenerator.
void InstallNameLists(const std::vector<NameList>& lists);

}  // namespace vantor
