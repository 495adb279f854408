/*
 * Fits the largest centred 16:9 rectangle into the screen by comparing aspect ratios, and hands it
 * to the camera only when the screen size differs from the last one handled.
 */
#include "world/CameraResolution.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

Rect CameraResolution::Letterbox(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {0, 0, 1, 1};
  const float s = (static_cast<float>(width) / static_cast<float>(height)) / (16.0f / 9.0f);
  // At 2000x900 s is 1.25, so the picture is 0.8 wide and starts at 0.1.
  if (s >= 1) return {(1 - 1 / s) / 2, 0, 1 / s, 1};
  return {0, (1 - s) / 2, 1, s};
}

void CameraResolution::RescaleCamera() {
  const Screen& screen = scene().platform().screen;
  if (screen.width == ScreenSizeX && screen.height == ScreenSizeY) return;
  if (Camera* camera = gameObject().GetComponent<Camera>()) camera->viewportRect = Letterbox(screen.width, screen.height);
  ScreenSizeX = screen.width;
  ScreenSizeY = screen.height;
}

}  // namespace vantor
