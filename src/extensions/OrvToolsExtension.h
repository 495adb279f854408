#pragma once
// The extension panel: names the tapped extension and offers its demolition behind a confirmation
// dialog. A scene singleton, one of the building panels: opening it closes the others. It knows
// nothing of the extension's production.
//
// Opening it has the camera follow the extension shown, whatever its kind (the anvil too).
// Demolition pulls the extension down on the confirmation itself: cue 2, out of the registry and
// 50 Trash in the ledger on the press, as a wrecked extension leaves, whatever else this frame did
// to it before or after; it is gone at the end of the frame.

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
  void Start() override;  // lists its panel among the building panels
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
