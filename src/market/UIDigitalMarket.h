#pragma once
// The market: a panel listing the buildings and extensions the colony's class points have
// unlocked, each row with its price and a buy button, and the placement a purchase starts. A
// scene singleton.
//
// Buying shows the buildable area and a ghost of the kind (its catalog record's prototype, tinted
// green where the spot is allowed and red where it is not) with the placement controls: rotate
// (15° a tap), confirm and cancel. With a mouse the ghost follows the ground point under the
// pointer; on a touch screen one finger that lands on the ghost drags it, and one that lands
// elsewhere pans the view as ever. Confirming takes the same path as
// the scenario runner's `place` (TryPlace): the price is paid only when the object is made, and a
// refused spot plays cue 1 and keeps the placement going. With no ghost, confirm and cancel play
// cue 1 and hide the controls.

#include <optional>
#include <vector>

#include "construction/VantorPlacement.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class Camera;
class Image;
class Label;
class Panel;
class VantorPrototype;

// One row of the market panel.
class UIItemDigitalMarketBuilding : public ComponentOf<UIItemDigitalMarketBuilding> {
 public:
  Ref<Label> textName;
  Ref<Label> textPrice;
  Ref<Label> textCurrency;
  Ref<Image> icon;
  int32_t index = -1;  // in the market's offers

  void BuildBuilding();
  void RemapRefs(CloneMap& map) override;
};

class UIDigitalMarket : public ComponentOf<UIDigitalMarket> {
 public:
  static inline Ref<UIDigitalMarket> current;
  static constexpr float kRotateStep = 15;  // degrees a tap
  // Holding rotate turns one more step after kRepeatDelay seconds, then one every kRepeatEvery,
  // whatever the frame rate.
  static constexpr float kRepeatDelay = 0.3f;
  static constexpr float kRepeatEvery = 0.12f;

  Ref<GameObject> containerDigitalMarket;   // the panel
  Ref<GameObject> parentItems;   // the list the rows go in
  Ref<GameObject> itemBuildings;  // a row, with a UIItemDigitalMarketBuilding
  Ref<GameObject> toolsPrototype;  // the placement controls
  // An invisible panel kept over the ghost on a touch screen: a finger landing on it is on the
  // interface, so the camera does not pan, and the ghost takes the drag.
  Ref<Panel> ghostHandle;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Opens the panel with its rows for the colony's present class points; closes the others.
  void ShowDigitalMarketing();
  void HiddenDigitalMarketing();
  // Starts placing the offer listed at `index`: closes the panels, shows the area, ghost and tools.
  void StartPlacement(int32_t index);
  void Rotate();
  // The rotate button's press (one step at once) and its release or the pointer leaving it.
  void RotatePress();
  void RotateRelease();
  void Confirm();
  void Cancel();

  // The offers the open panel lists, in row order.
  const std::vector<PlacementOffer>& offers() const { return offers_; }
  // The ghost of the placement in progress, nullptr when there is none.
  GameObject* ghost() const { return ghost_.get(); }
  VantorPrototype* prototype() const;
  const std::optional<PlacementOffer>& placing() const { return placing_; }
  float rotation() const { return rotation_; }
  // The ghost's verdict on its spot, as of its last judgement.
  bool spotAllowed() const;
  // Moves the ghost to a ground point; it judges the spot and tints itself on its frame.
  void MoveGhostTo(Vec3 spot);
  // The ghost's outline on screen in pixels (empty without a ghost in view).
  std::optional<Rect> GhostOnScreen() const;

 private:
  void EndPlacement();
  std::optional<Vec3> GroundUnder(const Camera& camera, Vec2 pointer) const;
  void DragWithFinger(Camera& camera);
  void PlaceHandle();

  std::vector<PlacementOffer> offers_;
  std::optional<PlacementOffer> placing_;
  Ref<GameObject> ghost_;
  float rotation_ = 0;
  bool touchMode_ = false;
  std::optional<int> dragFinger_;  // the finger dragging the ghost
  Vec3 grabOffset_;                // from the ground point under that finger to the ghost
  bool rotateHeld_ = false;
  float rotateHeldFor_ = 0;  // seconds
  int32_t rotateRepeats_ = 0;
};

}  // namespace vantor
