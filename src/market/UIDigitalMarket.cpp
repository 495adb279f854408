/*
 * Fills the market panel with the unlocked offers and runs one placement at a time, from the build
 * button to the object in the world. A row keeps its own offer; its build button checks the stock
 * and passes the offer to StartPlacement, which makes the ghost and shows the tools. Update then
 * moves the ghost by mouse or finger, Rotate turns it, and a successful Confirm or a Cancel
 * finishes in EndPlacement. A placement is in progress only while ghost_ and placing_ are both
 * set, so the input handlers test that first.
 */
#include "market/UIDigitalMarket.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "construction/VantorPlacementRule.h"
#include "construction/VantorPrototype.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorTutorial.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/Visual.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

// Silent when there is no audio controller, so callers need no check. Here 0 goes with an accepted
// action and 1 with a refused one.
void Cue(int32_t cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

// Without a manager each kind counts as 0, so CanPay then refuses any offer with a price above 0.
int32_t Stock(TypeConsumable kind) {
  const VantorManager* manager = VantorManager::current.get();
  return manager ? manager->GetDataResource(kind) : 0;
}

void ShowStock(const Ref<Label>& label, TypeConsumable kind) {
  if (Label* l = label.get()) l->text = std::to_string(Stock(kind));
}

// A row's labels and icons from its record; the record's ghost carries what confirming costs.
void FillRow(const PlacementOffer& offer, std::string description, const Sprite* icon, Label* name, Label* price,
             Label* text, Image* iconKind, Image* iconResource, const Ref<GameObject>& card) {
  // This writes through the offer's pointer into the very object StartPlacement later
  // instantiates, not into a copy held by the row.
  if (VantorPrototype* ghost = offer.prototype) {
    ghost->price = offer.price;
    ghost->typeResource = offer.paidIn;
  }
  const VantorManager* manager = VantorManager::current.get();
  // Rows refresh every frame, so a term is set only when the label does not carry it yet.
  if (name && name->termKey != offer.name) name->SetTerm(offer.name);
  if (price) {
    std::string amount = std::to_string(offer.price);
    // The key is the same for every price, so the arguments are compared too: going from 50 to 60
    // changes only {"50"} to {"60"}.
    if (price->termKey != "market.price" || price->args != std::vector<std::string>{amount})
      price->SetTerm("market.price", {std::move(amount)});
  }
  // The card's label comes before the row's text because the next step moves `description` away;
  // in the other order the card would be compared with a moved-from string.
  if (Label* full = card.get() ? card->GetComponentInChildren<Label>(true) : nullptr; full && full->termKey != description)
    full->SetTerm(description);
  if (text && text->termKey != description) text->SetTerm(std::move(description));
  if (iconKind) iconKind->sprite = icon;
  if (iconResource) iconResource->sprite = manager ? manager->GetIcon(offer.paidIn) : nullptr;
}

// Both rows' build: with too little of the paying resource cue 1 and nothing else.
bool CanPay(const PlacementOffer& offer) {
  // A stock equal to the price is enough. Nothing is deducted or reserved here, so the stock can
  // still change before Confirm.
  if (Stock(offer.paidIn) >= offer.price) return true;
  Cue(1);
  return false;
}

void ShowCard(const Ref<GameObject>& card) {
  Cue(0);
  if (GameObject* c = card.get()) c->SetActive(true);
}

void HideCard(const Ref<GameObject>& card) {
  if (GameObject* c = card.get()) c->SetActive(false);
}

}  // namespace

void UIItemDigitalMarketBuilding::ShowDescription() { ShowCard(cardDetailItem); }
void UIItemDigitalMarketBuilding::HiddenDescription() { HideCard(cardDetailItem); }
void UIItemDigitalMarketExtension::ShowDescription() { ShowCard(cardDetailItem); }
void UIItemDigitalMarketExtension::HiddenDescription() { HideCard(cardDetailItem); }

