/*
 * Turns the state of a running colony into one ordered JSON object. ColonySummary drives it: it
 * walks the lists held by the current VantorManager and hands their entries to Worker, Building
 * and Site, then scans the scene's objects for ore deposits and adds the map, the action outcomes
 * and the tutorial. The colony data comes from the `current` singletons rather than from the scene
 * argument, so the two agree when that scene is the one the singletons belong to. A missing
 * singleton leaves its part empty or its key out instead of failing.
 */
#include "app/ColonySummary.h"

#include <cmath>
#include <iterator>
#include <string>

#include "buildings/OrvWorkArea.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "engagement/VantorTutorial.h"
#include "engagement/VantorTutorialHint.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/VantorIExtension.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

using Json = nlohmann::ordered_json;

// Positions to the centimetre: enough to follow a walker, and stable from run to run.
double Round(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
// Gives the ground position as [x, z]; the height is dropped. Halves round away from zero, so an x
// of -0.125 becomes -12.5, then -13, and prints as -0.13.
Json Position(const GameObject& o) {
  const Vec3 p = o.Position();
  return Json::array({Round(p.x), Round(p.z)});
}
// A missing object becomes JSON null, which keeps the key in the output. Both arms are wrapped in
// Json because the conditional needs one common type.
Json NameOrNull(const GameObject* o) { return o ? Json(o->name()) : Json(nullptr); }

// Home, job and site are links that may be unset; each is resolved to a pointer and tested before
// use, so an idle or homeless worker yields nulls.
Json Worker(const VantorWorker& w) {
  Json j;
  j["name"] = w.gameObject().name();
  j["home"] = NameOrNull(w.targetDoorRestArea ? &w.targetDoorRestArea->gameObject() : nullptr);
  VantorIJobDoor* job = w.targetJob.get();
  j["job"] = NameOrNull(job ? job->GetDoor() : nullptr);
  j["product"] = job ? Json(std::string(NameOf(job->GetActiveTargetResources()))) : Json(nullptr);
  OrvIJobPlace* place = w.targetJobPlace.get();
  j["site"] = NameOrNull(place ? place->GetPlace() : nullptr);
  // The library reads a braced list of pairs that start with a string as an object, so this
  // becomes a nested object and not an array of arrays.
  j["flags"] = {{"ready", w.job_Ready},          {"working", w.job_Working}, {"finished", w.job_Finished},
                {"noEnergy", w.job_NoEnergy},    {"inHome", w._inHome},      {"inOffice", w._inOffice}};
  j["carrying"] = std::string(NameOf(w.job_TargetResource));
  j["health"] = w.currentHealth;
  j["energy"] = w.currentEnergy;
  j["maxEnergy"] = w.maxEnergy;
  j["position"] = Position(w.gameObject());
  return j;
}

// The site lists of each job building, by the names of the fields that hold them, in list order.
const char* SiteListName(TypeBuilding kind, int32_t index) {
  static const char* const kKitchen[] = {"allCampFire"};
  static const char* const kMinprod[] = {"allExtensionAnvil", "allExtensionCactus", "allExtensionMinpress",
                                         "allExtensionPumpjack"};
  static const char* const kWaremine[] = {"allCorn", "allCornField", "allAsdiumOre", "allGrape", "allVineyard"};
  // Chooses a name by position, so the tables above must follow the order of SiteListAt. For
  // Minprod, index 2 gives "allExtensionMinpress" and index 4 falls back to "sites". Two unnamed
  // lists of one building would share that key and the later would replace the earlier, so a new
  // list needs a name here. The sign is tested before the cast to size_t.
  auto pick = [index](const auto& names) -> const char* {
    return index >= 0 && static_cast<size_t>(index) < std::size(names) ? names[index] : "sites";
  };
  switch (kind) {
    case TypeBuilding::Kitchen: return pick(kKitchen);
    case TypeBuilding::Minprod: return pick(kMinprod);
    case TypeBuilding::Waremine: return pick(kWaremine);
    default: return "sites";
  }
}

Json Building(VantorIBuilding& b) {
  Json j;
  j["kind"] = std::string(NameOf(b.GetBuildingType()));
  j["name"] = b.GetName();
  j["position"] = Position(b.GetTransform());
  j["health"] = b.GetCurrentHealth();
  j["maxHealth"] = b.GetMaxHealth();
  j["spaceWorker"] = b.GetSpaceWorker();
  j["spaceStorage"] = b.GetSpaceStorage();
  // Job buildings report doors with a worker and a product, plus their site lists; other
  // VantorBuilding kinds report doors with a resident. A building that is neither gets no "doors"
  // key.
  if (auto* job = dynamic_cast<VantorJobBuilding*>(&b)) {
    Json doors = Json::array();
    for (int32_t i = 0; i < job->DoorCount(); ++i) {
      VantorJobDoor* door = job->DoorAt(i);
      const GameObject* object = job->DoorObjectAt(i);
      Json d;
      d["name"] = NameOrNull(object);
      // Casting a null door gives null again, so an absent door and one without the job interface
      // both end up with a null worker and product.
      auto* contract = dynamic_cast<VantorIJobDoor*>(door);
      VantorWorker* worker = contract ? contract->GetTargetWorker() : nullptr;
      d["worker"] = NameOrNull(worker ? &worker->gameObject() : nullptr);
      d["product"] = contract ? Json(std::string(NameOf(contract->GetActiveTargetResources()))) : Json(nullptr);
      doors.push_back(d);
    }
    j["doors"] = doors;
    // Starts as an object so that a building without site lists prints {} and not null.
    Json lists = Json::object();
    for (int32_t i = 0; i < job->SiteListCount(); ++i) {
      Json names = Json::array();
      // Empty references are skipped, so a name's place in the array can differ from its index in
      // the building's list.
      for (const Ref<GameObject>& site : job->SiteListAt(i))
        if (const GameObject* o = site.get()) names.push_back(o->name());
      lists[SiteListName(b.GetBuildingType(), i)] = names;
    }
    j["sites"] = lists;
  } else if (const auto* rest = dynamic_cast<const VantorBuilding*>(&b)) {
    Json doors = Json::array();
    for (int32_t i = 0; i < rest->DoorCount(); ++i) {
      const GameObject* object = rest->DoorObjectAt(i);
      const VantorDoorRestArea* door = object ? object->GetComponent<VantorDoorRestArea>() : nullptr;
      VantorWorker* resident = door ? door->targetWorker.get() : nullptr;
      // Since `doors` is an array, the two pairs are appended together as one object.
      doors.push_back({{"name", NameOrNull(object)}, {"resident", NameOrNull(resident ? &resident->gameObject() : nullptr)}});
    }
    j["doors"] = doors;
  }
  return j;
}

Json Site(VantorIExtension& e) {
  Json j;
  j["kind"] = std::string(NameOf(e.GetType()));
  j["name"] = e.GetTransform().name();
  j["position"] = Position(e.GetTransform());
  j["health"] = e.GetCurrentHealth();
  j["maxHealth"] = e.GetMaxHealth();
  // An extension that is no job place, or has no worker, reports null. An occupied place that
  // cannot give the worker's name reports an empty string, which keeps the two cases apart.
  if (auto* place = dynamic_cast<OrvIJobPlace*>(&e); place && place->HaveWorker())
    j["worker"] = place->GetNameWorker().value_or("");
  else
    j["worker"] = nullptr;
  return j;
}

// The size is the collider's own size times the object's world scale: 10 wide at scale 1.5 prints
// 15. Without a box collider the "size" key is left out.
Json Box(const GameObject& o) {
  Json j;
  j["name"] = o.name();
  j["position"] = Position(o);
  if (const auto* box = o.GetComponent<BoxCollider>()) {
    const Vec3 s = o.LossyScale();
    j["size"] = Json::array({Round(box->size().x * s.x), Round(box->size().z * s.z)});
  }
  return j;
}

Json RectJson(const Rect& r) { return Json::array({Round(r.x), Round(r.y), Round(r.width), Round(r.height)}); }

// The tutorial as the player sees it now, and every change it showed: what a scripted run checks.
Json Tutorial(const Scene& scene, const VantorTutorial& t) {
  static const char* const kLesson[] = {"restArea", "waremine", "class"};
  // Lesson numbers outside 0 to 2 become null. The bound 3 is the length of kLesson and has to
  // change with it.
  auto lesson = [](int32_t i) { return i >= 0 && i < 3 ? Json(kLesson[i]) : Json(nullptr); };
  Json out = {{"running", t.isTutorial}, {"lesson", lesson(t.ActiveLesson())}, {"step", t.currentStep},
              {"hint", t.ShownHintIndex()}, {"page", t.ShownPage()}, {"time", scene.time().time}};
  // "framed" and "bubble" appear only while a hint with this component is shown. A hint that
  // frames nothing gives a null "framed", whereas a missing bubble leaves its key out.
  if (const GameObject* shown = t.ShownHint())
    if (const auto* hint = shown->GetComponent<VantorTutorialHint>()) {
      out["framed"] = hint->framed ? RectJson(*hint->framed) : Json(nullptr);
      if (const Widget* bubble = hint->bubble.get()) out["bubble"] = RectJson(bubble->ScreenRect());
    }
  Json history = Json::array();
  for (const VantorTutorial::Change& c : t.history())
    history.push_back({{"time", c.time}, {"running", c.running}, {"lesson", lesson(c.lesson)}, {"step", c.step},
                       {"hint", c.hint}, {"page", c.page}});
  out["history"] = history;
  return out;
}

}  // namespace

