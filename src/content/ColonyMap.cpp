#include "content/ColonyMap.h"

#include "content/DataFile.h"

namespace vantor {
namespace {

Vec2 Pair(const DataNode& n, bool positive) {
  auto items = n.Items();
  if (items.size() != 2) n.Fail(positive ? "[width, depth] in metres" : "[x, z] in metres");
  Vec2 v{items[0].Float(), items[1].Float()};
  if (positive && (v.x <= 0 || v.y <= 0)) n.Fail("two sizes above 0");
  return v;
}

void Inside(const DataNode& n, Vec2 p, Vec2 ground) {
  if (p.x < 0 || p.y < 0 || p.x > ground.x || p.y > ground.y) n.Fail("a position on the ground");
}

}  // namespace

ColonyMap LoadColonyMap(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "map.json");
  root.AllowOnly({"ground", "buildableArea", "coordinateCenter", "oreDeposits"});
  ColonyMap map;
  DataNode ground = root["ground"];
  ground.AllowOnly({"size", "visual"});
  map.groundSize = Pair(ground["size"], true);
  if (auto look = ground.Optional("visual")) map.groundVisual = ParseVisual(*look);
  DataNode area = root["buildableArea"];
  area.AllowOnly({"center", "size", "visual"});
  if (auto look = area.Optional("visual")) map.buildableVisual = ParseVisual(*look);
  map.buildableCenter = Pair(area["center"], false);
  Inside(area["center"], map.buildableCenter, map.groundSize);
  map.buildableSize = Pair(area["size"], true);
  DataNode center = root["coordinateCenter"];
  center.AllowOnly({"position", "rotation"});
  map.centerPosition = Pair(center["position"], false);
  Inside(center["position"], map.centerPosition, map.groundSize);
  map.centerRotation = center["rotation"].Float();
  for (const DataNode& ore : root["oreDeposits"].Items()) {
    ore.AllowOnly({"position"});
    Vec2 p = Pair(ore["position"], false);
    Inside(ore["position"], p, map.groundSize);
    map.oreDeposits.push_back(p);
  }
  return map;
}

}  // namespace vantor
