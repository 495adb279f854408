#pragma once
// The market: a panel listing the buildings and extensions the colony's class points have
// unlocked, each row with its price and a buy button, and the placement a purchase starts. A
// scene singleton.
//
// Buying shows the buildable area and a ghost of the kind (its looks, tinted green where the spot
// is allowed and red where it is not) that follows the ground point under the pointer, with the
// placement controls: rotate (15° a tap), confirm and cancel. Confirming takes the same path as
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

class Image;
class Label;
class Visual;

// One row of the market panel.
class VantorMarketItem : public ComponentOf<VantorMarketItem> {
 public:
  Ref<Label> textName;
  Ref<Label> textPrice;
  Ref<Label> textCurrency;
  Ref<Image> icon;
  int32_t index = -1;  // in the market's offers

  void Buy();
  void RemapRefs(CloneMap& map) override;
};

class VantorMarket : public ComponentOf<VantorMarket> {
 public:
  static inline Ref<VantorMarket> current;
  static constexpr float kRotateStep = 15;  // degrees a tap
  // Holding rotate turns one more step after kRepeatDelay seconds, then one every kRepeatEvery,
  // whatever the frame rate.
  static constexpr float kRepeatDelay = 0.3f;
  static constexpr float kRepeatEvery = 0.12f;

  Ref<GameObject> containerUI;   // the panel
  Ref<GameObject> parentItems;   // the list the rows go in
  Ref<GameObject> itemTemplate;  // a row, with a VantorMarketItem
  Ref<GameObject> tools;         // the placement controls
  Color allowedTint{0.2f, 0.9f, 0.3f, 0.55f};
  Color refusedTint{0.95f, 0.2f, 0.2f, 0.55f};

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Opens the panel with its rows for the colony's present class points; closes the others.
  void ShowUI();
  void HiddenUI();
  // Starts placing the offer listed at `index`: closes the panels, shows the area, ghost and tools.
  void Buy(int32_t index);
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
  const std::optional<PlacementOffer>& placing() const { return placing_; }
  float rotation() const { return rotation_; }
  bool spotAllowed() const { return spotAllowed_; }
  // Moves the ghost to a ground point and tints it by the placement rule.
  void MoveGhostTo(Vec3 spot);

 private:
  void EndPlacement();
  void Tint();

  std::vector<PlacementOffer> offers_;
  std::optional<PlacementOffer> placing_;
  Ref<GameObject> ghost_;
  std::vector<Ref<Visual>> tinted_;  // the ghost's solid parts, which take the tint
  float rotation_ = 0;
  bool spotAllowed_ = false;
  bool rotateHeld_ = false;
  float rotateHeldFor_ = 0;  // seconds
  int32_t rotateRepeats_ = 0;
};

}  // namespace vantor
