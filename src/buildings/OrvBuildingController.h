#pragma once
// The colony's list of rest-area doors that are still open, which homeless workers consult to find
// a home. A scene singleton.
//
// Every frame the list is refilled with the doors tagged "OpenRestArea", in the order the doors
// came into the scene. The doors report themselves on their first frame and when they go, so the
// refill walks the doors only, not the whole scene, and allocates nothing in a steady frame. It
// reads each door's object alone (a door stays on the object it was made on), and its tag first:
// in a settled colony almost every home is taken, and a closed door's flags need not be read.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorDoorRestArea;

class OrvBuildingController : public ComponentOf<OrvBuildingController> {
 public:
  static inline Ref<OrvBuildingController> current;

  std::vector<Ref<GameObject>> allOpenRestArea;  // doors tagged "OpenRestArea", refreshed each frame

  int32_t TotalOpenRestArea() const { return static_cast<int32_t>(allOpenRestArea.size()); }
  // The last open door, where every homeless worker heads; nullptr when there is none.
  GameObject* GetOpenRestArea() const;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;

  // Called by the doors on their first frame and when they are destroyed.
  void AddDoor(VantorDoorRestArea& door);
  void RemoveDoor(const VantorDoorRestArea& door);

 private:
  struct Listed {
    Ref<VantorDoorRestArea> door;
    GameObject* object;  // the door's object, for as long as the door lives
  };
  std::vector<Listed> doors_;  // in order of arrival
  std::unordered_set<uint64_t> listed_;  // the same doors by reference identity, for the arrival test
};

}  // namespace vantor
