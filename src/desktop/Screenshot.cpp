/*
 * Copies the back buffer into memory as packed RGB, flips it top to bottom and has stb_image_write
 * encode it.
 */
#include "desktop/Screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <stb_image_write.h>

namespace vantor {

std::string WriteScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return "the window has no picture";
  const size_t row = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
  // The default alignment of 4 would pad a 5-pixel row from 15 bytes to 16 and write past the end
  // of `pixels`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run from the bottom; a picture's from the top.
  std::vector<uint8_t> line(row);
  // With height 5, rows 0 and 4 trade places, then 1 and 3; the middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(row)))
    return "cannot write the screenshot";
  return {};
}

}  // namespace vantor