void UIItemDigitalMarketBuilding::UpdateUIData() {
  if (!dataItem) return;
  const VantorManager* manager = VantorManager::current.get();
  // Without a manager the row still fills: the description is empty and the icon falls back to the
  // offer's own sprite.
  FillRow(*dataItem, manager ? manager->GetDescription(dataItem->building) : std::string(),
          manager ? manager->GetIcon(dataItem->building) : dataItem->sprite, buildingName.get(), buildingPrice.get(),
          buildingDescription.get(), iconBuilding.get(), iconResource.get(), cardDetailItem);
}

void UIItemDigitalMarketBuilding::BuildBuilding() {
  UIDigitalMarket* market = UIDigitalMarket::current.get();
  // CanPay stands last because it plays the refusal cue; a row without an offer, or with no market
  // in the scene, does nothing and stays silent.
  if (!dataItem || !market || !CanPay(*dataItem)) return;
  Cue(0);
  market->StartPlacement(*dataItem);
}

// RebuildRows clones rows from a template, so each Ref of the row is passed to the map. A Ref
// member added later needs its own line here.
void UIItemDigitalMarketBuilding::RemapRefs(CloneMap& map) {
  map.Remap(buildingName);
  map.Remap(cardDetailItem);
  map.Remap(buildingPrice);
  map.Remap(buildingDescription);
  map.Remap(iconBuilding);
  map.Remap(iconResource);
}

void UIItemDigitalMarketExtension::UpdateUIData() {
  if (!dataItem) return;
  const VantorManager* manager = VantorManager::current.get();
  FillRow(*dataItem, manager ? manager->GetDescription(dataItem->extension) : std::string(),
          manager ? manager->GetIcon(dataItem->extension) : dataItem->sprite, extensionName.get(),
          extensionPrice.get(), buildingDescription.get(), iconBuilding.get(), iconResource.get(), cardDetailItem);
}

// Unlike a building row's, no cue of its own: the one of the placement tools is enough.
void UIItemDigitalMarketExtension::BuildBuilding() {
  UIDigitalMarket* market = UIDigitalMarket::current.get();
  if (!dataItem || !market || !CanPay(*dataItem)) return;
  market->StartPlacement(*dataItem);
}

void UIItemDigitalMarketExtension::RemapRefs(CloneMap& map) {
  map.Remap(extensionName);
  map.Remap(cardDetailItem);
  map.Remap(extensionPrice);
  map.Remap(buildingDescription);
  map.Remap(iconBuilding);
  map.Remap(iconResource);
}

void UIDigitalMarket::RemapRefs(CloneMap& map) {
  map.Remap(containerDigitalMarket);
  map.Remap(textMenuResource);
  map.Remap(tabMarkerBuildings);
  map.Remap(tabMarkerExtensions);
  map.Remap(textResourceCloudCredit);
  map.Remap(textResourceSolidAsdium);
  map.Remap(textResourceAsdiumOre);
  map.Remap(parentItems);
  map.Remap(itemBuildings);
  map.Remap(itemExtensions);
  map.Remap(toolsPrototype);
  map.Remap(ghostHandle);
  map.Remap(ghost_);
}

void UIDigitalMarket::Start() {
  // ShowDigitalMarketing calls Start again at each opening, so whatever is done here must bear
  // repeating.
  UIBuilding::EnlistPanel(containerDigitalMarket);
  if (UIBuilding* ui = UIBuilding::current.get(); ui && toolsPrototype) ui->EnlistPlacementTool(*toolsPrototype);
}

void UIDigitalMarket::ShowDigitalMarketing() {
  Start();  // listed before the first close-all, whichever frame the panel opens on
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnMarketOpened();
  if (!scene().FindGameObjectsWithTag("Alien").empty()) {  // no shopping while the colony is attacked
    Cue(1);
    return;
  }
  UIBuilding* ui = UIBuilding::current.get();
  if (ui) ui->HiddenAllUIContainers();
  Cue(0);
  // Rebuilding before the panel is shown picks up kinds unlocked since the last opening. While the
  // panel stays open, only ChangeMenu rebuilds the rows.
  UpdateUIData();
  if (GameObject* panel = containerDigitalMarket.get()) {
    if (ui)
      ui->ShowPanel(*panel);
    else
      panel->SetActive(true);
  }
}

