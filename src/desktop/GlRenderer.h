#pragma once
// Draws a prepared frame with OpenGL 3.3 core, kept to what OpenGL ES 3 also has: one instanced
// draw per (shape, material) batch, opaque batches first, then the translucent ones blended over
// them without writing depth. Needs a current context for its whole life.

#include <array>
#include <cstdint>

#include "desktop/RenderPrep.h"

namespace vantor {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears the whole drawable (`width` × `height` pixels) to black: the bars around the viewport.
  void ClearScreen(int width, int height);
  // Draws the frame into its viewport; the drawable's height turns its top-left rectangle into
  // OpenGL's bottom-left one.
  void Draw(const RenderFrame& frame, int drawableHeight);
  int drawCalls() const { return drawCalls_; }

 private:
  struct ShapeMesh {
    uint32_t vertexBuffer = 0, indexBuffer = 0;
    int32_t indexCount = 0;
  };
  struct BatchBuffers {
    uint32_t vertexArray = 0, instanceBuffer = 0;
  };
  std::array<ShapeMesh, kVisualShapeCount> meshes_{};
  std::array<BatchBuffers, RenderFrame::kBatches> batches_{};
  uint32_t program_ = 0;
  int32_t uViewProjection_ = -1, uTowardsLight_ = -1, uDaylight_ = -1, uLightColor_ = -1, uSpecular_ = -1;
  int32_t uEye_ = -1, uMaterial_ = -1;
  int drawCalls_ = 0;
};

}  // namespace vantor
