#include "platform/Scene.h"

#include <algorithm>
#include <iterator>

#include "platform/Camera.h"
#include "platform/Http.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/Visual.h"

namespace vantor {

namespace {
// A new scene's state, current from here on: the scene's own parts are made in it.
std::unique_ptr<SceneState> EnteredState() {
  auto state = std::make_unique<SceneState>();
  SceneState::MakeCurrent(state.get());
  return state;
}
}  // namespace

Scene::Scene(Platform& platform, SceneSettings settings)
    : state_(EnteredState()),
      platform_(platform),
      settings_(settings),
      physics_(std::make_unique<PhysicsWorld>(settings.triggerCellSize)),
      ui_(std::make_unique<UiSystem>()),
      visuals_(std::make_unique<VisualRegistry>()),
      navigation_(std::make_unique<StraightLineNavigation>()) {
  time_.fixedDeltaTime = settings.fixedDeltaTime;
  state_->physics = physics_.get();
  // The interface opens at the scale the screen it opens on is drawn at, so that panels laid out
  // from the screen's size in dp fit that screen, not the reference one.
  ui_->SetScale(UiSystem::FitScale(platform.screen.width, platform.screen.height), platform.interfaceScale);
}

Scene::~Scene() {
  SceneScope scope(*state_);
  DestroyAll();
  navigation_.reset();
  visuals_.reset();
  ui_.reset();
  state_->physics = nullptr;
  physics_.reset();
}

void Scene::DestroyAll() {
  tearingDown_ = true;
  routines_.Clear();
  for (auto& o : objects_) o->destroyed_ = true;
  // Everyone hears of the end while every reference still reads; then all is freed at once.
  for (Component* c : components_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  for (Component* c : components_) c->EngineDetach();
  components_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  pendingStart_.clear();
  queuedStarts_.clear();
  deferredAwake_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  objects_.clear();
  templates_.clear();
}

GameObject& Scene::NewObject(std::string name, GameObject* parent, bool isTemplate, GameObject::Lane lane) {
  SceneScope scope(*state_);
  if (isTemplate) lane = GameObject::Lane::kQuiet;
  auto owned = std::unique_ptr<GameObject>(new (lane) GameObject(*this, std::move(name), nextInstanceId_++, isTemplate));
  GameObject& o = *owned;
  o.quiet_ = lane == GameObject::Lane::kQuiet;
  (isTemplate ? templates_ : objects_).push_back(std::move(owned));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent && !parent->IsTemplate() ? parent : nullptr, false);
}

GameObject& Scene::CreateTemplate(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent && parent->IsTemplate() ? parent : nullptr, true);
}

void Scene::Register(Component& c) {
  components_.push_back(&c);
  if (c.hasUpdate_) updaters_.push_back(&c);
  if (c.hasFixedUpdate_) fixedUpdaters_.push_back(&c);
  c.createdOrder_ = ++componentsCreated_;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
  c.EngineAttach();
  if (deferAwake_)
    deferredAwake_.push_back(&c);
  else
    c.Awake();
}

