/*
 * Holds the recipes, lists them in a panel, feeds workers from the stock and decides where a
 * worker goes to make a product. LetsWorking is the way in for work: it runs its gates in order,
 * then hands the worker to the chooser of the product. A chooser takes a site list from the
 * building, searches it with FindSite, settles failures mostly through Found and ends in Send,
 * which writes the job fields and starts the walk. Choosers only plan: the stock changes here in
 * EatSomething alone. They share _findWorkingArea, which each search overwrites.
 */
#include "production/VantorRecipes.h"

#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingMinprod.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "core/VantorInt32.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/OrvIJobPlace.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "production/OrvUIItemRecipe.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

// Reads the part's own flag, not its parents'; a missing part counts as hidden. Sites themselves
// are tested with activeInHierarchy, which a hidden parent also turns off.
bool Shown(const Ref<GameObject>& part) {
  const GameObject* o = part.get();
  return o && o->activeSelf();
}

// The part of the job building behind a door, or nullptr when the building is of another kind.
template <class Part>
Part* BuildingPart(VantorIBuildingExtend* building) {
  return building ? building->GetBuildingObject().GetComponent<Part>() : nullptr;
}

// The first site of the list that passes `test`, in list order. Entries whose object is gone are
// passed over. A candidate without the expected part ends the search with nothing found, as does
// a missing list.
template <class Site, class Test>
GameObject* FindSite(const SiteList* sites, Test&& test) {
  if (!sites) return nullptr;
  for (const Ref<GameObject>& entry : *sites) {
    GameObject* object = entry.get();
    if (!object) continue;
    Site* site = object->GetComponent<Site>();
    if (!site) return nullptr;
    if (test(*object, *site)) return object;
  }
  return nullptr;
}

// The object's flag first: a hidden site (unripe fruit) is passed over without asking the site.
template <class Site>
bool FreeAndShown(const GameObject& object, const Site& site) {
  return object.activeInHierarchy() && !site.HaveWorker();
}

// The energy test of the sites that take energy: true when the worker may go; otherwise it is
// marked too tired (it goes home to eat).
bool HasEnergyFor(VantorWorker& worker, const GameObject& site) {
  // A site without an OrvIJobPlace refuses the worker but does not mark it tired.
  const OrvIJobPlace* place = site.GetComponent<OrvIJobPlace>();
  if (!place) return false;
  // Energy equal to the cost is enough: at a cost of 10 a worker with 10 goes, one with 9 is
  // marked.
  if (worker.currentEnergy >= place->GetEnergyConsume()) return true;
  worker.job_NoEnergy = true;
  return false;
}

// The guard at the head of every chooser. A worker that is busy, not ready or already holding a
// job place keeps its plan untouched, so LetsWorking can be called repeatedly.
bool WaitsForSite(const VantorWorker& worker) {
  return !worker.job_Working && worker.job_Ready && !worker.targetJobPlace;
}

// Picks a site list by member pointer. The result points into the building part itself, so it is
// for use at once, not for keeping; a building of another kind gives nullptr, which FindSite takes
// as nothing found.
template <class Building>
const SiteList* ListOf(VantorIBuildingExtend* building, SiteList Building::*list) {
  Building* part = BuildingPart<Building>(building);
  return part ? &(part->*list) : nullptr;
}

}  // namespace

// Holding exactly the quantity is enough; without a manager nothing is available.
bool VantorMaterialRecipeData::CheckAvailable() const {
  const VantorManager* manager = VantorManager::current.get();
  return manager && manager->GetDataResource(targetResource) >= quantity;
}

// A recipe with no materials is always available, since there is nothing to fail.
bool VantorRecipeData::CheckAvailable() const {
  for (const VantorMaterialRecipeData& material : dataMaterials)
    if (!material.CheckAvailable()) return false;
  return true;
}

// Decides whether the recipe gets a row in ShowUI; it plays no part in dispatching workers.
bool VantorRecipeData::CheckTargetResource() const {
  const VantorManager* manager = VantorManager::current.get();
  return manager && manager->CheckTargetResource(targetResource);
}

void VantorRecipes::RemapRefs(CloneMap& map) {
  map.Remap(container);
  map.Remap(itemRecipe);
  map.Remap(parentItem);
}

// Several recipes may make the same product; one with all its materials in stock is enough. A
// product with no recipe is unavailable.
bool VantorRecipes::CheckRecipeAvailable(TypeConsumable product) const {
  for (const VantorRecipeData& recipe : dataItemRecipes)
    if (recipe.targetResource == product && recipe.CheckAvailable()) return true;
  return false;
}

