#include "buildings/OrvWorkArea.h"

#include <algorithm>
#include <utility>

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
  const RefId id = o.refId();
  const uint32_t version = o.nameVersion();
  // Objects made together take slots a fixed step apart: the slot is scattered over the sets.
  LearntSet& set = learnt_[(id.slot * 0x9E3779B1u) >> (32 - kSetBits)];
  const auto knows = [&](const Learnt& l) { return l.object == id && l.nameVersion == version; };
  if (knows(set[0])) return set[0].siteList;
  if (knows(set[1])) {
    std::swap(set[0], set[1]);
  } else {
    set[1] = set[0];
    set[0] = {id, version, SiteListFor(o.name())};
  }
  return set[0].siteList;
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
