#pragma once
// Closes every building panel at once: each panel asks for it before it opens, so only one is
// ever open. A scene singleton; the panels' containers are listed in `containersUI` by the scene.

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

  void Awake() override { current = this; }
  void RemapRefs(CloneMap& map) override;

  // Hides the buildable zone, abandons a placement in progress, clears the worker panel's
  // selection, stops the camera following and hides every building panel.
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
