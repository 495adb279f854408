/*
 * Reads templates/worker.json into range-checked numbers and builds the worker template from them:
 * physics, navigation, the VantorWorker component, and child objects for the body, the name and
 * the carried parts. The loader and the builder share kPartFields, which ties each part's key to
 * its object and to the worker's field. Part i of the data therefore belongs to entry i of that
 * table, and the two must not be indexed differently.
 */
#include "content/WorkerTemplate.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "content/DataFile.h"
#include "platform/Animator.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "workers/VantorWorker.h"
#include "workers/VantorWorkerStyle.h"

namespace vantor {
namespace {

// `field` is a pointer to a member, so one loop can set every part of a worker without naming
// them.
struct PartField {
  std::string_view key;  // its name in the data file and of its object
  Ref<GameObject> VantorWorker::*field;
};

// The selection marker, then the carried items and tools in the worker's own order.
constexpr auto kPartFields = [] {
  std::array<PartField, WorkerTemplateData::kParts> fields{};
  // The marker takes index 0, so carried part i lands at i + 1 and kParts must be one more than
  // the number of carried parts. A carried part too many writes past the array, which stops
  // compilation because the table is constexpr.
  fields[0] = {"pointer", &VantorWorker::part_Pointer};
  for (size_t i = 0; i < std::size(kWorkerCarriedParts); ++i)
    fields[i + 1] = {kWorkerCarriedParts[i].key, kWorkerCarriedParts[i].field};
  return fields;
}();

// [x, y, z], each from `least` to `most` metres.
Vec3 ParseVec3(const DataNode& node, float least, float most) {
  auto items = node.Items();
  if (items.size() != 3)
    node.Fail("[x, y, z], each from " + FormatNumber(least) + " to " + FormatNumber(most) + " metres");
  return {items[0].Number(least, most), items[1].Number(least, most), items[2].Number(least, most)};
}

}  // namespace

// Throws at the first value that is missing its rule, naming the place. "body" may be left out,
// which keeps the default bodySize.
WorkerTemplateData LoadWorkerTemplateData(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "templates/worker.json");
  root.AllowOnly({"health", "energy", "walk", "touch", "body", "nameLabel", "styles", "parts", "visuals"});
  WorkerTemplateData data;
  data.health = root["health"].Int(1, 100000);
  data.energy = root["energy"].Int(1, 100000);
  DataNode walk = root["walk"];
  walk.AllowOnly({"speed", "radius", "stoppingDistance"});
  data.speed = walk["speed"].Number(0.1f, 20);
  data.radius = walk["radius"].Number(0.05f, 2);
  data.stoppingDistance = walk["stoppingDistance"].Number(0.01f, 5);
  DataNode touch = root["touch"];
  touch.AllowOnly({"radius", "height"});
  data.touchRadius = touch["radius"].Number(0.05f, 5);
  data.touchHeight = touch["height"].Number(0, 5);
  if (auto body = root.Optional("body")) {
    body->AllowOnly({"size"});
    data.bodySize = ParseVec3((*body)["size"], 0.05f, 10);
  }
  DataNode label = root["nameLabel"];
  label.AllowOnly({"height", "fontSize", "turnSpeed"});
  data.labelHeight = label["height"].Number(0, 20);
  data.labelFontSize = label["fontSize"].Number(4, 200);
  data.labelTurnSpeed = label["turnSpeed"].Number(0.1f, 1000);
  for (const DataNode& style : root["styles"].Items()) data.styles.push_back(ParseColor(style));
  if (data.styles.empty()) root["styles"].Fail("at least one body colour");
  DataNode parts = root["parts"];
  std::vector<std::string_view> keys;
  for (const PartField& p : kPartFields) keys.push_back(p.key);
  // Checks the keys by hand rather than with AllowOnly, so that the message can list the names
  // from the table.
  for (const auto& [key, node] : parts.Members())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      std::string known;
      for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
      node.Fail("one of the worker's parts (" + known + ")");
    }
  // Goes by the table and not by the file, so the order of the parts in the JSON does not matter.
  for (size_t i = 0; i < WorkerTemplateData::kParts; ++i) {
    DataNode part = parts[kPartFields[i].key];
    part.AllowOnly({"offset", "size"});
    data.parts[i].offset = ParseVec3(part["offset"], -10, 10);
    data.parts[i].size = ParseVec3(part["size"], 0.01f, 10);
  }
  data.visuals = ParseOptionalPartVisuals(root);
  return data;
}

GameObject& BuildWorkerTemplate(Scene& scene, const WorkerTemplateData& data) {
  GameObject& worker = scene.CreateTemplate("worker");
  worker.SetTag("Player");  // a building may be placed where workers stand
  // Kinematic, so forces and collisions do not push the worker; its movement is left to the
  // NavAgent.
  worker.AddComponent<Rigidbody>().isKinematic = true;
  auto& touch = worker.AddComponent<SphereCollider>();
  touch.SetTrigger(true);
  touch.SetRadius(data.touchRadius);
  // Raises the sphere above the worker's origin, which lies at the feet.
  touch.SetCenter({0, data.touchHeight, 0});
  touch.SetLayer(kWorkerLayer);
  // Applies to the whole scene's physics and not just to this template: workers passing one
  // another cause no touches.
  scene.physics().SetLayersTouch(kWorkerLayer, kWorkerLayer, false);
  auto& agent = worker.AddComponent<NavAgent>();
  agent.speed = data.speed;
  agent.radius = data.radius;
  agent.stoppingDistance = data.stoppingDistance;
  auto& anim = worker.AddComponent<Animator>();

  auto& self = worker.AddComponent<VantorWorker>();
  // Current and maximum start equal, so a new worker begins with full health, and below with full
  // energy.
  self.maxHealth = self.currentHealth = data.health;
  self.maxEnergy = self.currentEnergy = data.energy;
  self.smoothRotationTextName = data.labelTurnSpeed;
  self.anim = &anim;
  self.agent = &agent;

  GameObject& body = scene.CreateTemplate("body", &worker);
  // Lifts the body by half its height so that it stands on the origin: a body 1.8 m high has its
  // centre at 0.9.
  body.SetLocalPosition({0, data.bodySize.y * 0.5f, 0});
  body.SetLocalScale(data.bodySize);
  auto& look = body.AddComponent<Image>();
  look.raycastTarget = false;  // a body, not an interface element
  auto& style = worker.AddComponent<VantorWorkerStyle>();
  style.styles = data.styles;
  // The style component works on the body's image, so the body has to be created before this.
  style.myStyle = &look;

  GameObject& name = scene.CreateTemplate("name", &worker);
  name.SetLocalPosition({0, data.labelHeight, 0});
  auto& text = name.AddComponent<Label>();
  text.fontSize = data.labelFontSize;
  text.align = Label::Align::Center;
  name.SetActive(false);  // shown while the player has worker names on
  self.objectTextName = &name;

  for (size_t i = 0; i < WorkerTemplateData::kParts; ++i) {
    GameObject& part = scene.CreateTemplate(std::string(kPartFields[i].key), &worker);
    part.SetLocalPosition(data.parts[i].offset);
    part.SetLocalScale(data.parts[i].size);
    // Parts start hidden; the worker reaches each one through the field set on the next line.
    part.SetActive(false);
    self.*kPartFields[i].field = &part;
  }
  // Comes last, when the body, the name and all parts exist under the worker.
  ApplyPartVisuals(worker, data.visuals);
  return worker;
}

}  // namespace vantor
