#pragma once
// The work area of a job building: a trigger volume around it that decides which production sites
// belong to the building. Every object that touches the volume and whose name contains one of the
// kind's keywords is appended (once) to the matching site list of the building; an object that
// leaves is removed from all of them. Sites destroyed inside the area are dropped by the building's
// own frame step, not here.
//
// The volume needs a body to hear contacts: the area's object carries a kinematic Rigidbody. The
// area keeps to the map's axes whatever the building's heading, so that its volume stays as wide as
// it is and within the contact grid.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/NameMemo.h"
#include "platform/Ref.h"

namespace vantor {

class VantorJobBuilding;

// Tested top to bottom; the first keyword the name contains wins (case-sensitive, anywhere in the
// name), which is why "cornfield" stands before "corn".
struct OrvWorkAreaKeyword {
  std::string_view word;
  int32_t siteList;  // index into the building's site lists, in their declaration order
};

class OrvWorkArea : public Component {
 public:
  Ref<GameObject> _objTarget;  // the object of the most recent contact report
  Ref<GameObject> marker;      // the ground marker the building's ToggleArea shows and hides (template)

  virtual VantorJobBuilding* Building() const = 0;  // the owning building; nullptr when not set
  virtual std::span<const OrvWorkAreaKeyword> Keywords() const = 0;

  // The site list an object of this name belongs in, or -1 when it contains no keyword.
  int32_t SiteListFor(std::string_view name) const;
  // The same for the object, remembered for the objects the area touched last: an area's sites
  // stand inside it step after step, and their names need not be read again while unchanged.
  int32_t SiteListOf(const GameObject& o);

  void Awake() override;
  void OnTriggerEnter(Collider& other) override { OnContact(other); }
  void OnTriggerStay(Collider& other) override { OnContact(other); }
  void OnTriggerExit(Collider& other) override;
  void RemapRefs(CloneMap& map) override;

 protected:
  OrvWorkArea() = default;
  OrvWorkArea(const OrvWorkArea&) = default;

 private:
  void OnContact(Collider& other);

  // Sixteen entries, more than an area's sites and field places.
  NameMemo<int32_t, 3> siteLists_;
};

// The area of one building kind: the reference to its building, set in the template.
template <class BuildingKind>
class OrvWorkAreaOf : public OrvWorkArea {
 public:
  Ref<BuildingKind> targetBuilding;  // template

  VantorJobBuilding* Building() const override { return targetBuilding.get(); }
  void RemapRefs(CloneMap& map) override {
    OrvWorkArea::RemapRefs(map);
    map.Remap(targetBuilding);
  }

 protected:
  OrvWorkAreaOf() = default;
  OrvWorkAreaOf(const OrvWorkAreaOf&) = default;
};

}  // namespace vantor
