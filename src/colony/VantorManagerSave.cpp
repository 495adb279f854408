// Saving the colony into one save record and restoring it on the manager's first frame.
//
// Object names are what binds a saved worker to its home and its job: a worker record names its
// rest-area door and its job door, and the restore names every restored building and its doors
// from the building's saved number before any worker looks them up.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "buildings/VantorBuilding.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "engagement/LumoAudioController.h"
#include "extensions/VantorExtension.h"
#include "extensions/VantorIExtension.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "progression/VantorClassTask.h"
#include "ui/VantorSettings.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

using Amount = int32_t VantorSaveDataCollection::*;

// The resource members in the order the file keeps them (and the restore sets them).
constexpr std::pair<Amount, TypeConsumable> kResources[] = {
    {&VantorSaveDataCollection::resource_tokenTransaction, TypeConsumable::TokenTransaction},
    {&VantorSaveDataCollection::resource_cloudCredit, TypeConsumable::CloudCredit},
    {&VantorSaveDataCollection::resource_uniqueBone, TypeConsumable::UniqueBone},
    {&VantorSaveDataCollection::resource_trash, TypeConsumable::Trash},
    {&VantorSaveDataCollection::resource_solidAsdium, TypeConsumable::SolidAsdium},
    {&VantorSaveDataCollection::resource_grits, TypeConsumable::Grits},
    {&VantorSaveDataCollection::resource_asdiumOre, TypeConsumable::AsdiumOre},
    {&VantorSaveDataCollection::resource_corn, TypeConsumable::Corn},
    {&VantorSaveDataCollection::resource_roastedCorn, TypeConsumable::RoastedCorn},
    {&VantorSaveDataCollection::resource_barrel, TypeConsumable::Barrel},
    {&VantorSaveDataCollection::resource_water, TypeConsumable::Water},
    {&VantorSaveDataCollection::resource_cornOil, TypeConsumable::CornOil},
    {&VantorSaveDataCollection::resource_bowl, TypeConsumable::Bowl},
    {&VantorSaveDataCollection::resource_blackOil, TypeConsumable::BlackOil},
    {&VantorSaveDataCollection::resource_grape, TypeConsumable::Grape},
};

void Log(const std::string& line) {
  if (VantorSaveSystem::log)
    VantorSaveSystem::log(line);
  else
    std::clog << "Save: " << line << std::endl;
}

void Store(VantorSaveArray<float>& out, Vec3 v) { out = {v.x, v.y, v.z}; }
void Store(VantorSaveArray<float>& out, Quat q) { out = {q.x, q.y, q.z, q.w}; }

bool AllFinite(const VantorSaveArray<float>& values, size_t count) {
  if (values.size() < count) return false;
  return std::all_of(values.begin(), values.begin() + count, [](float v) { return std::isfinite(v); });
}

// A saved place; none when the record cannot say where (too few or non-finite values).
std::optional<Vec3> SavedPosition(const VantorSaveArray<float>& p) {
  if (!AllFinite(p, 3)) return std::nullopt;
  return Vec3{p[0], p[1], p[2]};
}

// A saved orientation. The game's own saves hold unit quaternions and are taken bit for bit; a
// zero one (a record never filled in) is no turn at all, and one far from unit length is scaled
// back to it.
std::optional<Quat> SavedRotation(const VantorSaveArray<float>& r) {
  if (!AllFinite(r, 4)) return std::nullopt;
  Quat q{r[0], r[1], r[2], r[3]};
  const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (lengthSquared < 1e-12f) return Quat{};
  if (std::fabs(lengthSquared - 1.0f) > 1e-3f) {
    const float length = std::sqrt(lengthSquared);
    q = {q.x / length, q.y / length, q.z / length, q.w / length};
  }
  return q;
}

