/*
 * Keeps a placement ghost's verdict and looks in step with what lies at its spot. Trigger
 * callbacks sort the touched volumes into two lists by tag; each frame Judge cleans the lists,
 * sets canBuild from the placement rule, then tints the ghost and fades what is in its way. Both
 * of those read canBuild, so it has to be set first.
 */
#include "construction/VantorPrototype.h"

#include <algorithm>

#include "construction/VantorPlacementRule.h"
#include "platform/Physics.h"

namespace vantor {
namespace {

bool Holds(const std::vector<Ref<Collider>>& list, const Collider& c) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Collider>& r) { return r.get() == &c; });
}

// The whole thing a touched volume belongs to: a door's building, a site's own object.
GameObject& Owner(GameObject& o) {
  // Climbs until the parent is a root: for root/building/door, the door climbs one step to the
  // building and stops, as the root has no parent. An object directly below a root is returned as
  // it is.
  GameObject* top = &o;
  while (top->parent() && top->parent()->parent()) top = top->parent();
  return *top;
}

void VisualsBelow(GameObject& o, std::vector<Visual*>& out) {
  for (Visual* v : o.GetComponents<Visual>()) out.push_back(v);
  for (GameObject* child : o.children()) VisualsBelow(*child, out);
}

}  // namespace

// The offsets do not turn with the ghost. Until Judge runs again, canBuild still speaks of the
// former spot.
void VantorPrototype::MoveTo(Vec3 spot, float rotationDegrees) {
  rotation_ = rotationDegrees;
  _newPosition = {spot.x + addX, 0, spot.z + addZ};
  gameObject().SetLocalPosition(_newPosition);
  gameObject().SetLocalRotation(Quat::Yaw(rotationDegrees));
}

void VantorPrototype::Note(Collider& other) {
  std::vector<Ref<Collider>>& list =
      IsAllowedPlacementTag(PhysicsWorld::ObjectOf(other).tag()) ? _colliders_correct : _colliders_wrong;
  if (!Holds(list, other)) list.emplace_back(&other);
}

// Both lists are searched because the tag may have changed since the volume was noted. All copies
// go, since Judge can list a volume twice when Note had already put it in the other list.
void VantorPrototype::OnTriggerExit(Collider& other) {
  std::erase_if(_colliders_correct, [&](const Ref<Collider>& r) { return r.get() == &other; });
  std::erase_if(_colliders_wrong, [&](const Ref<Collider>& r) { return r.get() == &other; });
}

std::vector<Collider*> VantorPrototype::Touched() const {
  std::vector<Collider*> out;
  for (const auto* list : {&_colliders_correct, &_colliders_wrong})
    for (const Ref<Collider>& r : *list)
      if (Collider* c = r.get()) out.push_back(c);
  return out;
}

void VantorPrototype::Update() { Judge(); }

void VantorPrototype::Judge() {
  // A volume destroyed inside the ghost reads empty; one whose tag changed moves list.
  std::vector<Ref<Collider>> moved;
  std::erase_if(_colliders_correct, [&](const Ref<Collider>& r) {
    const Collider* c = r.get();
    if (c && !IsAllowedPlacementTag(c->gameObject().tag())) moved.push_back(r);
    return !c || !IsAllowedPlacementTag(c->gameObject().tag());
  });
  // Appending to the correct list works here because erase_if walks only the wrong one; growing
  // the list being walked would break its iterators.
  std::erase_if(_colliders_wrong, [&](const Ref<Collider>& r) {
    const Collider* c = r.get();
    if (c && IsAllowedPlacementTag(c->gameObject().tag())) _colliders_correct.push_back(r);
    return !c || IsAllowedPlacementTag(c->gameObject().tag());
  });
  for (Ref<Collider>& r : moved) _colliders_wrong.push_back(r);

  const GameObject* made = targetBuilding.get();
  canBuild = made && IsSpotAllowed(Touched(), FootprintAtSpot(*made, gameObject().Position(), rotation_));
  Tint();
  FadeOverlapped();
}

void VantorPrototype::Tint() {
  for (Ref<Visual>& part : tinted)
    if (Visual* v = part.get()) v->color = canBuild ? correctPlace : wrongPlace;
}

// While the spot is refused, what the ghost runs into is drawn see-through, so the red ghost shows
// even when it stands wholly inside a building.
void VantorPrototype::FadeOverlapped() {
  std::vector<Visual*> wanted;
  if (!canBuild)
    for (const Ref<Collider>& r : _colliders_wrong)
      if (Collider* c = r.get()) VisualsBelow(Owner(c->gameObject()), wanted);
  // An allowed spot leaves `wanted` empty, so the faded looks are all given back. Of the colour
  // only the alpha is restored, so a hue changed meanwhile stays.
  std::erase_if(faded_, [&](Faded& f) {
    Visual* v = f.visual.get();
    if (!v) return true;
    if (std::find(wanted.begin(), wanted.end(), v) != wanted.end()) return false;
    v->material = f.material;
    v->color.a = f.alpha;
    return true;
  });
  for (Visual* v : wanted) {
    // Two touched volumes of one building list its visuals twice; without this check the second
    // pass would save the faded look as the original.
    if (std::any_of(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.visual.get() == v; })) continue;
    faded_.push_back({Ref<Visual>(v), v->material, v->color.a});
    v->material = VisualMaterial::Translucent;
    v->color.a = std::min(v->color.a, fadedAlpha);
  }
}

void VantorPrototype::Unfade() {
  for (Faded& f : faded_)
    if (Visual* v = f.visual.get()) {
      v->material = f.material;
      v->color.a = f.alpha;
    }
  faded_.clear();
}

void VantorPrototype::RemapRefs(CloneMap& map) {
  map.Remap(targetBuilding);
  for (Ref<Visual>& v : tinted) map.Remap(v);
  // Contacts and faded looks belong to one ghost on the map, never to a copy.
  _colliders_correct.clear();
  _colliders_wrong.clear();
  faded_.clear();
}

}  // namespace vantor
