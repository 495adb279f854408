#include "workers/WorkerTapPick.h"

#include <cmath>
#include <optional>

#include "core/VantorManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

// The press of one frame of one colony: the manager names the colony, so a later scene that
// reaches the same frame number works its own press out again.
struct PressPick {
  Ref<VantorManager> colony;
  uint64_t frame = 0;
  Ref<VantorWorker> worker;
};

PressPick& LastPick() {
  static PressPick pick;
  return pick;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab{b.x - a.x, b.y - a.y};
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  float t = lengthSquared > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0.0f;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  const float dx = p.x - (a.x + ab.x * t), dy = p.y - (a.y + ab.y * t);
  return std::sqrt(dx * dx + dy * dy);
}

VantorWorker* WorkerOf(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* w = o->GetComponent<VantorWorker>()) return w;
  return nullptr;
}

// From its feet to the top of its touch sphere, where the body is drawn.
float WorkerHeight(const VantorWorker& worker) {
  if (const auto* touch = worker.gameObject().GetComponent<SphereCollider>())
    return touch->center().y + touch->radius();
  return 1.0f;
}

VantorWorker* Pick(Scene& scene, const VantorManager& manager) {
  const Platform& platform = scene.platform();
  const Vec2 pointer = platform.input.pointerPosition;
  Camera* camera = scene.mainCamera();
  if (!camera || !camera->InViewport(pointer) || scene.ui().IsPointerOverUi(pointer)) return nullptr;
  // On its collider: that worker, whoever stands near.
  if (auto hit = scene.physics().Raycast(camera->ScreenPointToRay(pointer), camera->farClip))
    if (VantorWorker* worker = WorkerOf(&hit->collider->gameObject())) return worker;
  const float radius = kWorkerPickRadius * scene.ui().scale();  // pixels
  VantorWorker* best = nullptr;
  float bestDistance = radius;
  for (const Ref<VantorWorker>& ref : manager.workers) {
    VantorWorker* worker = ref.get();
    if (!worker || !worker->IsActiveAndEnabled()) continue;
    const Vec3 feet = worker->gameObject().Position();
    const std::optional<Vec2> low = camera->WorldToScreenPoint(feet);
    const std::optional<Vec2> high = camera->WorldToScreenPoint({feet.x, feet.y + WorkerHeight(*worker), feet.z});
    if (!low || !high) continue;
    const float distance = DistanceToSegment(pointer, *low, *high);
    if (distance <= bestDistance) {
      if (distance == bestDistance && best) continue;  // the first listed of two as near
      best = worker;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

VantorWorker* WorkerUnderPress(Scene& scene) {
  if (!scene.platform().input.GetMouseButtonDown(0)) return nullptr;
  VantorManager* manager = VantorManager::current.get();
  if (!manager || &manager->scene() != &scene) return nullptr;
  PressPick& last = LastPick();
  const uint64_t frame = scene.time().frameCount;
  if (last.colony.get() != manager || last.frame != frame) {
    last.colony = Ref<VantorManager>(manager);
    last.frame = frame;
    last.worker = Ref<VantorWorker>(Pick(scene, *manager));
  }
  return last.worker.get();
}

}  // namespace vantor
