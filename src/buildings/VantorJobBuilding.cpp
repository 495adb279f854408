/*
 * Implements the job contract by walking the doors and site lists that each kind exposes through
 * DoorAt and SiteListAt. Employment is read from the doors' targetWorker references on every call,
 * so there is no separate count to keep in step. FrameUpkeep prunes the site lists, and ToggleArea
 * flips the work-area marker according to whether the player can see it.
 */
#include "buildings/VantorJobBuilding.h"

#include <algorithm>

#include "buildings/VantorIBuildingPanel.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/VantorTap.h"
#include "engagement/LumoAudioController.h"
#include "platform/Camera.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

GameObject* VantorJobBuilding::DoorObjectAt(int32_t index) const {
  VantorJobDoor* door = DoorAt(index);
  return door ? &door->gameObject() : nullptr;
}

// A reference to a destroyed worker reads empty, so its door counts as free without any clean-up
// here.
int32_t VantorJobBuilding::TotalWorker() const {
  int32_t total = 0;
  for (int32_t i = 0; i < DoorCount(); ++i)
    if (VantorJobDoor* door = DoorAt(i); door && door->targetWorker) ++total;
  return total;
}

// Nothing is reserved: the same door comes back until its targetWorker is set.
VantorIJobDoor* VantorJobBuilding::GetAvailableDoor() {
  for (int32_t i = 0; i < DoorCount(); ++i)
    if (VantorJobDoor* door = DoorAt(i); door && !door->targetWorker) return door;
  return nullptr;
}

std::vector<VantorWorker*> VantorJobBuilding::GetAllWorkerInJobArea() const {
  std::vector<VantorWorker*> workers;
  for (int32_t i = 0; i < DoorCount(); ++i)
    if (VantorJobDoor* door = DoorAt(i))
      if (VantorWorker* worker = door->targetWorker.get()) workers.push_back(worker);
  return workers;
}

std::vector<TypeConsumable> VantorJobBuilding::GetTargetResource() const {
  std::vector<TypeConsumable> products;
  products.reserve(static_cast<size_t>(DoorCount()));
  for (int32_t i = 0; i < DoorCount(); ++i) {
    VantorJobDoor* door = DoorAt(i);
    products.push_back(door ? door->targetResource : TypeConsumable::None);
  }
  return products;
}

bool VantorJobBuilding::MarkerSeen(const GameObject& marker) const {
  if (!marker.activeInHierarchy()) return false;
  const Camera* camera = scene().mainCamera();
  if (!camera) return true;  // nothing to see through: shown counts as seen
  auto point = camera->WorldToScreenPoint(marker.Position());
  const Screen& screen = scene().platform().screen;
  // An empty point fails the test as well, and the screen's edges count as seen.
  return point && point->x >= 0 && point->y >= 0 && point->x <= static_cast<float>(screen.width) &&
         point->y <= static_cast<float>(screen.height);
}

bool VantorJobBuilding::ToggleArea() {
  PlayCue(LumoAudioController::kPress);
  GameObject* marker = AreaObject();
  if (!marker) return false;
  // A marker that is active but off screen counts as unseen, so it stays shown and the result is
  // true: at x = 2000 on a screen 1920 wide, a press does not hide it.
  bool show = !MarkerSeen(*marker);
  marker->SetActive(show);
  return show;
}

void VantorJobBuilding::FrameUpkeep() {
  // A site destroyed this frame still reads through its reference until the frame ends; in the
  // frames when nothing is being destroyed, the sites' objects need not be read.
  const bool someDestroyed = scene().HoldsDestroyedObjects();
  for (int32_t i = 0; i < SiteListCount(); ++i)
    std::erase_if(SiteListAt(i), [someDestroyed](const Ref<GameObject>& site) {
      const GameObject* o = site.get();
      return !o || (someDestroyed && o->IsDestroyed());
    });
}

VantorIBuildingPanel* VantorJobBuilding::Panel() const { return VantorIBuildingPanel::jobPanel.get(); }

}  // namespace vantor
