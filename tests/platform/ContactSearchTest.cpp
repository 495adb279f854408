// The trigger-contact search against a look at every pair.
//
// A seeded crowd of colliders (boxes turned every way and balls, triggers and solids, on roots and
// on children of moving parents, bodies of several colliders, on three layers of which some do not
// touch, and a ground and a lake too big for the grid) is shaken for a couple of hundred steps:
// moved, turned, scaled, set to what it already was, re-parented, switched off and on, reshaped,
// moved to another layer, added, destroyed, given bodies and robbed of them, while layers start
// and stop touching, and mostly left alone so that standing contacts are carried over. After every step the
// number of contacts the scene keeps, every hook each object heard, and what each object believes
// it touches must be what a fresh test of every pair, made just before the step, says.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineTestFixture.h"
#include "platform/Random.h"

namespace vantor::test {
namespace {

// A reference slot and its generation: names one collider or object for the whole run.
using Key = uint64_t;
Key KeyOf(const SceneEntity& e) { return (uint64_t{e.refId().slot} << 32) | e.refId().generation; }

std::string Describe(const Collider& c) {
  const char* kind = dynamic_cast<const BoxCollider*>(&c) ? "box" : "ball";
  return c.gameObject().name() + "." + kind + "#" + std::to_string(c.refId().slot);
}

// (Named apart from Component::ContactHook, which a component's own scope would find first.)
enum HookKind { kEntered, kStayed, kExited };
const char* const kHookName[] = {"Enter", "Stay", "Exit"};
using Heard = std::map<std::pair<int, Key>, int>;  // (hook, other collider) -> how often

// What one object heard. A body's object hears each of its colliders' contacts, so one other
// collider may be touched more than once.
class ContactRecorder : public ComponentOf<ContactRecorder> {
 public:
  std::map<Key, int> touching;          // entered and not yet exited
  Heard heard;                          // this step's hooks
  std::vector<std::string> impossible;  // hooks about a contact never entered

  void OnTriggerEnter(Collider& other) override {
    Note(kEntered, other);
    ++touching[KeyOf(other)];
  }
  void OnTriggerStay(Collider& other) override {
    Note(kStayed, other);
    if (!touching.contains(KeyOf(other))) impossible.push_back("Stay from " + Describe(other) + ", never entered");
  }
  void OnTriggerExit(Collider& other) override {
    Note(kExited, other);
    if (!Forget(KeyOf(other))) impossible.push_back("Exit from " + Describe(other) + ", never entered");
  }
  // Takes one contact with `other` off the list. False: there was none.
  bool Forget(Key other) {
    auto it = touching.find(other);
    if (it == touching.end()) return false;
    if (--it->second == 0) touching.erase(it);
    return true;
  }

 private:
  void Note(int hook, const Collider& other) {
    ++heard[{hook, KeyOf(other)}];
    // What the search keeps of the other side names the same object as the collider does.
    if (&PhysicsWorld::ObjectOf(other) != &other.gameObject())
      impossible.push_back("Told of " + Describe(other) + " as another object's");
  }
};

// --- the rule, applied to every pair

// An active collider as the rule sees it.
struct Seen {
  Key key;
  WorldShape shape;
  bool trigger;
  uint8_t layer;
  const Rigidbody* body;     // its body, when that is on
  std::vector<Key> hearers;  // the recorders of its object and of its body's object
};

bool Touch(const Seen& a, const Seen& b, const PhysicsWorld& layers) {
  if (!layers.LayersTouch(a.layer, b.layer)) return false;
  if (!a.trigger && !b.trigger) return false;
  if (!a.body && !b.body) return false;
  if (a.body && a.body == b.body) return false;
  return ShapesOverlap(a.shape, b.shape);
}

using Pair = std::pair<Key, Key>;  // lower key first
struct Hearing {
  Key recorder;
  Key other;
  bool operator==(const Hearing&) const = default;
};
using Contacts = std::map<Pair, std::vector<Hearing>>;

struct World {
  std::vector<Seen> colliders;
  std::set<Key> active;
};

World See(const Scene& scene) {
  World w;
  for (const auto& o : scene.objects())
    for (Collider* c : o->GetComponents<Collider>()) {
      if (!c->IsActiveAndEnabled()) continue;
      const Rigidbody* rb = c->attachedRigidbody();
      Seen s{KeyOf(*c), c->GetWorldShape(), c->isTrigger(), c->layer(), rb && rb->IsActiveAndEnabled() ? rb : nullptr, {}};
      s.hearers.push_back(KeyOf(*o->GetComponent<ContactRecorder>()));
      if (rb && &rb->gameObject() != o.get())
        s.hearers.push_back(KeyOf(*rb->gameObject().GetComponent<ContactRecorder>()));
      w.active.insert(s.key);
      w.colliders.push_back(std::move(s));
    }
  return w;
}

Contacts BruteForce(const World& w, const PhysicsWorld& layers) {
  Contacts out;
  for (size_t i = 0; i < w.colliders.size(); ++i)
    for (size_t j = i + 1; j < w.colliders.size(); ++j) {
      const Seen& a = w.colliders[i];
      const Seen& b = w.colliders[j];
      if (!Touch(a, b, layers)) continue;
      std::vector<Hearing>& heard = out[std::minmax(a.key, b.key)];
      for (Key r : a.hearers) heard.push_back({r, b.key});
      for (Key r : b.hearers) heard.push_back({r, a.key});
    }
  return out;
}

// Applies the rule at the moment the scene searches (a fixed step runs every FixedUpdate, then
// the search), and destroys what it is asked to after the step, as game code does in Update.
class Referee : public ComponentOf<Referee> {
 public:
  World world;
  Contacts contacts;
  std::vector<Ref<Collider>> doomed;

