#include "ui/VantorSettings.h"

#include <algorithm>
#include <cmath>

namespace vantor {

float VantorSettings::MoveSpeed() const {
  const Slider* slider = setting_moveSpeed.get();
  return slider ? slider->value() : 0.0f;
}

void VantorSettings::SetMoveSpeed(float value) {
  if (Slider* slider = setting_moveSpeed.get()) slider->SetValue(value);
}

float VantorSettings::LightRotationX() const {
  const GameObject* light = positionLightDay.get();
  if (!light) return 0;
  // The x of the light's turn taken apart as z, then x, then y (Quat::Euler's order).
  const Quat q = light->localRotation();
  const float sine = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  const float degrees = std::asin(sine) * Quat::kRadToDeg;
  return degrees < 0 ? degrees + 360.0f : degrees;
}

}  // namespace vantor
