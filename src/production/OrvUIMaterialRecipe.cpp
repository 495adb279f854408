/*
 * Fills one material sub-row from the manager: icon and name once in Start, the stock figure again
 * in Update whenever it moves.
 */
#include "production/OrvUIMaterialRecipe.h"

#include <string>

#include "core/VantorManager.h"
#include "production/VantorRecipes.h"

namespace vantor {

void OrvUIMaterialRecipe::Start() {
  const VantorManager* manager = VantorManager::current.get();
  if (!manager || !material) return;
  if (Image* icon = iconResource.get()) icon->sprite = manager->GetIcon(material->targetResource);
  if (Label* name = textResourceName.get()) name->text = manager->GetName(material->targetResource);
  // Writes the figure at once, so the label does not show the template's text until the next
  // Update.
  Update();
}

void OrvUIMaterialRecipe::Update() {
  const VantorManager* manager = VantorManager::current.get();
  Label* value = textResourceValue.get();
  if (!manager || !material || !value) return;
  const int32_t held = manager->GetDataResource(material->targetResource);
  // The text is rebuilt only when the stock moved, so an open panel costs nothing per frame.
  if (shown_ && held == shownHeld_) return;
  // With 3 held and 5 needed the label reads "3/5"; the held amount is not capped at the need.
  value->text = std::to_string(held) + "/" + std::to_string(material->quantity);
  shown_ = true;
  shownHeld_ = held;
}

void OrvUIMaterialRecipe::RemapRefs(CloneMap& map) {
  map.Remap(iconResource);
  map.Remap(textResourceName);
  map.Remap(textResourceValue);
}

}  // namespace vantor