void UIDigitalMarket::HiddenDigitalMarketing() {
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  Cue(0);
  if (GameObject* panel = containerDigitalMarket.get()) {
    if (UIBuilding* ui = UIBuilding::current.get())
      ui->HiddenPanelIsEnd(*panel);
    else
      panel->SetActive(false);
  }
}

void UIDigitalMarket::ChangeMenu(int32_t targetMenu) {
  Cue(0);
  if (VantorTutorial* lesson = VantorTutorial::current.get(); lesson && targetMenu == 1) lesson->OnBuildingsMenu();
  _menuActive = static_cast<DigitalMarketMenu>(targetMenu);
  UpdateUIData();
}

void UIDigitalMarket::UpdateUIData() {
  // A menu value other than 1 or 2 matches neither branch: the rows and title stay as they were,
  // and both tab markers go off.
  if (_menuActive == DigitalMarketMenu::BUILDINGS) {
    UpdateDigitalMarketBuildings();
    _digitalMarket = "digital-market.menu.buildings";
  } else if (_menuActive == DigitalMarketMenu::EXTENSIONS) {
    UpdateDigitalMarketExtensions();
    _digitalMarket = "digital-market.menu.extensions";
  }
  if (Label* title = textMenuResource.get()) title->SetTerm(_digitalMarket);
  if (GameObject* m = tabMarkerBuildings.get()) m->SetActive(_menuActive == DigitalMarketMenu::BUILDINGS);
  if (GameObject* m = tabMarkerExtensions.get()) m->SetActive(_menuActive == DigitalMarketMenu::EXTENSIONS);
  UpdateDigitalMarket();
}

void UIDigitalMarket::UpdateDigitalMarket() {
  ShowStock(textResourceCloudCredit, TypeConsumable::CloudCredit);
  ShowStock(textResourceSolidAsdium, TypeConsumable::SolidAsdium);
  ShowStock(textResourceAsdiumOre, TypeConsumable::AsdiumOre);
}

void UIDigitalMarket::UpdateDigitalMarketBuildings() { RebuildRows(true); }
void UIDigitalMarket::UpdateDigitalMarketExtensions() { RebuildRows(false); }

// Only what the class points have reached is listed, in catalog order; a locked kind has no row.
void UIDigitalMarket::RebuildRows(bool buildings) {
  GameObject* list = parentItems.get();
  // The children are copied first, so that destroying a row cannot disturb the vector being
  // walked.
  if (list)
    for (GameObject* row : std::vector<GameObject*>(list->children())) scene().Destroy(*row);
  const VantorManager* manager = VantorManager::current.get();
  offers_.clear();
  for (const PlacementOffer& offer : OffersAt(manager ? manager->classPointExperiences : 0))
    if ((offer.building != TypeBuilding::None) == buildings) offers_.push_back(offer);
  GameObject* rowTemplate = buildings ? itemBuildings.get() : itemExtensions.get();
  // offers_ is already filled here, so offers() and StartPlacement by index work even without a
  // list or a row template.
  if (!list || !rowTemplate) return;
  for (const PlacementOffer& offer : offers_) {
    GameObject& row = scene().Instantiate(*rowTemplate, list);
    if (auto* item = row.GetComponent<UIItemDigitalMarketBuilding>()) {
      // The row gets a copy, not a pointer into offers_, which the next rebuild clears.
      item->dataItem = offer;
      item->UpdateUIData();
    } else if (auto* extension = row.GetComponent<UIItemDigitalMarketExtension>()) {
      extension->dataItem = offer;
      extension->UpdateUIData();
    }
  }
}

void UIDigitalMarket::ShowToolsBuiling() {
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // abandons any other placement
  Cue(0);
  if (GameObject* panel = containerDigitalMarket.get()) panel->SetActive(false);
  // Switched on last: the close-all above also covers the tools enlisted in Start, and would hide
  // them again in the other order.
  if (GameObject* t = toolsPrototype.get()) t->SetActive(true);
}

void UIDigitalMarket::HideToolsBuilding() {
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // area and tools too
  Cue(0);
  if (GameObject* t = toolsPrototype.get()) t->SetActive(false);
}

void UIDigitalMarket::StartPlacement(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= offers_.size()) {
    Cue(1);
    return;
  }
  StartPlacement(offers_[static_cast<size_t>(index)]);
}