// Serves one unit of the first food in recipe order that may be eaten and is in stock, so the
// order of dataItemRecipes is the order of preference. On false neither the worker nor the stock
// has changed.
bool VantorRecipes::EatSomething(VantorWorker& worker) const {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return false;
  for (const VantorRecipeData& recipe : dataItemRecipes) {
    if (!recipe.eatData || !recipe.isFood || !recipe.eatData->canEat) continue;
    if (manager->GetDataResource(recipe.targetResource) < 1) continue;
    // At least one unit is held here, so taking one cannot bring the stock below zero.
    manager->SubResource(recipe.targetResource, 1);
    worker.currentHealth = SaturatingAdd(worker.currentHealth, recipe.eatData->incrementHealth);
    worker.currentEnergy = SaturatingAdd(worker.currentEnergy, recipe.eatData->incrementEnergy);
    return true;
  }
  return false;
}

// Rebuilds all rows at each opening, which is how the amounts held and the set of listed recipes
// get refreshed.
void VantorRecipes::ShowUI() {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(LumoAudioController::kPress);
  // One panel at a time: the book opens over no building panel and no settings.
  if (UIBuilding* panels = UIBuilding::current.get()) panels->HiddenAllUIContainers();
  if (GameObject* panel = container.get()) panel->SetActive(true);
  GameObject* parent = parentItem.get();
  const GameObject* row = itemRecipe.get();
  if (!parent) return;
  // Old rows go first, otherwise each opening would add a second set below them.
  for (GameObject* child : parent->children()) scene().Destroy(*child);
  if (!row) return;
  for (const VantorRecipeData& recipe : dataItemRecipes) {
    if (!recipe.CheckTargetResource()) continue;
    GameObject& made = scene().Instantiate(*row, parent);
    made.SetActive(true);
    // The record has to be set before the row's Start, which gives up without one. It points into
    // dataItemRecipes, so that list must not be resized while rows exist.
    if (OrvUIItemRecipe* item = made.GetComponent<OrvUIItemRecipe>())
      item->dataItemRecipe = &recipe;
    else
      scene().Destroy(made);
  }
}

// Only hides the panel; its rows stay until the next ShowUI replaces them. Passing false closes it
// without the press sound.
void VantorRecipes::HideUI(bool playSound) {
  if (playSound)
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(LumoAudioController::kPress);
  if (VantorManager* manager = VantorManager::current.get()) manager->HideUITools();
  if (GameObject* panel = container.get()) panel->SetActive(false);
}

// Without an agent or a target nothing happens, and the agent keeps the destination it had.
// Callers may therefore pass nullptr.
void VantorRecipes::WalkTo(VantorWorker& worker, const GameObject* target) const {
  NavAgent* agent = worker.agent.get();
  if (agent && target) agent->SetDestination(target->Position());
}

// Tries the job door, then the home, then, if elseToRecipes is set, the object carrying this
// component. With none of these the worker is given no new destination.
void VantorRecipes::WalkBack(VantorWorker& worker, bool elseToRecipes) const {
  // A door whose GetDoor gives nothing falls through to the home instead of ending the search.
  if (VantorIJobDoor* door = worker.targetJob.get())
    if (GameObject* doorObject = door->GetDoor()) return WalkTo(worker, doorObject);
  if (VantorDoorRestArea* home = worker.targetDoorRestArea.get()) return WalkTo(worker, &home->gameObject());
  if (elseToRecipes) WalkTo(worker, &gameObject());
}

