#pragma once
// The recipe book, feeding, and the job dispatcher. A scene singleton.
//
// Every frame each job door that holds a worker calls LetsWorking; the dispatcher decides from the
// worker's flags and the sites' state alone whether to send it to a site of its building, mark it
// too tired, or walk it back. A choice reserves nothing: the site decides when the worker touches it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;
class VantorIBuildingExtend;

// What eating one unit gives a worker.
struct VantorEatData {
  int32_t incrementHealth = 0;
  int32_t incrementEnergy = 0;
  bool canEat = true;
};

struct VantorMaterialRecipeData {
  TypeConsumable targetResource = TypeConsumable::None;
  int32_t quantity = 0;
  bool CheckAvailable() const;  // the colony holds at least `quantity`
};

struct VantorRecipeData {
  std::string name;  // a label for designers; the game does not read it
  TypeConsumable targetResource = TypeConsumable::None;
  TypeBuilding targetBuilding = TypeBuilding::None;
  TypeExtension targetExtension = TypeExtension::None;
  bool isFood = false;
  std::optional<VantorEatData> eatData;
  std::vector<VantorMaterialRecipeData> dataMaterials;
  bool CheckAvailable() const;       // every material in stock (true for none)
  bool CheckTargetResource() const;  // the product is unlocked by class points
};

// A product the dispatcher sends workers for: the building whose site lists it searches and the
// kind of site there (None for the field job places: ore, ripe corn, grapes are found as such).
struct VantorServedProduct {
  TypeConsumable product;
  TypeBuilding building;
  TypeExtension extension;
};

class VantorRecipes : public ComponentOf<VantorRecipes> {
 public:
  static constexpr VantorServedProduct kServedProducts[] = {
      {TypeConsumable::AsdiumOre, TypeBuilding::Waremine, TypeExtension::None},
      {TypeConsumable::Corn, TypeBuilding::Waremine, TypeExtension::CornField},
      {TypeConsumable::RoastedCorn, TypeBuilding::Kitchen, TypeExtension::Campfire},
      {TypeConsumable::Grits, TypeBuilding::Kitchen, TypeExtension::Campfire},
      {TypeConsumable::Bowl, TypeBuilding::Minprod, TypeExtension::Anvil},
      {TypeConsumable::Barrel, TypeBuilding::Minprod, TypeExtension::Anvil},
      {TypeConsumable::Water, TypeBuilding::Minprod, TypeExtension::Cactus},
      {TypeConsumable::CornOil, TypeBuilding::Minprod, TypeExtension::Minpress},
      {TypeConsumable::BlackOil, TypeBuilding::Minprod, TypeExtension::Pumpjack},
      {TypeConsumable::Grape, TypeBuilding::Waremine, TypeExtension::Vineyard},
  };

  static inline Ref<VantorRecipes> current;

  Ref<GameObject> container;   // the recipe panel
  Ref<GameObject> itemRecipe;  // template of one recipe row
  Ref<GameObject> parentItem;  // parent of the rows
  std::vector<VantorRecipeData> dataItemRecipes;  // the book, in book order
  Ref<GameObject> _findWorkingArea;  // the site found by the last search

  void Awake() override { current = this; }
  void RemapRefs(CloneMap& map) override;

  bool CheckRecipeAvailable(TypeConsumable product) const;
  // Eats at most one unit of the first food in stock, in book order; false when there was none.
  bool EatSomething(VantorWorker& worker) const;
  // Called by every job door, every frame while it holds a worker. Either pointer may be null.
  void LetsWorking(VantorWorker* worker, TypeConsumable targetResource, VantorIBuildingExtend* building);
  void ShowUI();
  void HideUI(bool playSound);

  // The site choosers, one per product. Each acts only on a worker that is ready at its job door
  // without a site; it searches the building's site list for that product in list order and sends
  // the worker to the first site that passes, marks it too tired, or walks it back. The resource
  // argument is ignored.
  void TargetResourceAsdiumOre(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceCorn(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceRoastedCorn(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceBarrel(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceWater(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceCornOil(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceBowl(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceGrits(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceBlackOil(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);
  void TargetResourceGrape(VantorWorker& worker, TypeConsumable resource, VantorIBuildingExtend* building);

 private:
  // The end of a search: remembers the site; with none, walks the worker back; with energy to
  // test, marks a worker that has too little as too tired. The site when the worker may go.
  GameObject* Found(VantorWorker& worker, GameObject* site, bool testEnergy, bool elseToRecipes);
  // Writes the plan (an empty field is left as the worker holds it) and walks the worker there.
  void Send(VantorWorker& worker, std::optional<TypeConsumable> plan, std::optional<TypeConsumable> pre,
            TypeExtension extension, const GameObject& to) const;
  // No site found: back to the job door, else home, else (when asked) to this object.
  void WalkBack(VantorWorker& worker, bool elseToRecipes) const;
  void WalkTo(VantorWorker& worker, const GameObject* target) const;
};

}  // namespace vantor
