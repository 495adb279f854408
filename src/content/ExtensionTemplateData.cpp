#include "content/ExtensionTemplateData.h"

#include "content/DataFile.h"

namespace vantor {
namespace {

const char* const kFile = "templates/extensions.json";

bool CountsWholeSeconds(TypeExtension kind) {
  return kind == TypeExtension::None || kind == TypeExtension::Anvil || kind == TypeExtension::Campfire ||
         kind == TypeExtension::CornField || kind == TypeExtension::Vineyard;
}

float PositiveSeconds(const DataNode& node, bool whole) {
  if (whole) return static_cast<float>(node.IntAtLeast(1));
  float v = node.Float();
  if (v <= 0) node.Fail("a number of seconds above 0");
  return v;
}

Vec2 Footprint(const DataNode& node) {
  auto items = node.Items();
  if (items.size() != 2) node.Fail("[width, depth] in metres");
  Vec2 size{items[0].Float(), items[1].Float()};
  if (size.x <= 0 || size.y <= 0) node.Fail("[width, depth] with both above 0");
  return size;
}

SiteTemplateNumbers ParseSite(const DataNode& node, TypeExtension kind) {
  bool cactus = kind == TypeExtension::Cactus;
  bool field = kind == TypeExtension::CornField || kind == TypeExtension::Vineyard;
  bool ore = kind == TypeExtension::None;
  if (cactus)
    node.AllowOnly({"energyConsume", "timeWorking", "timePlantWorking", "startScale", "health", "footprint",
                    "blocksWalking", "reach", "sound", "visuals"});
  else if (field)
    node.AllowOnly({"energyConsume", "timeWorking", "fieldTimeWorking", "health", "footprint", "blocksWalking",
                    "reach", "sound", "visuals"});
  else if (ore)
    node.AllowOnly({"energyConsume", "timeWorking", "footprint", "blocksWalking", "reach", "sound", "visuals"});
  else
    node.AllowOnly({"energyConsume", "timeWorking", "health", "footprint", "blocksWalking", "reach", "sound", "visuals"});

  SiteTemplateNumbers n;
  n.kind = kind;
  n.energyConsume = node["energyConsume"].IntAtLeast(0);
  n.timeWorking = PositiveSeconds(node["timeWorking"], CountsWholeSeconds(kind));
  if (cactus) {
    n.timePlantWorking = PositiveSeconds(node["timePlantWorking"], false);
    DataNode scale = node["startScale"];
    n.startScale = scale.Float();
    if (n.startScale < 0 || n.startScale > 2) scale.Fail("a size from 0 to 2");
  }
  if (field) n.fieldTimeWorking = node["fieldTimeWorking"].IntAtLeast(1);
  if (!ore) n.health = node["health"].IntAtLeast(1);
  n.footprint = Footprint(node["footprint"]);
  n.blocksWalking = node["blocksWalking"].Bool();
  DataNode reach = node["reach"];
  n.reach = reach.Float();
  if (n.reach <= 0) reach.Fail("metres above 0");
  n.sound = node["sound"].String();
  n.visuals = ParseOptionalPartVisuals(node);
  return n;
}

}  // namespace

const SiteTemplateNumbers& ExtensionTemplateData::For(TypeExtension kind) const {
  for (const SiteTemplateNumbers& n : extensions)
    if (n.kind == kind) return n;
  return oreDeposit;
}

ExtensionTemplateData LoadExtensionTemplateData(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, kFile);
  root.AllowOnly({"extensions", "oreDeposit"});
  DataNode kinds = root["extensions"];
  ExtensionTemplateData out;
  for (int32_t k = 1; k <= VantorConstant::kExtensionCount; ++k) {
    auto kind = static_cast<TypeExtension>(k);
    std::string name(NameOf(kind));
    if (!kinds.Has(name)) kinds.Fail("an entry for every extension kind, \"" + name + "\" included");
    out.extensions.push_back(ParseSite(kinds[name], kind));
  }
  for (const auto& [name, node] : kinds.Members()) {
    auto kind = ParseExtension(name);
    if (!kind || *kind == TypeExtension::None) node.Fail("an entry named after an extension kind, not \"" + name + "\"");
  }
  out.oreDeposit = ParseSite(root["oreDeposit"], TypeExtension::None);
  return out;
}

}  // namespace vantor
