#pragma once
// Large colonies for the benchmarks, made of blocks 40 m apart: two rest areas (four homes) and a
// waremine with its three doors. Workers move in as a restore binds them, home door and job door
// on both sides: three of a block's four workers are employed, one only has its home.

#include <cmath>
#include <string>
#include <vector>

#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorDoorWaremine.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor::bench {

struct ColonyBlock {
  Vec3 center;
  VantorBuildingRestArea* homes[2];
  VantorBuildingWaremine* mine;
};

// Blocks enough for `workers`, in a square far from the map's own objects.
inline std::vector<ColonyBlock> PlaceBlocks(Scene& scene, VantorManager& manager, int workers) {
  constexpr float kBlock = 40;
  GameObject* rest = manager.GetObject(TypeBuilding::RestArea);
  GameObject* mine = manager.GetObject(TypeBuilding::Waremine);
  std::vector<ColonyBlock> made;
  if (!rest || !mine) return made;
  const int blocks = (workers + 3) / 4;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(blocks))));
  for (int b = 0; b < blocks; ++b) {
    ColonyBlock block{};
    block.center = {1000 + static_cast<float>(b % side) * kBlock, 0, 1000 + static_cast<float>(b / side) * kBlock};
    for (int h = 0; h < 2; ++h)
      block.homes[h] = scene.Instantiate(*rest, block.center + Vec3{-12 + 24.0f * static_cast<float>(h), 0, -12}, {},
                                         manager.parentBuilding.get())
                           .GetComponent<VantorBuildingRestArea>();
    block.mine = scene.Instantiate(*mine, block.center, {}, manager.parentBuilding.get()).GetComponent<VantorBuildingWaremine>();
    made.push_back(block);
  }
  return made;
}

// Once the blocks' buildings have had their first frame (their doors are named).
inline void MoveWorkersIn(Scene& scene, VantorManager& manager, const std::vector<ColonyBlock>& blocks, int workers) {
  GameObject* original = manager.workerTemplate.get();
  if (!original) return;
  for (int w = 0; w < workers; ++w) {
    const ColonyBlock& block = blocks[static_cast<size_t>(w / 4)];
    const int slot = w % 4;
    VantorDoorRestArea* home = block.homes[slot / 2]->allDoors[static_cast<size_t>(slot % 2)].get();
    GameObject& o = scene.Instantiate(*original, home->gameObject().Position(), {}, manager.parentWorker.get());
    auto* agent = o.GetComponent<VantorWorker>();
    o.SetName("worker " + std::to_string(w));
    agent->isBackup = true;
    home->targetWorker = Ref<VantorWorker>(agent);
    agent->targetDoorRestArea = Ref<VantorDoorRestArea>(home);
    if (slot < 3) {
      VantorDoorWaremine* door = block.mine->allDoor[static_cast<size_t>(slot)].get();
      door->SetTargetWorker(agent);
      agent->targetJob = RefToInterface<VantorIJobDoor>(door);
    }
  }
}

}  // namespace vantor::bench