void UIDigitalMarket::StartPlacement(const PlacementOffer& chosen) {
  // Both the object to build and its prototype are needed. The test comes before anything is
  // closed, so a refusal leaves the market open.
  if (!chosen.templateObject || !chosen.prototype) {
    Cue(1);
    return;
  }
  // `chosen` may refer into a row, offers_ or placing_. The copy stays valid whatever closing the
  // panels and abandoning an earlier placement does to them.
  const PlacementOffer offer = chosen;
  ShowToolsBuiling();
  // Set only after ShowToolsBuiling, whose close-all abandons the placement in progress and would
  // otherwise end this one.
  placing_ = offer;
  rotation_ = 0;
  scene().ui().worldTapsHeld = true;  // a tap on the world moves the ghost, it opens nothing
  UIBuilding* ui = UIBuilding::current.get();
  GameObject* holder = ui ? ui->containerPrototype.get() : nullptr;
  GameObject& ghost = scene().Instantiate(offer.prototype->gameObject(), holder);
  ghost_ = Ref<GameObject>(&ghost);
  // The area is shown after the close-all in ShowToolsBuiling, which hides it as well.
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    if (GameObject* zone = center->areaConnected.get()) zone->SetActive(true);
  // A purchase tapped with a finger places by dragging the ghost; with a mouse, it follows the pointer.
  touchMode_ = !scene().platform().input.touches.empty();
  dragFinger_.reset();
  // It starts where the view is centred, until the pointer moves over the ground.
  Vec3 start{};
  // With no camera, or no ground under the middle of the view, the ghost starts at the world
  // origin.
  if (Camera* camera = scene().mainCamera()) {
    const Vec2 middle = {static_cast<float>(scene().platform().screen.width) * 0.5f,
                         static_cast<float>(scene().platform().screen.height) * 0.5f};
    if (std::optional<Vec3> g = GroundUnder(*camera, middle)) start = *g;
  }
  // This must follow the setting of ghost_ and placing_, because MoveGhostTo goes through
  // prototype() and does nothing without both.
  MoveGhostTo({start.x, 0, start.z});
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnBuyPressed(offer.building);
}

VantorPrototype* UIDigitalMarket::prototype() const {
  GameObject* ghost = ghost_.get();
  return ghost && placing_ ? ghost->GetComponent<VantorPrototype>() : nullptr;
}

bool UIDigitalMarket::spotAllowed() const {
  const VantorPrototype* p = prototype();
  return p && p->canBuild;
}

void UIDigitalMarket::MoveGhostTo(Vec3 spot) {
  // The height of the given point is dropped, and rotation_ goes along so that a move keeps the
  // turn made so far.
  if (VantorPrototype* p = prototype()) p->MoveTo({spot.x, 0, spot.z}, rotation_);
}

std::optional<Vec3> UIDigitalMarket::GroundUnder(const Camera& camera, Vec2 pointer) const {
  // A pointer outside the viewport yields no point, as does a ray that meets no ground; callers
  // then leave the ghost where it is.
  if (!camera.InViewport(pointer)) return std::nullopt;
  const Ray ray = camera.ScreenPointToRay(pointer);
  for (GameObject* ground : scene().FindGameObjectsWithTag("Ground")) {
    const Collider* collider = ground->GetComponent<Collider>();
    if (!collider) continue;
    // The distance is turned back into a point: from {2, 10, 3} along {0, -1, 0}, a distance of 10
    // gives {2, 0, 3}.
    if (std::optional<float> d = RayHitDistance(ray, collider->GetWorldShape())) return ray.origin + ray.direction * *d;
  }
  return std::nullopt;
}

