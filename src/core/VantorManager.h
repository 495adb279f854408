#pragma once
// The colony's game state: the resource ledger, storage and worker capacity, class points, play
// time, and the registries of live workers, buildings and extensions. A scene singleton.
//
// Amounts live in the resource catalog's records (VantorDataConsumable::total); the ledger below is
// the only way the game changes them. Every fixed step recomputes the capacities from the
// registered buildings and exchanges 1000 Trash for 1 CloudCredit.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/VantorConstant.h"
#include "core/VantorSaveDataCollection.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"

namespace vantor {

class VantorWorker;
class VantorIBuilding;
class VantorIExtension;
struct VantorDataConsumable;

class VantorManager : public ComponentOf<VantorManager> {
 public:
  static inline Ref<VantorManager> current;

  int32_t classPointExperiences = 0;
  int64_t gameTime = 0;     // seconds of play: whole seconds of game time the colony has run
  int64_t dailyReward = 0;  // the daily rewards' state, kept as it is
  Vec3 backupTargetPosition;  // a point the camera jumps to once; (0,0,0) = none
  bool theFirst = false;      // a fresh colony (no save restored, tutorial not finished)
  Ref<GameObject> effectWorking;  // template of the effect shown at busy job places
  int32_t maxStorage = 0;
  int32_t currentStorage = 0;
  int32_t maxWorker = 0;
  int32_t bonusMaxStorage = 0;  // fixed storage on top of the buildings'
  Ref<GameObject> parentBuilding;  // parent of restored buildings and extensions
  Ref<GameObject> parentWorker;    // parent of restored workers
  Ref<GameObject> workerTemplate;
  std::vector<int32_t> tasksFinished;  // ids of finished class tasks
  // Live members in order of registration (the order they are saved in).
  std::vector<Ref<VantorWorker>> workers;
  std::vector<Ref<VantorIBuilding>> buildings;
  std::vector<Ref<VantorIExtension>> extensions;
  VantorSaveDataCollection save;  // the record being written; a new empty one once written
  VantorSaveDataCollection load;  // the record read at start; a new empty one once restored

  void Awake() override;
  void Start() override;  // the restore of the saved colony, once
  void FixedUpdate() override;
  void Update() override;  // the play clock

  // --- Saving and restoring the colony (VantorManagerSave.cpp).
  // Writes the whole colony: settings, play time, class progress, the resources, then every
  // extension, building and worker with the door names that bind workers to homes and jobs. Asked
  // before the saved colony is in the scene (before the first frame's restore, or while what it
  // made waits for its own first frame), it writes this device's saved colony as it stands, never
  // the still empty scene. False when nothing could be written (the save system said why).
  bool SaveGameData();
  // Rebuilds the saved colony from its templates; nothing when there is no save or when it was
  // written on another device (that file is kept aside, never replaced by a later save). Records it
  // cannot take (no usable place, an unknown kind, workers beyond the restored worker capacity,
  // another device's) are kept beside the save in "data.vantor.dropped" (or the first free
  // ".dropped.N"), and the log says so; a worker without a usable place stands at the spawn point.
  void LoadGameData();
  // One record each; an empty or damaged record restores nothing and stops nothing. True when the
  // record's site or building now stands.
  bool LoadExtension(const VantorExtensionSaveData* record);
  bool LoadBuilding(const VantorBuildingSaveData* record);
  // The number a newly placed building names itself and its doors by: its object's instance
  // number, unless another standing or restored building keeps that number.
  int32_t NumberForNewBuilding(const VantorIBuilding& newcomer, int32_t instanceId);

  // --- The ledger. Unknown kinds are ignored; nothing is refused.
  void AddResource(TypeConsumable kind, int32_t amount);
  void SubResource(TypeConsumable kind, int32_t amount);  // may go below zero
  int32_t GetDataResource(TypeConsumable kind) const;
  void SetDataResource(TypeConsumable kind, int32_t value);  // restore only: no storage rule
  bool AvailabelStorage() const { return currentStorage < maxStorage; }
  void UpdateCurrentStorage();
  void UpdateMaxWorkerAndStorage();
  bool CheckTargetResource(TypeConsumable kind) const;  // unlocked by class points
  int32_t GetTotalWorkersHaveRestArea() const;
  std::string FormatTime() const { return FormatTime(gameTime); }
  static std::string FormatTime(int64_t seconds);
  void HideUITools();

  // --- Catalog lookups: the first record of the kind, or the empty default.
  std::string GetName(TypeConsumable kind) const;
  std::string GetName(TypeExtension kind) const;
  std::string GetName(TypeBuilding kind) const;
  std::string GetDescription(TypeConsumable kind) const;
  std::string GetDescription(TypeExtension kind) const;
  std::string GetDescription(TypeBuilding kind) const;
  const Sprite* GetIcon(TypeConsumable kind) const;
  const Sprite* GetIcon(TypeExtension kind) const;
  const Sprite* GetIcon(TypeBuilding kind) const;
  GameObject* GetObject(TypeExtension kind) const;
  GameObject* GetObject(TypeBuilding kind) const;
  int32_t GetNeedClassPoint(TypeConsumable kind) const;

  // --- Registries: members add themselves on their first frame and leave when destroyed.
  void RegisterWorker(VantorWorker& w);
  void UnregisterWorker(const VantorWorker& w);
  template <class T>
  void RegisterBuilding(T& building) {
    buildings.push_back(Ref<VantorIBuilding>(&building));
    members_.insert(MemberKey(building));
  }
  void UnregisterBuilding(const SceneEntity& building);
  template <class T>
  void RegisterExtension(T& extension) {
    extensions.push_back(Ref<VantorIExtension>(&extension));
    members_.insert(MemberKey(extension));
  }
  void UnregisterExtension(const SceneEntity& extension);
  // Whether a worker, building or extension is in its registry, without walking it (a restored
  // colony's thousands of members each ask on their first frame).
  bool IsRegistered(const SceneEntity& member) const { return members_.contains(MemberKey(member)); }

 private:
  VantorDataConsumable* FirstRecord(TypeConsumable kind) const;
  std::string Translate(const std::string& term) const;
  void Publish(const char* parameter, int32_t value);
  void KeepForeignSaveAside();
  bool ColonyIsInTheScene() const;

  // When the first frame's restore ran, and the objects it made (a range of the scene's objects,
  // which stands still until that frame ends).
  struct RestoreRun {
    bool done = false;
    uint64_t frame = 0;
    size_t firstObject = 0, endObject = 0;
  } restore_;

  // Buildings made by the restore (they register themselves only on their first frame), and the
  // numbers that buildings keep without having them from their own object.
  std::vector<Ref<VantorIBuilding>> restoredBuildings_;
  std::unordered_set<int32_t> keptNumbers_;
  std::unordered_set<uint64_t> members_;  // the registries' members, by reference identity
  int64_t playMicroseconds_ = 0;  // game time run since the play clock last counted a second

  static uint64_t MemberKey(const SceneEntity& member) {
    const RefId id = member.refId();
    return uint64_t{id.slot} << 32 | id.generation;
  }
};

}  // namespace vantor
