/*
 * Turns the colony's class points into a list of offers, and a bought offer into a placement the
 * player steers. ShowUI fills offers_ and gives each row an index into it; Buy copies one offer
 * into placing_ and builds a ghost. Pointer and rotation changes both pass through MoveGhostTo,
 * which poses the ghost and tints it anew. Confirm and Cancel both leave through EndPlacement. A
 * placement is in progress only while placing_ and ghost_ are both set, so the steering methods
 * test the two together.
 */
#include "market/VantorMarket.h"

#include <cctype>
#include <cmath>
#include <string>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "construction/VantorPlacementRule.h"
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

void Cue(int32_t cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

// The looks of `from` and everything below it, copied onto `to` at the same poses. Work areas and
// zones (already translucent) keep their colour; the solid parts are drawn translucent and take the
// ghost's tint.
void CopyLooks(Scene& scene, const GameObject& from, GameObject& to, std::vector<Ref<Visual>>& tinted) {
  // Only the Visual is copied, so the ghost has the shape of the building but none of its other
  // components. The pose of the topmost object is left to the caller.
  if (const Visual* v = from.GetComponent<Visual>()) {
    Visual& copy = to.AddComponent<Visual>();
    copy.shape = v->shape;
    copy.size = v->size;
    copy.offset = v->offset;
    copy.color = v->color;
    copy.material = v->material;
    if (v->material != VisualMaterial::Translucent) {
      copy.material = VisualMaterial::Translucent;
      tinted.emplace_back(&copy);
    }
  }
  for (const GameObject* child : from.children()) {
    // An inactive child is left out together with everything below it.
    if (!child->activeSelf()) continue;
    GameObject& part = scene.CreateObject(child->name(), &to);
    part.SetLocalPosition(child->localPosition());
    part.SetLocalRotation(child->localRotation());
    part.SetLocalScale(child->localScale());
    CopyLooks(scene, *child, part, tinted);
  }
}

// "resource.cloudcredit.name" for CloudCredit.
std::string ResourceNameTerm(TypeConsumable kind) {
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  std::string key(NameOf(kind));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "resource." + key + ".name";
}

}  // namespace

// The index points into the offers of the latest ShowUI. A row never filled in still has -1, which
// the market refuses with cue 1.
void VantorMarketItem::Buy() {
  if (VantorMarket* market = VantorMarket::current.get()) market->Buy(index);
}

void VantorMarketItem::RemapRefs(CloneMap& map) {
  map.Remap(textName);
  map.Remap(textPrice);
  map.Remap(textCurrency);
  map.Remap(icon);
}

void VantorMarket::RemapRefs(CloneMap& map) {
  map.Remap(containerUI);
  map.Remap(parentItems);
  map.Remap(itemTemplate);
  map.Remap(tools);
  map.Remap(ghost_);
  for (Ref<Visual>& v : tinted_) map.Remap(v);
}

// ShowUI calls this again at each opening, so anything added here must bear being run repeatedly.
void VantorMarket::Start() {
  UIBuilding::EnlistPanel(containerUI);
  if (UIBuilding* ui = UIBuilding::current.get(); ui && tools) ui->EnlistPlacementTool(*tools);
}

void VantorMarket::ShowUI() {
  Start();  // listed before the first close-all, whichever frame the panel opens on
  // The loop walks a copy of the child list, so it does not depend on a list that Destroy may
  // change.
  if (GameObject* list = parentItems.get())
    for (GameObject* row : std::vector<GameObject*>(list->children())) scene().Destroy(*row);
  const VantorManager* manager = VantorManager::current.get();
  offers_ = OffersAt(manager ? manager->classPointExperiences : 0);
  if (GameObject* list = parentItems.get(); list && itemTemplate) {
    // Rows and offers_ are rebuilt together because the index is the only link between them.
    for (size_t i = 0; i < offers_.size(); ++i) {
      GameObject& row = scene().Instantiate(*itemTemplate, list);
      VantorMarketItem* item = row.GetComponent<VantorMarketItem>();
      if (!item) continue;
      item->index = static_cast<int32_t>(i);
      const PlacementOffer& offer = offers_[i];
      if (Label* name = item->textName.get()) name->SetTerm(offer.name);
      if (Label* price = item->textPrice.get()) price->SetTerm("market.price", {std::to_string(offer.price)});
      if (Label* currency = item->textCurrency.get()) currency->SetTerm(ResourceNameTerm(offer.paidIn));
      if (Image* image = item->icon.get()) image->sprite = offer.sprite;
    }
  }
  if (GameObject* panel = containerUI.get()) {
    if (UIBuilding* ui = UIBuilding::current.get())
      ui->ShowPanel(*panel);
    else
      panel->SetActive(true);
    // One list, buildings first: opening it also shows the buildings.
    if (VantorTutorial* lesson = VantorTutorial::current.get(); lesson && panel->activeInHierarchy()) {
      lesson->OnMarketOpened();
      lesson->OnBuildingsMenu();
    }
  }
}