// A copy of `original` at a record's saved place under `parent`; none without a template or when
// the record cannot say where.
GameObject* MakeAtSavedPlace(Scene& scene, const GameObject* original, const VantorSaveArray<float>& position,
                             const VantorSaveArray<float>& rotation, GameObject* parent) {
  const std::optional<Vec3> at = SavedPosition(position);
  const std::optional<Quat> turn = SavedRotation(rotation);
  if (!original || !at || !turn) return nullptr;
  return &scene.Instantiate(*original, *at, *turn, parent);
}

bool IsRestorableBuilding(TypeBuilding kind) {
  return kind == TypeBuilding::RestArea || kind == TypeBuilding::Waremine || kind == TypeBuilding::Kitchen ||
         kind == TypeBuilding::Minprod;
}

bool IsRestorableExtension(TypeExtension kind) {
  switch (kind) {
    case TypeExtension::CornField:
    case TypeExtension::Campfire:
    case TypeExtension::Anvil:
    case TypeExtension::Cactus:
    case TypeExtension::Minpress:
    case TypeExtension::Pumpjack:
    case TypeExtension::Vineyard: return true;
    default: return false;
  }
}

// "restarea-12" for a rest area, "kitchen -12" (one blank) for the job buildings.
std::string RestoredName(const VantorBuilding& building, int32_t number) {
  const bool restArea = building.GetBuildingType() == TypeBuilding::RestArea;
  return std::string(building.NamePrefix()) + (restArea ? "" : " ") + std::to_string(number);
}

// The objects the workers' door names may name, as the scene's find by name sees them: the first
// object of each name that is active in the hierarchy, in scene order. Taken once before the
// workers are made (they come after every door in scene order), so that a large colony does not
// walk the whole scene twice per worker.
class NameIndex {
 public:
  explicit NameIndex(const Scene& scene) {
    first_.reserve(scene.objects().size());
    for (const auto& object : scene.objects())
      if (object->activeInHierarchy()) first_.try_emplace(object->name(), object.get());
  }
  GameObject* Find(const std::string& name) const {
    auto it = first_.find(name);
    return it == first_.end() ? nullptr : it->second;
  }

 private:
  // Views into the objects' names, which nothing renames while the workers are restored.
  std::unordered_map<std::string_view, GameObject*> first_;
};

void UseSaveSystem(const Scene& scene) {
  Platform& platform = scene.platform();
  if (platform.device && platform.files) VantorSaveSystem::Use(*platform.device, *platform.files);
}

}  // namespace

void VantorManager::Start() {
  UseSaveSystem(scene());
  const size_t before = scene().objects().size();
  LoadGameData();
  restore_ = {true, scene().time().frameCount, before, scene().objects().size()};
}

// --- Saving.

// Until the restore has run, and while what it made waits for its first frame (members join the
// registries there), the scene does not hold the saved colony: the colony is still the saved one.
bool VantorManager::ColonyIsInTheScene() const {
  if (!restore_.done) return false;
  if (scene().time().frameCount != restore_.frame) return true;
  const auto& objects = scene().objects();
  for (size_t i = restore_.firstObject; i < std::min(restore_.endObject, objects.size()); ++i) {
    const GameObject& object = *objects[i];
    if (!object.activeInHierarchy()) continue;
    const Component* member = object.GetComponent<VantorWorker>();
    if (!member) member = object.GetComponent<VantorBuilding>();
    if (!member) member = object.GetComponent<VantorExtension>();
    if (member && member->IsActiveAndEnabled() && !member->IsStarted()) return false;
  }
  return true;
}

