#include "desktop/RenderPrep.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

struct Plane {
  float x, y, z, w;
  float Distance(Vec3 p) const { return x * p.x + y * p.y + z * p.z + w; }
};

// The six planes of the view (normals inward), from the view-projection matrix.
std::array<Plane, 6> FrustumPlanes(const glm::mat4& m) {
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out;
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(glm::vec3(raw[i]));
    const glm::vec4 p = len > 0 ? raw[i] / len : raw[i];
    out[i] = {p.x, p.y, p.z, p.w};
  }
  return out;
}

// How many visuals ahead the walk asks memory for: far enough to hide a miss, near enough that
// what it asked for is still there.
constexpr size_t kAhead = 8;

// An object's pose spans its first two cache lines (place and turn, then scale).
void Prefetch(const GameObject* o) {
  __builtin_prefetch(o);
  __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}

bool HasWidgetAbove(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Widget>()) return true;
  return false;
}

}  // namespace

Motion PoseMotion(const Animator& animator, bool ownAnimator, double time, int32_t seed) {
  constexpr float kTurn = 6.2831853f;
  // A phase from the seed's hash, and the time within a minute (floats keep their steps small
  // there): cheap enough for every walker of a crowd.
  const float phase = static_cast<float>((static_cast<uint32_t>(seed) * 2654435761u) >> 8) / 16777216.0f * kTurn;
  const auto t = static_cast<float>(time - 60.0 * std::floor(time / 60.0));
  auto wave = [&](float hertz) { return std::sin(kTurn * hertz * t + phase); };
  Motion m;
  if (ownAnimator) {
    if (animator.enabled()) m.turn = Quat::AngleAxis(15 * wave(0.4), {0, 0, 1});
    return m;
  }
  if (!animator.enabled()) return m;
  const bool walking = animator.GetBool("isWalk");
  if (walking) {
    m.lift = 0.07f * std::fabs(wave(1.8));
    m.turn = Quat::AngleAxis(3 * wave(0.9), {0, 0, 1});
  }
  if (animator.GetBool("isHold")) {
    m.turn = m.turn * Quat::AngleAxis(-6, {1, 0, 0});
  } else if (!walking && animator.GetBool("isWorking")) {
    m.turn = Quat::AngleAxis(14 * wave(1.3), {1, 0, 0});
  }
  return m;
}

RenderFrame::RenderFrame() {
  for (int s = 0; s < kVisualShapeCount; ++s)
    for (int m = 0; m < kVisualMaterialCount; ++m) {
      RenderBatch& b = batches[BatchIndex(static_cast<VisualShape>(s), static_cast<VisualMaterial>(m))];
      b.shape = static_cast<VisualShape>(s);
      b.material = static_cast<VisualMaterial>(m);
    }
}

void RenderFrame::Clear() {
  for (RenderBatch& b : batches) b.instances.clear();
  labels.clear();
  visible = culled = 0;
}

int RenderFrame::DrawCalls() const {
  int n = 0;
  for (const RenderBatch& b : batches) n += b.instances.empty() ? 0 : 1;
  return n;
}

Rect ViewportPixels(Rect f, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float x0 = std::round(f.x * w), y0 = std::round(f.y * h);
  const float x1 = std::round((f.x + f.width) * w), y1 = std::round((f.y + f.height) * h);
  return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

bool ProjectPoint(const RenderView& view, Vec3 world, Vec2& screen, float* depth) {
  const glm::mat4 vp = glm::make_mat4(view.viewProjection);
  const glm::vec4 clip = vp * glm::vec4(world.x, world.y, world.z, 1.0f);
  if (clip.w <= 1e-4f) return false;
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  screen = {view.viewport.x + (nx + 1) * 0.5f * view.viewport.width,
            view.viewport.y + (1 - ny) * 0.5f * view.viewport.height};
  if (depth) *depth = clip.w;
  return true;
}

RenderView MakeView(const Camera& camera, Rect viewport, const Rendering& rendering) {
  RenderView v;
  v.viewport = viewport;
  // The camera looks along its +Z with X to the right; OpenGL's eye space looks along -Z.
  const GameObject& eye = camera.gameObject();
  const Vec3 p = eye.Position();
  const Quat q = eye.Rotation();
  const Vec3 right = q * Vec3{1, 0, 0}, up = q * Vec3{0, 1, 0}, forward = q * Vec3{0, 0, 1};
  glm::mat4 view(1.0f);
  const Vec3 rows[3] = {right, up, -forward};
  for (int r = 0; r < 3; ++r) {
    view[0][r] = rows[r].x;
    view[1][r] = rows[r].y;
    view[2][r] = rows[r].z;
    view[3][r] = -rows[r].Dot(p);
  }
  const float aspect = viewport.width / std::max(viewport.height, 1.0f);
  // The quality level may draw less far than the camera could.
  const float farClip = std::max(std::min(camera.farClip, rendering.setup.drawDistance), camera.nearClip * 2);
  const glm::mat4 projection = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, farClip);
  const glm::mat4 vp = projection * view;
  std::copy_n(glm::value_ptr(view), 16, v.view);
  std::copy_n(glm::value_ptr(projection), 16, v.projection);
  std::copy_n(glm::value_ptr(vp), 16, v.viewProjection);
  v.eye = p;
  const Vec3 towards = (-rendering.lightDirection).Normalized();
  v.towardsLight = towards.SqrLength() > 0 ? towards : Vec3{0, 1, 0};
  v.daylight = std::clamp(rendering.ambientLight, 0.0f, 1.0f);
  const Color c = rendering.lightColor;
  v.lightColor = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1};
  v.specular = rendering.setup.specular;
  return v;
}

