#pragma once
// The scene: owns every object, runs the frame, and holds the per-scene engine systems.
//
// Each Frame(dt) runs, in this order:
//   1. as many fixed steps as the elapsed time calls for (SceneSettings::fixedDeltaTime each, at
//      most maxFixedStepsPerFrame): every started component's FixedUpdate, then the trigger
//      contacts of that step (begin, stay, end);
//   2. pointer input: a primary press this frame is delivered as OnPointerDown to the object whose
//      collider is under the pointer, seen from the main camera (a press outside its viewport
//      reaches nothing);
//   3. Start of components created since the last frame;
//   4. Update of every started component, in scene order (creation order); then the walkers move;
//   5. timed routines whose wait is over;
//   6. end of frame: objects and components destroyed during the frame are freed, and every Ref to
//      them reads empty from here on. (Their timed routines end at once, when Destroy is called.)
//
// Scene time advances by dt at the start of each frame. Nothing in the scene reads the wall clock.
//
// The scene owns its engine state (SceneState: references, pools, tags): it is current on this
// thread from the scene's making and while it runs a frame, and destroying the scene gives it back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneState.h"

namespace vantor {

struct Platform;
class PhysicsWorld;
class UiSystem;
class VisualRegistry;
class NavigationService;
class Camera;

struct SceneSettings {
  float fixedDeltaTime = 0.02f;  // seconds per fixed step (50 per second)
  int maxFixedStepsPerFrame = 8;  // a long frame drops the backlog beyond this
  float triggerCellSize = 8.0f;  // metres; the broad phase's grid cell
};

struct SceneTime {
  double time = 0;            // seconds since the scene began, advanced per frame
  float deltaTime = 0;        // this frame's duration
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;       // time of the current or last fixed step
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
};

class Scene {
 public:
  explicit Scene(Platform& platform, SceneSettings settings = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Destroys every object (OnDestroy runs), so that singletons and references of this scene read
  // empty and the next scene starts clean.
  ~Scene();

  Platform& platform() const { return platform_; }
  // The scene's references, pools and tags (SceneState.h).
  SceneState& state() const { return *state_; }
  const SceneTime& time() const { return time_; }
  const SceneSettings& settings() const { return settings_; }

  // A live root object (or child of `parent`).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A template object: never updated, found, touched or drawn; only copied by Instantiate.
  GameObject& CreateTemplate(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` and its children, components and field values, as a live object at
  // a world position and rotation under `parent`. References inside the copied tree are re-pointed
  // at the copies. Every copied component's Awake runs before this returns.
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // The same, keeping the original's local pose under the new parent.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

  // Asks for destruction at the end of this frame (with all children). Asking twice is harmless.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Runs `build` with every Awake held back until it returns; then they run in creation order.
  // This is how a whole scene is laid out before any object looks for another.
  void Build(const std::function<void()>& build);

  // The first live object with this name that is active in the hierarchy, in scene order.
  GameObject* Find(std::string_view name) const;
  // Every live active object with this tag, in scene order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_)
      if (o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // All live objects in scene order (templates excluded).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  void Frame(float deltaTime);

  PhysicsWorld& physics() const { return *physics_; }
  UiSystem& ui() const { return *ui_; }
  // What the window draws: every live object's visuals.
  VisualRegistry& visuals() const { return *visuals_; }
  NavigationService& navigation() const { return *navigation_; }
  // True while the scene itself is being destroyed: every object goes at once, so registries
  // need not take their members out one by one.
  bool IsTearingDown() const { return tearingDown_; }
  // Whether an object has been destroyed and not freed yet (it is freed at the end of its
  // frame). While none is, the object a live reference names is whole: a list pruned every frame
  // need not read its members to see that.
  bool HoldsDestroyedObjects() const { return destroyedObjects_ != 0 || tearingDown_; }
  void SetNavigation(std::unique_ptr<NavigationService> navigation);
  RoutineScheduler& routines() { return routines_; }

  // The camera through which the pointer sees the world (the one tagged "MainCamera" by default).
  Camera* mainCamera() const;
  void SetMainCamera(Camera* camera);

 private:
  friend class GameObject;
  friend class Component;
  GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate,
                        GameObject::Lane lane = GameObject::Lane::kBusy);
  GameObject& CopyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                       std::vector<Component*>& copied);
  void Register(Component& c);
  // A component that waited inactive for its Start can have it now (it became active or enabled).
  void QueueStart(Component& c);
  // Moves the queued components created after `after` into the start list from `from` on, in
  // creation order.
  void MergeQueuedStarts(size_t from, uint64_t after);
  void MarkDestroyed(GameObject& o);
  void RunFixedStep();
  void DeliverPointer();
  void RunStarts();
  void RunUpdates();
  void FlushDestroyed();
  void DestroyAll();

  // First, so that it is made before and given back after everything else of the scene.
  std::unique_ptr<SceneState> state_;
  Platform& platform_;
  SceneSettings settings_;
  SceneTime time_;
  double fixedAccumulator_ = 0;
  int32_t nextInstanceId_ = 1;
  bool deferAwake_ = false;
  bool tearingDown_ = false;
  size_t destroyedObjects_ = 0;  // marked destroyed, not freed yet

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<Component*> components_;   // live, in creation order
  std::vector<Component*> updaters_;      // those with an Update of their own, same order
  std::vector<Component*> fixedUpdaters_; // those with a FixedUpdate of their own, same order
  // Components waiting for their Start, in creation order. Those found inactive leave the list
  // and come back through QueueStart, so that a colony's many hidden parts cost nothing per frame.
  std::vector<Component*> pendingStart_;
  std::vector<Component*> queuedStarts_;  // come back since the list was last walked
  std::vector<Component*> startScratch_;
  uint64_t componentsCreated_ = 0;
  std::vector<Component*> deferredAwake_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<VisualRegistry> visuals_;
  std::unique_ptr<NavigationService> navigation_;
  RoutineScheduler routines_;
  Ref<Camera> mainCamera_;
};

}  // namespace vantor