// The order of the gates matters: full storage stops everything, then a worker without a home is
// dismissed, then a finished one is sent back, and only after that does the recipe count. A
// finished worker thus walks back even when the materials have since run out, but not while the
// storage is full.
void VantorRecipes::LetsWorking(VantorWorker* worker, TypeConsumable targetResource, VantorIBuildingExtend* building) {
  const VantorManager* manager = VantorManager::current.get();
  if (!manager || !manager->AvailabelStorage()) return;  // a full storage dispatches nobody
  if (!worker) return;
  if (VantorIJobDoor* door = worker->targetJob.get(); door && !worker->targetDoorRestArea) {
    // A worker without a home loses its job.
    door->SetTargetWorker(nullptr);
    // The door is told first, because this reset drops the worker's reference to it.
    worker->targetJob.Reset();
    return;
  }
  if (worker->job_Finished) {
    worker->job_TargetPreResource = TypeConsumable::None;
    VantorIJobDoor* door = worker->targetJob.get();
    GameObject* doorObject = door ? door->GetDoor() : nullptr;
    // Without a usable door the finished worker walks to the object carrying this component.
    WalkTo(*worker, doorObject ? doorObject : &gameObject());
    return;
  }
  using Chooser = void (VantorRecipes::*)(VantorWorker&, TypeConsumable, VantorIBuildingExtend*);
  Chooser chooser = nullptr;
  switch (targetResource) {
    case TypeConsumable::AsdiumOre: chooser = &VantorRecipes::TargetResourceAsdiumOre; break;
    case TypeConsumable::Corn: chooser = &VantorRecipes::TargetResourceCorn; break;
    case TypeConsumable::RoastedCorn: chooser = &VantorRecipes::TargetResourceRoastedCorn; break;
    case TypeConsumable::Bowl: chooser = &VantorRecipes::TargetResourceBowl; break;
    case TypeConsumable::Barrel: chooser = &VantorRecipes::TargetResourceBarrel; break;
    case TypeConsumable::Water: chooser = &VantorRecipes::TargetResourceWater; break;
    case TypeConsumable::CornOil: chooser = &VantorRecipes::TargetResourceCornOil; break;
    case TypeConsumable::Grits: chooser = &VantorRecipes::TargetResourceGrits; break;
    case TypeConsumable::Grape: chooser = &VantorRecipes::TargetResourceGrape; break;
    case TypeConsumable::BlackOil:
      // Its chooser makes the recipe check itself, after its search.
      TargetResourceBlackOil(*worker, targetResource, building);
      return;
    default: return;  // nothing else is made at a job door
  }
  // When the materials are short the chooser is not run at all: the worker's fields stay as they
  // were and it is not walked back.
  if (CheckRecipeAvailable(targetResource)) (this->*chooser)(*worker, targetResource, building);
}

// --- The choosers. Each writes the plan into the worker's job fields and walks it to the site.

GameObject* VantorRecipes::Found(VantorWorker& worker, GameObject* site, bool testEnergy, bool elseToRecipes) {
  // Recorded before the tests, so the field holds nullptr after a failed search and still holds
  // the site when the worker turns out too tired.
  _findWorkingArea = site;
  if (!site) {
    WalkBack(worker, elseToRecipes);
    return nullptr;
  }
  // Reads as (no test wanted, or enough energy) ? site : nullptr. A tired worker gets nullptr
  // without being walked back, unlike one for whom no site was found; a caller that needs the
  // difference looks at its own site pointer.
  return !testEnergy || HasEnergyFor(worker, *site) ? site : nullptr;
}

// An empty plan or pre leaves the worker's earlier value standing; it does not clear it. The
// extension is always overwritten. Neither job_Ready nor targetJobPlace is touched, so the worker
// still passes WaitsForSite until other code changes them.
void VantorRecipes::Send(VantorWorker& worker, std::optional<TypeConsumable> plan, std::optional<TypeConsumable> pre,
                         TypeExtension extension, const GameObject& to) const {
  if (plan) worker.job_TargetPlanResource = *plan;
  if (pre) worker.job_TargetPreResource = *pre;
  worker.job_TargetExtension = extension;
  WalkTo(worker, &to);
}

// Takes the first free ore in list order, not the nearest. With none, the worker goes back to its
// door or home and no further.
void VantorRecipes::TargetResourceAsdiumOre(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* ores = ListOf(building, &VantorBuildingWaremine::allAsdiumOre);
  if (GameObject* site = Found(worker, FindSite<OrvIJobPlace>(ores, FreeAndShown<OrvIJobPlace>), true, false))
    Send(worker, TypeConsumable::AsdiumOre, std::nullopt, TypeExtension::None, *site);
}

// Two searches: a plant to harvest, then a field to tend. Neither asks for energy, so this job
// cannot mark a worker as too tired.
void VantorRecipes::TargetResourceCorn(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  GameObject* plant = FindSite<OrvCorn>(ListOf(building, &VantorBuildingWaremine::allCorn),
                                        [](const GameObject& o, const OrvCorn& corn) {
                                          if (!FreeAndShown(o, corn)) return false;
                                          const VantorExtensionCornField* field = corn.targetCornField.get();
                                          // A plant counts only while its field can be harvested;
                                          // one without a field is passed over.
                                          return field && field->canHarvest;
                                        });
  if (plant) {
    // Found is bypassed here, so the site has to be recorded by hand.
    _findWorkingArea = plant;
    return Send(worker, TypeConsumable::Corn, TypeConsumable::RoastedCorn, TypeExtension::CornField, *plant);
  }
  // No ripe corn: tend a field that is still growing.
  GameObject* field = FindSite<VantorExtensionCornField>(
      ListOf(building, &VantorBuildingWaremine::allCornField),
      [](const GameObject&, const VantorExtensionCornField& f) { return !f.HaveWorker() && !f.canHarvest; });
  // Tending leaves job_TargetPreResource alone, whereas the harvest above sets it to RoastedCorn.
  // With no field either, the worker may end up at the recipes object.
  if (Found(worker, field, false, true)) Send(worker, TypeConsumable::Corn, std::nullopt, TypeExtension::CornField, *field);
}

