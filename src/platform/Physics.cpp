#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

// --- shapes

Vec3 WorldShape::AabbHalf() const {
  if (kind == Kind::Sphere) return {radius, radius, radius};
  Vec3 h;
  for (int i = 0; i < 3; ++i) {
    Vec3 a = axes[i] * (i == 0 ? halfExtents.x : i == 1 ? halfExtents.y : halfExtents.z);
    h += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
  }
  return h;
}

WorldShape BoxCollider::GetWorldShape() const {
  const GameObject::Pose pose = gameObject().WorldPose();
  const Quat r = pose.rotation;
  const Vec3 s = pose.scale;
  WorldShape w;
  w.kind = WorldShape::Kind::Box;
  w.center = pose.TransformPoint(center);
  w.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  w.axes[0] = r * Vec3{1, 0, 0};
  w.axes[1] = r * Vec3{0, 1, 0};
  w.axes[2] = r * Vec3{0, 0, 1};
  return w;
}

WorldShape SphereCollider::GetWorldShape() const {
  const GameObject::Pose pose = gameObject().WorldPose();
  const Vec3 s = pose.scale;
  WorldShape w;
  w.kind = WorldShape::Kind::Sphere;
  w.center = pose.TransformPoint(center);
  w.radius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return w;
}

namespace {

float Component3(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

bool SphereBox(const WorldShape& s, const WorldShape& b) {
  Vec3 d = s.center - b.center;
  Vec3 closest = b.center;
  for (int i = 0; i < 3; ++i) {
    float h = Component3(b.halfExtents, i);
    float t = std::clamp(d.Dot(b.axes[i]), -h, h);
    closest += b.axes[i] * t;
  }
  return (s.center - closest).SqrLength() <= s.radius * s.radius;
}

// Separating axes of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float ra, rb;
  float R[3][3], AbsR[3][3];
  const float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = a.axes[i].Dot(b.axes[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + eps;
    }
  Vec3 tw = b.center - a.center;
  float t[3] = {tw.Dot(a.axes[0]), tw.Dot(a.axes[1]), tw.Dot(a.axes[2])};
  float ae[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  float be[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    ra = ae[i];
    rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    ra = ae[0] * AbsR[0][i] + ae[1] * AbsR[1][i] + ae[2] * AbsR[2][i];
    rb = be[i];
    if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
      rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (a.kind == K::Sphere) return SphereBox(a, b);
  if (b.kind == K::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

std::optional<float> RayHitDistance(const Ray& ray, const WorldShape& shape) {
  if (shape.kind == WorldShape::Kind::Sphere) {
    Vec3 m = ray.origin - shape.center;
    float b = m.Dot(ray.direction);
    float c = m.SqrLength() - shape.radius * shape.radius;
    if (c > 0 && b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    return std::max(t, 0.0f);
  }
  // Slabs in the box's own axes.
  Vec3 p = shape.center - ray.origin;
  float tmin = 0, tmax = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float e = shape.axes[i].Dot(p);
    float f = shape.axes[i].Dot(ray.direction);
    float h = Component3(shape.halfExtents, i);
    if (std::fabs(f) > 1e-9f) {
      float t1 = (e + h) / f, t2 = (e - h) / f;
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return std::nullopt;
    } else if (-e - h > 0 || -e + h < 0) {
      return std::nullopt;
    }
  }
  return tmin;
}

// --- components

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Rigidbody::EngineAttach() { scene().physics().BodiesChanged(); }
void Rigidbody::EngineDetach() { scene().physics().BodiesChanged(); }
void Collider::EngineAttach() { scene().physics().Add(*this); }
void Collider::EngineDetach() { scene().physics().Remove(*this); }

// --- world

PhysicsWorld::PhysicsWorld(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 8.0f) {}

void PhysicsWorld::Add(Collider& c) {
  c.physicsIndex_ = static_cast<uint32_t>(colliders_.size());
  colliders_.push_back(&c);
  // A body added later (even in the same copy of a template) marks every collider for a look.
  if (!bodiesDirty_) bodies_.push_back(c.attachedRigidbody());
}

void PhysicsWorld::Remove(Collider& c) {
  uint32_t i = c.physicsIndex_;
  if (i >= colliders_.size() || colliders_[i] != &c) return;
  // Contacts are reported in the order of their keys, so the colliders' own order may change.
  colliders_[i] = colliders_.back();
  colliders_[i]->physicsIndex_ = i;
  colliders_.pop_back();
  c.physicsIndex_ = UINT32_MAX;
  if (!bodiesDirty_) {
    bodies_[i] = bodies_.back();
    bodies_.pop_back();
  }
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  if (bodiesDirty_ || c.physicsIndex_ >= bodies_.size() || colliders_[c.physicsIndex_] != &c) return c.attachedRigidbody();
  return bodies_[c.physicsIndex_];
}

int32_t PhysicsWorld::Cell(float v) const { return static_cast<int32_t>(std::floor(v / cellSize_)); }

void PhysicsWorld::BuildProxies() {
  if (bodiesDirty_) {
    bodies_.resize(colliders_.size());
    for (size_t i = 0; i < colliders_.size(); ++i) bodies_[i] = colliders_[i]->attachedRigidbody();
    bodiesDirty_ = false;
  }
  proxies_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!c->IsActiveAndEnabled()) continue;
    const Rigidbody* body = bodies_[i];
    if (body && !body->IsActiveAndEnabled()) body = nullptr;
    WorldShape s = c->GetWorldShape();
    Vec3 h = s.AabbHalf();
    proxies_.push_back({c, s, s.center - h, s.center + h, body, c->isTrigger, c->refId()});
  }
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
  const Proxy& a = proxies_[i];
  const Proxy& b = proxies_[j];
  if (!(a.trigger || b.trigger) || !(a.body || b.body) || (a.body && a.body == b.body)) return;
  if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y || a.max.z < b.min.z ||
      b.max.z < a.min.z)
    return;
  if (!ShapesOverlap(a.shape, b.shape)) return;
  const uint32_t sa = a.id.slot, sb = b.id.slot;
  const Proxy& lo = sa < sb ? a : b;
  const Proxy& hi = sa < sb ? b : a;
  uint64_t key = (static_cast<uint64_t>(std::min(sa, sb)) << 32) | std::max(sa, sb);
  found_.push_back({key, Ref<Collider>::Known(lo.collider, lo.id), Ref<Collider>::Known(hi.collider, hi.id)});
}

void PhysicsWorld::FindContacts() {
  found_.clear();
  entries_.clear();
  large_.clear();
  // Colliders spanning many cells (the ground, a wide area) are tested against every body instead.
  const int64_t kMaxCells = 16;
  for (uint32_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    int32_t x0 = Cell(p.min.x), x1 = Cell(p.max.x), z0 = Cell(p.min.z), z1 = Cell(p.max.z);
    if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) {
      large_.push_back(i);
      continue;
    }
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t z = z0; z <= z1; ++z) entries_.push_back({x, z, i, p.body != nullptr, p.trigger, p.body, p.min, p.max});
  }

  // Counting sort of the entries into hashed buckets.
  size_t buckets = 16;
  while (buckets < entries_.size() * 2) buckets <<= 1;
  bucketStart_.assign(buckets + 1, 0);
  auto bucketOf = [buckets](const Entry& e) {
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(e.cx)) * 0x9E3779B1u ^
                 static_cast<uint64_t>(static_cast<uint32_t>(e.cz)) * 0x85EBCA77u;
    return static_cast<size_t>((h ^ (h >> 15)) & (buckets - 1));
  };
  for (const Entry& e : entries_) ++bucketStart_[bucketOf(e) + 1];
  for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  {
    // bucketStart_[b] is advanced while filling, then restored from the next bucket's start.
    for (const Entry& e : entries_) sorted_[bucketStart_[bucketOf(e)]++] = e;
    for (size_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
  }

  for (size_t b = 0; b < buckets; ++b) {
    uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
    for (uint32_t m = begin; m < end; ++m) {
      const Entry& em = sorted_[m];
      if (!em.body) continue;  // every pair has a body on one side: start from it
      for (uint32_t n = begin; n < end; ++n) {
        if (n == m) continue;
        const Entry& en = sorted_[n];
        if (en.cx != em.cx || en.cz != em.cz) continue;  // another cell in the same bucket
        if (en.body && en.proxy < em.proxy) continue;  // body pairs are tested from the lower index
        if (!(em.trigger || en.trigger) || em.bodyOf == en.bodyOf) continue;  // no contact possible
        if (em.max.x < en.min.x || en.max.x < em.min.x || em.max.z < en.min.z || en.max.z < em.min.z ||
            em.max.y < en.min.y || en.max.y < em.min.y)
          continue;
        // A pair sharing several cells is tested only in the cell holding its overlap's corner.
        int32_t ox = Cell(std::max(em.min.x, en.min.x)), oz = Cell(std::max(em.min.z, en.min.z));
        if (ox != em.cx || oz != em.cz) continue;
        TestPair(em.proxy, en.proxy);
      }
    }
  }
  for (uint32_t l : large_) {
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
      if (i == l) continue;
      bool otherLarge = std::binary_search(large_.begin(), large_.end(), i);
      if (otherLarge && i < l) continue;  // tested when the loop reaches the other one
      if (!proxies_[i].body && !proxies_[l].body) continue;
      TestPair(l, i);
    }
  }
  std::sort(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
  found_.erase(std::unique(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.key == b.key; }),
               found_.end());
}

