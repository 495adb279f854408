/*
 * Turns button changes into one-frame down and up flags, which EndFrame clears.
 */
#include "platform/Input.h"

namespace vantor {

float Input::GetAxis(std::string_view name) const {
  for (const auto& [key, value] : axes_)
    if (key == name) return value;
  return 0.0f;
}

void Input::SetButton(int button, bool held) {
  if (!Valid(button) || held_[button] == held) return;
  held_[button] = held;
  (held ? down_ : up_)[button] = true;
}

void Input::Tap(Vec2 at) {
  pointerPosition = at;
  SetButton(0, true);
  releaseAfterFrame_[0] = true;
}

void Input::EndFrame() {
  down_ = {};
  up_ = {};
  // Runs after the flags are cleared, so a Tap reads as down in this frame and up in the next.
  for (int b = 0; b < kButtons; ++b) {
    if (releaseAfterFrame_[b]) {
      releaseAfterFrame_[b] = false;
      SetButton(b, false);
    }
  }
  for (auto& t : touches) t.deltaPosition = {};
  scrollDelta = 0;
}

}  // namespace vantor
