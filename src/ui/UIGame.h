#pragma once
// The HUD's resource and time strip: credit, solid ore and the played time, refreshed every frame,
// and the button that brings the view back to the coordinate center. A scene singleton.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class UIGame : public ComponentOf<UIGame> {
 public:
  static inline Ref<UIGame> current;

  Ref<Label> textCloudCredit;
  Ref<Label> textSolidAsdium;
  Ref<Label> textGameTime;

  void Awake() override { current = this; }
  void Update() override;
  // Sends the camera back over the coordinate center, seen as the camera is set to see what it
  // follows, and closes the building panels.
  void ToCoordinateCenter();

 private:
  void Refresh();  // the strip's numbers from the ledger
};

}  // namespace vantor
