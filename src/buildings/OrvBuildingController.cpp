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

void OrvBuildingController::AddDoor(VantorDoorRestArea& door) {
  Ref<VantorDoorRestArea> ref(&door);
  if (std::find(doors_.begin(), doors_.end(), ref) == doors_.end()) doors_.push_back(ref);
}

void OrvBuildingController::RemoveDoor(const VantorDoorRestArea& door) {
  RefId id = door.refId();
  std::erase_if(doors_, [id](const Ref<VantorDoorRestArea>& r) { return r.id() == id; });
}

void OrvBuildingController::Update() {
  allOpenRestArea.clear();
  for (const Ref<VantorDoorRestArea>& ref : doors_) {
    VantorDoorRestArea* door = ref.get();
    if (!door) continue;
    GameObject& o = door->gameObject();
    if (o.activeInHierarchy() && !o.IsDestroyed() && o.CompareTag(VantorDoorRestArea::kOpenTag))
      allOpenRestArea.push_back(Ref<GameObject>(&o));
  }
}

}  // namespace vantor
