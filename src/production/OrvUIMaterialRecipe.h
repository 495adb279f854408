#pragma once
// One material of a recipe row: follows the stock live against the quantity the recipe needs.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

struct VantorMaterialRecipeData;

class OrvUIMaterialRecipe : public ComponentOf<OrvUIMaterialRecipe> {
 public:
  Ref<Image> iconResource;
  Ref<Label> textResourceName;
  Ref<Label> textResourceValue;  // "{held}/{needed}", every frame
  // Owned by the recipe book; nullptr until the row sets it.
  const VantorMaterialRecipeData* material = nullptr;

  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

 private:
  bool shown_ = false;  // the value label has been written
  int32_t shownHeld_ = 0;
};

}  // namespace vantor
