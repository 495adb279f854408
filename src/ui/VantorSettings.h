#pragma once
// The player's settings. A scene singleton.
//
// Saved with the colony: the move-speed slider's value, the zoom, music and sound switches and the
// chosen quality level (restored into the field only: the level itself is applied when the player
// picks one). The day light's turn is written into the save but never read back. The worker-name
// switch is not saved: every start begins with the names hidden.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorSettings : public ComponentOf<VantorSettings> {
 public:
  static inline Ref<VantorSettings> current;

  Ref<Slider> setting_moveSpeed;  // the camera's move speed is this slider's value; may be empty
  int32_t maxSlider = 0;          // upper end of the move-speed slider (scene data)
  Ref<GameObject> positionLightDay;  // the day light; its rotation about x is the time of day
  bool setting_canZoomView = false;  // the zoom buttons are shown
  bool setting_ShowWorkerName = false;  // workers show their floating name labels
  bool setting_music = true;
  bool setting_audio = true;
  int32_t targetQuality = 0;  // 0 low, 1 medium, 2 high

  void Awake() override { current = this; }
  void ToggleWorkerNames() { setting_ShowWorkerName = !setting_ShowWorkerName; }

  // The slider's value; 0 without a slider.
  float MoveSpeed() const;
  void SetMoveSpeed(float value);
  // The day light's rotation about x in degrees, in [0, 360); 0 without a light.
  float LightRotationX() const;
};

}  // namespace vantor
