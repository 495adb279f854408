#pragma once
// Large colonies for the benchmarks, made of blocks 40 m apart: two rest areas (four homes) behind a
// job building with its doors. A block's plan says which job building it is, what each of its
// doors makes and which production sites stand in its work area; the blocks take the plans of a
// mix in turn. Workers move in as a restore binds them, home door and job door on both sides: a
// block's first three workers are employed at the doors their plan gives a product, the fourth
// only has its home.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "core/VantorConstant.h"
#include "core/VantorManager.h"
#include "extensions/OrvIJobPlace.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor::bench {

// A production site of a plan, where it stands from the block's centre. Kind None is an ore
// deposit, copied from the map's own.
struct SiteSpot {
  TypeExtension kind = TypeExtension::None;
  Vec3 at;
};

// The job doors face +z, some 5 m in front of the building's centre; the sites stand in a row
// beyond them, inside the 24 m work area and clear of the doors' volumes, so that a worker waiting
// at its door touches no site. The rest areas stand behind, at the area's back corners.
struct BlockPlan {
  TypeBuilding building = TypeBuilding::Waremine;
  std::array<TypeConsumable, 3> products{};  // door i's product; None: nobody is employed there
  std::array<SiteSpot, 3> sites{};           // the first siteCount are placed
  int32_t siteCount = 0;
};

// Three miners at three ore deposits.
inline constexpr BlockPlan kMineBlock{
    TypeBuilding::Waremine,
    {TypeConsumable::AsdiumOre, TypeConsumable::AsdiumOre, TypeConsumable::AsdiumOre},
    {{{TypeExtension::None, {-6, 0, 10}}, {TypeExtension::None, {0, 0, 10}}, {TypeExtension::None, {6, 0, 10}}}},
    3};
// Two corn growers at two corn fields (they pick the ripe corn of either), a vine grower at a
// vineyard (it picks the grapes).
inline constexpr BlockPlan kFieldBlock{
    TypeBuilding::Waremine,
    {TypeConsumable::Corn, TypeConsumable::Corn, TypeConsumable::Grape},
    {{{TypeExtension::CornField, {-8, 0, 10}}, {TypeExtension::CornField, {0, 0, 10}},
      {TypeExtension::Vineyard, {8, 0, 10}}}},
    3};
// A roaster and a grits cook at two campfires; the kitchen has two doors.
inline constexpr BlockPlan kKitchenBlock{
    TypeBuilding::Kitchen,
    {TypeConsumable::RoastedCorn, TypeConsumable::Grits, TypeConsumable::None},
    {{{TypeExtension::Campfire, {-4, 0, 9}}, {TypeExtension::Campfire, {4, 0, 9}}, {}}},
    2};
// Bowls at an anvil, water at a cactus, corn oil at a minpress.
inline constexpr BlockPlan kWorkshopBlock{
    TypeBuilding::Minprod,
    {TypeConsumable::Bowl, TypeConsumable::Water, TypeConsumable::CornOil},
    {{{TypeExtension::Anvil, {-7, 0, 10}}, {TypeExtension::Cactus, {0, 0, 10}}, {TypeExtension::Minpress, {7, 0, 10}}}},
    3};
// Barrels at an anvil, black oil at a pumpjack, corn oil at a minpress.
inline constexpr BlockPlan kOilBlock{
    TypeBuilding::Minprod,
    {TypeConsumable::Barrel, TypeConsumable::BlackOil, TypeConsumable::CornOil},
    {{{TypeExtension::Anvil, {-7, 0, 10}}, {TypeExtension::Pumpjack, {0, 0, 10}}, {TypeExtension::Minpress, {7, 0, 10}}}},
    3};

inline constexpr BlockPlan kMinesOnly[] = {kMineBlock};
// Every site kind and every product a job door can be set to, in five blocks (twenty workers).
inline constexpr BlockPlan kWholeChain[] = {kMineBlock, kFieldBlock, kKitchenBlock, kWorkshopBlock, kOilBlock};

struct ColonyBlock {
  Vec3 center;
  const BlockPlan* plan = nullptr;
  VantorBuildingRestArea* homes[2]{};
  VantorJobBuilding* job = nullptr;
};