Json ColonySummary(const Scene& scene, uint64_t seed, double seconds, const std::vector<ActionOutcome>& outcomes) {
  Json out;
  out["seed"] = seed;
  out["seconds"] = seconds;

  Json ledger = Json::object();
  // Keys keep the order of the consumables list, because ordered_json preserves insertion order.
  if (VantorConsumables* c = VantorConsumables::current.get())
    for (const auto& r : c->consumables) ledger[std::string(NameOf(r.typeConsumable))] = r.total;
  out["ledger"] = ledger;

  VantorManager* m = VantorManager::current.get();
  // Without a manager "capacity" is absent, while the three lists below are still written as empty
  // arrays.
  if (m) {
    out["capacity"] = {{"currentStorage", m->currentStorage},
                       {"maxStorage", m->maxStorage},
                       {"workers", m->workers.size()},
                       {"maxWorker", m->maxWorker},
                       {"workersWithHome", m->GetTotalWorkersHaveRestArea()}};
  }

  Json workers = Json::array();
  Json buildings = Json::array();
  Json sites = Json::array();
  if (m) {
    // Entries whose reference no longer resolves are skipped, so an index in this output need not
    // match the index in the manager's list.
    for (const auto& w : m->workers)
      if (const VantorWorker* worker = w.get()) workers.push_back(Worker(*worker));
    for (const auto& b : m->buildings)
      if (VantorIBuilding* building = b.get()) buildings.push_back(Building(*building));
    for (const auto& e : m->extensions)
      if (VantorIExtension* site = e.get()) sites.push_back(Site(*site));
  }
  out["workers"] = workers;
  out["buildings"] = buildings;
  out["sites"] = sites;

  Json map;
  Json deposits = Json::array();
  for (const auto& o : scene.objects()) {
    // The scene's list can hold templates and objects already destroyed; neither counts as a
    // deposit on the map.
    if (o->IsTemplate() || o->IsDestroyed()) continue;
    if (const auto* place = o->GetComponent<OrvAsdiumOre>()) {
      Json d;
      d["name"] = o->name();
      d["position"] = Position(*o);
      // Follows the same rule as Site: null when unoccupied, an empty string when occupied without
      // a known name.
      d["worker"] = place->HaveWorker() ? Json(place->GetNameWorker().value_or("")) : Json(nullptr);
      deposits.push_back(d);
    }
  }
  map["oreDeposits"] = deposits;
  // The three keys below depend on the center, and the last two also on its own references, so a
  // reader must allow for their absence.
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get()) {
    map["coordinateCenter"] = Box(center->gameObject());
    if (GameObject* area = center->areaConnected.get()) map["buildableArea"] = Box(*area);
    if (GameObject* spawn = center->positionSpawn.get()) map["spawnPoint"] = Position(*spawn);
  }
  out["map"] = map;

  // Outcomes stay in the order the caller passed them, and a run without actions prints [].
  Json actions = Json::array();
  for (const ActionOutcome& a : outcomes)
    actions.push_back({{"where", a.where}, {"action", a.action}, {"at", a.at}, {"done", a.done}, {"detail", a.detail}});
  out["actions"] = actions;
  if (const VantorTutorial* tutorial = VantorTutorial::current.get()) out["tutorial"] = Tutorial(scene, *tutorial);
  return out;
}

}  // namespace vantor