void PrepareFrame(const Scene& scene, const Camera& camera, Rect viewport, RenderFrame& out) {
  out.Clear();
  out.view = MakeView(camera, viewport, scene.platform().rendering);
  const RenderView& v = out.view;
  const glm::mat4 vp = glm::make_mat4(v.viewProjection);

  const std::array<Plane, 6> planes = FrustumPlanes(vp);
  const std::vector<Visual*>& visuals = scene.visuals().visuals();
  const std::vector<uint8_t>& mayShow = scene.visuals().mayShow();
  const size_t count = visuals.size();
  const double time = scene.time().time;
  const GameObject* lastParent = nullptr;
  GameObject::Pose parentPose;
  const Animator* lastAnimator = nullptr;
  bool lastOwn = false;
  Motion lastMotion;
  for (size_t i = 0; i < count; ++i) {
    // A large colony's visuals and their objects lie all over memory: ask for the ones a few
    // steps ahead while this one is worked on.
    // In stages, each reading only what the one before brought in: the visual; its object, its
    // animator and its tint; the object's parent.
    if (i + kAhead * 3 < count && mayShow[i + kAhead * 3]) __builtin_prefetch(visuals[i + kAhead * 3]);
    if (i + kAhead * 2 < count && mayShow[i + kAhead * 2] && visuals[i + kAhead * 2]->IsActiveAndEnabled()) {
      const Visual& ahead = *visuals[i + kAhead * 2];
      Prefetch(&ahead.gameObject());
      if (ahead.animator()) __builtin_prefetch(ahead.animator().get());
      if (ahead.tint()) __builtin_prefetch(ahead.tint().get());
    }
    if (i + kAhead < count && mayShow[i + kAhead] && visuals[i + kAhead]->IsActiveAndEnabled())
      if (const GameObject* up = visuals[i + kAhead]->gameObject().parent()) Prefetch(up);
    // A hidden part (a tool, a carried item not carried now) costs one byte of the registry's.
    if (!mayShow[i]) continue;
    const Visual* visual = visuals[i];
    if (!visual->IsActiveAndEnabled()) continue;
    const GameObject& o = visual->gameObject();
    // Parts of one object (a building's doors) join the list one after the other, as their tree
    // is copied: their parent's pose is found once.
    const GameObject* parent = o.parent();
    if (parent != lastParent) {
      lastParent = parent;
      if (parent) parentPose = parent->WorldPose();
    }
    const GameObject::Pose pose =
        parent ? GameObject::Pose{parentPose.TransformPoint(o.localPosition()), parentPose.rotation * o.localRotation(),
                                  parentPose.scale.Scale(o.localScale())}
               : GameObject::Pose{o.localPosition(), o.localRotation(), o.localScale()};
    Vec3 centre = pose.TransformPoint(visual->offset);
    Quat turn = pose.rotation;
    if (visual->animator())
      if (const Animator* animator = visual->animator().get()) {
        // A worker's parts follow one another in the list and share its animator: its motion is
        // worked out once for all of them.
        const bool own = &animator->gameObject() == &o;
        if (animator != lastAnimator || own != lastOwn) {
          lastAnimator = animator;
          lastOwn = own;
          lastMotion = PoseMotion(*animator, own, time, animator->gameObject().GetInstanceID());
        }
        centre.y += lastMotion.lift;
        turn = turn * lastMotion.turn;
      }
    const Vec3 size = pose.scale.Scale(visual->size);
    // Every unit shape fits in the unit cube: half its diagonal bounds it.
    const float radius = 0.5f * size.Length();
    bool inside = true;
    for (const Plane& plane : planes)
      if (plane.Distance(centre) < -radius) {
        inside = false;
        break;
      }
    if (!inside) {
      ++out.culled;
      continue;
    }
    Color c = visual->color;
    if (visual->tint())
      if (const Image* tint = visual->tint().get()) c = {c.r * tint->color.r, c.g * tint->color.g, c.b * tint->color.b, c.a * tint->color.a};
    RenderBatch& batch = out.batches[RenderFrame::BatchIndex(visual->shape, visual->material)];
    batch.instances.push_back({{turn.x, turn.y, turn.z, turn.w},
                               {centre.x, centre.y, centre.z},
                               {size.x, size.y, size.z},
                               {c.r, c.g, c.b, c.a}});
    ++out.visible;
  }

  // Labels on world objects (not inside a panel) float at their object's place.
  for (const Widget* w : scene.ui().widgets()) {
    if (!w->IsActiveAndEnabled()) continue;
    const Label* label = ComponentCast<Label>(const_cast<Widget*>(w));
    if (!label || (label->text.empty() && label->termKey.empty()) || HasWidgetAbove(label->gameObject())) continue;
    WorldLabel l;
    if (!ProjectPoint(v, label->gameObject().Position(), l.screen, &l.depth)) continue;
    if (!viewport.Contains(l.screen)) continue;
    l.fontSize = label->fontSize;
    l.color = label->color;
    l.text = label->termKey.empty() ? label->text : scene.platform().localization.GetTranslation(label->termKey, true);
    out.labels.push_back(l);
  }
  std::sort(out.labels.begin(), out.labels.end(),
            [](const WorldLabel& a, const WorldLabel& b) { return a.depth > b.depth; });
}

}  // namespace vantor