bool VantorManager::SaveGameData() {
  PlayCue(LumoAudioController::kPress);
  if (!ColonyIsInTheScene()) {
    // Writing the scene now would put an empty colony in place of the saved one. The saved colony
    // of this device, when there is one, is written as it stands instead.
    UseSaveSystem(scene());
    std::optional<VantorSaveDataCollection> saved = VantorSaveSystem::LoadGameData();
    if (saved && VantorSaveSystem::CheckSystemID(saved->systemID)) {
      Log("the saved colony is not restored yet: it is saved again as it stands");
      return VantorSaveSystem::SaveGameData(*saved);
    }
  }
  save = VantorSaveDataCollection();
  const int32_t tag = VantorSaveSystem::IDAsNumber();
  save.systemID = tag;
  save.setting_theFirst = false;

  save.setting_gameTime = gameTime;
  if (const VantorSettings* settings = VantorSettings::current.get()) {
    save.setting_moveSpeed = settings->MoveSpeed();
    save.setting_canZoomView = settings->setting_canZoomView;
    save.setting_music = settings->setting_music;
    save.setting_audio = settings->setting_audio;
    save.setting_lightRotation = settings->LightRotationX();
    save.setting_targetQuality = settings->targetQuality;
  }
  if (const CameraController* camera = CameraController::current.get())
    Store(save.setting_cameraPosition, camera->gameObject().localPosition());

  save.game_classPoint = classPointExperiences;
  save.game_dailyReward = dailyReward;
  save.game_tasksFinished.assign(tasksFinished.begin(), tasksFinished.end());

  for (const auto& [member, kind] : kResources) save.*member = GetDataResource(kind);

  save.extensions.reserve(extensions.size());
  for (const Ref<VantorIExtension>& ref : extensions) {
    const VantorIExtension* extension = ref.get();
    if (!extension) continue;
    auto record = std::make_shared<VantorExtensionSaveData>();
    record->systemID = tag;
    record->currentHealth = extension->GetCurrentHealth();
    record->maxHealth = extension->GetMaxHealth();
    record->targetExtension = extension->GetType();
    const GameObject::Pose pose = extension->GetTransform().WorldPose();
    Store(record->position, pose.position);
    Store(record->rotation, pose.rotation);
    save.extensions.push_back(std::move(record));
  }

  save.buildings.reserve(buildings.size());
  for (const Ref<VantorIBuilding>& ref : buildings) {
    VantorIBuilding* building = ref.get();
    if (!building) continue;
    auto record = std::make_shared<VantorBuildingSaveData>(0);
    record->systemID = tag;
    record->targetBuilding = building->GetBuildingType();
    record->instanceID = building->GetSaveInstanceID();
    record->currentHealth = building->GetCurrentHealth();
    record->maxHealth = building->GetMaxHealth();
    const GameObject::Pose pose = building->GetTransform().WorldPose();
    Store(record->position, pose.position);
    Store(record->rotation, pose.rotation);
    if (record->targetBuilding != TypeBuilding::RestArea)
      if (const VantorIBuildingExtend* job = building->GetExtend())
        for (TypeConsumable product : job->GetTargetResource()) record->targetResources.push_back(product);
    save.buildings.push_back(std::move(record));
  }

  save.workers.reserve(workers.size());
  for (const Ref<VantorWorker>& ref : workers) {
    const VantorWorker* worker = ref.get();
    if (!worker) continue;
    auto record = std::make_shared<VantorWorkerData>();
    record->systemID = tag;
    record->name = worker->gameObject().name();
    record->maxHealth = worker->maxHealth;
    record->currentHealth = worker->currentHealth;
    record->maxEnergy = worker->maxEnergy;
    record->currentEnergy = worker->currentEnergy;
    const GameObject::Pose pose = worker->gameObject().WorldPose();
    Store(record->position, pose.position);
    Store(record->rotation, pose.rotation);
    // A job is saved only beside a home: a homeless worker comes back without either.
    if (const VantorDoorRestArea* home = worker->targetDoorRestArea.get()) {
      record->targetDoorRestArea = home->gameObject().name();
      if (const VantorIJobDoor* job = worker->targetJob.get(); job && job->GetDoor())
        record->targetJob = job->GetDoorName();
    }
    save.workers.push_back(std::move(record));
  }

  const bool saved = VantorSaveSystem::SaveGameData(save);
  save = VantorSaveDataCollection();
  return saved;
}

// --- Restoring.

