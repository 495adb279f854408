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
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "core/VantorSaveSystem.h"
#include "engagement/LumoAudioController.h"
#include "extensions/VantorExtension.h"
#include "extensions/VantorIExtension.h"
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

void RestoreWorker(VantorManager& manager, const VantorWorkerData& record, const NameIndex& names) {
  Scene& scene = manager.scene();
  GameObject* made = MakeAtSavedPlace(scene, manager.workerTemplate.get(), record.position, record.rotation,
                                      manager.parentWorker.get());
  if (!made) return;
  GameObject& object = *made;
  VantorWorker* worker = object.GetComponent<VantorWorker>();
  if (!worker) {
    scene.Destroy(object);
    return;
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

  if (!record.targetDoorRestArea) return;
  GameObject* homeObject = names.Find(*record.targetDoorRestArea);
  VantorDoorRestArea* home = homeObject ? homeObject->GetComponent<VantorDoorRestArea>() : nullptr;
  if (!home) return;
  home->targetWorker = Ref<VantorWorker>(worker);
  worker->targetDoorRestArea = Ref<VantorDoorRestArea>(home);

  if (!record.targetJob) return;
  GameObject* jobObject = names.Find(*record.targetJob);
  VantorIJobDoor* job = jobObject ? jobObject->GetComponent<VantorIJobDoor>() : nullptr;
  if (!job) return;
  worker->targetJob = RefToInterface(job);
  job->SetTargetWorker(worker);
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
  if (VantorSettings* settings = VantorSettings::current.get()) {
    if (std::isfinite(load.setting_moveSpeed)) settings->SetMoveSpeed(load.setting_moveSpeed);
    settings->setting_canZoomView = load.setting_canZoomView;
    settings->setting_music = load.setting_music;
    settings->setting_audio = load.setting_audio;
    settings->targetQuality = load.setting_targetQuality;
  }
  if (CameraController* camera = CameraController::current.get())
    if (std::optional<Vec3> at = SavedPosition(load.setting_cameraPosition)) camera->gameObject().SetLocalPosition(*at);

  classPointExperiences = load.game_classPoint;
  dailyReward = load.game_dailyReward;
  if (VantorClassTask* registry = VantorClassTask::current.get()) {
    registry->FillTaskList();  // the numbers the save holds are given out there
    for (int32_t id : load.game_tasksFinished)
      for (VantorITask* task : registry->allTask)
        if (task->GetTaskID() == id) {
          task->SetFinished(true);
          tasksFinished.push_back(id);
        }
  }

  for (const auto& [member, kind] : kResources) SetDataResource(kind, load.*member);

  for (const auto& record : load.extensions)
    if (record && VantorSaveSystem::CheckSystemID(record->systemID)) LoadExtension(record.get());
  for (const auto& record : load.buildings)
    if (record && VantorSaveSystem::CheckSystemID(record->systemID)) LoadBuilding(record.get());
  if (!load.workers.empty()) {
    const NameIndex names(scene());
    for (const auto& record : load.workers)
      if (record && VantorSaveSystem::CheckSystemID(record->systemID)) RestoreWorker(*this, *record, names);
  }
  load = VantorSaveDataCollection();
}

void VantorManager::LoadExtension(const VantorExtensionSaveData* record) {
  if (!record || !IsRestorableExtension(record->targetExtension)) return;
  GameObject* object = MakeAtSavedPlace(scene(), GetObject(record->targetExtension), record->position,
                                        record->rotation, parentBuilding.get());
  if (!object) return;
  VantorExtension* extension = object->GetComponent<VantorExtension>();
  if (!extension || extension->GetType() != record->targetExtension) {
    scene().Destroy(*object);  // not a site of that kind: nothing of the record stands
    return;
  }
  extension->currentHealth = record->currentHealth;
  extension->maxHealth = record->maxHealth;
}

void VantorManager::LoadBuilding(const VantorBuildingSaveData* record) {
  if (!record || !IsRestorableBuilding(record->targetBuilding)) return;
  GameObject* made = MakeAtSavedPlace(scene(), GetObject(record->targetBuilding), record->position, record->rotation,
                                      parentBuilding.get());
  if (!made) return;
  GameObject& object = *made;
  VantorBuilding* building = object.GetComponent<VantorBuilding>();
  if (!building || building->GetBuildingType() != record->targetBuilding) {
    scene().Destroy(object);
    return;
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
