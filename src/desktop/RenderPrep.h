#pragma once
// What the window draws this frame, gathered from the scene without touching the graphics card:
// the visible visuals sorted into one instance list per (shape, material), the camera's matrices
// for the viewport, and the world labels at their places on screen. Kept apart from the renderer
// so that the benchmarks and the tests run it without a window.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Visual.h"

namespace vantor {

class Scene;
class Camera;
class Animator;

// One shape to draw: its rotation (quaternion x, y, z, w), its centre in the world, its size along
// its own axes after every scale (metres), and its colour. The vertex shader builds the shape's
// matrix from these, so a frame writes 56 bytes per object.
struct RenderInstance {
  float rotation[4];
  float position[3];
  float scale[3];
  float color[4];
};
static_assert(sizeof(RenderInstance) == 56, "the vertex shader reads 14 packed floats per instance");

struct RenderBatch {
  VisualShape shape = VisualShape::Box;
  VisualMaterial material = VisualMaterial::Matte;
  std::vector<RenderInstance> instances;
};

// A name floating over an object, facing the camera: the label's text, or its term's translation.
struct WorldLabel {
  Vec2 screen;  // pixels from the top-left corner of the window
  float depth = 0;  // metres in front of the camera; nearer labels are drawn last
  float fontSize = 16;  // dp
  Color color;
  std::string text;
};

struct RenderView {
  Rect viewport;  // pixels of the drawable, from its top-left corner
  float view[16];  // column-major, as OpenGL reads matrices
  float projection[16];
  float viewProjection[16];
  Vec3 eye;
  Vec3 towardsLight{0.4f, 0.8f, 0.3f};  // unit vector from the ground towards the sun
  float daylight = 1;
  Color lightColor;  // the sun's colour
  bool specular = true;  // the quality level's highlights on shiny materials
};

struct RenderFrame {
  static constexpr int kBatches = kVisualShapeCount * kVisualMaterialCount;
  RenderView view;
  // Batch shape * kVisualMaterialCount + material; drawn in that order, translucent ones last.
  std::array<RenderBatch, kBatches> batches;
  std::vector<WorldLabel> labels;
  int visible = 0;  // visuals in the batches
  int culled = 0;   // active visuals outside the view

  RenderFrame();
  void Clear();
  // One instanced draw per batch that holds anything.
  int DrawCalls() const;
  static int BatchIndex(VisualShape s, VisualMaterial m) {
    return static_cast<int>(s) * kVisualMaterialCount + static_cast<int>(m);
  }
};

// A simple motion for each pose an animator holds, at scene time `time` (seconds): a worker's
// body bobs while it walks, swings while it works and leans back while it carries; a part with an
// animator of its own (the pumpjack's beam) rocks while the animator is switched on. `seed`
// spreads the phases, so that a crowd does not move in step.
struct Motion {
  float lift = 0;  // metres up, in the world
  Quat turn;       // in the shape's own axes
};
Motion PoseMotion(const Animator& animator, bool ownAnimator, double time, int32_t seed);

// The viewport, in pixels of a `width` × `height` drawable, of a camera rectangle given in
// fractions of the screen with y from the top.
Rect ViewportPixels(Rect fractions, int width, int height);

class Rendering;
// The camera's matrices and light for a viewport (pixels of the drawable).
RenderView MakeView(const Camera& camera, Rect viewport, const Rendering& rendering);

// Fills `out` (reusing its lists: a steady frame allocates nothing) with what `camera` sees through
// `viewport` (pixels of the drawable). Reads the scene only.
void PrepareFrame(const Scene& scene, const Camera& camera, Rect viewport, RenderFrame& out);

// Where a world point appears through the prepared view, in pixels of the drawable; false when it
// lies behind the camera.
bool ProjectPoint(const RenderView& view, Vec3 world, Vec2& screen, float* depth = nullptr);

}  // namespace vantor