namespace {

// What a restore could not take: the records themselves, to be kept beside the save with the
// colony's own values (so that support reads them as one more save), and how many for each reason,
// for the log.
class Leftovers {
 public:
  explicit Leftovers(const VantorSaveDataCollection& load) {
    kept_ = load;
    kept_.extensions = {};
    kept_.buildings = {};
    kept_.workers = {};
  }
  void Keep(const std::shared_ptr<VantorExtensionSaveData>& r, const std::string& why) {
    Note("site", why);
    kept_.extensions.push_back(r);
  }
  void Keep(const std::shared_ptr<VantorBuildingSaveData>& r, const std::string& why) {
    Note("building", why);
    kept_.buildings.push_back(r);
  }
  void Keep(const std::shared_ptr<VantorWorkerData>& r, const std::string& why) {
    Note("worker", why);
    kept_.workers.push_back(r);
  }
  // Not a loss: a worker without a usable place stands at the spawn point instead.
  void Moved() { ++moved_; }

  bool empty() const { return reasons_.empty(); }
  int moved() const { return moved_; }
  const VantorSaveDataCollection& record() const { return kept_; }
  // "2 buildings at no usable place, 19995 workers beyond the worker capacity of 5"
  std::string Summary() const {
    std::string out;
    for (const Reason& r : reasons_)
      out += (out.empty() ? "" : ", ") + std::to_string(r.count) + " " + r.what + (r.count == 1 ? " " : "s ") + r.why;
    return out;
  }

 private:
  struct Reason {
    std::string what, why;
    int count;
  };
  void Note(const char* what, const std::string& why) {
    for (Reason& r : reasons_)
      if (r.what == what && r.why == why) {
        ++r.count;
        return;
      }
    reasons_.push_back({what, why, 1});
  }
  VantorSaveDataCollection kept_;
  std::vector<Reason> reasons_;  // in the order first met
  int moved_ = 0;
};

constexpr int kLeftoversKept = 100;

// Writes the records beside the save, under the first free name, unless a file there holds the same
// already (a colony started again before it was saved). The file's name, or empty with `error`.
std::string KeepLeftoversAside(FileSystem* files, const VantorSaveDataCollection& record, std::string& error) {
  if (!files) {
    error = "the game has no files";
    return {};
  }
  std::optional<Bytes> bytes = EncodeSave(record);
  if (!bytes) {
    error = "they are too many for a save file";
    return {};
  }
  const std::string base = VantorSaveSystem::SavePath() + ".dropped";
  for (int n = 0; n < kLeftoversKept; ++n) {
    const std::string target = base + (n ? "." + std::to_string(n) : "");
    if (files->Exists(target)) {
      if (std::optional<Bytes> there = files->ReadFile(target, nullptr, bytes->size()); there && *there == *bytes)
        return target;
      continue;
    }
    if (!WriteFileDurably(*files, target, *bytes, &error)) return {};
    return target;
  }
  error = "every name up to " + base + "." + std::to_string(kLeftoversKept - 1) + " is taken";
  return {};
}

// Where recruits appear: a worker whose saved place cannot be used stands there.
Vec3 SpawnPoint() {
  const VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  if (!center) return {};
  if (const GameObject* spawn = center->positionSpawn.get()) return spawn->Position();
  return center->gameObject().Position();
}

// Why a site or building record cannot stand, or null when it may.
template <class Record, class Kind>
const char* WhyNot(const VantorManager& manager, const Record& record, Kind kind, bool known) {
  if (!known) return "of an unknown kind";
  if (!SavedPosition(record.position) || !SavedRotation(record.rotation)) return "at no usable place";
  if (!manager.GetObject(kind)) return "of a kind the game has no template for";
  return nullptr;
}

bool RestoreWorker(VantorManager& manager, const VantorWorkerData& record, const NameIndex& names, Leftovers& left) {
  Scene& scene = manager.scene();
  const GameObject* original = manager.workerTemplate.get();
  if (!original) return false;
  std::optional<Vec3> at = SavedPosition(record.position);
  if (!at) {
    at = SpawnPoint();
    left.Moved();
  }
  GameObject& object = scene.Instantiate(*original, *at, SavedRotation(record.rotation).value_or(Quat{}),
                                         manager.parentWorker.get());
  VantorWorker* worker = object.GetComponent<VantorWorker>();
  if (!worker) {
    scene.Destroy(object);
    return false;
  }
  // The name is the worker's identity; a record without one gets a fresh name on its first frame.
  if (record.name) {
    object.SetName(*record.name);
    worker->isBackup = true;
  }
  worker->maxHealth = record.maxHealth;
  worker->currentHealth = record.currentHealth;
  worker->maxEnergy = record.maxEnergy;
  worker->currentEnergy = record.currentEnergy;

  if (!record.targetDoorRestArea) return true;
  GameObject* homeObject = names.Find(*record.targetDoorRestArea);
  VantorDoorRestArea* home = homeObject ? homeObject->GetComponent<VantorDoorRestArea>() : nullptr;
  if (!home) return true;
  home->targetWorker = Ref<VantorWorker>(worker);
  worker->targetDoorRestArea = Ref<VantorDoorRestArea>(home);

  if (!record.targetJob) return true;
  GameObject* jobObject = names.Find(*record.targetJob);
  VantorIJobDoor* job = jobObject ? jobObject->GetComponent<VantorIJobDoor>() : nullptr;
  if (!job) return true;
  worker->targetJob = RefToInterface(job);
  job->SetTargetWorker(worker);
  return true;
}

// Which of the workers fit in `room`: all of them when they do; otherwise those with a home that
// still stands first, then the others, each in file order.
std::vector<bool> WorkersTaken(const std::vector<const VantorWorkerData*>& records, int64_t room, const NameIndex& names) {
  std::vector<bool> taken(records.size(), static_cast<int64_t>(records.size()) <= room);
  if (taken.empty() || taken[0]) return taken;
  const auto housed = [&](const VantorWorkerData& r) {
    const GameObject* door = r.targetDoorRestArea ? names.Find(*r.targetDoorRestArea) : nullptr;
    return door && door->GetComponent<VantorDoorRestArea>();
  };
  for (bool withHome : {true, false})
    for (size_t i = 0; i < records.size() && room > 0; ++i)
      if (!taken[i] && housed(*records[i]) == withHome) {
        taken[i] = true;
        --room;
      }
  return taken;
}

}  // namespace