// offers_ stays as it was, and a placement in progress is not ended here.
void VantorMarket::HiddenUI() {
  if (GameObject* panel = containerUI.get()) {
    if (UIBuilding* ui = UIBuilding::current.get())
      ui->HiddenPanelIsEnd(*panel);
    else
      panel->SetActive(false);
  }
}

void VantorMarket::Buy(int32_t index) {
  // The negative test comes first because the cast to size_t would turn -1 into a huge number. An
  // offer without a template is refused too, as the ghost is built from it.
  if (index < 0 || static_cast<size_t>(index) >= offers_.size() || !offers_[static_cast<size_t>(index)].templateObject) {
    Cue(1);
    return;
  }
  // Taken by value, so a later ShowUI that replaces offers_ cannot change the placement under way.
  const PlacementOffer offer = offers_[static_cast<size_t>(index)];
  UIBuilding* ui = UIBuilding::current.get();
  // This must come before the new placement is set up, since the same call hides the area and the
  // tools that are switched on below.
  if (ui) ui->HiddenAllUIContainers();  // closes this panel and abandons any other placement
  Cue(0);
  placing_ = offer;
  rotation_ = 0;
  GameObject* holder = ui ? ui->containerPrototype.get() : nullptr;
  GameObject& ghost = scene().CreateObject("ghost " + offer.name, holder);
  // CopyLooks sets poses only for children, so the root's scale is set here; its position and
  // rotation come from MoveGhostTo.
  ghost.SetLocalScale(offer.templateObject->localScale());
  tinted_.clear();
  CopyLooks(scene(), *offer.templateObject, ghost, tinted_);
  ghost_ = Ref<GameObject>(&ghost);
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    if (GameObject* zone = center->areaConnected.get()) zone->SetActive(true);
  if (GameObject* t = tools.get()) t->SetActive(true);
  // It starts where the view is centred, until the pointer moves over the ground.
  Vec3 start{};
  if (Camera* camera = scene().mainCamera()) {
    const Vec2 middle = {static_cast<float>(scene().platform().screen.width) * 0.5f,
                         static_cast<float>(scene().platform().screen.height) * 0.5f};
    const Ray ray = camera->ScreenPointToRay(middle);
    // Where the view's middle ray meets the plane y = 0: from a height of 20 with direction.y
    // -0.5, t is 40. A ray almost parallel to the plane, or one meeting it behind the camera,
    // leaves the start at the world origin.
    if (std::abs(ray.direction.y) > 1e-4f) {
      const float t = -ray.origin.y / ray.direction.y;
      if (t > 0) start = ray.origin + ray.direction * t;
    }
  }
  MoveGhostTo({start.x, 0, start.z});
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnBuyPressed(offer.building);
}

// The height is always set to 0, whatever height the pointer's ray hit the ground at.
void VantorMarket::MoveGhostTo(Vec3 spot) {
  GameObject* ghost = ghost_.get();
  if (!ghost || !placing_) return;
  ghost->SetLocalPosition({spot.x, 0, spot.z});
  ghost->SetLocalRotation(Quat::Yaw(rotation_));
  Tint();
}

void VantorMarket::Tint() {
  GameObject* ghost = ghost_.get();
  if (!ghost || !placing_ || !placing_->templateObject) return;
  // The rule is asked about the template at the ghost's pose. The result serves the tint and
  // spotAllowed(); Confirm does not read it and relies on TryPlace instead.
  spotAllowed_ = IsSpotAllowed(TouchedWithAreaShown(*placing_->templateObject, ghost->Position(), rotation_));
  for (Ref<Visual>& part : tinted_)
    if (Visual* v = part.get()) v->color = spotAllowed_ ? allowedTint : refusedTint;
}

