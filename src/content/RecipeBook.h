#pragma once
// The recipe book from data/recipes.json, and the colony's recipe object with its panel.

#include <string>
#include <vector>

#include "core/VantorDataConsumable.h"
#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "production/VantorRecipes.h"

namespace vantor {

// Checks the book as a whole: every product the dispatcher serves has a record, made in the
// building and at the site kind it is dispatched to; every material is a resource of `resources`
// with a quantity of at least 1; food has what eating it gives, and only food has. Throws
// ContentError naming the place and what was expected.
std::vector<VantorRecipeData> LoadRecipeBook(const FileSystem& files, const std::string& dataDir,
                                             const std::vector<VantorDataConsumable>& resources);

// The VantorRecipes object at `position` (where workers with nowhere else to go walk to), holding
// the book, with the recipe panel (hidden) under `interfaceRoot` and the row templates.
GameObject& BuildRecipeBook(Scene& scene, const std::vector<VantorRecipeData>& book, GameObject& interfaceRoot,
                            Vec3 position);

}  // namespace vantor
