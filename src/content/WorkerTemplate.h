#pragma once
// The worker template from data/templates/worker.json: the object every recruited or restored
// worker is copied from.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "content/GroundLayers.h"
#include "content/PartVisuals.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {

// Where a carried item, tool or the selection marker sits on the worker, and its size (metres).
struct WorkerPartPlace {
  Vec3 offset;
  Vec3 size{1, 1, 1};
};

struct WorkerTemplateData {
  static constexpr size_t kParts = 1 + VantorWorker::kCarried;  // part_Pointer, then the carried items and tools

  int32_t health = 20;
  int32_t energy = 100;
  float speed = 3.5f;  // metres per second
  float radius = 0.4f;
  float stoppingDistance = 0.2f;
  float touchRadius = 0.6f;  // the trigger volume that touches doors and sites
  float touchHeight = 1.0f;
  Vec3 bodySize{0.6f, 1.8f, 0.4f};
  float labelHeight = 2.4f;
  float labelFontSize = 14;
  float labelTurnSpeed = 10;  // degrees per second
  std::vector<Color> styles;  // body colours to draw from
  std::array<WorkerPartPlace, kParts> parts{};  // in the order of the worker's part fields
  PartVisuals visuals;  // how the body and the parts look in the window
};

// The workers' touch volumes stand on kWorkerLayer (GroundLayers.h), which does not touch itself:
// no rule reads a worker touching another, and a crowd of them (recruits at the spawn point, a
// queue at a door) would otherwise be told of every pair in it, the square of its size, on every
// fixed step.

// Throws ContentError naming the place and what was expected.
WorkerTemplateData LoadWorkerTemplateData(const FileSystem& files, const std::string& dataDir);

// The worker template: VantorWorker and its look, an animator, a navigation agent, a kinematic
// body with a trigger sphere for touching doors and sites (on kWorkerLayer, which the scene's
// physics is told never touches itself), a floating name label, and a hidden child object for each
// carried item, tool and the selection marker.
GameObject& BuildWorkerTemplate(Scene& scene, const WorkerTemplateData& data);

}  // namespace vantor
