/*
 * Builds the copy of a save record that gets written and decides whether two records hold the same
 * content. The copy starts memberwise, then has its tag, camera array and list bookkeeping
 * replaced. The comparison goes from the root values into the lists, where overload resolution
 * picks the Same that fits the element type. Both sides treat missing arrays, spare slots and
 * change counters as part of the content, so a copy can differ from its source.
 */
#include "core/VantorSaveDataCollection.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {

// Leaves the elements alone and resets only the bookkeeping. A list that was absent becomes a
// present, empty one.
template <class T>
void FreshList(VantorSaveList<T>& list) {
  list.spare = 0;
  list.version = 0;
  list.absent = false;
}

}  // namespace

// The delegated copy must come first, since the body overwrites parts of it. Element records stay
// shared, so changing one through the copy changes it in `other` too.
VantorSaveDataCollection::VantorSaveDataCollection(const VantorSaveDataCollection& other, int32_t tag)
    : VantorSaveDataCollection(other) {
  systemID = tag;
  // A file from elsewhere may hold a camera array of another length, or none; the game writes three.
  setting_cameraPosition.assign(3, 0.0f);
  setting_cameraPosition.absent = false;
  // Reads from `other` because this object's array has just been zeroed. A source of {5, 7} gives
  // {5, 7, 0}, one of five values gives its first three, and an empty one copies nothing.
  std::copy_n(other.setting_cameraPosition.begin(), std::min<size_t>(3, other.setting_cameraPosition.size()),
              setting_cameraPosition.begin());
  FreshList(game_tasksFinished);
  FreshList(extensions);
  FreshList(buildings);
  FreshList(workers);
}

namespace {

// Bytes are compared, so equal NaNs match while 0.0 and -0.0 differ. An empty array may have a
// null data pointer, which memcmp must not be given.
template <class T>
bool SameArray(const VantorSaveArray<T>& a, const VantorSaveArray<T>& b) {
  return a.absent == b.absent && a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool Same(const VantorExtensionSaveData& a, const VantorExtensionSaveData& b) {
  return a.systemID == b.systemID && a.targetExtension == b.targetExtension && SameArray(a.position, b.position) &&
         SameArray(a.rotation, b.rotation) && a.currentHealth == b.currentHealth && a.maxHealth == b.maxHealth;
}

bool Same(const VantorBuildingSaveData& a, const VantorBuildingSaveData& b) {
  return a.systemID == b.systemID && a.targetBuilding == b.targetBuilding && SameArray(a.position, b.position) &&
         SameArray(a.rotation, b.rotation) && a.instanceID == b.instanceID && a.currentHealth == b.currentHealth &&
         a.maxHealth == b.maxHealth && SameArray(a.targetResources, b.targetResources);
}

bool Same(const VantorWorkerData& a, const VantorWorkerData& b) {
  return a.systemID == b.systemID && SameArray(a.position, b.position) && SameArray(a.rotation, b.rotation) &&
         a.name == b.name && a.maxHealth == b.maxHealth && a.currentHealth == b.currentHealth &&
         a.maxEnergy == b.maxEnergy && a.currentEnergy == b.currentEnergy &&
         a.targetDoorRestArea == b.targetDoorRestArea && a.targetJob == b.targetJob;
}

template <class T>
bool SameShape(const VantorSaveList<T>& a, const VantorSaveList<T>& b) {
  return a.size() == b.size() && a.spare == b.spare && a.version == b.version && a.absent == b.absent;
}

// Order counts. Equal sizes, checked first, keep b[i] in range.
template <class T>
bool SameList(const VantorSaveList<std::shared_ptr<T>>& a, const VantorSaveList<std::shared_ptr<T>>& b) {
  if (!SameShape(a, b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Passes only when both entries are null or both are set, which makes dereferencing b[i] below
    // valid whenever a[i] is set.
    if (!a[i] != !b[i]) return false;
    if (a[i] && !Same(*a[i], *b[i])) return false;
  }
  return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Sharing is not compared: one record held twice equals two separate records with equal values.
// The vector comparison of the tasks sees only elements, hence the SameShape beside it.
bool SameContent(const VantorSaveDataCollection& a, const VantorSaveDataCollection& b) {
  return a.systemID == b.systemID && a.setting_theFirst == b.setting_theFirst &&
         a.setting_gameTime == b.setting_gameTime && SameBits(a.setting_moveSpeed, b.setting_moveSpeed) &&
         a.setting_canZoomView == b.setting_canZoomView && a.setting_music == b.setting_music &&
         a.setting_audio == b.setting_audio && SameBits(a.setting_lightRotation, b.setting_lightRotation) &&
         a.setting_targetQuality == b.setting_targetQuality &&
         SameArray(a.setting_cameraPosition, b.setting_cameraPosition) && a.game_classPoint == b.game_classPoint &&
         a.game_dailyReward == b.game_dailyReward && SameShape(a.game_tasksFinished, b.game_tasksFinished) &&
         a.game_tasksFinished == b.game_tasksFinished && a.resource_tokenTransaction == b.resource_tokenTransaction &&
         a.resource_cloudCredit == b.resource_cloudCredit && a.resource_uniqueBone == b.resource_uniqueBone &&
         a.resource_trash == b.resource_trash && a.resource_solidAsdium == b.resource_solidAsdium &&
         a.resource_grits == b.resource_grits && a.resource_asdiumOre == b.resource_asdiumOre &&
         a.resource_corn == b.resource_corn && a.resource_roastedCorn == b.resource_roastedCorn &&
         a.resource_barrel == b.resource_barrel && a.resource_water == b.resource_water &&
         a.resource_cornOil == b.resource_cornOil && a.resource_bowl == b.resource_bowl &&
         a.resource_blackOil == b.resource_blackOil && a.resource_grape == b.resource_grape &&
         SameList(a.extensions, b.extensions) && SameList(a.buildings, b.buildings) && SameList(a.workers, b.workers);
}

}  // namespace vantor
