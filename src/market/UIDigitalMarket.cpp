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

void Cue(int32_t cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

// "resource.cloudcredit.name" for CloudCredit.
std::string ResourceNameTerm(TypeConsumable kind) {
  std::string key(NameOf(kind));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "resource." + key + ".name";
}

}  // namespace

void UIItemDigitalMarketBuilding::BuildBuilding() {
  if (UIDigitalMarket* market = UIDigitalMarket::current.get()) market->StartPlacement(index);
}

void UIItemDigitalMarketBuilding::RemapRefs(CloneMap& map) {
  map.Remap(textName);
  map.Remap(textPrice);
  map.Remap(textCurrency);
  map.Remap(icon);
}

void UIDigitalMarket::RemapRefs(CloneMap& map) {
  map.Remap(containerDigitalMarket);
  map.Remap(parentItems);
  map.Remap(itemBuildings);
  map.Remap(toolsPrototype);
  map.Remap(ghostHandle);
  map.Remap(ghost_);
}

void UIDigitalMarket::Start() {
  UIBuilding::EnlistPanel(containerDigitalMarket);
  if (UIBuilding* ui = UIBuilding::current.get(); ui && toolsPrototype) ui->EnlistPlacementTool(*toolsPrototype);
}

void UIDigitalMarket::ShowDigitalMarketing() {
  Start();  // listed before the first close-all, whichever frame the panel opens on
  if (GameObject* list = parentItems.get())
    for (GameObject* row : std::vector<GameObject*>(list->children())) scene().Destroy(*row);
  const VantorManager* manager = VantorManager::current.get();
  offers_ = OffersAt(manager ? manager->classPointExperiences : 0);
  if (GameObject* list = parentItems.get(); list && itemBuildings) {
    for (size_t i = 0; i < offers_.size(); ++i) {
      GameObject& row = scene().Instantiate(*itemBuildings, list);
      UIItemDigitalMarketBuilding* item = row.GetComponent<UIItemDigitalMarketBuilding>();
      if (!item) continue;
      item->index = static_cast<int32_t>(i);
      const PlacementOffer& offer = offers_[i];
      if (VantorPrototype* ghost = offer.prototype) {  // the ghost carries what confirming costs
        ghost->price = offer.price;
        ghost->typeResource = offer.paidIn;
      }
      if (Label* name = item->textName.get()) name->SetTerm(offer.name);
      if (Label* price = item->textPrice.get()) price->SetTerm("market.price", {std::to_string(offer.price)});
      if (Label* currency = item->textCurrency.get()) currency->SetTerm(ResourceNameTerm(offer.paidIn));
      if (Image* image = item->icon.get()) image->sprite = offer.sprite;
    }
  }
  if (GameObject* panel = containerDigitalMarket.get()) {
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

void UIDigitalMarket::HiddenDigitalMarketing() {
  if (GameObject* panel = containerDigitalMarket.get()) {
    if (UIBuilding* ui = UIBuilding::current.get())
      ui->HiddenPanelIsEnd(*panel);
    else
      panel->SetActive(false);
  }
}

void UIDigitalMarket::StartPlacement(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= offers_.size() || !offers_[static_cast<size_t>(index)].templateObject ||
      !offers_[static_cast<size_t>(index)].prototype) {
    Cue(1);
    return;
  }
  const PlacementOffer offer = offers_[static_cast<size_t>(index)];
  UIBuilding* ui = UIBuilding::current.get();
  if (ui) ui->HiddenAllUIContainers();  // closes this panel and abandons any other placement
  Cue(0);
  placing_ = offer;
  rotation_ = 0;
  GameObject* holder = ui ? ui->containerPrototype.get() : nullptr;
  GameObject& ghost = scene().Instantiate(offer.prototype->gameObject(), holder);
  ghost_ = Ref<GameObject>(&ghost);
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    if (GameObject* zone = center->areaConnected.get()) zone->SetActive(true);
  if (GameObject* t = toolsPrototype.get()) t->SetActive(true);
  // A purchase tapped with a finger places by dragging the ghost; with a mouse, it follows the pointer.
  touchMode_ = !scene().platform().input.touches.empty();
  dragFinger_.reset();
  // It starts where the view is centred, until the pointer moves over the ground.
  Vec3 start{};
  if (Camera* camera = scene().mainCamera()) {
    const Vec2 middle = {static_cast<float>(scene().platform().screen.width) * 0.5f,
                         static_cast<float>(scene().platform().screen.height) * 0.5f};
    if (std::optional<Vec3> g = GroundUnder(*camera, middle)) start = *g;
  }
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
  if (VantorPrototype* p = prototype()) p->MoveTo({spot.x, 0, spot.z}, rotation_);
}

std::optional<Vec3> UIDigitalMarket::GroundUnder(const Camera& camera, Vec2 pointer) const {
  if (!camera.InViewport(pointer)) return std::nullopt;
  const Ray ray = camera.ScreenPointToRay(pointer);
  for (GameObject* ground : scene().FindGameObjectsWithTag("Ground")) {
    const Collider* collider = ground->GetComponent<Collider>();
    if (!collider) continue;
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
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  bool any = false;
  for (GameObject* part : ghost->children())
    for (Collider* c : part->GetComponents<Collider>()) {
      const WorldShape s = c->GetWorldShape();
      const Vec3 h = s.AabbHalf();
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
          for (float sz : {-1.0f, 1.0f}) {
            std::optional<Vec2> at = camera->WorldToScreenPoint(s.center + Vec3{sx * h.x, sy * h.y, sz * h.z});
            if (!at) return std::nullopt;
            lo = {std::min(lo.x, at->x), std::min(lo.y, at->y)};
            hi = {std::max(hi.x, at->x), std::max(hi.y, at->y)};
            any = true;
          }
    }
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
  if (fingers != 1) {
    dragFinger_.reset();
    return;
  }
  if (!dragFinger_ || *dragFinger_ != finger->fingerId) {
    dragFinger_.reset();
    if (finger->phase != TouchPhase::Began) return;
    const std::optional<Rect> outline = GhostOnScreen();
    const std::optional<Vec3> grabbed = GroundUnder(camera, finger->position);
    if (!outline || !outline->Contains(finger->position) || !grabbed) return;
    dragFinger_ = finger->fingerId;
    grabOffset_ = ghost_->Position() - *grabbed;
    if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnGhostMoved();
    return;
  }
  if (std::optional<Vec3> g = GroundUnder(camera, finger->position)) MoveGhostTo(*g + grabOffset_);
}

void UIDigitalMarket::PlaceHandle() {
  Panel* handle = ghostHandle.get();
  if (!handle) return;
  const std::optional<Rect> outline = touchMode_ ? GhostOnScreen() : std::nullopt;
  handle->gameObject().SetActive(outline.has_value());
  if (!outline) return;
  const float scale = scene().ui().scale();
  handle->rect = {outline->x / scale, outline->y / scale, outline->width / scale, outline->height / scale};
}

void UIDigitalMarket::Update() {
  GameObject* ghost = ghost_.get();
  if (!ghost || !placing_) {
    rotateHeld_ = false;
    dragFinger_.reset();
    if (Panel* handle = ghostHandle.get()) handle->gameObject().SetActive(false);
    return;
  }
  if (rotateHeld_) {
    rotateHeldFor_ += scene().time().deltaTime;
    while (rotateHeldFor_ >= kRepeatDelay + kRepeatEvery * static_cast<float>(rotateRepeats_)) {
      ++rotateRepeats_;
      Rotate();
    }
  }
  const Input& input = scene().platform().input;
  touchMode_ = touchMode_ || !input.touches.empty();
  if (Camera* camera = scene().mainCamera()) {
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
  PlaceHandle();
}

void UIDigitalMarket::Rotate() {
  if (!prototype()) {
    Cue(1);
    return;
  }
  // Counted in whole steps, so the angle stays a multiple of the step however long it is held.
  const auto steps = static_cast<int32_t>(std::lround(rotation_ / kRotateStep)) + 1;
  rotation_ = kRotateStep * static_cast<float>(steps % static_cast<int32_t>(360 / kRotateStep));
  Cue(0);
  VantorPrototype* p = prototype();
  p->MoveTo({p->_newPosition.x - p->addX, 0, p->_newPosition.z - p->addZ}, rotation_);
}

void UIDigitalMarket::RotatePress() {
  Rotate();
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
  const PlaceAttempt attempt = TryPlace(scene(), *placing_, ghost->gameObject().Position(), rotation_, &touched);
  if (attempt.outcome != PlaceAttempt::Outcome::Placed) return;
  EndPlacement();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnPlacementConfirmed();
}

void UIDigitalMarket::Cancel() {
  if (!ghost_ || !placing_) {
    Cue(1);
    if (GameObject* t = toolsPrototype.get()) t->SetActive(false);
    return;
  }
  Cue(0);
  EndPlacement();
}

void UIDigitalMarket::EndPlacement() {
  placing_.reset();
  if (GameObject* ghost = ghost_.get()) scene().Destroy(*ghost);
  ghost_.Reset();
  dragFinger_.reset();
  if (Panel* handle = ghostHandle.get()) handle->gameObject().SetActive(false);
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // area and tools too
}

}  // namespace vantor
