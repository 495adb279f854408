#pragma once
// One product option of an employed-worker row: the product's icon in a frame that is blue while
// the row's door is set to it and red otherwise; pressing it sets the door to that product.

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class OrvUIItemBuildingInJob;

class OrvUIItemTargetResourceJob : public ComponentOf<OrvUIItemTargetResourceJob> {
 public:
  Ref<Image> imagePlace;     // the frame
  Ref<Image> iconResource;
  TypeConsumable targetResource = TypeConsumable::None;
  Ref<OrvUIItemBuildingInJob> targetInJob;

  // Takes the kind and the row it belongs to, and shows the kind's icon.
  void Setup(TypeConsumable kind, OrvUIItemBuildingInJob& row);
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Cue 0 and the door's active product = this option's, when the row and its door exist.
  void ChangeTargetResource();
};

}  // namespace vantor
