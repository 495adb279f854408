/*
 * Fills one recipe row a single time, in Start: product, building and extension come from the
 * manager, then the material template is cloned once per material of the recipe. Whoever clones
 * the row must set dataItemRecipe before Start runs; without a record or a manager the row keeps
 * the contents of its template. Each clone gets only a pointer to its material and fills itself.
 */
#include "production/OrvUIItemRecipe.h"

#include <string>

#include "core/VantorManager.h"
#include "platform/Scene.h"
#include "production/OrvUIMaterialRecipe.h"
#include "production/VantorRecipes.h"

namespace vantor {
namespace {

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

// A kind without an icon (a product made at no site) shows no icon at all, not a blank tile.
void SetIcon(const Ref<Image>& image, const Sprite* sprite) {
  if (Image* i = image.get()) {
    i->sprite = sprite;
    i->SetEnabled(sprite != nullptr);
  }
}

}  // namespace

void OrvUIItemRecipe::Start() {
  const VantorManager* manager = VantorManager::current.get();
  const VantorRecipeData* recipe = dataItemRecipe;
  if (!manager || !recipe) return;
  SetIcon(iconResource, manager->GetIcon(recipe->targetResource));
  SetText(textResourceName, manager->GetName(recipe->targetResource));
  // The amount held when the panel opened; the row does not follow it.
  SetText(textResourceValue, std::to_string(manager->GetDataResource(recipe->targetResource)));
  SetIcon(iconBuilding, manager->GetIcon(recipe->targetBuilding));
  SetText(textBuildingName, manager->GetName(recipe->targetBuilding));
  SetIcon(iconExtension, manager->GetIcon(recipe->targetExtension));
  SetText(textExtensionName, manager->GetName(recipe->targetExtension));

  GameObject* parent = parentItemMaterial.get();
  const GameObject* row = itemMaterial.get();
  if (!parent) return;
  // The holder is emptied before the template is checked, so a missing template leaves no sub-rows
  // rather than old ones.
  for (GameObject* child : parent->children()) scene().Destroy(*child);
  if (!row) return;
  for (const VantorMaterialRecipeData& material : recipe->dataMaterials) {
    GameObject& made = scene().Instantiate(*row, parent);
    made.SetActive(true);
    // The sub-row keeps a pointer into dataMaterials, so that list must not be resized while the
    // row lives. A clone without the component could show nothing and is removed.
    if (OrvUIMaterialRecipe* sub = made.GetComponent<OrvUIMaterialRecipe>())
      sub->material = &material;
    else
      scene().Destroy(made);
  }
}

void OrvUIItemRecipe::RemapRefs(CloneMap& map) {
  map.Remap(iconResource);
  map.Remap(textResourceName);
  map.Remap(textResourceValue);
  map.Remap(iconBuilding);
  map.Remap(textBuildingName);
  map.Remap(iconExtension);
  map.Remap(textExtensionName);
  map.Remap(parentItemMaterial);
  map.Remap(itemMaterial);
}

}  // namespace vantor
