#pragma once
// One row of the recipe panel: the product with the amount held when the panel opened, where it is
// made, and one sub-row per material.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

struct VantorRecipeData;

class OrvUIItemRecipe : public ComponentOf<OrvUIItemRecipe> {
 public:
  Ref<Image> iconResource;
  Ref<Label> textResourceName;
  Ref<Label> textResourceValue;  // written once on the row's first frame, not refreshed
  Ref<Image> iconBuilding;
  Ref<Label> textBuildingName;
  Ref<Image> iconExtension;
  Ref<Label> textExtensionName;
  Ref<GameObject> parentItemMaterial;  // holds the material sub-rows
  Ref<GameObject> itemMaterial;        // template of one sub-row (carries an OrvUIMaterialRecipe)
  // The record shown; owned by the recipe book, which outlives the panel. Never changed here.
  const VantorRecipeData* dataItemRecipe = nullptr;

  void Start() override;
  void RemapRefs(CloneMap& map) override;
};

}  // namespace vantor