GameObject& Scene::CopyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                            std::vector<Component*>& copied) {
  // A copy with no component that the frame steps and no collider goes to the quiet lane: a
  // worker's carried items and label, a site's markers and visuals.
  const bool busy = original.colliders_ != 0 || std::any_of(original.components_.begin(), original.components_.end(),
                                                            [](const GameObject::ComponentSlot& c) {
                                                              return c->hasUpdate_ || c->hasFixedUpdate_;
                                                            });
  GameObject& o = NewObject(original.name_, parent, false, busy ? GameObject::Lane::kBusy : GameObject::Lane::kQuiet);
  map.Add(original, o);
  o.tag_ = original.scene_ == this ? original.tag_ : &state_->tags.Tag(*original.tag_);
  o.activeSelf_ = original.activeSelf_;
  o.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  o.localPosition_ = original.localPosition_;
  o.localRotation_ = original.localRotation_;
  o.localScale_ = original.localScale_;
  for (const auto& c : original.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    copy->owner_ = &o;
    copy->scene_ = this;
    copy->ownerActive_ = o.activeInHierarchy_;
    copy->started_ = false;
    copy->destroyed_ = false;
    copy->hasRoutines_ = false;
    map.Add(*c, *copy);
    copied.push_back(copy.get());
    o.components_.push_back({std::move(copy), c.key});
  }
  o.NoteComponents();
  for (const GameObject* child : original.children_) CopyTree(*child, &o, map, copied);
  return o;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
  SceneScope scope(*state_);
  CloneMap map;
  std::vector<Component*> copied;
  GameObject& root = CopyTree(original, parent && !parent->IsTemplate() ? parent : nullptr, map, copied);
  for (Component* c : copied) c->RemapRefs(map);
  for (Component* c : copied) Register(*c);
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  SceneScope scope(*state_);
  CloneMap map;
  std::vector<Component*> copied;
  GameObject& root = CopyTree(original, parent && !parent->IsTemplate() ? parent : nullptr, map, copied);
  root.SetPosition(position);
  root.SetRotation(rotation);
  for (Component* c : copied) c->RemapRefs(map);
  for (Component* c : copied) Register(*c);
  return root;
}

void Scene::Build(const std::function<void()>& build) {
  SceneScope scope(*state_);
  bool outer = !deferAwake_;
  deferAwake_ = true;
  build();
  if (!outer) return;
  deferAwake_ = false;
  // An Awake may create more objects; those wake inside their own creating call.
  std::vector<Component*> waking;
  waking.swap(deferredAwake_);
  for (Component* c : waking)
    if (!c->destroyed_) c->Awake();
}

void Scene::MarkDestroyed(GameObject& o) {
  if (o.destroyed_) return;
  o.destroyed_ = true;
  ++destroyedObjects_;
  // Its colliders leave the contacts at once.
  if (o.hasCollider_ || o.hasBody_) physics_->ObjectChanged(o);
  for (auto& c : o.components_) {
    c->destroyed_ = true;
    // A dying object's routines end now: nothing it started may act after it was destroyed.
    if (c->hasRoutines_) routines_.StopAllOwnedBy(c->refId());
  }
  for (GameObject* child : o.children_) MarkDestroyed(*child);
}

void Scene::Destroy(GameObject& object) {
  if (object.IsTemplate() || object.destroyed_ || tearingDown_) return;
  MarkDestroyed(object);
  destroyObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_ || !component.owner_ || component.owner_->IsTemplate() || tearingDown_) return;
  component.destroyed_ = true;
  if (component.hasRoutines_) routines_.StopAllOwnedBy(component.refId());
  component.EngineEnabledChanged();  // a collider leaves the contacts at once, a body stops being one
  destroyComponents_.push_back(&component);
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->CompareTag(tag)) out.push_back(o.get());
  return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->CompareTag(tag)) return o.get();
  return nullptr;
}

void Scene::SetNavigation(std::unique_ptr<NavigationService> navigation) {
  SceneScope scope(*state_);
  // Agents already walking move over to the new service.
  std::vector<NavAgent*> agents;
  for (Component* c : components_)
    if (auto* a = dynamic_cast<NavAgent*>(c)) {
      navigation_->RemoveAgent(*a);
      agents.push_back(a);
    }
  navigation_ = std::move(navigation);
  for (NavAgent* a : agents) navigation_->AddAgent(*a);
}

Camera* Scene::mainCamera() const {
  SceneScope scope(*state_);
  if (Camera* c = mainCamera_.get()) return c;
  if (GameObject* o = FindWithTag("MainCamera")) return o->GetComponent<Camera>();
  return nullptr;
}

void Scene::SetMainCamera(Camera* camera) { mainCamera_ = Ref<Camera>(camera); }