// The ghost's outline on screen, in pixels: the box around its volumes' corners as the camera sees
// them. Empty when the ghost lies behind the camera.
std::optional<Rect> UIDigitalMarket::GhostOnScreen() const {
  GameObject* ghost = ghost_.get();
  Camera* camera = scene().mainCamera();
  if (!ghost || !camera) return std::nullopt;
  // The limits start inside out, so the first corner replaces all four.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  bool any = false;
  // Only colliders on the ghost's direct children count, not one on the ghost itself or deeper
  // down.
  for (GameObject* part : ghost->children())
    for (Collider* c : part->GetComponents<Collider>()) {
      const WorldShape s = c->GetWorldShape();
      const Vec3 h = s.AabbHalf();
      // The signs give the eight corners of the box: a centre height of 1 with a half height of 1
      // yields corners at heights 0 and 2.
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
          for (float sz : {-1.0f, 1.0f}) {
            std::optional<Vec2> at = camera->WorldToScreenPoint(s.center + Vec3{sx * h.x, sy * h.y, sz * h.z});
            // One corner that cannot be projected voids the whole outline, since a box around the
            // others would be too small.
            if (!at) return std::nullopt;
            lo = {std::min(lo.x, at->x), std::min(lo.y, at->y)};
            hi = {std::max(hi.x, at->x), std::max(hi.y, at->y)};
            any = true;
          }
    }
  // Without any collider the limits are still inside out and would make a rectangle of negative
  // size.
  if (!any) return std::nullopt;
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// On a touch screen one finger that lands on the ghost drags it (its grab point stays under the
// finger) while the handle over it keeps the camera from panning; a finger landing elsewhere pans.
void UIDigitalMarket::DragWithFinger(Camera& camera) {
  const Input& input = scene().platform().input;
  const Touch* finger = nullptr;
  int fingers = 0;
  for (const Touch& t : input.touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      finger = finger ? finger : &t;
      ++fingers;
    }
  // A second finger ends the drag. Past this test exactly one finger is down, so `finger` is not
  // null.
  if (fingers != 1) {
    dragFinger_.reset();
    return;
  }
  if (!dragFinger_ || *dragFinger_ != finger->fingerId) {
    dragFinger_.reset();
    // A drag starts only on the frame the finger lands. After a two-finger gesture the remaining
    // finger has to be lifted and put down again to take hold of the ghost.
    if (finger->phase != TouchPhase::Began) return;
    const std::optional<Rect> outline = GhostOnScreen();
    const std::optional<Vec3> grabbed = GroundUnder(camera, finger->position);
    if (!outline || !outline->Contains(finger->position) || !grabbed) return;
    dragFinger_ = finger->fingerId;
    // With the ghost at x 10 and the finger on ground x 12 the offset is -2, so a finger moved to
    // 15 puts the ghost at 13. ghost_ is set here, because GhostOnScreen gave an outline.
    grabOffset_ = ghost_->Position() - *grabbed;
    if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnGhostMoved();
    return;
  }
  // While the finger is off the ground the ghost waits, but the drag goes on.
  if (std::optional<Vec3> g = GroundUnder(camera, finger->position)) MoveGhostTo(*g + grabOffset_);
}

void UIDigitalMarket::PlaceHandle() {
  Panel* handle = ghostHandle.get();
  if (!handle) return;
  // With a mouse there is no outline, which switches the handle off.
  const std::optional<Rect> outline = touchMode_ ? GhostOnScreen() : std::nullopt;
  handle->gameObject().SetActive(outline.has_value());
  if (!outline) return;
  // The outline is in pixels and the panel in interface units: at a scale of 2, an outline 200
  // pixels wide makes a handle 100 wide.
  const float scale = scene().ui().scale();
  handle->rect = {outline->x / scale, outline->y / scale, outline->width / scale, outline->height / scale};
}

void UIDigitalMarket::Update() {
  UpdateDigitalMarket();
  GameObject* ghost = ghost_.get();
  scene().ui().worldTapsHeld = ghost && placing_;
  if (!ghost || !placing_) {
    // Dropping the hold here keeps a button still pressed at the end of one placement from turning
    // the next ghost.
    rotateHeld_ = false;
    dragFinger_.reset();
    if (Panel* handle = ghostHandle.get()) handle->gameObject().SetActive(false);
    return;
  }
  if (rotateHeld_) {
    rotateHeldFor_ += scene().time().deltaTime;
    // The loop makes up for slow frames. Held for 0.55 seconds, the marks at 0.30, 0.42 and 0.54
    // have passed, so three repeats have been made besides the step of the press itself.
    while (rotateHeldFor_ >= kRepeatDelay + kRepeatEvery * static_cast<float>(rotateRepeats_)) {
      ++rotateRepeats_;
      Rotate();
    }
  }
  const Input& input = scene().platform().input;
  // Once a finger is seen, touch mode lasts for the rest of the placement; otherwise the ghost
  // would jump to the mouse pointer when the finger lifts.
  touchMode_ = touchMode_ || !input.touches.empty();
  if (Camera* camera = scene().mainCamera()) {
    // A mouse pointer over the interface leaves the ghost in place, so reaching for the confirm
    // button does not drag it along.
    if (touchMode_) {
      DragWithFinger(*camera);
    } else if (!scene().ui().IsPointerOverUi(input.pointerPosition)) {
      // The mouse: the ghost follows the ground point under the pointer while it is over the world.
      if (std::optional<Vec3> g = GroundUnder(*camera, input.pointerPosition)) {
        if (VantorTutorial* lesson = VantorTutorial::current.get(); lesson && input.GetMouseButtonDown(0))
          lesson->OnGhostMoved();
        MoveGhostTo(*g);
      }
    }
  }
  // Comes after the moves, so the handle covers the ghost where it stands now.
  PlaceHandle();
}

void UIDigitalMarket::Rotate() {
  if (!prototype()) {
    Cue(1);
    return;
  }
  // Counted in whole steps, so the angle stays a multiple of the step however long it is held.
  const auto steps = static_cast<int32_t>(std::lround(rotation_ / kRotateStep)) + 1;
  // The remainder wraps a full turn: from 345° the count is 23 + 1 = 24, and 24 % 24 gives 0°.
  rotation_ = kRotateStep * static_cast<float>(steps % static_cast<int32_t>(360 / kRotateStep));
  Cue(0);
  VantorPrototype* p = prototype();
  // The ghost turns on its present spot, so the offsets are taken off before MoveTo gets it: with
  // _newPosition.x at 12 and addX at 2, it is given 10.
  p->MoveTo({p->_newPosition.x - p->addX, 0, p->_newPosition.z - p->addZ}, rotation_);
}

void UIDigitalMarket::RotatePress() {
  Rotate();
  // The hold begins only when there is a ghost to turn, and the counters restart so that each
  // press waits the full delay again.
  rotateHeld_ = prototype() != nullptr;
  rotateHeldFor_ = 0;
  rotateRepeats_ = 0;
}

void UIDigitalMarket::RotateRelease() { rotateHeld_ = false; }

void UIDigitalMarket::Confirm() {
  VantorPrototype* ghost = prototype();
  if (!ghost) {
    Cue(1);
    if (GameObject* t = toolsPrototype.get()) t->SetActive(false);
    return;
  }
  ghost->Judge();  // what it touches now, not as of the last frame
  const std::vector<Collider*> touched = ghost->Touched();
  // The attempt uses the ghost's own position and turn, not the pointer's, together with the
  // colliders found by the judgement just made.
  const PlaceAttempt attempt = TryPlace(scene(), *placing_, ghost->gameObject().Position(), rotation_, &touched);
  if (attempt.outcome != PlaceAttempt::Outcome::Placed) return;
  EndPlacement();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnPlacementConfirmed();
}

void UIDigitalMarket::Cancel() {
  // This tests ghost_ itself, not prototype(), so a ghost without a VantorPrototype can still be
  // cancelled.
  if (!ghost_ || !placing_) {
    Cue(1);
    if (GameObject* t = toolsPrototype.get()) t->SetActive(false);
    return;
  }
  EndPlacement();
}

void UIDigitalMarket::EndPlacement() {
  // Cleared before HideToolsBuilding, whose close-all also abandons placements: by then there is
  // none left to end.
  placing_.reset();
  scene().ui().worldTapsHeld = false;
  if (GameObject* ghost = ghost_.get()) scene().Destroy(*ghost);
  // Reset only after the destroy, which needs the reference to find the ghost.
  ghost_.Reset();
  dragFinger_.reset();
  if (Panel* handle = ghostHandle.get()) handle->gameObject().SetActive(false);
  HideToolsBuilding();
}

}  // namespace vantor
