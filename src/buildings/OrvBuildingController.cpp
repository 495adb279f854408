/*
 * Keeps a register of doors and refills the list of open ones from it, which GetOpenRestArea then
 * reads. Doors enter through AddDoor, by their own report or by the sweep in Start, and leave
 * through RemoveDoor. The vector holds the order and the set answers membership, so the two must
 * change together.
 */
#include "buildings/OrvBuildingController.h"

#include <algorithm>

#include "buildings/VantorDoorRestArea.h"
#include "platform/Scene.h"

namespace vantor {

GameObject* OrvBuildingController::GetOpenRestArea() const {
  return allOpenRestArea.empty() ? nullptr : allOpenRestArea.back().get();
}

void OrvBuildingController::Start() {
  // Doors that had their first frame before this controller existed, in scene order.
  for (const auto& object : scene().objects())
    for (VantorDoorRestArea* door : object->GetComponents<VantorDoorRestArea>())
      if (door->IsStarted()) AddDoor(*door);
}

namespace {
// Slot 2 with generation 5 gives 0x200000005.
uint64_t Key(RefId id) { return uint64_t{id.slot} << 32 | id.generation; }
}  // namespace

void OrvBuildingController::AddDoor(VantorDoorRestArea& door) {
  if (listed_.insert(Key(door.refId())).second) doors_.push_back({Ref<VantorDoorRestArea>(&door), &door.gameObject()});
}

void OrvBuildingController::RemoveDoor(const VantorDoorRestArea& door) {
  RefId id = door.refId();
  if (listed_.erase(Key(id)) == 0) return;
  std::erase_if(doors_, [id](const Listed& l) { return l.door.id() == id; });
}

void OrvBuildingController::Update() {
  allOpenRestArea.clear();
  for (const Listed& l : doors_) {
    // This test must precede the object's use: the raw pointer holds only while the door lives.
    if (!l.door.get()) continue;
    const GameObject& o = *l.object;
    if (o.CompareTag(VantorDoorRestArea::kOpenTag) && o.activeInHierarchy() && !o.IsDestroyed())
      allOpenRestArea.push_back(Ref<GameObject>(l.object));
  }
}

}  // namespace vantor