void Scene::Frame(float deltaTime) {
  // The scene stays current after its frame, for whoever reads it until another scene runs.
  SceneState::MakeCurrent(state_.get());
  if (deltaTime < 0) deltaTime = 0;
  time_.deltaTime = deltaTime;
  time_.time += deltaTime;
  ++time_.frameCount;
  routines_.BeginFrame(time_.frameCount);

  // The small tolerance keeps a frame of exactly one fixed step from sometimes running none.
  const double step = settings_.fixedDeltaTime;
  fixedAccumulator_ += deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < settings_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    ++time_.fixedStepCount;
    RunFixedStep();
    ++steps;
  }
  if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  DeliverPointer();
  RunStarts();
  RunUpdates();
  navigation_->Step(deltaTime);
  if (platform_.http) platform_.http->Poll();
  routines_.ResumeDue(time_.time);
  FlushDestroyed();
  platform_.input.EndFrame();
}

void Scene::RunFixedStep() {
  for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
  }
  physics_->Step();
}

void Scene::DeliverPointer() {
  if (!platform_.input.GetMouseButtonDown(0)) return;
  Camera* camera = mainCamera();
  // A press in a letterbox bar lands on nothing.
  if (!camera || !camera->InViewport(platform_.input.pointerPosition)) return;
  auto hit = physics_->Raycast(camera->ScreenPointToRay(platform_.input.pointerPosition), camera->farClip);
  if (!hit) return;
  GameObject& target = hit->collider->gameObject();
  for (size_t i = 0; i < target.components_.size(); ++i) {
    Component* c = target.components_[i].get();
    if (c->IsActiveAndEnabled()) c->OnPointerDown();
  }
}

void Scene::QueueStart(Component& c) {
  c.startQueued_ = true;
  queuedStarts_.push_back(&c);
}

void Scene::MergeQueuedStarts(size_t from, uint64_t after) {
  // Those created before `after` missed this walk, as they would have in a single list: they wait
  // for the next frame.
  auto later = std::partition(queuedStarts_.begin(), queuedStarts_.end(),
                              [after](const Component* c) { return c->createdOrder_ <= after; });
  if (later == queuedStarts_.end()) return;
  const auto byOrder = [](const Component* x, const Component* y) { return x->createdOrder_ < y->createdOrder_; };
  std::sort(later, queuedStarts_.end(), byOrder);
  startScratch_.assign(pendingStart_.begin() + static_cast<std::ptrdiff_t>(from), pendingStart_.end());
  pendingStart_.resize(from);
  std::merge(startScratch_.begin(), startScratch_.end(), later, queuedStarts_.end(), std::back_inserter(pendingStart_),
             byOrder);
  queuedStarts_.erase(later, queuedStarts_.end());
}

void Scene::RunStarts() {
  // Components that are inactive now leave the list until they are first active.
  if (!queuedStarts_.empty()) MergeQueuedStarts(0, 0);
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->startQueued_ = false;
    if (!c->IsActiveAndEnabled()) continue;  // destroyed, or inactive until woken
    c->started_ = true;
    c->Start();
    // A Start that woke components still ahead in creation order: they start in this walk.
    if (!queuedStarts_.empty()) MergeQueuedStarts(i + 1, c->createdOrder_);
  }
  pendingStart_.clear();
}

void Scene::RunUpdates() {
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left to free.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    std::vector<Component*> loose;
    loose.swap(destroyComponents_);

    // Everything dying in this round, in scene order.
    std::vector<Component*> dying;
    for (Component* c : components_)
      if (c->destroyed_) dying.push_back(c);
    for (Component* c : dying) c->OnDestroy();
    for (Component* c : dying) {
      if (c->hasRoutines_) routines_.StopAllOwnedBy(c->refId());
      c->EngineDetach();
    }
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(updaters_, [](Component* c) { return c->destroyed_; });
    std::erase_if(fixedUpdaters_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::erase_if(queuedStarts_, [](Component* c) { return c->destroyed_; });

    for (Component* c : loose) {
      if (c->owner_->destroyed_) continue;  // freed with its object below
      auto& list = c->owner_->components_;
      GameObject* owner = c->owner_;
      list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
      owner->NoteComponents();
    }
    for (GameObject* o : objects) {
      if (o->parent_ && !o->parent_->destroyed_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), o));
      }
    }
    destroyedObjects_ -= std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
  }
}

}  // namespace vantor