  void FixedUpdate() override {
    world = See(scene());
    contacts = BruteForce(world, scene().physics());
  }
  void Update() override {
    for (const Ref<Collider>& c : doomed)
      if (Collider* alive = c.get()) scene().Destroy(*alive);
    doomed.clear();
  }
};

// --- the crowd

struct SearchCase {
  const char* name;
  uint64_t seed;
  int colliders;  // at the start
  float spread;   // roots stand within this many metres of the origin on X and Z
  int frames = 200;
};

class ContactSearch : public EngineTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  Random rng{GetParam().seed};
  int frame = 0;
  int nextName = 0;
  std::map<Key, std::string> names;  // every collider ever made, for messages after it is gone
  std::vector<std::string> changes;  // what this frame did, for messages
  Contacts last;                     // the rule's contacts after the last step
  struct Drifter {
    Ref<GameObject> object;
    Vec3 velocity;  // metres per step
  };
  std::vector<Drifter> drifters;
  Ref<GameObject> ground, lake;  // never destroyed
  Referee* referee = nullptr;     // on the ground

  // --- randomness
  float Uniform(float lo, float hi) { return rng.Range(lo, hi); }
  bool Chance(float p) { return rng.Value() < p; }
  template <class T>
  T* Pick(const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(from.size())))];
  }
  Vec3 Spot() {
    const float s = GetParam().spread;
    return {Uniform(-s, s), Uniform(-1.5f, 2.5f), Uniform(-s, s)};
  }
  Vec3 Offset() { return {Uniform(-3, 3), Uniform(-1, 1), Uniform(-3, 3)}; }
  Quat Turn() { return Quat::Euler(Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)); }
  Vec3 Stretch() { return {Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)}; }

  // --- the scene
  bool Special(const GameObject& o) const { return &o == ground.get() || &o == lake.get(); }
  // Live objects; `plain` leaves out the ground and the lake, which stay big triggers throughout.
  std::vector<GameObject*> Objects(bool plain = false) const {
    std::vector<GameObject*> out;
    for (const auto& o : scene->objects())
      if (!o->IsDestroyed() && !(plain && Special(*o))) out.push_back(o.get());
    return out;
  }
  template <class T>
  std::vector<T*> All(bool plain = false) const {
    std::vector<T*> out;
    for (GameObject* o : Objects(plain))
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  // Every object carries a recorder from the frame it is made in, and gets its colliders later:
  // the recorder has started before anything on the object can touch.
  GameObject& NewObject(GameObject* parent) {
    GameObject& o = scene->CreateObject("o" + std::to_string(nextName++), parent);
    o.AddComponent<ContactRecorder>();
    return o;
  }
  template <class Shape>
  Shape& Named(Shape& c) {
    names[KeyOf(c)] = Describe(c);
    return c;
  }
  Collider& AddCollider(GameObject& o) {
    Collider* c;
    if (Chance(0.55f)) {
      auto& box = Named(o.AddComponent<BoxCollider>());
      box.SetSize({Uniform(0.3f, 4), Uniform(0.3f, 3), Uniform(0.3f, 4)});
      c = &box;
    } else {
      auto& ball = Named(o.AddComponent<SphereCollider>());
      ball.SetRadius(Uniform(0.2f, 2));
      c = &ball;
    }
    if (Chance(0.3f)) c->SetCenter(Offset() * 0.5f);
    c->SetTrigger(Chance(0.4f));
    if (Chance(0.4f)) c->SetLayer(static_cast<uint8_t>(rng.Range(1, kLayersUsed)));
    return *c;
  }
  void Note(const std::string& what, const GameObject& o) { changes.push_back(what + " " + o.name()); }
  void Note(const std::string& what, const Component& c) {
    const auto* collider = dynamic_cast<const Collider*>(&c);
    changes.push_back(what + " " + (collider ? Describe(*collider) : c.gameObject().name() + ".body"));
  }

  // The crowd's objects: roots, children, grandchildren; about a tenth of the roots drift.
  void BuildObjects() {
    const int count = GetParam().colliders * 2 / 3;
    for (int i = 0; i < count; ++i) {
      GameObject* parent = i > 0 && Chance(0.35f) ? Pick(Objects()) : nullptr;
      GameObject& o = NewObject(parent);
      o.SetLocalPosition(parent ? Offset() : Spot());
      if (Chance(0.4f)) o.SetLocalRotation(Turn());
      if (Chance(0.2f)) o.SetLocalScale(Stretch());
      if (!parent && Chance(0.12f)) drifters.push_back({&o, {Uniform(-0.4f, 0.4f), 0, Uniform(-0.4f, 0.4f)}});
    }
    // Layer 1 is a crowd that never touches itself nor layer 2.
    scene->physics().SetLayersTouch(1, 1, false);
    scene->physics().SetLayersTouch(1, 2, false);
    GameObject& g = NewObject(nullptr);
    g.SetLocalPosition({0, -0.5f, 0});
    ground = &g;
    referee = &g.AddComponent<Referee>();
    GameObject& l = NewObject(nullptr);
    l.SetLocalPosition(Spot());
    lake = &l;
  }
  // A quarter of the objects become bodies; colliders go anywhere, so bodies get several, on
  // themselves and on their children.
  void AddCollidersAndBodies() {
    auto& floor = Named(ground->AddComponent<BoxCollider>());  // 25 x 25 cells
    floor.SetSize({200, 1, 200});
    floor.SetTrigger(true);
    lake->AddComponent<Rigidbody>();
    auto& water = Named(lake->AddComponent<SphereCollider>());  // 36 m across
    water.SetRadius(18);
    water.SetTrigger(true);

    const std::vector<GameObject*> objects = Objects(true);
    for (GameObject* o : objects)
      if (Chance(0.25f)) {
        o->AddComponent<Rigidbody>();
        if (Chance(0.7f)) AddCollider(*o);
      }
    for (auto n = All<Collider>().size(); n < static_cast<size_t>(GetParam().colliders); ++n)
      AddCollider(*Pick(objects));
  }

  // --- changes between steps

  // Bodies come and go and objects change parents while their colliders touch: the objects that
  // start or stop hearing a lasting contact hear it begin or end.

  void Move() {
    GameObject* o = Pick(Objects());
    if (!o) return;
    o->SetLocalPosition(Chance(0.1f) ? (o->parent() ? Offset() : Spot())
                                     : o->localPosition() + Vec3{Uniform(-2, 2), Uniform(-0.5f, 0.5f), Uniform(-2, 2)});
    Note("move", *o);
  }
  void MoveInTheWorld() {
    GameObject* o = Pick(Objects());
    if (!o) return;
    o->SetPosition(o->Position() + Vec3{Uniform(-1, 1), 0, Uniform(-1, 1)});
    o->SetRotation(Quat::Yaw(Uniform(-30, 30)) * o->Rotation());
    Note("move in the world", *o);
  }
  void TurnOne() {
    GameObject* o = Pick(Objects());
    if (!o) return;
    o->SetLocalRotation(Chance(0.5f) ? Turn() : Quat::Yaw(Uniform(0, 360)));
    Note("turn", *o);
  }
  void ScaleOne() {
    GameObject* o = Pick(Objects());
    if (!o) return;
    o->SetLocalScale(Chance(0.3f) ? Vec3{1, 1, 1} : Stretch());
    Note("scale", *o);
  }
  void SetSameAgain() {
    GameObject* o = Pick(Objects());
    if (!o) return;
    o->SetLocalPosition(o->localPosition());
    o->SetLocalRotation(o->localRotation());
    o->SetLocalScale(o->localScale());
    o->SetActive(o->activeSelf());
    for (Collider* c : o->GetComponents<Collider>()) {
      c->SetEnabled(c->enabled());
      c->SetTrigger(c->isTrigger());
      c->SetCenter(c->center());
      if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(box->size());
      if (auto* ball = dynamic_cast<SphereCollider*>(c)) ball->SetRadius(ball->radius());
    }
    Note("set again", *o);
  }
  void Reparent() {
    GameObject* o = Pick(Objects(true));
    GameObject* parent = Chance(0.3f) ? nullptr : Pick(Objects());
    if (!o || parent == o || (parent && parent->IsDescendantOf(*o))) return;
    o->SetParent(parent, Chance(0.7f));
    Note("re-parent under " + (parent ? parent->name() : std::string("the root")), *o);
  }
  // Switches off as often as on: picks among those that are off as often as among all.
  void SwitchActive() {
    std::vector<GameObject*> off;
    for (GameObject* o : Objects(true))
      if (!o->activeSelf()) off.push_back(o);
    GameObject* o = Chance(0.5f) ? Pick(off) : Pick(Objects(true));
    if (!o) return;
    o->SetActive(!o->activeSelf());
    Note(o->activeSelf() ? "activate" : "deactivate", *o);
  }
  template <class T>
  void Switch() {
    std::vector<T*> off;
    for (T* t : All<T>())
      if (!t->enabled()) off.push_back(t);
    T* t = Chance(0.5f) ? Pick(off) : Pick(All<T>());
    if (!t) return;
    t->SetEnabled(!t->enabled());
    Note(t->enabled() ? "switch on" : "switch off", *t);
  }
  void SwitchCollider() { Switch<Collider>(); }
  void SwitchBody() { Switch<Rigidbody>(); }
  void Reshape() {
    Collider* c = Pick(All<Collider>(true));
    if (!c) return;
    if (Chance(0.3f)) c->SetCenter(Offset() * 0.5f);
    Resize(*c, 1);
    Note("reshape", *c);
  }
  void Resize(Collider& c, float factor) {
    if (auto* box = dynamic_cast<BoxCollider*>(&c))
      box->SetSize({Uniform(0.3f, 4) * factor, Uniform(0.3f, 3), Uniform(0.3f, 4) * factor});
    else if (auto* ball = dynamic_cast<SphereCollider*>(&c))
      ball->SetRadius(Uniform(0.2f, 2) * factor);
  }
  // Past the grid's limit and back: grows a collider twelvefold, or shrinks one that was grown.
  void GrowOrShrink() {
    std::vector<Collider*> grown;
    for (Collider* c : All<Collider>(true))
      if (c->GetWorldShape().AabbHalf().x > scene->settings().triggerCellSize) grown.push_back(c);
    const bool shrink = Chance(0.5f);
    Collider* c = shrink ? Pick(grown) : Pick(All<Collider>(true));
    if (!c) return;
    Resize(*c, shrink ? 1 : 12);
    Note(shrink ? "shrink" : "grow", *c);
  }
  // Destroys a collider, before the step or after it, and makes the same one again first thing in
  // the next frame. The new one often takes the old one's reference slot; destroyed after the step,
  // the old one's contacts are still on the scene's list when the new one's begin, and must be
  // told apart from them.
  struct Replacement {
    Ref<GameObject> object;
    bool box;
    Vec3 size;
    float radius;
    Vec3 center;
    bool trigger;
  };
  std::vector<Replacement> replacements;
  void Replace() {
    Collider* c = Pick(All<Collider>(true));
    if (!c) return;
    auto* box = dynamic_cast<BoxCollider*>(c);
    auto* ball = dynamic_cast<SphereCollider*>(c);
    replacements.push_back({&c->gameObject(), box != nullptr, box ? box->size() : Vec3{}, ball ? ball->radius() : 0,
                            c->center(), c->isTrigger()});
    if (Chance(0.5f)) {
      scene->Destroy(*c);
      Note("replace", *c);
    } else {
      referee->doomed.push_back(c);
      Note("replace after the step", *c);
    }
  }
  void MakeReplacements() {
    for (const Replacement& r : replacements) {
      GameObject* o = r.object.get();
      if (!o || o->IsDestroyed()) continue;
      Collider* c;
      if (r.box) {
        auto& box = Named(o->AddComponent<BoxCollider>());
        box.SetSize(r.size);
        c = &box;
      } else {
        auto& ball = Named(o->AddComponent<SphereCollider>());
        ball.SetRadius(r.radius);
        c = &ball;
      }
      c->SetCenter(r.center);
      c->SetTrigger(r.trigger);
      Note("make again", *c);
    }
    replacements.clear();
  }
  static constexpr int32_t kLayersUsed = 3;
  void Relayer() {
    Collider* c = Pick(All<Collider>(true));
    if (!c) return;
    c->SetLayer(static_cast<uint8_t>(rng.Range(0, kLayersUsed)));
    Note("to layer " + std::to_string(c->layer()), *c);
  }
  // Two layers start or stop touching: every pair of theirs begins or ends on the next step.
  void FlipLayers() {
    const auto a = static_cast<uint8_t>(rng.Range(0, kLayersUsed));
    const auto b = static_cast<uint8_t>(rng.Range(0, kLayersUsed));
    const bool touch = !scene->physics().LayersTouch(a, b);
    scene->physics().SetLayersTouch(a, b, touch);
    changes.push_back("layers " + std::to_string(a) + " and " + std::to_string(b) + (touch ? " touch" : " no longer touch"));
  }
  void FlipTrigger() {
    Collider* c = Pick(All<Collider>(true));
    if (!c) return;
    c->SetTrigger(!c->isTrigger());
    Note(c->isTrigger() ? "make trigger" : "make solid", *c);
  }
  void AddColliderSomewhere() {
    if (GameObject* o = Pick(Objects(true))) Note("add", AddCollider(*o));
  }
  void DestroyObject() {
    GameObject* o = Pick(Objects(true));
    if (!o) return;
    scene->Destroy(*o);
    Note("destroy", *o);
  }
  void DestroyCollider() {
    Collider* c = Pick(All<Collider>(true));
    if (!c) return;
    scene->Destroy(*c);
    Note("destroy", *c);
  }
  void AddBody() {
    GameObject* o = Pick(Objects(true));
    if (!o || o->GetComponent<Rigidbody>()) return;
    o->AddComponent<Rigidbody>();
    Note("add a body to", *o);
  }
  void DestroyBody() {
    Rigidbody* b = Pick(All<Rigidbody>(true));
    if (!b) return;
    scene->Destroy(*b);
    Note("destroy", *b);
  }
  void Nothing() {}

  void ChangeSomething() {
    struct Weighted {
      int weight;
      void (ContactSearch::*change)();
    };
    using S = ContactSearch;
    static constexpr Weighted kChanges[] = {
        {6, &S::Move},           {2, &S::MoveInTheWorld}, {2, &S::TurnOne},         {2, &S::ScaleOne},
        {4, &S::SetSameAgain},   {2, &S::Reparent},       {2, &S::SwitchActive},    {2, &S::SwitchCollider},
        {2, &S::SwitchBody},     {4, &S::Reshape},        {2, &S::FlipTrigger},     {4, &S::AddColliderSomewhere},
        {1, &S::DestroyObject},  {2, &S::DestroyCollider}, {2, &S::AddBody},        {1, &S::DestroyBody},
        {1, &S::GrowOrShrink},   {1, &S::Replace},        {2, &S::Relayer},         {1, &S::FlipLayers},
        {3, &S::Nothing}};
    int total = 0;
    for (const Weighted& w : kChanges) total += w.weight;
    int roll = rng.Range(0, total);
    for (const Weighted& w : kChanges) {
      if (roll < w.weight) return (this->*w.change)();
      roll -= w.weight;
    }
  }
  void Drift() {
    const float s = GetParam().spread;
    for (auto& [ref, velocity] : drifters) {
      GameObject* o = ref.get();
      if (!o || o->IsDestroyed()) continue;
      const Vec3 p = o->localPosition() + velocity;
      if (std::abs(p.x) > s) velocity.x = -velocity.x;
      if (std::abs(p.z) > s) velocity.z = -velocity.z;
      o->SetLocalPosition(p);
    }
    if (frame % 7 == 0) lake->SetLocalPosition(lake->localPosition() + Vec3{Uniform(-3, 3), 0, Uniform(-3, 3)});
  }
  // New objects come after the changes, under parents still active, so that their recorders
  // start in this frame.
  void MaybeCreate() {
    if (!Chance(0.3f)) return;
    std::vector<GameObject*> parents;
    for (GameObject* o : Objects())
      if (o->activeInHierarchy()) parents.push_back(o);
    GameObject* parent = Chance(0.5f) ? Pick(parents) : nullptr;
    GameObject& fresh = NewObject(parent);
    fresh.SetLocalPosition(parent ? Offset() : Spot());
    Note("create", fresh);
  }

  // --- checking a step

  std::string Name(const ContactRecorder& r) const { return r.gameObject().name(); }
  std::string Name(Key collider) const {
    auto it = names.find(collider);
    return it != names.end() ? it->second : "collider " + std::to_string(collider >> 32);
  }
  template <class K, class Describer>
  static void Compare(const std::string& who, const std::map<K, int>& got, const std::map<K, int>& want,
                      Describer describe, std::vector<std::string>& faults) {
    std::set<K> keys;
    for (const auto& entry : got) keys.insert(entry.first);
    for (const auto& entry : want) keys.insert(entry.first);
    for (const K& k : keys) {
      const int g = got.contains(k) ? got.at(k) : 0;
      const int w = want.contains(k) ? want.at(k) : 0;
      if (g != w)
        faults.push_back(who + " " + describe(k) + " " + std::to_string(g) + " time(s), the rule says " +
                         std::to_string(w));
    }
  }

  // Runs one frame of one fixed step and compares it with the rule. False: it differed.
  bool StepAndCheck() {
    const uint64_t steps = scene->time().fixedStepCount;
    scene->Frame(scene->settings().fixedDeltaTime);
    EXPECT_EQ(scene->time().fixedStepCount, steps + 1) << "each frame is to run one fixed step";

    std::map<Key, ContactRecorder*> recorders;
    for (const auto& o : scene->objects()) {
      auto* r = o->GetComponent<ContactRecorder>();
      EXPECT_TRUE(r && r->IsStarted()) << o->name() << ": a recorder that has not started misses contacts";
      if (r) recorders[KeyOf(*r)] = r;
    }
    const World& world = referee->world;
    const Contacts& now = referee->contacts;
    std::vector<std::string> faults;

    if (scene->physics().ContactCount() != now.size())
      faults.push_back("the scene keeps " + std::to_string(scene->physics().ContactCount()) +
                       " contacts, testing every pair gives " + std::to_string(now.size()));

    // What each recorder should have heard in this step, and should be touching after it.
    std::map<Key, Heard> hooks;
    std::map<Key, std::map<Key, int>> touching;
    // A lasting contact goes on for those who heard it begin; an object that starts hearing it
    // (a collider came under its body) hears it begin, one that stops hearing it hears it end.
    static const std::vector<Hearing> kNobody;
    for (const auto& [pair, heard] : now) {
      auto before = last.find(pair);
      const std::vector<Hearing>& earlier = before == last.end() ? kNobody : before->second;
      auto heardBefore = [&earlier](const Hearing& h) {
        return std::find(earlier.begin(), earlier.end(), h) != earlier.end();
      };
      for (const Hearing& h : heard) {
        ++hooks[h.recorder][{heardBefore(h) ? kStayed : kEntered, h.other}];
        ++touching[h.recorder][h.other];
      }
      for (const Hearing& h : earlier)
        if (std::find(heard.begin(), heard.end(), h) == heard.end()) ++hooks[h.recorder][{kExited, h.other}];
    }
    // An ended contact says Exit to those who heard it, unless a side is gone or switched off:
    // then it says nothing, and the recorders are told here.
    for (const auto& [pair, heard] : last) {
      if (now.contains(pair)) continue;
      const bool silent = !world.active.contains(pair.first) || !world.active.contains(pair.second);
      for (const Hearing& h : heard) {
        if (!silent) {
          ++hooks[h.recorder][{kExited, h.other}];
        } else if (auto it = recorders.find(h.recorder); it != recorders.end() && !it->second->Forget(h.other)) {
          faults.push_back(Name(*it->second) + " heard Exit from " + Name(h.other) +
                           ", which was destroyed or switched off and should have said nothing more");
        }
      }
    }

    auto hookFrom = [this](const std::pair<int, Key>& k) {
      return std::string(kHookName[k.first]) + " from " + Name(k.second);
    };
    auto collider = [this](Key k) { return Name(k); };
    for (auto& [key, r] : recorders) {
      for (const std::string& s : r->impossible) faults.push_back(Name(*r) + " heard " + s);
      Compare(Name(*r) + " heard", r->heard, hooks[key], hookFrom, faults);
      Compare(Name(*r) + " touches", r->touching, touching[key], collider, faults);
      r->heard.clear();
      r->impossible.clear();
    }
    last = now;
    if (faults.empty()) return true;

    std::ostringstream message;
    message << "seed " << GetParam().seed << ", frame " << frame << ":\n";
    for (size_t i = 0; i < faults.size() && i < 12; ++i) message << "  " << faults[i] << "\n";
    if (faults.size() > 12) message << "  ... and " << faults.size() - 12 << " more\n";
    message << "this frame's changes:";
    for (const std::string& c : changes) message << " [" << c << "]";
    ADD_FAILURE() << message.str();
    return false;
  }
};

