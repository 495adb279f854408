/*
 * Turns templates/extensions.json into one SiteTemplateNumbers per extension kind plus one for the
 * ore deposit. LoadExtensionTemplateData walks the kinds by number and hands each entry to
 * ParseSite, then goes over the file's own names to refuse strangers. ParseSite lets the kind
 * decide which keys are allowed and read, so the fields a kind does not use keep the struct's
 * defaults. Later lookups go through For.
 */
#include "content/ExtensionTemplateData.h"

#include "content/DataFile.h"

namespace vantor {
namespace {

const char* const kFile = "templates/extensions.json";

// The template builder casts timeWorking to int32_t for exactly these kinds, so a fraction let
// through here would be cut off: 0.5 would become 0.
bool CountsWholeSeconds(TypeExtension kind) {
  return kind == TypeExtension::None || kind == TypeExtension::Anvil || kind == TypeExtension::Campfire ||
         kind == TypeExtension::CornField || kind == TypeExtension::Vineyard;
}

// One work wait: from a tenth of a second (one second for the kinds that count in whole seconds)
// to an hour.
float WorkSeconds(const DataNode& node, bool whole) {
  if (whole) return static_cast<float>(node.Int(1, 3600));
  return node.Number(0.1f, 3600);
}

// The second number is the depth along z but lands in Vec2's y: [3, 2] gives x = 3, y = 2. The
// size is checked before the items are indexed.
Vec2 Footprint(const DataNode& node) {
  auto items = node.Items();
  if (items.size() != 2) node.Fail("[width, depth], each from 0.1 to 50 metres");
  return {items[0].Number(0.1f, 50), items[1].Number(0.1f, 50)};
}

SiteTemplateNumbers ParseSite(const DataNode& node, TypeExtension kind) {
  bool cactus = kind == TypeExtension::Cactus;
  bool field = kind == TypeExtension::CornField || kind == TypeExtension::Vineyard;
  bool ore = kind == TypeExtension::None;
  // These lists go together with the reads below: a new field needs its key in the list of each
  // kind that has it.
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
  n.energyConsume = node["energyConsume"].Int(0, 10000);
  n.timeWorking = WorkSeconds(node["timeWorking"], CountsWholeSeconds(kind));
  if (cactus) {
    n.timePlantWorking = WorkSeconds(node["timePlantWorking"], false);
    n.startScale = node["startScale"].Number(0, 2);
  }
  if (field) n.fieldTimeWorking = node["fieldTimeWorking"].Int(1, 3600);
  // The ore deposit has no health key and keeps the default.
  if (!ore) n.health = node["health"].Int(1, 100000);
  n.footprint = Footprint(node["footprint"]);
  n.blocksWalking = node["blocksWalking"].Bool();
  n.reach = node["reach"].Number(0.1f, 10);
  n.sound = node["sound"].String();
  n.visuals = ParseOptionalPartVisuals(node);
  return n;
}

}  // namespace

// None is not in the list, so it falls through to the ore deposit. The reference points into this
// object and holds only while the list is unchanged.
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
  // Going by number gives the list its kind order, whatever the order in the file.
  for (int32_t k = 1; k <= VantorConstant::kExtensionCount; ++k) {
    auto kind = static_cast<TypeExtension>(k);
    std::string name(NameOf(kind));
    if (!kinds.Has(name)) kinds.Fail("an entry for every extension kind, \"" + name + "\" included");
    out.extensions.push_back(ParseSite(kinds[name], kind));
  }
  // The loop above finds missing kinds; this one finds surplus entries, such as a misspelt name.
  // None is refused too, because its numbers belong under "oreDeposit".
  for (const auto& [name, node] : kinds.Members()) {
    auto kind = ParseExtension(name);
    if (!kind || *kind == TypeExtension::None)
      node.Fail("an entry named after an extension kind, not \"" + Excerpt(name) + "\"");
  }
  out.oreDeposit = ParseSite(root["oreDeposit"], TypeExtension::None);
  return out;
}

}  // namespace vantor
