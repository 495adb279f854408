#include "world/CameraController.h"

#include <cmath>

#include "core/VantorManager.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Axis(float v) { return std::isfinite(v) ? Clamp(v, -1, 1) : 0; }

bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The touches still on the glass, at most the first two.
int FingersDown(const std::vector<Touch>& touches, const Touch* out[2]) {
  int n = 0;
  for (const Touch& t : touches) {
    if (Lifted(t)) continue;
    if (n < 2) out[n] = &t;
    ++n;
  }
  return n;
}

}  // namespace

void CameraController::Awake() {
  current = this;
  if (!mainCamera) mainCamera = Ref<Camera>(gameObject().GetComponentInChildren<Camera>(true));
}

void CameraController::RemapRefs(CloneMap& map) {
  map.Remap(mainCamera);
  map.Remap(targetFollowing);
  map.Remap(targetFollowingTouch);
}

void CameraController::Start() {
  // A point asked for before the colony's first frame (the loading of a save, a jump from the
  // loading screen) is taken once.
  if (VantorManager* manager = VantorManager::current.get()) {
    if (!(manager->backupTargetPosition == Vec3{})) {
      ToTarget(manager->backupTargetPosition);
      manager->backupTargetPosition = {};
    }
  }
}

void CameraController::Update() {
  const float dt = scene().time().deltaTime;
  // A marker that is hidden no longer steers: its own step, which would say so, does not run.
  GameObject* marker = targetFollowingTouch.get();
  if (marker && !marker->activeInHierarchy()) marker = nullptr;

  Follow(dt);
  if (!marker) {
    Pan(dt);
  } else {
    grab_.reset();
    pinchDistance_ = 0;
  }
  if (!isFollow) Box();
}

void CameraController::Follow(float dt) {
  GameObject& self = gameObject();
  if (isFollow) {
    GameObject* target = targetFollowing.get();
    if (!target) {
      // The followed object is gone (or was never there): following ends, and the box holds the
      // camera again from this frame on.
      isFollow = false;
      targetFollowing = nullptr;
      velocity = {};
      return;
    }
    const Vec3 t = target->localPosition();
    const Vec3 c = self.localPosition();
    const Vec3 goal{t.x + addX, Clamp(c.y, min.y, max.y), t.z + addZ};
    if (!Finite(goal)) return;
    self.SetLocalPosition(SmoothDamp(c, goal, velocity, smoothTime, dt));
    return;
  }
  GameObject* marker = targetFollowingTouch.get();
  if (isFollowTouch && marker && marker->activeInHierarchy()) {
    const Vec3 c = self.localPosition();
    const Vec3 towards = (marker->localPosition() - c).Normalized();
    self.SetLocalPosition(c + towards * (moveSpeed * dt));
  }
}

Vec3 CameraController::SmoothDamp(Vec3 from, Vec3 to, Vec3& vel, float time, float dt) {
  if (!(dt > 0)) return from;
  // A spring with critical damping, stepped with a rational approximation of its exponential
  // decay: stable for any frame length and never oscillating about the goal.
  time = time > 1e-4f ? time : 1e-4f;
  const float omega = 2.0f / time;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = from - to;
  const Vec3 temp = (vel + change * omega) * dt;
  vel = (vel - temp * omega) * decay;
  Vec3 out = to + (change + temp) * decay;
  // Arriving past the goal would swing back: stop on it instead.
  if ((to - from).Dot(out - to) > 0) {
    out = to;
    vel = {};
  }
  return out;
}

void CameraController::Pan(float dt) {
  GameObject& self = gameObject();
  const Input& input = scene().platform().input;
  hAxis = Axis(input.GetAxis("Horizontal"));
  vAxis = Axis(input.GetAxis("Vertical"));
  // The on-screen stick (or a gamepad's left stick) wins over the keys; without one it reads
  // centred and the keys still pan.
  hStick = Axis(input.stick.x);
  vStick = Axis(input.stick.y);
  if (hStick != 0 || vStick != 0) {
    if (VantorICameraTutorial* lesson = tutorial.get()) lesson->OnStickTilted();
    if (OrvToolsExtension* panel = OrvToolsExtension::current.get())
      if (GameObject* container = panel->container.get()) container->SetActive(false);
    hAxis = hStick;
    vAxis = vStick;
  }
  if (hAxis != 0 || vAxis != 0) {
    isFollow = false;
    // Forward and back along the camera's heading, sideways across it, never up or down.
    const Quat heading = Quat::Yaw(self.Rotation().YawDegrees());
    const Vec3 move = heading * Vec3{hAxis, 0, vAxis} * (moveSpeed * dt);
    if (Finite(move)) self.SetPosition(self.Position() + move);
  }
  Drag();
  Zoom();
}