namespace {
template <void (Component::*Hook)(Collider&)>
void TellObject(const GameObject& o, Collider& other) {
  if (!o.HearsContacts()) return;
  const auto& list = o.components();
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (c->HearsContacts() && c->IsStarted() && c->IsActiveAndEnabled()) (c->*Hook)(other);
  }
}
}  // namespace

template <void (Component::*Hook)(Collider&)>
void PhysicsWorld::Tell(Collider& self, Collider& other) const {
  GameObject& o = self.gameObject();
  TellObject<Hook>(o, other);
  // The body's object hears of its child colliders' contacts too.
  if (Rigidbody* body = BodyOf(self); body && &body->gameObject() != &o) TellObject<Hook>(body->gameObject(), other);
}

template <void (Component::*Hook)(Collider&)>
void PhysicsWorld::TellBoth(const Ref<Collider>& a, const Ref<Collider>& b) const {
  Collider* ca = a.get();
  Collider* cb = b.get();
  if (!ca || !cb) return;
  Tell<Hook>(*ca, *cb);
  Tell<Hook>(*cb, *ca);
}

void PhysicsWorld::Report() {
  // Merge last step's sorted contacts with this step's. Reporting happens after the lists are
  // swapped, so a hook that destroys or moves things cannot disturb the walk.
  events_.clear();
  ended_.clear();
  auto& events = events_;
  auto& ended = ended_;
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
      // Over: reported only when both colliders still exist and are active.
      Collider* a = contacts_[i].a.get();
      Collider* b = contacts_[i].b.get();
      if (a && b && a->IsActiveAndEnabled() && b->IsActiveAndEnabled()) {
        ended.push_back(contacts_[i]);
        events.push_back({2, ended.size() - 1});
      }
      ++i;
    } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
      events.push_back({0, j});
      ++j;
    } else {
      // Same slots; a collider freed last frame and a new one in its slot are two contacts.
      bool same = contacts_[i].a.id() == found_[j].a.id() && contacts_[i].b.id() == found_[j].b.id();
      events.push_back({same ? 1 : 0, j});
      ++i;
      ++j;
    }
  }
  contacts_.swap(found_);
  for (const Event& e : events) {
    if (e.kind == 2) {
      TellBoth<&Component::OnTriggerExit>(ended[e.index].a, ended[e.index].b);
    } else {
      const Contact c = contacts_[e.index];
      if (e.kind == 0)
        TellBoth<&Component::OnTriggerEnter>(c.a, c.b);
      else
        TellBoth<&Component::OnTriggerStay>(c.a, c.b);
    }
  }
}

void PhysicsWorld::Step() {
  BuildProxies();
  FindContacts();
  Report();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool hitTriggers) const {
  std::optional<RaycastHit> best;
  for (Collider* c : colliders_) {
    if (!c->IsActiveAndEnabled() || (c->isTrigger && !hitTriggers)) continue;
    WorldShape s = c->GetWorldShape();
    auto t = RayHitDistance(ray, s);
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = RaycastHit{c, ray.origin + ray.direction * *t, *t};
  }
  return best;
}

std::vector<Collider*> PhysicsWorld::Overlap(const WorldShape& shape, bool includeTriggers) const {
  std::vector<Collider*> out;
  for (Collider* c : colliders_) {
    if (!c->IsActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
    if (ShapesOverlap(shape, c->GetWorldShape())) out.push_back(c);
  }
  return out;
}

}  // namespace vantor
