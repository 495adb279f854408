#pragma once
// The placement ghost: a copy of a building's or extension's looks that the player moves over the
// ground before building it there. One template per placeable kind, built with the scene; the
// catalog record's `prototype` points at it and the market makes a ghost from it.
//
// The ghost carries trigger volumes of the thing's body and keeps two lists of what they touch:
// the volumes it may touch (tagged "AreaConnected", "Player" or "Ground") and all others. A volume
// destroyed while inside never tells the ghost it left; its reference then reads empty and the
// lists drop it on the next frame, so a building demolished under the ghost stops refusing the
// spot. Every frame the ghost judges its spot by the placement rule (what it touches, and its
// footprint within the buildable area), tints its solid parts (never its work-area marker, named
// `_exceptName`) and, where it is refused, fades what it overlaps, so that a red ghost inside an
// opaque building still shows.

#include <cstdint>
#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Visual.h"

namespace vantor {

class Collider;

class VantorPrototype : public ComponentOf<VantorPrototype> {
 public:
  float addX = 0;  // metres added to the spot the ghost is moved to
  float addZ = 0;
  Ref<GameObject> targetBuilding;  // the template confirming makes
  bool canBuild = false;           // this frame's verdict; false until judged
  int32_t price = 0;
  TypeConsumable typeResource = TypeConsumable::None;
  std::string _exceptName = "area_working";
  Vec3 _newPosition;
  std::vector<Ref<Collider>> _colliders_correct;
  std::vector<Ref<Collider>> _colliders_wrong;

  Color correctPlace{0.2f, 0.9f, 0.3f, 0.55f};
  Color wrongPlace{0.95f, 0.2f, 0.2f, 0.55f};
  float fadedAlpha = 0.3f;        // what the ghost overlaps is drawn this opaque while it is red
  std::vector<Ref<Visual>> tinted;  // the solid parts that take the tint (set when the template is built)

  // Moves the ghost to the ground point (height 0), with its offsets, turned `rotationDegrees`.
  void MoveTo(Vec3 spot, float rotationDegrees);
  float rotation() const { return rotation_; }
  // The live volumes touched, both lists.
  std::vector<Collider*> Touched() const;

  void Update() override;
  void OnTriggerEnter(Collider& other) override { Note(other); }
  void OnTriggerStay(Collider& other) override { Note(other); }
  void OnTriggerExit(Collider& other) override;
  void OnDestroy() override { Unfade(); }
  void RemapRefs(CloneMap& map) override;

  // Drops dead volumes and those whose tag moved them to the other list, judges the spot, tints.
  void Judge();

 private:
  void Note(Collider& other);
  void Tint();
  void FadeOverlapped();
  void Unfade();

  float rotation_ = 0;
  // The visuals faded for the present spot, with the look each had.
  struct Faded {
    Ref<Visual> visual;
    VisualMaterial material;
    float alpha;
  };
  std::vector<Faded> faded_;
};

}  // namespace vantor