void VantorManager::LoadGameData() {
  std::optional<VantorSaveDataCollection> read = VantorSaveSystem::LoadGameData();
  if (!read) return;
  load = std::move(*read);
  if (!VantorSaveSystem::CheckSystemID(load.systemID)) {
    KeepForeignSaveAside();
    load = VantorSaveDataCollection();
    return;
  }

  theFirst = load.setting_theFirst;
  gameTime = load.setting_gameTime;
  // A saved value that is no number or out of its range comes back as its default; the quality
  // level is applied, not only shown; the day goes on at the saved hour.
  if (VantorSettings* settings = VantorSettings::current.get())
    settings->RestoreSaved(load.setting_moveSpeed, load.setting_canZoomView, load.setting_music, load.setting_audio,
                           load.setting_targetQuality, load.setting_lightRotation);
  if (CameraController* camera = CameraController::current.get())
    if (std::optional<Vec3> at = SavedPosition(load.setting_cameraPosition)) camera->gameObject().SetLocalPosition(*at);

  classPointExperiences = load.game_classPoint;
  dailyReward = load.game_dailyReward;
  if (VantorClassTask* registry = VantorClassTask::current.get()) {
    registry->FillTaskList();  // the numbers the save holds are given out there
    // A number the task list no longer has (content changed) or that came twice is left out.
    for (int32_t id : load.game_tasksFinished) {
      VantorITask* task = registry->FindTask(id);
      if (!task || task->CheckIfFinished()) {
        Log("finished class task " + std::to_string(id) + (task ? " is listed twice" : " is not in the task list") +
            "; left out");
        continue;
      }
      task->SetFinished(true);
      tasksFinished.push_back(id);
    }
  }

  for (const auto& [member, kind] : kResources) SetDataResource(kind, load.*member);

  Leftovers left(load);
  const char* kForeign = "written on another device";
  // Sites, then buildings: each record stands, or is kept aside with the reason.
  const auto restoreAll = [&](const auto& list, auto kindOf, auto known, auto restore, const char* notOfItsKind) {
    for (const auto& record : list) {
      if (!record) continue;
      if (!VantorSaveSystem::CheckSystemID(record->systemID))
        left.Keep(record, kForeign);
      else if (const char* why = WhyNot(*this, *record, kindOf(*record), known(kindOf(*record))))
        left.Keep(record, why);
      else if (!(this->*restore)(record.get()))
        left.Keep(record, notOfItsKind);
    }
  };
  restoreAll(load.extensions, [](const VantorExtensionSaveData& r) { return r.targetExtension; }, IsRestorableExtension,
             &VantorManager::LoadExtension, "whose template is not a site of its kind");
  restoreAll(load.buildings, [](const VantorBuildingSaveData& r) { return r.targetBuilding; }, IsRestorableBuilding,
             &VantorManager::LoadBuilding, "whose template is not a building of its kind");

  if (!load.workers.empty()) {
    // Workers come in up to the worker capacity that the colony's buildings, restored ones
    // included, give once they have registered; the others are kept aside, not made (a file of
    // thousands of workers and no rest area would otherwise fill the colony beyond any size it can
    // reach in play).
    std::vector<const VantorIBuilding*> standing;
    for (const auto* list : {&buildings, &restoredBuildings_})
      for (const Ref<VantorIBuilding>& ref : *list)
        if (const VantorIBuilding* b = ref.get(); b && std::find(standing.begin(), standing.end(), b) == standing.end())
          standing.push_back(b);
    int64_t capacity = 0;
    for (const VantorIBuilding* b : standing) capacity += b->GetSpaceWorker();
    capacity = std::clamp<int64_t>(capacity, 0, INT32_MAX);
    int64_t present = 0;
    for (const Ref<VantorWorker>& w : workers) present += w ? 1 : 0;

    std::vector<const VantorWorkerData*> mine;
    std::vector<size_t> at;  // their places in the file
    for (size_t i = 0; i < load.workers.size(); ++i) {
      const auto& record = load.workers[i];
      if (!record) continue;
      if (!VantorSaveSystem::CheckSystemID(record->systemID)) {
        left.Keep(record, kForeign);
        continue;
      }
      mine.push_back(record.get());
      at.push_back(i);
    }
    const NameIndex names(scene());
    const std::vector<bool> taken = WorkersTaken(mine, std::max<int64_t>(0, capacity - present), names);
    const std::string beyond = "beyond the worker capacity of " + std::to_string(capacity);
    for (size_t k = 0; k < mine.size(); ++k) {
      if (!taken[k])
        left.Keep(load.workers[at[k]], beyond);
      else if (!RestoreWorker(*this, *mine[k], names, left))
        left.Keep(load.workers[at[k]], "without a worker template");
    }
  }

  if (left.moved())
    Log(std::to_string(left.moved()) + " worker(s) of " + VantorSaveSystem::SavePath() +
        " had no usable place and stand at the spawn point");
  if (!left.empty()) {
    std::string error;
    const std::string aside = KeepLeftoversAside(scene().platform().files, left.record(), error);
    Log("restored without " + left.Summary() +
        (aside.empty() ? "; they could not be kept: " + error : "; they are kept in " + aside));
  }
  load = VantorSaveDataCollection();
}