bool CameraController::StartsOnWorld(Vec2 point) const {
  const Camera* camera = mainCamera.get();
  return camera && camera->InViewport(point) && !scene().ui().IsPointerOverUi(point);
}

std::optional<Vec3> CameraController::GroundUnder(Vec2 point) const {
  const Camera* camera = mainCamera.get();
  if (!camera) return std::nullopt;
  const Ray ray = camera->ScreenPointToRay(point);
  // The ground is the plane y = 0; a ray level with it or rising never meets it.
  if (!(ray.direction.y < -1e-4f)) return std::nullopt;
  const float t = -ray.origin.y / ray.direction.y;
  if (!(t >= 0 && t <= camera->farClip)) return std::nullopt;
  return ray.origin + ray.direction * t;
}

void CameraController::Drag() {
  const Input& input = scene().platform().input;
  const Touch* fingers[2] = {nullptr, nullptr};
  const int down = FingersDown(input.touches, fingers);

  Vec2 at;
  if (down >= 2) {
    grab_.reset();  // two fingers pinch; they do not pan
    return;
  }
  if (down == 1) {
    const Touch& t = *fingers[0];
    if (!grab_ || grab_->finger != t.fingerId) {
      grab_.reset();
      // Only a finger that lands on the world this frame grabs it.
      if (t.phase != TouchPhase::Began || !StartsOnWorld(t.position)) return;
      if (std::optional<Vec3> g = GroundUnder(t.position)) grab_ = Grab{t.fingerId, t.position, *g, false};
      return;
    }
    at = t.position;
  } else if (!input.touches.empty()) {
    grab_.reset();  // the last finger has just lifted
    return;
  } else {
    if (input.GetMouseButtonDown(0)) {
      grab_.reset();
      if (StartsOnWorld(input.pointerPosition))
        if (std::optional<Vec3> g = GroundUnder(input.pointerPosition))
          grab_ = Grab{-1, input.pointerPosition, *g, false};
      return;
    }
    if (!input.GetMouseButton(0) || !grab_ || grab_->finger != -1) {
      grab_.reset();
      return;
    }
    at = input.pointerPosition;
  }

  if (!grab_->panning) {
    if ((at - grab_->pressedAt).Length() < dragThreshold) return;
    grab_->panning = true;
  }
  isFollow = false;
  std::optional<Vec3> now = GroundUnder(at);
  if (!now) return;
  Vec3 shift = grab_->ground - *now;
  shift.y = 0;
  GameObject& self = gameObject();
  if (Finite(shift)) self.SetPosition(self.Position() + shift);
}

void CameraController::Zoom() {
  const Input& input = scene().platform().input;
  float rise = 0;
  if (input.scrollDelta != 0 && std::isfinite(input.scrollDelta) && StartsOnWorld(input.pointerPosition))
    rise -= input.scrollDelta * wheelStep;

  const Touch* fingers[2] = {nullptr, nullptr};
  if (FingersDown(input.touches, fingers) >= 2) {
    const float apart = (fingers[0]->position - fingers[1]->position).Length();
    if (pinchDistance_ > 0) {
      rise += (pinchDistance_ - apart) * pinchPerPixel;
    } else if (!StartsOnWorld(fingers[0]->position) || !StartsOnWorld(fingers[1]->position)) {
      return;  // a pinch that begins on the interface belongs to it
    }
    pinchDistance_ = apart > 0 ? apart : 1e-3f;
  } else {
    pinchDistance_ = 0;
  }
  if (rise == 0 || !std::isfinite(rise)) return;
  SetWorldHeight(Clamp(gameObject().Position().y + rise, min.y, max.y));
}

void CameraController::SetWorldHeight(float y) {
  GameObject& self = gameObject();
  Vec3 p = self.Position();
  p.y = y;
  self.SetPosition(p);
}

void CameraController::Box() {
  GameObject& self = gameObject();
  const Vec3 local = self.localPosition();
  self.SetLocalPosition({Clamp(local.x, min.x, max.x), local.y, Clamp(local.z, min.z, max.z)});
  SetWorldHeight(Clamp(self.Position().y, min.y, max.y));
}

void CameraController::ToTarget(Vec3 target) {
  isFollow = false;
  targetFollowing = nullptr;
  // A point that is no number at all has no way to it; the camera stays put.
  if (!Finite(target)) return;
  target.y = Clamp(target.y, min.y, max.y);
  // The camera goes there within this call: nothing sees the way in between.
  gameObject().SetLocalPosition(target);
}

}  // namespace vantor
