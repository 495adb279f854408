#pragma once
// The extension panel: names the tapped extension and offers its demolition behind a confirmation
// dialog. A scene singleton. It knows nothing of the extension's production.
//
// Closing the other building panels and steering the camera belong to the building panels and the
// camera; until those exist in the scene, the panel does its own part only.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class OrvToolsExtension : public ComponentOf<OrvToolsExtension> {
 public:
  static inline Ref<OrvToolsExtension> current;

  Ref<Label> textName;
  Ref<GameObject> container;      // the panel
  Ref<GameObject> dialogDestroy;  // the demolition confirmation
  // The extension shown; set by the tapped extension, never cleared by the panel.
  Ref<GameObject> targetExtension;

  void Awake() override { current = this; }
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  void ShowUI();
  void HiddenUI();
  void ShowDialog();
  void HiddenDialog();
  void DestroyExtension();
  void UpdateUIData();
};

}  // namespace vantor