bool VantorManager::LoadExtension(const VantorExtensionSaveData* record) {
  if (!record || !IsRestorableExtension(record->targetExtension)) return false;
  GameObject* object = MakeAtSavedPlace(scene(), GetObject(record->targetExtension), record->position,
                                        record->rotation, parentBuilding.get());
  if (!object) return false;
  VantorExtension* extension = object->GetComponent<VantorExtension>();
  if (!extension || extension->GetType() != record->targetExtension) {
    scene().Destroy(*object);  // not a site of that kind: nothing of the record stands
    return false;
  }
  extension->currentHealth = record->currentHealth;
  extension->maxHealth = record->maxHealth;
  return true;
}

bool VantorManager::LoadBuilding(const VantorBuildingSaveData* record) {
  if (!record || !IsRestorableBuilding(record->targetBuilding)) return false;
  GameObject* made = MakeAtSavedPlace(scene(), GetObject(record->targetBuilding), record->position, record->rotation,
                                      parentBuilding.get());
  if (!made) return false;
  GameObject& object = *made;
  VantorBuilding* building = object.GetComponent<VantorBuilding>();
  if (!building || building->GetBuildingType() != record->targetBuilding) {
    scene().Destroy(object);
    return false;
  }
  building->isBackup = true;
  building->saveInstance = record->instanceID;
  building->currentHealth = record->currentHealth;
  building->maxHealth = record->maxHealth;
  object.SetName(RestoredName(*building, record->instanceID));

  // A rest area names its first two doors; a job building every door, each with its saved
  // product. A door that is gone keeps its name and product; doors beyond a short product list
  // (only a damaged file has one) keep their template's product.
  const bool restArea = record->targetBuilding == TypeBuilding::RestArea;
  auto* job = dynamic_cast<VantorJobBuilding*>(building);
  const int32_t doors = restArea ? std::min(building->DoorCount(), 2) : building->DoorCount();
  for (int32_t i = 0; i < doors; ++i) {
    GameObject* door = building->DoorObjectAt(i);
    if (!door) continue;
    door->SetName(building->DoorName(i + 1));
    if (VantorJobDoor* jobDoor = job ? job->DoorAt(i) : nullptr; jobDoor && static_cast<size_t>(i) < record->targetResources.size())
      jobDoor->targetResource = record->targetResources[static_cast<size_t>(i)];
  }
  restoredBuildings_.push_back(Ref<VantorIBuilding>(building));
  keptNumbers_.insert(record->instanceID);
  return true;
}

