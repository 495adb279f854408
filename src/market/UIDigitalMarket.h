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
#include <string>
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

// A building row of the market.
class UIItemDigitalMarketBuilding : public ComponentOf<UIItemDigitalMarketBuilding> {
 public:
  Ref<Label> buildingName;
  Ref<Label> buildingPrice;
  Ref<Label> buildingDescription;
  Ref<Image> iconBuilding;
  Ref<Image> iconResource;
  Ref<GameObject> cardDetailItem;  // the kind's description at full size, over the row
  std::optional<PlacementOffer> dataItem;  // empty: the row shows its template unchanged

  // Writes the record's price into its ghost and fills the labels and icons; at creation and every frame.
  void UpdateUIData();
  // The build button: with enough of the paying resource, closes the market and starts a placement.
  void ShowDescription();  // the row's icon
  void HiddenDescription();  // a tap on the card
  void BuildBuilding();
  void Update() override { UpdateUIData(); }
  void RemapRefs(CloneMap& map) override;
};

// An extension row of the market.
class UIItemDigitalMarketExtension : public ComponentOf<UIItemDigitalMarketExtension> {
 public:
  Ref<Label> extensionName;
  Ref<Label> extensionPrice;
  Ref<Label> buildingDescription;
  Ref<Image> iconBuilding;
  Ref<Image> iconResource;
  Ref<GameObject> cardDetailItem;  // the kind's description at full size, over the row
  std::optional<PlacementOffer> dataItem;

  void UpdateUIData();
  void ShowDescription();  // the row's icon
  void HiddenDescription();  // a tap on the card
  void BuildBuilding();
  void Update() override { UpdateUIData(); }
  void RemapRefs(CloneMap& map) override;
};

enum class DigitalMarketMenu : int32_t { NONE = 0, BUILDINGS = 1, EXTENSIONS = 2 };

class UIDigitalMarket : public ComponentOf<UIDigitalMarket> {
 public:
  static inline Ref<UIDigitalMarket> current;
  static constexpr float kRotateStep = 15;  // degrees a tap
  // Holding rotate turns one more step after kRepeatDelay seconds, then one every kRepeatEvery,
  // whatever the frame rate.
  static constexpr float kRepeatDelay = 0.3f;
  static constexpr float kRepeatEvery = 0.12f;

  Ref<GameObject> containerDigitalMarket;  // the panel
  Ref<Label> textMenuResource;             // the open menu's title
  Ref<GameObject> tabMarkerBuildings;      // shown on the open menu's tab
  Ref<GameObject> tabMarkerExtensions;
  Ref<Label> textResourceCloudCredit;      // the three stocks of the header
  Ref<Label> textResourceSolidAsdium;
  Ref<Label> textResourceAsdiumOre;
  Ref<GameObject> parentItems;     // the list the rows go in
  Ref<GameObject> itemBuildings;   // a building row, with a UIItemDigitalMarketBuilding
  Ref<GameObject> itemExtensions;  // an extension row, with a UIItemDigitalMarketExtension
  Ref<GameObject> toolsPrototype;  // the placement controls
  // An invisible panel kept over the ghost on a touch screen: a finger landing on it is on the
  // interface, so the camera does not pan, and the ghost takes the drag.
  Ref<Panel> ghostHandle;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Opens the panel on the last menu chosen, with its rows for the colony's present class points,
  // and closes the others; refused with cue 1 while an alien is on the map.
  void ShowDigitalMarketing();
  void HiddenDigitalMarketing();
  // The menu tabs: 1 the buildings, 2 the extensions.
  void ChangeMenu(int32_t targetMenu);
  // The open menu's title and rows, then the stocks.
  void UpdateUIData();
  // The three stocks of the header, from the ledger; every frame, open or not.
  void UpdateDigitalMarket();
  void UpdateDigitalMarketBuildings();
  void UpdateDigitalMarketExtensions();
  // A row's build: closes the market and shows the placement controls.
  void ShowToolsBuiling();
  // The end of a placement: the controls go; the market stays closed.
  void HideToolsBuilding();
  DigitalMarketMenu menuActive() const { return _menuActive; }
  const std::string& menuTitle() const { return _digitalMarket; }
  // Starts placing the offer listed at `index`: closes the panels, shows the area, ghost and tools.
  void StartPlacement(int32_t index);
  void StartPlacement(const PlacementOffer& offer);
  void Rotate();
  // The rotate button's press (one step at once) and its release or the pointer leaving it.
  void RotatePress();
  void RotateRelease();
  void Confirm();
  void Cancel();

  // The offers the open menu lists, in row order.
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

  void RebuildRows(bool buildings);

  std::string _digitalMarket;
  DigitalMarketMenu _menuActive = DigitalMarketMenu::BUILDINGS;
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
