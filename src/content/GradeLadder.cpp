/*
 * Turns the grade file into a ladder of strictly rising points, stopping at the first entry that
 * breaks the order.
 */
#include "content/GradeLadder.h"

#include "content/DataFile.h"

namespace vantor {

std::vector<VantorClassData> LoadGradeLadder(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "progression/grades.json");
  root.AllowOnly({"grades"});
  std::vector<VantorClassData> ladder;
  constexpr int32_t kHighest = 1000000000;
  for (const DataNode& node : root["grades"].Items()) {
    node.AllowOnly({"name", "point"});
    VantorClassData grade;
    grade.name = node["name"].NonEmptyString();
    DataNode point = node["point"];
    grade.point = point.Int(1, kHighest);
    // Looking at the last accepted grade is enough, since those before it are lower still: after
    // 100, a point of 100 or 90 fails and 101 passes.
    if (!ladder.empty() && grade.point <= ladder.back().point)
      point.Fail("a class point above the grade before (" + std::to_string(ladder.back().point) + ")");
    ladder.push_back(std::move(grade));
  }
  if (ladder.empty()) root["grades"].Fail("at least one grade");
  return ladder;
}

}  // namespace vantor
