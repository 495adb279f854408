#pragma once
// The camera rig the player looks at the colony through. A scene singleton on the rig's object,
// whose local position is saved with the colony and set again by the restore.
//
// Each frame it glides after the followed object (keeping its height), or drifts towards the
// touch marker; then the player's pan input moves it (axes "Horizontal"/"Vertical", the on-screen
// stick, a mouse or one-finger drag of the ground, the wheel or a two-finger pinch for height);
// then, unless it follows, it is held inside the box [min, max]. Positions are local to the rig's
// parent, except the height the box holds, which is the world height.

#include <optional>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

// What the tutorial hears from the camera: the player tilted the on-screen stick. The tutorial
// sets itself as the camera's `tutorial` when it is created; without one the stick only pans.
class VantorICameraTutorial {
 public:
  virtual ~VantorICameraTutorial() = default;
  virtual void OnStickTilted() = 0;
};

class CameraController : public ComponentOf<CameraController> {
 public:
  static inline Ref<CameraController> current;

  Ref<GameObject> targetFollowing;       // the object followed while isFollow; may be empty
  Ref<GameObject> targetFollowingTouch;  // the touch marker, set by the marker itself
  bool isFollow = false;
  bool isFollowTouch = false;
  float addX = 0, addZ = 0;  // the camera's offset from the followed object on the ground, metres
  float moveSpeed = 20;      // metres per second for drifting and panning; the settings slider sets it
  Vec3 min{-1e9f, -1e9f, -1e9f}, max{1e9f, 1e9f, 1e9f};  // the box the camera stays in (scene data)
  float hAxis = 0, vAxis = 0;    // this frame's pan input
  float hStick = 0, vStick = 0;  // this frame's stick
  Vec3 velocity;                 // the follow's smoothing state, carried between frames
  float smoothTime = 0.3f;       // seconds
  Ref<Camera> mainCamera;        // the screen camera (scene data); may be empty

  // The player's own gestures (scene data).
  float wheelStep = 3;           // metres of height per wheel notch; up lowers the camera
  float pinchPerPixel = 0.1f;    // metres of height per pixel the two fingers close or open
  float dragThreshold = 8;       // pixels a press moves before it pans: a tap stays a tap

  Ref<VantorICameraTutorial> tutorial;  // may be empty

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Stops following and puts the camera at `target` (its height held within [min y, max y]) at
  // once. A target with a coordinate that is not a finite number leaves the camera where it is.
  void ToTarget(Vec3 target);
  void FollowTarget() { isFollow = true; }
  // One step of critically damped smoothing from `from` towards `to` over `dt` seconds.
  static Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float dt);

 private:
  void Follow(float dt);
  void Pan(float dt);
  void Drag();
  void Zoom();
  void Box();
  bool StartsOnWorld(Vec2 point) const;
  std::optional<Vec3> GroundUnder(Vec2 point) const;
  void SetWorldHeight(float y);

  // A drag in progress: the ground point that was grabbed stays under the pointer.
  struct Grab {
    int finger = -1;  // -1: the mouse
    Vec2 pressedAt;
    Vec3 ground;
    bool panning = false;
  };
  std::optional<Grab> grab_;  // empty also while a press that began on the interface is held
  float pinchDistance_ = 0;    // 0: no pinch going on
};

}  // namespace vantor
