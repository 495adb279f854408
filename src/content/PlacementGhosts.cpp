#include "content/PlacementGhosts.h"

#include <cctype>
#include <string>

#include "construction/VantorPrototype.h"
#include "content/GroundLayers.h"
#include "core/VantorBuildings.h"
#include "core/VantorExtensions.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Visual.h"

namespace vantor {
namespace {

// The looks of `from` and what is shown below it, copied onto `to` at the same poses. The solid
// parts are drawn translucent and take the ghost's tint; what is translucent already keeps its
// colour. A building's work area comes along as "area_working", its marker shown and untinted, so
// the player sees which sites the building will reach.
void CopyLooks(Scene& scene, const GameObject& from, GameObject& to, VantorPrototype& ghost, bool tint) {
  if (const Visual* v = from.GetComponent<Visual>()) {
    Visual& copy = to.AddComponent<Visual>();
    copy.shape = v->shape;
    copy.size = v->size;
    copy.offset = v->offset;
    copy.color = v->color;
    copy.material = v->material;
    if (tint && v->material != VisualMaterial::Translucent) {
      copy.material = VisualMaterial::Translucent;
      ghost.tinted.emplace_back(&copy);
    }
  }
  for (const GameObject* child : from.children()) {
    const bool workArea = child->CompareTag("Player");
    if (!child->activeSelf() && tint) continue;  // a carried good, a stage not reached
    GameObject& part = scene.CreateTemplate(workArea ? ghost._exceptName : child->name(), &to);
    part.SetLocalPosition(child->localPosition());
    part.SetLocalRotation(child->localRotation());
    part.SetLocalScale(child->localScale());
    CopyLooks(scene, *child, part, ghost, tint && !workArea);
  }
}

// The ghost's own volumes: a trigger copy of each solid collider of the template, where it stands
// relative to the template's root, on the ghost's layer.
void CopyBody(Scene& scene, const GameObject& templateRoot, const GameObject& o, GameObject& ghost) {
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || collider->isTrigger()) continue;
    const Quat back = templateRoot.Rotation().Inverse();
    const WorldShape s = collider->GetWorldShape();
    GameObject& volume = scene.CreateTemplate("footprint", &ghost);
    volume.SetTag("Player");  // what the player is placing never refuses a spot itself
    volume.SetLocalPosition(back * (s.center - templateRoot.Position()));
    volume.SetLocalRotation(back * o.Rotation());
    Collider* made = nullptr;
    if (s.kind == WorldShape::Kind::Box) {
      auto& box = volume.AddComponent<BoxCollider>();
      box.SetSize(s.halfExtents * 2);
      made = &box;
    } else {
      auto& sphere = volume.AddComponent<SphereCollider>();
      sphere.SetRadius(s.radius);
      made = &sphere;
    }
    made->SetTrigger(true);
    made->SetLayer(kGhostLayer);
  }
  for (const GameObject* child : o.children())
    if (!child->CompareTag("Player")) CopyBody(scene, templateRoot, *child, ghost);
}

VantorPrototype& Ghost(Scene& scene, GameObject& made, std::string_view kind, int32_t price, TypeConsumable paidIn) {
  std::string name = "ghost-";
  for (char ch : kind) name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  GameObject& root = scene.CreateTemplate(name);
  root.SetTag("Player");
  root.SetLocalScale(made.localScale());
  root.AddComponent<Rigidbody>().isKinematic = true;  // so that its volumes hear what they touch
  auto& ghost = root.AddComponent<VantorPrototype>();
  ghost.targetBuilding = Ref<GameObject>(&made);
  ghost.price = price;
  ghost.typeResource = paidIn;
  CopyBody(scene, made, made, root);
  CopyLooks(scene, made, root, ghost, true);
  return ghost;
}

}  // namespace

void BuildPlacementGhosts(Scene& scene, VantorBuildings& buildings, VantorExtensions& extensions) {
  PhysicsWorld& physics = scene.physics();
  physics.SetLayersTouch(kGhostLayer, kGhostLayer, false);
  physics.SetLayersTouch(kGhostLayer, kWorkerLayer, false);
  physics.SetLayersTouch(kGhostLayer, kWorkAreaLayer, false);
  physics.SetLayersTouch(kGhostLayer, kGroundLayer, true);
  for (VantorDataBuilding& r : buildings.buildings)
    if (GameObject* made = r.building.get(); made && r.typeBuilding != TypeBuilding::CoordinateCenter)
      r.prototype = Ref<VantorPrototype>(&Ghost(scene, *made, NameOf(r.typeBuilding), r.price, r.typeConsumable));
  for (VantorDataExtension& r : extensions.extensions)
    if (GameObject* made = r.extension.get())
      r.prototype = Ref<VantorPrototype>(&Ghost(scene, *made, NameOf(r.typeExtension), r.price, r.typeConsumable));
}

}  // namespace vantor
