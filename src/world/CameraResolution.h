#pragma once
// Keeps the picture of the camera on its object at 16:9: a wider screen gets black bars left and
// right, a narrower one above and below. The rectangle is worked out again only when the screen's
// size changes. The front end clears the whole screen to black before the camera draws, so the
// bars stay black.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantor {

class CameraResolution : public ComponentOf<CameraResolution> {
 public:
  int32_t ScreenSizeX = 0;  // the screen size last handled, pixels
  int32_t ScreenSizeY = 0;

  void Update() override { RescaleCamera(); }
  void RescaleCamera();
  // The 16:9 viewport for a screen of this size, in fractions of the screen.
  static Rect Letterbox(int32_t width, int32_t height);
};

}  // namespace vantor
