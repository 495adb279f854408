/*
 * Reads map.json into a ColonyMap: the ground, the buildable area, the coordinate center and the
 * ore deposits. The ground's size comes first because the later positions and the area's size are
 * checked against it. Lengths are in metres, and a Vec2 here holds x and z, with z in its y
 * member.
 */
#include "content/ColonyMap.h"

#include "content/DataFile.h"

namespace vantor {
namespace {

// Both numbers share one range; a list of any other length fails with that range in the message.
Vec2 Pair(const DataNode& n, float least, float most, const char* what) {
  auto items = n.Items();
  if (items.size() != 2)
    n.Fail(std::string(what) + ", each from " + FormatNumber(least) + " to " + FormatNumber(most) + " metres");
  return {items[0].Number(least, most), items[1].Number(least, most)};
}

// A place on the ground, which spans [0, size] along both axes.
Vec2 Position(const DataNode& n, Vec2 ground) {
  // Two steps: Pair rejects negatives and anything beyond the largest ground, then the test below
  // applies this map's own size. On a 200 by 100 ground, [150, 120] fails because its z is over
  // 100, while [200, 100] is the far corner and passes.
  Vec2 p = Pair(n, 0, kMaxGroundSide, "[x, z]");
  if (p.x > ground.x || p.y > ground.y)
    n.Fail("a position on the ground, from [0, 0] to [" + FormatNumber(ground.x) + ", " + FormatNumber(ground.y) + "]");
  return p;
}

}  // namespace

ColonyMap LoadColonyMap(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "map.json");
  root.AllowOnly({"ground", "buildableArea", "coordinateCenter", "oreDeposits"});
  ColonyMap map;
  DataNode ground = root["ground"];
  ground.AllowOnly({"size", "visual"});
  map.groundSize = Pair(ground["size"], kMinGroundSide, kMaxGroundSide, "[width, depth]");
  // The visual is optional; without it the map keeps its default look.
  if (auto look = ground.Optional("visual")) map.groundVisual = ParseVisual(*look);
  DataNode area = root["buildableArea"];
  area.AllowOnly({"center", "size", "visual"});
  if (auto look = area.Optional("visual")) map.buildableVisual = ParseVisual(*look);
  map.buildableCenter = Position(area["center"], map.groundSize);
  map.buildableSize = Pair(area["size"], 1, kMaxGroundSide, "[width, depth]");
  if (map.buildableSize.x > map.groundSize.x || map.buildableSize.y > map.groundSize.y)
    area["size"].Fail("a size no larger than the ground's");
  DataNode center = root["coordinateCenter"];
  center.AllowOnly({"position", "rotation"});
  map.centerPosition = Position(center["position"], map.groundSize);
  map.centerRotation = center["rotation"].Number(-360, 360);
  DataNode deposits = root["oreDeposits"];
  for (const DataNode& ore : deposits.Items()) {
    ore.AllowOnly({"position"});
    map.oreDeposits.push_back(Position(ore["position"], map.groundSize));
  }
  // Exactly kMaxOreDeposits still passes, and so does an empty list.
  if (map.oreDeposits.size() > kMaxOreDeposits)
    deposits.Fail("at most " + std::to_string(kMaxOreDeposits) + " ore deposits");
  return map;
}

}  // namespace vantor
