#pragma once
// Closes every building panel at once: each panel asks for it before it opens, so only one is
// ever open. A scene singleton; each building panel lists its container in `containersUI` on its
// first frame (Enlist), and a placement's controls list theirs in `placementTools`.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class UIBuilding : public ComponentOf<UIBuilding> {
 public:
  static inline Ref<UIBuilding> current;

  std::vector<Ref<GameObject>> containersUI;  // every building panel
  Ref<GameObject> containerPrototype;         // keeps the ghost of a placement in progress
  std::vector<Ref<GameObject>> placementTools;  // the controls shown while a ghost is placed

  // Lists a building panel's container once (a second call for the same container does nothing).
  void Enlist(GameObject& container);
  // Lists `container` in the scene's UIBuilding, when there are both.
  static void EnlistPanel(const Ref<GameObject>& container);
  // Lists one of a placement's controls once.
  void EnlistPlacementTool(GameObject& tool);

  void Awake() override { current = this; }
  void RemapRefs(CloneMap& map) override;

  // Hides the buildable zone, abandons a placement in progress and hides its controls, clears the
  // worker panel's selection, stops the camera following and hides every building panel.
  void HiddenAllUIContainers();
  // Cue 0, then show or hide `panel`.
  void ShowDialog(GameObject& panel);
  void HiddenDialog(GameObject& panel);
  // Close all building panels, cue 0, then show or hide `panel`.
  void ShowPanel(GameObject& panel);
  void HiddenPanel(GameObject& panel);
  // Cue 0, hide `panel`.
  void HiddenPanelIsEnd(GameObject& panel);
};

}  // namespace vantor