// Only campfires without a bowl qualify, which keeps roasting away from those in use for grits.
void VantorRecipes::TargetResourceRoastedCorn(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  GameObject* site = FindSite<VantorExtensionCampfire>(
      ListOf(building, &VantorBuildingKitchen::allCampFire),
      [](const GameObject& o, const VantorExtensionCampfire& fire) { return FreeAndShown(o, fire) && !Shown(fire.object_Bowl); });
  if (Found(worker, site, true, false))
    Send(worker, TypeConsumable::RoastedCorn, std::nullopt, TypeExtension::Campfire, *site);
}

void VantorRecipes::TargetResourceGrits(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* fires = ListOf(building, &VantorBuildingKitchen::allCampFire);
  // A campfire that already holds a bowl goes first: its pot is under way.
  GameObject* site = FindSite<VantorExtensionCampfire>(
      fires, [](const GameObject& o, const VantorExtensionCampfire& fire) { return FreeAndShown(o, fire) && Shown(fire.object_Bowl); });
  // Any campfire found by this second search has no bowl, as the first would have taken it, so the
  // next step for it is Bowl.
  if (!site) site = FindSite<VantorExtensionCampfire>(fires, FreeAndShown<VantorExtensionCampfire>);
  // Found fails for two reasons. With no site the worker is already walking back and the door
  // keeps its product; only a site that was found but costs too much energy switches the door.
  if (!Found(worker, site, true, false)) {
    // Too tired for grits: the door turns to roasted corn, which the worker can eat.
    if (VantorIJobDoor* door = worker.targetJob.get(); door && site)
      door->SetActiveTargetResources(TypeConsumable::RoastedCorn);
    return;
  }
  // The dereference needs no check: FindSite returns only objects that carry this component.
  const VantorExtensionCampfire& fire = *site->GetComponent<VantorExtensionCampfire>();
  // The visible parts tell how far the pot has come: no bowl asks for Bowl, a bowl without water
  // for Water, a bowl with water for Corn.
  const TypeConsumable next = !Shown(fire.object_Bowl)       ? TypeConsumable::Bowl
                              : Shown(fire.object_WaterBowl) ? TypeConsumable::Corn
                                                             : TypeConsumable::Water;
  Send(worker, TypeConsumable::Grits, next, TypeExtension::Campfire, *site);
}

// Uses the same anvils as TargetResourceBowl, but sets the pre-resource to Barrel too, where the
// bowl leaves it unchanged.
void VantorRecipes::TargetResourceBarrel(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* anvils = ListOf(building, &VantorBuildingMinprod::allExtensionAnvil);
  if (GameObject* site = Found(worker, FindSite<OrvIJobPlace>(anvils, FreeAndShown<OrvIJobPlace>), true, false))
    Send(worker, TypeConsumable::Barrel, TypeConsumable::Barrel, TypeExtension::Anvil, *site);
}

// Takes the first free anvil in list order. Since the pre-resource is not written, a value from an
// earlier job stays in place.
void VantorRecipes::TargetResourceBowl(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* anvils = ListOf(building, &VantorBuildingMinprod::allExtensionAnvil);
  if (GameObject* site = Found(worker, FindSite<OrvIJobPlace>(anvils, FreeAndShown<OrvIJobPlace>), true, false))
    Send(worker, TypeConsumable::Bowl, std::nullopt, TypeExtension::Anvil, *site);
}

// Follows the same path as the ore, with the cacti of the Minprod building as sites; a cactus also
// has its energy cost.
void VantorRecipes::TargetResourceWater(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* cacti = ListOf(building, &VantorBuildingMinprod::allExtensionCactus);
  if (GameObject* site = Found(worker, FindSite<OrvIJobPlace>(cacti, FreeAndShown<OrvIJobPlace>), true, false))
    Send(worker, TypeConsumable::Water, std::nullopt, TypeExtension::Cactus, *site);
}