// --- Numbers of new buildings.

int32_t VantorManager::NumberForNewBuilding(const VantorIBuilding& newcomer, int32_t instanceId) {
  // Instance numbers are never shared by two live objects, so a newcomer's can only clash with a
  // number that did not come from its building's own object: a restored one, or one handed out
  // here before. Equal numbers would give two buildings the same door names.
  if (!keptNumbers_.contains(instanceId)) return instanceId;
  std::vector<int32_t> taken;
  taken.reserve(buildings.size() + restoredBuildings_.size());
  auto note = [&](const Ref<VantorIBuilding>& ref) {
    const VantorIBuilding* other = ref.get();
    if (other && other != &newcomer) taken.push_back(other->GetSaveInstanceID());
  };
  std::for_each(buildings.begin(), buildings.end(), note);
  std::for_each(restoredBuildings_.begin(), restoredBuildings_.end(), note);
  std::sort(taken.begin(), taken.end());
  int32_t number = instanceId;
  if (std::binary_search(taken.begin(), taken.end(), number)) {
    if (taken.back() < INT32_MAX) {
      number = taken.back() + 1;
    } else {
      number = INT32_MIN;  // every number above is taken up to the largest: look from the bottom
      while (std::binary_search(taken.begin(), taken.end(), number)) ++number;
    }
  }
  keptNumbers_.insert(number);
  return number;
}

// --- A save from another device.

// Such a save is not restored. It stays on the device, under a name of its own that no later save
// replaces, so that support can still recover it: the save system would otherwise keep it as the
// backup at the next save and drop it at the one after.
void VantorManager::KeepForeignSaveAside() { VantorSaveSystem::KeepForeignSavesAside(); }

}  // namespace vantor