// Blocks enough for `workers`, in a square far from the map's own objects; block b takes the plan
// mix[b % size]. Only the buildings: PlaceSites adds the plans' sites.
inline std::vector<ColonyBlock> PlaceBlocks(Scene& scene, VantorManager& manager, int workers,
                                            std::span<const BlockPlan> mix = kMinesOnly) {
  constexpr float kBlock = 40;
  GameObject* rest = manager.GetObject(TypeBuilding::RestArea);
  std::vector<ColonyBlock> made;
  if (!rest || mix.empty()) return made;
  const int blocks = (workers + 3) / 4;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(blocks))));
  for (int b = 0; b < blocks; ++b) {
    ColonyBlock block{};
    block.plan = &mix[static_cast<size_t>(b) % mix.size()];
    GameObject* building = manager.GetObject(block.plan->building);
    if (!building) return {};
    block.center = {1000 + static_cast<float>(b % side) * kBlock, 0, 1000 + static_cast<float>(b / side) * kBlock};
    for (int h = 0; h < 2; ++h)
      block.homes[h] = scene.Instantiate(*rest, block.center + Vec3{-12 + 24.0f * static_cast<float>(h), 0, -12}, {},
                                         manager.parentBuilding.get())
                           .GetComponent<VantorBuildingRestArea>();
    block.job = scene.Instantiate(*building, block.center, {}, manager.parentBuilding.get()).GetComponent<VantorJobBuilding>();
    made.push_back(block);
  }
  return made;
}

// Places every block's sites as the player places extensions (under the buildings' parent); ore
// deposits are copies of the map's first. The number of job places made (an extension, each of
// its field places, a deposit), or -1 when a template is missing.
inline int64_t PlaceSites(Scene& scene, VantorManager& manager, const std::vector<ColonyBlock>& blocks) {
  GameObject* deposits = scene.Find("Ore deposits");
  GameObject* ore = deposits && !deposits->children().empty() ? deposits->children().front() : nullptr;
  int64_t places = 0;
  for (const ColonyBlock& block : blocks) {
    for (int32_t s = 0; s < block.plan->siteCount; ++s) {
      const SiteSpot& spot = block.plan->sites[static_cast<size_t>(s)];
      GameObject* original = spot.kind == TypeExtension::None ? ore : manager.GetObject(spot.kind);
      if (!original) return -1;
      GameObject* parent = spot.kind == TypeExtension::None ? nullptr : manager.parentBuilding.get();
      GameObject& site = scene.Instantiate(*original, block.center + spot.at, {}, parent);
      places += site.GetComponent<OrvIJobPlace>() ? 1 : 0;
      for (const GameObject* part : site.children()) places += part->GetComponent<OrvIJobPlace>() ? 1 : 0;
    }
  }
  return places;
}

// Buildings, homes and job doors of the blocks.
inline int64_t BuildingsAndDoors(const std::vector<ColonyBlock>& blocks) {
  int64_t n = 0;
  for (const ColonyBlock& block : blocks) n += 3 + 4 + block.job->DoorCount();
  return n;
}

// The workers of one block, the colony's workers `first` to `first + count - 1`, once its buildings
// have had their first frame (their doors are named).
inline void MoveWorkersInto(Scene& scene, VantorManager& manager, const ColonyBlock& block, int first, int count) {
  GameObject* original = manager.workerTemplate.get();
  if (!original) return;
  for (int slot = 0; slot < count && slot < 4; ++slot) {
    VantorDoorRestArea* home = block.homes[slot / 2]->allDoors[static_cast<size_t>(slot % 2)].get();
    GameObject& o = scene.Instantiate(*original, home->gameObject().Position(), {}, manager.parentWorker.get());
    auto* agent = o.GetComponent<VantorWorker>();
    o.SetName("worker " + std::to_string(first + slot));
    agent->isBackup = true;
    home->targetWorker = Ref<VantorWorker>(agent);
    agent->targetDoorRestArea = Ref<VantorDoorRestArea>(home);
    const TypeConsumable product = slot < 3 ? block.plan->products[static_cast<size_t>(slot)] : TypeConsumable::None;
    if (product == TypeConsumable::None || slot >= block.job->DoorCount()) continue;
    VantorJobDoor* door = block.job->DoorAt(slot);
    door->SetActiveTargetResources(product);
    door->SetTargetWorker(agent);
    agent->targetJob = RefToInterface<VantorIJobDoor>(door);
  }
}

// Every block's workers at once, four to a block.
inline void MoveWorkersIn(Scene& scene, VantorManager& manager, const std::vector<ColonyBlock>& blocks, int workers) {
  for (size_t b = 0; b < blocks.size(); ++b) {
    const int first = static_cast<int>(b) * 4;
    MoveWorkersInto(scene, manager, blocks[b], first, workers - first);
  }
}

}  // namespace vantor::bench