// Searches the presses twice, so a press with a barrel wins even when an empty one stands earlier
// in the list.
void VantorRecipes::TargetResourceCornOil(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  const SiteList* presses = ListOf(building, &VantorBuildingMinprod::allExtensionMinpress);
  // A press that already holds its barrel goes first: it waits for corn.
  GameObject* site = FindSite<VantorExtensionMinpress>(
      presses, [](const GameObject& o, const VantorExtensionMinpress& press) { return FreeAndShown(o, press) && Shown(press.objectBarrel); });
  if (!site) site = FindSite<VantorExtensionMinpress>(presses, FreeAndShown<VantorExtensionMinpress>);
  if (!Found(worker, site, true, false)) return;
  const VantorExtensionMinpress& press = *site->GetComponent<VantorExtensionMinpress>();
  // The worker walks to this spot if the press has one, otherwise to the press. _findWorkingArea
  // holds the press in both cases.
  const GameObject* spot = press.positionResource.get();
  // A press with its barrel asks for RoastedCorn next, one without it for Barrel.
  Send(worker, TypeConsumable::CornOil, Shown(press.objectBarrel) ? TypeConsumable::RoastedCorn : TypeConsumable::Barrel,
       TypeExtension::Minpress, spot ? *spot : *site);
}

// Searches before checking the recipe, unlike the other products, whose check comes first in
// LetsWorking. Only a pump with isEmptyMaterial set and no worker qualifies.
void VantorRecipes::TargetResourceBlackOil(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  GameObject* site = FindSite<VantorExtensionPumpjack>(
      ListOf(building, &VantorBuildingMinprod::allExtensionPumpjack),
      [](const GameObject& o, const VantorExtensionPumpjack& pump) { return o.activeInHierarchy() && pump.isEmptyMaterial && !pump.HaveWorker(); });
  // Without materials the search result is still recorded, even if it is nullptr, but the worker
  // gets neither a plan nor a walk.
  if (!CheckRecipeAvailable(TypeConsumable::BlackOil)) {
    _findWorkingArea = site;
    return;
  }
  if (!Found(worker, site, true, false)) return;
  const VantorExtensionPumpjack& pump = *site->GetComponent<VantorExtensionPumpjack>();
  // With every empty-barrel slot filled the pump wants corn oil; otherwise another empty barrel.
  const bool barrelsFull =
      Shown(pump.objectEmptyBarrel1) && Shown(pump.objectEmptyBarrel2) && Shown(pump.objectEmptyBarrel3);
  // With two of the three barrels showing, the worker heads for the empty-barrel spot with Barrel
  // as pre-resource; with all three, for the corn-oil spot with CornOil.
  const GameObject* spot = barrelsFull ? pump.positionCornOilBarrel.get() : pump.positionEmptyBarrel.get();
  // No plan is passed, so job_TargetPlanResource keeps its earlier value; the pump is told by the
  // extension and the pre-resource.
  Send(worker, std::nullopt, barrelsFull ? TypeConsumable::CornOil : TypeConsumable::Barrel, TypeExtension::Pumpjack,
       spot ? *spot : *site);
}

// Works like the corn: first a bunch to harvest, then a vineyard to tend, both without an energy
// test.
void VantorRecipes::TargetResourceGrape(VantorWorker& worker, TypeConsumable, VantorIBuildingExtend* building) {
  if (!WaitsForSite(worker)) return;
  GameObject* grape = FindSite<OrvGrape>(ListOf(building, &VantorBuildingWaremine::allGrape),
                                         [](const GameObject& o, const OrvGrape& bunch) {
                                           // A bunch must have grown to kRipeScale, the limit
                                           // included. Written as a negated >=, the test also
                                           // rejects a scale that is not a number.
                                           if (!FreeAndShown(o, bunch) || !(o.localScale().x >= VantorExtensionVineyard::kRipeScale))
                                             return false;
                                           const VantorExtensionVineyard* vineyard = bunch.targetVineyard.get();
                                           return vineyard && vineyard->canHarvest;
                                         });
  if (grape) {
    // As with corn, the harvest does not go through Found, so the bunch is recorded here.
    _findWorkingArea = grape;
    return Send(worker, TypeConsumable::Grape, TypeConsumable::Grape, TypeExtension::Vineyard, *grape);
  }
  // No ripe grape: tend a vineyard that is still growing.
  GameObject* vineyard = FindSite<VantorExtensionVineyard>(
      ListOf(building, &VantorBuildingWaremine::allVineyard),
      [](const GameObject&, const VantorExtensionVineyard& v) { return !v.HaveWorker() && !v.canHarvest; });
  // An empty pre-resource marks nothing new for tending; the harvest sets Grape. With no vineyard
  // to tend, the worker goes to its door, its home or the recipes object, in that order.
  if (Found(worker, vineyard, false, true))
    Send(worker, TypeConsumable::Grape, std::nullopt, TypeExtension::Vineyard, *vineyard);
}

}  // namespace vantor