// The ghost follows the ground point under the pointer, while the pointer is over the world.
void VantorMarket::Update() {
  GameObject* ghost = ghost_.get();
  if (!ghost || !placing_) {
    // Drops a held rotate, so that the next placement does not start out turning.
    rotateHeld_ = false;
    return;
  }
  if (rotateHeld_) {
    rotateHeldFor_ += scene().time().deltaTime;
    // Repeats fall due at 0.3 s, 0.42 s, 0.54 s and so on after the press. The loop catches up
    // after a long frame: if 0.5 s have passed with no repeat yet, it turns two steps.
    while (rotateHeldFor_ >= kRepeatDelay + kRepeatEvery * static_cast<float>(rotateRepeats_)) {
      ++rotateRepeats_;
      Rotate();
    }
  }
  Camera* camera = scene().mainCamera();
  const Vec2 pointer = scene().platform().input.pointerPosition;
  // The ghost stays where it was while the pointer is over the UI, so reaching for the confirm
  // button does not drag it off its spot.
  if (!camera || !camera->InViewport(pointer) || scene().ui().IsPointerOverUi(pointer)) return;
  const Ray ray = camera->ScreenPointToRay(pointer);
  // The first ground the ray hits in the order of this list decides, not the nearest one.
  for (GameObject* ground : scene().FindGameObjectsWithTag("Ground")) {
    const Collider* collider = ground->GetComponent<Collider>();
    if (!collider) continue;
    if (std::optional<float> d = RayHitDistance(ray, collider->GetWorldShape())) {
      if (VantorTutorial* lesson = VantorTutorial::current.get(); lesson && scene().platform().input.GetMouseButtonDown(0)) lesson->OnGhostMoved();
      MoveGhostTo(ray.origin + ray.direction * *d);
      return;
    }
  }
}

void VantorMarket::Rotate() {
  if (!ghost_ || !placing_) {
    Cue(1);
    return;
  }
  // Counted in whole steps, so the angle stays a multiple of the step however long it is held.
  const auto steps = static_cast<int32_t>(std::lround(rotation_ / kRotateStep)) + 1;
  // With a step of 15 there are 24 steps in a turn: from 345, lround gives 23, plus one is 24, and
  // 24 % 24 brings the angle back to 0.
  rotation_ = kRotateStep * static_cast<float>(steps % static_cast<int32_t>(360 / kRotateStep));
  Cue(0);
  // Same spot, new angle: the call applies the rotation and tests the spot again, since turning
  // can change what the building touches.
  MoveGhostTo(ghost_->Position());
}

void VantorMarket::RotatePress() {
  // Without a placement Rotate plays cue 1 and the button does not count as held. The repeat clock
  // starts only after this first step.
  Rotate();
  rotateHeld_ = ghost_ && placing_;
  rotateHeldFor_ = 0;
  rotateRepeats_ = 0;
}

void VantorMarket::RotateRelease() { rotateHeld_ = false; }

void VantorMarket::Confirm() {
  GameObject* ghost = ghost_.get();
  if (!ghost || !placing_) {
    Cue(1);
    if (GameObject* t = tools.get()) t->SetActive(false);
    return;
  }
  const PlaceAttempt attempt = TryPlace(scene(), *placing_, ghost->Position(), rotation_);
  // Any other outcome leaves ghost, angle and tools as they are, so the player can move on and try
  // again.
  if (attempt.outcome != PlaceAttempt::Outcome::Placed) return;
  EndPlacement();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnPlacementConfirmed();
}

void VantorMarket::Cancel() {
  if (!ghost_ || !placing_) {
    Cue(1);
    if (GameObject* t = tools.get()) t->SetActive(false);
    return;
  }
  Cue(0);
  EndPlacement();
}

void VantorMarket::EndPlacement() {
  // The placement is cleared before the UI is told to hide everything, so whatever that call sets
  // off finds no placement in progress.
  placing_.reset();
  if (GameObject* ghost = ghost_.get()) scene().Destroy(*ghost);
  ghost_.Reset();
  tinted_.clear();
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // area and tools too
}

}  // namespace vantor
