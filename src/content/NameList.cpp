/*
 * Reads the first-name lists, checks them, and passes them on to NameGenerator in a separate step.
 * Loading touches no shared state, so a file that fails leaves the generator as it was; installing
 * does no checks of its own and relies on the lists having come through the loader.
 */
#include "content/NameList.h"

#include "content/DataFile.h"
#include "workers/NameGenerator.h"

namespace vantor {
namespace {

// Compares plain byte ranges, so the result doesn't depend on the locale: "Aaron" and "A" pass,
// while "aaron", "AAron", "Ann-Marie" and accented letters fail.
bool IsCapitalisedWord(const std::string& name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] < 'a' || name[i] > 'z') return false;
  return true;
}

}  // namespace

std::vector<NameList> LoadNameLists(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "names.json");
  root.AllowOnly({"lists"});
  std::vector<NameList> out;
  for (const DataNode& node : root["lists"].Items()) {
    node.AllowOnly({"type", "names"});
    NameList list;
    DataNode type = node["type"];
    list.type = type.Int(0, NameGenerator::kTypes - 1);
    for (const NameList& other : out)
      if (other.type == list.type) type.Fail("a type code not listed before");
    for (const DataNode& name : node["names"].Items()) {
      list.names.push_back(name.String());
      if (!IsCapitalisedWord(list.names.back())) name.Fail("one capitalised word of letters, such as \"Aaron\"");
    }
    out.push_back(std::move(list));
  }
  bool asked = false;
  // The required list may stand anywhere in the file, so this waits until all are read. Lists of
  // other types may be empty.
  for (const NameList& list : out) asked = asked || (list.type == NameGenerator::kMaleFirstNames && !list.names.empty());
  if (!asked)
    root["lists"].Fail("a list of type " + std::to_string(NameGenerator::kMaleFirstNames) +
                       " with at least one name (the one new workers draw from)");
  return out;
}

void InstallNameLists(const std::vector<NameList>& lists) {
  for (const NameList& list : lists) NameGenerator::SetNames(list.type, list.names);
}

}  // namespace vantor
