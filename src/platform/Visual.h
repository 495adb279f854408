#pragma once
// How an object looks in the window: one primitive shape with a colour, drawn at the object's
// world transform, scaled by `size` and moved by `offset` in the object's own axes. State the game
// shows or hides (a carried bowl, a corn stage, a barrel slot) is a child object with its own
// visual, switched with the object's active flag, so the window always draws what the logic holds.
// Headless runs keep visuals as plain data; only the front end reads them.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

enum class VisualShape : uint8_t {
  Box,       // unit cube centred on the object
  Cylinder,  // unit height, unit diameter, along the object's Y axis
  Cone,      // base of unit diameter at y = -0.5, tip at y = +0.5
  Sphere,    // unit diameter
  Capsule,   // unit diameter, unit height including the caps, along Y
  Quad,      // unit square in the XZ plane, facing up (ground, areas, markers)
};
inline constexpr int kVisualShapeCount = 6;

// The material slot: how the front end lights and blends the colour.
enum class VisualMaterial : uint8_t {
  Matte,        // diffuse lighting only
  Shiny,        // with a specular highlight (metal, glass, water)
  Glow,         // unlit: flames, lamps, markers that read at night
  Translucent,  // blended over what lies behind, drawn after everything opaque (work areas, zones)
};
inline constexpr int kVisualMaterialCount = 4;

class Image;
class Animator;

class Visual : public ComponentOf<Visual> {
 public:
  VisualShape shape = VisualShape::Box;
  VisualMaterial material = VisualMaterial::Matte;
  Color color;
  Vec3 size{1, 1, 1};  // metres, along the object's own axes, before the object's scale
  Vec3 offset;         // the shape's centre in the object's own space (its axes and scale)

  // An image on the same object (a worker's look) tints the colour: the front end multiplies the
  // two. Found when the visual joins a live object; empty when there is none.
  const Ref<Image>& tint() const { return tint_; }
  // The animator that poses the shape: the object's own (a pumpjack's beam) or its nearest
  // ancestor's (a worker's body and what it carries). Found when the visual joins a live object.
  const Ref<Animator>& animator() const { return animator_; }

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
  void EngineEnabledChanged() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VisualRegistry;
  Ref<Image> tint_;
  Ref<Animator> animator_;
  uint32_t slot_ = 0;  // place in the scene's registry
};

// The live visuals of one scene, in no particular order, so that the front end walks what it
// draws and nothing else. Visuals of inactive objects stay listed; the walk skips them.
//
// Beside each visual lies one byte: 0 when it is surely hidden (its object was switched off, or
// it was), 1 when it may be shown. The walk reads the bytes, one cache line for 64 visuals, and
// looks at a visual only when its byte says it may be drawn: a colony's hidden parts (the tools
// and goods a worker is not holding) then cost almost nothing.
class VisualRegistry {
 public:
  void Add(Visual& v);
  void Remove(Visual& v);
  void MayShow(const Visual& v, bool may);
  const std::vector<Visual*>& visuals() const { return visuals_; }
  const std::vector<uint8_t>& mayShow() const { return mayShow_; }

 private:
  std::vector<Visual*> visuals_;
  std::vector<uint8_t> mayShow_;
};

}  // namespace vantor
