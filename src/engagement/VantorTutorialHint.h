#pragma once
// One hint of a tutorial lesson: a frame round the thing the player should tap next and a bubble
// with the words, beside it. Neither takes the pointer: a tap goes through to what the hint shows.
// While the hint is shown it follows its target every frame (a button that moved with the window's
// size, a building seen from a camera that moved).

#include <array>
#include <optional>
#include <string>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

class GameObject;
class Scene;
class Widget;

// Whether a panel of the game's own (one not under `own`) lies over any part of `rect` (dp): the
// tutorial's dialog and bubbles step aside while the player has such a panel open over their place.
bool PanelOver(const Scene& scene, const GameObject& own, const Rect& rect);

// What a hint points at.
struct HintTarget {
  enum class Kind { None, Widget, Object, Building, Ghost };
  Kind kind = Kind::None;
  // Widget: a path of object names, "HUD/market". The first name is the first active object of
  // that name anywhere; each further name is a child of the one before, "*" the first active child,
  // and "[term]" the first active child showing a label with that term key.
  // Object: the first active object of this name.
  std::string path;
  TypeBuilding building = TypeBuilding::None;  // Building: the first standing one of this kind
  float lift = 0;  // Object, Building, Ghost: metres above the object's position that the frame centres on
};

class VantorTutorialHint : public ComponentOf<VantorTutorialHint> {
 public:
  enum class Side { Below, Above, Left, Right };
  static constexpr float kWorldFrame = 112; // dp, each way, of the frame round a point in the world
  static constexpr float kGap = 10;         // dp between the frame and the bubble
  static constexpr float kTop = 62;         // dp: a bubble stays below the HUD's strip

  HintTarget target;  // the frame goes round it; None: no frame, the bubble stands at `home`
  HintTarget beside;  // what the bubble keeps clear of (a panel round the target); None: the target
  Side side = Side::Below;
  Rect home;          // dp: the bubble when there is no target, or the target is not there
  int32_t backTo = -1;  // the lesson's step to go back to while the target is not there; -1: stay

  std::optional<Rect> framed;  // dp: what the frame went round at the last Place; empty when nothing

  Ref<Widget> bubble;
  std::array<Ref<Widget>, 4> frame;  // top, bottom, left, right bars

 private:
  // The object a path or a name starts from, for the target and for `beside`: found once by a walk
  // of the scene, then kept while it stays active under that name.
  GameObject* StartOf(const HintTarget& what) const;
  mutable std::array<Ref<GameObject>, 2> start_;

 public:

  void Update() override { Place(); }
  void RemapRefs(CloneMap& map) override;

  // Moves the frame and the bubble to the target; false when it is not there.
  bool Place();
  // The target's rect in dp, when it is there and on screen.
  std::optional<Rect> RectOf(const HintTarget& what) const;
};

}  // namespace vantor