TEST_P(ContactSearch, AgreesWithTestingEveryPairAfterEveryStep) {
  BuildObjects();
  scene->Frame(scene->settings().fixedDeltaTime);  // the recorders start
  AddCollidersAndBodies();
  ASSERT_TRUE(StepAndCheck()) << "the crowd as built";
  const int changesPerFrame = 1 + GetParam().colliders / 25;
  for (frame = 1; frame <= GetParam().frames; ++frame) {
    changes.clear();
    MakeReplacements();
    Drift();
    for (int i = 0; i < changesPerFrame; ++i) ChangeSomething();
    MaybeCreate();
    if (!StepAndCheck()) return;  // the first step that differs says it all
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, ContactSearch,
                         ::testing::Values(SearchCase{"Few1", 1, 40, 24}, SearchCase{"Few2", 7, 40, 24},
                                           SearchCase{"FewAndClose", 2024, 40, 12}, SearchCase{"Many1", 3, 300, 90},
                                           SearchCase{"Many2", 99, 300, 60}),
                         ByName());

// Ray casts and overlap queries read what the search keeps of colliders that did not change since
// the last step: between changes and steps alike they must answer what asking every collider does.
TEST_P(ContactSearch, QueriesAgreeWithAskingEveryCollider) {
  BuildObjects();
  scene->Frame(scene->settings().fixedDeltaTime);
  AddCollidersAndBodies();
  auto everyCollider = [this] {
    std::vector<Collider*> out;
    for (const auto& o : scene->objects())
      for (Collider* c : o->GetComponents<Collider>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
  };
  auto ask = [&](const char* when) {
    const std::vector<Collider*> all = everyCollider();
    for (int q = 0; q < 8; ++q) {
      const bool triggers = Chance(0.5f);
      // A ray from above the crowd down through it, slanted.
      const Vec3 from = Spot() + Vec3{0, 30, 0};
      const Vec3 toward = (Spot() - from).Normalized();
      const Ray ray{from, toward};
      const float reach = Uniform(10, 80);
      std::optional<float> nearest;
      for (Collider* c : all) {
        if (c->isTrigger() && !triggers) continue;
        const std::optional<float> t = RayHitDistance(ray, c->GetWorldShape());
        if (t && *t <= reach && (!nearest || *t < *nearest)) nearest = t;
      }
      const auto hit = scene->physics().Raycast(ray, reach, triggers);
      ASSERT_EQ(hit.has_value(), nearest.has_value()) << "seed " << GetParam().seed << ", frame " << frame << ", " << when;
      if (hit) {
        EXPECT_NEAR(hit->distance, *nearest, 1e-4f) << "seed " << GetParam().seed << ", frame " << frame;
      }

      WorldShape probe;
      probe.kind = Chance(0.5f) ? WorldShape::Kind::Sphere : WorldShape::Kind::Box;
      probe.center = Spot();
      probe.radius = Uniform(0.5f, 6);
      probe.halfExtents = Stretch() * 2.0f;
      const Quat turn = Turn();
      probe.axes[0] = turn * Vec3{1, 0, 0};
      probe.axes[1] = turn * Vec3{0, 1, 0};
      probe.axes[2] = turn * Vec3{0, 0, 1};
      std::set<const Collider*> expected;
      for (Collider* c : all) {
        if ((triggers || !c->isTrigger()) && ShapesOverlap(probe, c->GetWorldShape())) expected.insert(c);
      }
      const std::vector<Collider*> found = scene->physics().Overlap(probe, triggers);
      EXPECT_EQ(std::set<const Collider*>(found.begin(), found.end()), expected)
          << "seed " << GetParam().seed << ", frame " << frame << ", " << when;
      EXPECT_EQ(found.size(), expected.size()) << "each collider once";
    }
  };
  const int changesPerFrame = 1 + GetParam().colliders / 25;
  for (frame = 1; frame <= GetParam().frames / 4; ++frame) {
    changes.clear();
    MakeReplacements();
    Drift();
    for (int i = 0; i < changesPerFrame; ++i) ChangeSomething();
    MaybeCreate();
    ask("before the step");
    scene->Frame(scene->settings().fixedDeltaTime);
    ask("after the step");
    if (HasFatalFailure() || HasFailure()) return;
  }
}

// --- a collider that changes body while it touches
//
// The feet hang from the walker's body through its hip and stand in the gate, a body of its own,
// so their contact lasts whichever body the feet belong to. Each case moves the feet to another
// body while they touch; then the gate leaves. Every object that heard the contact begin must hear
// it end, and none may hear it last or end without having heard it begin.

struct BodyMove {
  const char* name;
  std::function<void(Scene&, GameObject& walker, GameObject& hip, GameObject& feet, GameObject& cart)> change;
};

class ListenersOfAMovedCollider : public EngineTest, public ::testing::WithParamInterface<BodyMove> {};

TEST_P(ListenersOfAMovedCollider, HearItBeginBeforeItLastsAndHearItEnd) {
  auto make = [&](const char* name, GameObject* parent) -> GameObject& {
    GameObject& o = scene->CreateObject(name, parent);
    o.AddComponent<ContactRecorder>();
    return o;
  };
  GameObject& walker = make("walker", nullptr);
  GameObject& hip = make("hip", &walker);
  GameObject& feet = make("feet", &hip);
  GameObject& gate = make("gate", nullptr);
  GameObject& cart = make("cart", nullptr);
  cart.SetLocalPosition({50, 0, 0});
  Frames(1);  // the recorders start
  walker.AddComponent<Rigidbody>();
  feet.AddComponent<SphereCollider>();
  gate.AddComponent<Rigidbody>();
  gate.AddComponent<BoxCollider>().SetTrigger(true);
  cart.AddComponent<Rigidbody>();
  Frames(1);
  ASSERT_EQ(walker.GetComponent<ContactRecorder>()->touching.size(), 1u) << "the walker hears its feet enter the gate";

  GetParam().change(*scene, walker, hip, feet, cart);
  Frames(1);  // the feet still stand in the gate
  gate.SetLocalPosition({0, 0, -100});
  Frames(1);

  for (GameObject* o : {&walker, &hip, &feet, &gate, &cart}) {
    const auto& r = *o->GetComponent<ContactRecorder>();
    std::string wrong;
    for (const std::string& s : r.impossible) wrong += "\n  " + s;
    EXPECT_TRUE(r.impossible.empty()) << o->name() << " heard:" << wrong;
    EXPECT_TRUE(r.touching.empty()) << o->name() << " heard the feet enter the gate and never heard them leave";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ListenersOfAMovedCollider,
    ::testing::Values(
        BodyMove{"BodyDestroyed",
                 [](Scene& s, GameObject& walker, GameObject&, GameObject&, GameObject&) {
                   s.Destroy(*walker.GetComponent<Rigidbody>());
                 }},
        BodyMove{"BodyAddedBetween",
                 [](Scene&, GameObject&, GameObject& hip, GameObject&, GameObject&) { hip.AddComponent<Rigidbody>(); }},
        BodyMove{"MovedUnderAnotherBody",
                 [](Scene&, GameObject&, GameObject&, GameObject& feet, GameObject& cart) { feet.SetParent(&cart); }}),
    ByName());

}  // namespace
}  // namespace vantor::test
