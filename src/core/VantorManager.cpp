#include "core/VantorManager.h"
#include "core/VantorInt32.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

template <class Record, class Kind, class Field>
const Record* FindFirst(const std::vector<Record>& list, Field field, Kind kind) {
  for (const Record& r : list)
    if (r.*field == kind) return &r;
  return nullptr;
}

const VantorDataBuilding* BuildingRecord(TypeBuilding kind) {
  VantorBuildings* c = VantorBuildings::current.get();
  return c ? FindFirst(c->buildings, &VantorDataBuilding::typeBuilding, kind) : nullptr;
}

const VantorDataExtension* ExtensionRecord(TypeExtension kind) {
  VantorExtensions* c = VantorExtensions::current.get();
  return c ? FindFirst(c->extensions, &VantorDataExtension::typeExtension, kind) : nullptr;
}

// Amounts stop at the int32 limits instead of overflowing: a fortune never turns into a debt.
int32_t Clamped(int64_t v) { return ClampedInt32(v); }

template <class T>
void EraseEntity(std::vector<Ref<T>>& list, const SceneEntity& who) {
  RefId id = who.refId();
  std::erase_if(list, [id](const Ref<T>& r) { return r.id() == id; });
}

}  // namespace

void VantorManager::Awake() {
  current = this;
  theFirst = true;
}

void VantorManager::FixedUpdate() {
  UpdateMaxWorkerAndStorage();
  UpdateCurrentStorage();
  if (GetDataResource(TypeConsumable::Trash) >= 1000) {
    SubResource(TypeConsumable::Trash, 1000);
    AddResource(TypeConsumable::CloudCredit, 1);
  }
}

// The play clock counts the game time the colony runs, in whole seconds, as it passes: each frame
// adds its duration, counted in microseconds so that fifty frames of 0.02 s (a float a shade under
// 0.02) make one second exactly. It runs on from the restored play time.
void VantorManager::Update() {
  playMicroseconds_ += std::llround(static_cast<double>(scene().time().deltaTime) * 1e6);
  if (playMicroseconds_ < 1000000) return;
  gameTime += playMicroseconds_ / 1000000;
  playMicroseconds_ %= 1000000;
}

VantorDataConsumable* VantorManager::FirstRecord(TypeConsumable kind) const {
  VantorConsumables* c = VantorConsumables::current.get();
  if (!c) return nullptr;
  for (VantorDataConsumable& r : c->consumables)
    if (r.typeConsumable == kind) return &r;
  return nullptr;
}

void VantorManager::AddResource(TypeConsumable kind, int32_t amount) {
  VantorDataConsumable* r = FirstRecord(kind);
  if (!r) return;
  // The whole amount goes in while there is any room, so one addition may pass the capacity;
  // a full storage still takes Trash, which the fixed step turns into credit.
  if (!r->inStorage || AvailabelStorage() || kind == TypeConsumable::Trash)
    r->total = Clamped(static_cast<int64_t>(r->total) + amount);
}

void VantorManager::SubResource(TypeConsumable kind, int32_t amount) {
  if (VantorDataConsumable* r = FirstRecord(kind)) r->total = Clamped(static_cast<int64_t>(r->total) - amount);
}

int32_t VantorManager::GetDataResource(TypeConsumable kind) const {
  const VantorDataConsumable* r = FirstRecord(kind);
  return r ? r->total : 0;
}

void VantorManager::SetDataResource(TypeConsumable kind, int32_t value) {
  VantorConsumables* c = VantorConsumables::current.get();
  if (!c) return;
  for (VantorDataConsumable& r : c->consumables)
    if (r.typeConsumable == kind) r.total = value;
}

void VantorManager::Publish(const char* parameter, int32_t value) {
  scene().platform().localization.SetGlobalParameter(parameter, std::to_string(value));
}

void VantorManager::UpdateCurrentStorage() {
  // Summed wide: a restored save may hold amounts near the int32 limits. The total stops at the
  // limits, as amounts do, so that a full storage never reads as an empty one.
  int64_t sum = 0;
  if (VantorConsumables* c = VantorConsumables::current.get())
    for (const VantorDataConsumable& r : c->consumables)
      if (r.inStorage) sum += r.total;
  currentStorage = Clamped(sum);
  Publish("current_storage", currentStorage);
}

bool VantorManager::CheckTargetResource(TypeConsumable kind) const {
  return classPointExperiences >= GetNeedClassPoint(kind);
}

std::string VantorManager::FormatTime(int64_t t) {
  int64_t hours = t / 3600;
  int64_t minutes = (t - hours * 3600) / 60;
  int64_t seconds = t - hours * 3600 - minutes * 60;
  auto two = [](int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
  };
  return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

std::string VantorManager::Translate(const std::string& term) const {
  return scene().platform().localization.GetTranslation(term);
}

std::string VantorManager::GetName(TypeConsumable kind) const {
  const VantorDataConsumable* r = FirstRecord(kind);
  return r ? Translate(r->name) : std::string();
}
std::string VantorManager::GetName(TypeExtension kind) const {
  const VantorDataExtension* r = ExtensionRecord(kind);
  return r ? Translate(r->name) : std::string();
}
std::string VantorManager::GetName(TypeBuilding kind) const {
  const VantorDataBuilding* r = BuildingRecord(kind);
  return r ? Translate(r->name) : std::string();
}
std::string VantorManager::GetDescription(TypeConsumable kind) const {
  const VantorDataConsumable* r = FirstRecord(kind);
  return r ? Translate(r->description) : std::string();
}
std::string VantorManager::GetDescription(TypeExtension kind) const {
  const VantorDataExtension* r = ExtensionRecord(kind);
  return r ? Translate(r->description) : std::string();
}
std::string VantorManager::GetDescription(TypeBuilding kind) const {
  const VantorDataBuilding* r = BuildingRecord(kind);
  return r ? Translate(r->description) : std::string();
}
const Sprite* VantorManager::GetIcon(TypeConsumable kind) const {
  const VantorDataConsumable* r = FirstRecord(kind);
  return r ? r->sprite : nullptr;
}
const Sprite* VantorManager::GetIcon(TypeExtension kind) const {
  const VantorDataExtension* r = ExtensionRecord(kind);
  return r ? r->sprite : nullptr;
}
const Sprite* VantorManager::GetIcon(TypeBuilding kind) const {
  const VantorDataBuilding* r = BuildingRecord(kind);
  return r ? r->sprite : nullptr;
}
GameObject* VantorManager::GetObject(TypeExtension kind) const {
  const VantorDataExtension* r = ExtensionRecord(kind);
  return r ? r->extension.get() : nullptr;
}
GameObject* VantorManager::GetObject(TypeBuilding kind) const {
  const VantorDataBuilding* r = BuildingRecord(kind);
  return r ? r->building.get() : nullptr;
}
int32_t VantorManager::GetNeedClassPoint(TypeConsumable kind) const {
  const VantorDataConsumable* r = FirstRecord(kind);
  return r ? r->needClassPoint : 0;
}

void VantorManager::UnregisterBuilding(const SceneEntity& b) {
  if (scene().IsTearingDown()) return;  // the whole colony goes at once
  EraseEntity(buildings, b);
  members_.erase(MemberKey(b));
}
void VantorManager::UnregisterExtension(const SceneEntity& e) {
  if (scene().IsTearingDown()) return;  // the whole colony goes at once
  EraseEntity(extensions, e);
  members_.erase(MemberKey(e));
}

}  // namespace vantor
