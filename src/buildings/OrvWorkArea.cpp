#include "buildings/OrvWorkArea.h"

#include <algorithm>

#include "buildings/VantorJobBuilding.h"
#include "platform/Physics.h"

namespace vantor {

void OrvWorkArea::Awake() { gameObject().SetRotation(Quat{}); }

int32_t OrvWorkArea::SiteListFor(std::string_view name) const {
  for (const OrvWorkAreaKeyword& k : Keywords())
    if (name.find(k.word) != std::string_view::npos) return k.siteList;
  return -1;
}

int32_t OrvWorkArea::SiteListOf(const GameObject& o) {
  return siteLists_.Of(o, [this](std::string_view name) { return SiteListFor(name); });
}

void OrvWorkArea::OnContact(Collider& other) {
  GameObject& site = PhysicsWorld::ObjectOf(other);
  _objTarget = Ref<GameObject>(&site);
  // The name first: most of what passes through (walking workers) bears no keyword, and then the
  // building need not be looked up.
  const int32_t index = SiteListOf(site);
  if (index < 0) return;
  VantorJobBuilding* building = Building();
  if (!building || index >= building->SiteListCount()) return;
  SiteList& list = building->SiteListAt(index);
  // Reported again every fixed step while it stands inside: listed once, in the order of first contact.
  const RefId id = site.refId();  // the same object exactly when the same reference
  if (std::none_of(list.begin(), list.end(), [id](const Ref<GameObject>& r) { return r.id() == id; }))
    list.push_back(_objTarget);
}

void OrvWorkArea::OnTriggerExit(Collider& other) {
  GameObject& site = PhysicsWorld::ObjectOf(other);
  _objTarget = Ref<GameObject>(&site);
  VantorJobBuilding* building = Building();
  if (!building) return;
  RefId id = site.refId();
  for (int32_t i = 0; i < building->SiteListCount(); ++i)
    std::erase_if(building->SiteListAt(i), [id](const Ref<GameObject>& r) { return r.id() == id; });
}

void OrvWorkArea::RemapRefs(CloneMap& map) {
  map.Remap(_objTarget);
  map.Remap(marker);
}

}  // namespace vantor
