#pragma once
// The input state of the current frame, written by the front end (or a test) before the frame
// runs and read by the game during it. "Down" and "up" hold for the one frame in which the change
// happened; EndFrame clears them.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace vantor {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kButtons = 3;  // 0 primary, 1 secondary, 2 middle

  Vec2 pointerPosition;  // pixels from the top-left corner
  std::vector<Touch> touches;
  float scrollDelta = 0;

  bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
  bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
  // "Horizontal", "Vertical" and whatever else the front end feeds; unknown axes read 0.
  float GetAxis(std::string_view name) const;
  // The on-screen stick, read like a gamepad stick: each coordinate in [-1, 1].
  Vec2 stick;

  // Front-end side.
  void SetButton(int button, bool held);
  void SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }
  // A press and release at a point in one call, as a tap is seen in one frame.
  void Tap(Vec2 at);
  void EndFrame();

 private:
  static bool Valid(int b) { return b >= 0 && b < kButtons; }
  std::array<bool, kButtons> held_{}, down_{}, up_{};
  std::array<bool, kButtons> releaseAfterFrame_{};
  std::unordered_map<std::string, float> axes_;
};

}  // namespace vantor
