#pragma once
// Colliders, bodies, trigger contacts and ray casts.
//
// A contact between two colliders is reported when at least one of them is a trigger and at least
// one belongs to a body (a Rigidbody on its object or an ancestor); colliders of the same body never
// touch each other. Contacts are found once per fixed step: OnTriggerEnter on the step they begin,
// OnTriggerStay on every later step they last, OnTriggerExit on the first step they are over. Both
// objects hear of it, each with the other collider. A collider that is destroyed or deactivated while
// touching reports nothing more. Contacts of one step are reported in a fixed order, so runs repeat.
//
// The broad phase is a uniform grid on the ground plane (XZ); its cost grows with the number of
// colliders and contacts, not with the number of pairs.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantor {

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  Vec3 velocity;
  bool isKinematic = true;

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// A collider's shape in world space.
struct WorldShape {
  enum class Kind : uint8_t { Sphere, Box };
  Kind kind = Kind::Sphere;
  Vec3 center;
  float radius = 0;      // sphere
  Vec3 halfExtents;      // box, along its three axes
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 AabbHalf() const;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // local offset from the object's origin
  virtual WorldShape GetWorldShape() const = 0;
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  void EngineAttach() override;
  void EngineDetach() override;

 private:
  friend class PhysicsWorld;
  uint32_t physicsIndex_ = UINT32_MAX;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 size{1, 1, 1};  // full edge lengths, in the object's local axes
  WorldShape GetWorldShape() const override;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  WorldShape GetWorldShape() const override;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
std::optional<float> RayHitDistance(const Ray& ray, const WorldShape& shape);

class PhysicsWorld {
 public:
  explicit PhysicsWorld(float cellSize);

  void Add(Collider& c);
  void Remove(Collider& c);
  // Finds this step's contacts and reports what began, lasted and ended.
  void Step();
  // Something changed which colliders belong to which body.
  void BodiesChanged() { bodiesDirty_ = true; }

  // The nearest active collider the ray hits within maxDistance (triggers included unless asked).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, bool hitTriggers = true) const;
  // Every active collider overlapping the shape.
  std::vector<Collider*> Overlap(const WorldShape& shape, bool includeTriggers = true) const;

  size_t ColliderCount() const { return colliders_.size(); }
  // The body the collider belongs to (on its object or an ancestor), as of this step.
  Rigidbody* BodyOf(const Collider& c) const;
  size_t ContactCount() const { return contacts_.size(); }

 private:
  template <void (Component::*Hook)(Collider&)>
  void Tell(Collider& self, Collider& other) const;
  template <void (Component::*Hook)(Collider&)>
  void TellBoth(const Ref<Collider>& a, const Ref<Collider>& b) const;

  struct Proxy {
    Collider* collider;
    WorldShape shape;
    Vec3 min, max;
    const Rigidbody* body;
    bool trigger;
    RefId id;  // the collider's, read while building the proxy so that pair tests need not
  };
  struct Contact {
    uint64_t key;  // the two colliders' slots, lower first
    Ref<Collider> a, b;
  };
  // One cell a proxy covers, with what the cell scan needs of it, so that the scan reads the
  // entries one after the other instead of jumping between proxies.
  struct Entry {
    int32_t cx, cz;
    uint32_t proxy;
    bool body;
    bool trigger;
    const Rigidbody* bodyOf;
    Vec3 min, max;
  };
  void BuildProxies();
  void FindContacts();
  void TestPair(uint32_t i, uint32_t j);
  void Report();
  int32_t Cell(float v) const;

  float cellSize_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;  // per collider, refreshed when bodies change
  bool bodiesDirty_ = true;

  // Per-step buffers, kept to avoid allocating in steady state.
  std::vector<Proxy> proxies_;
  std::vector<uint32_t> large_;  // proxies too big for the grid, tested against every body
  std::vector<Entry> entries_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> bucketStart_;
  std::vector<Contact> found_;
  std::vector<Contact> contacts_;  // last step's, sorted by key
  struct Event {
    int kind;  // 0 begin, 1 stay, 2 end
    size_t index;
  };
  std::vector<Event> events_;
  std::vector<Contact> ended_;
};

}  // namespace vantor
