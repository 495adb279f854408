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
  w.center = pose.TransformPoint(center());
  w.halfExtents = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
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
  w.center = pose.TransformPoint(center());
  w.radius = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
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

void Rigidbody::EngineAttach() {
  gameObject().hasBody_ = true;
  scene().physics().BodiesChanged();
}
void Rigidbody::EngineDetach() { scene().physics().BodiesChanged(); }
void Rigidbody::EngineEnabledChanged() { scene().physics().BodiesChanged(); }
void Collider::EngineAttach() { scene().physics().Add(*this); }
void Collider::EngineDetach() { scene().physics().Remove(*this); }
void Collider::EngineEnabledChanged() { scene().physics().Changed(*this); }

void Collider::Reshaped() {
  if (physicsIndex_ != UINT32_MAX) scene().physics().Changed(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Reshaped();
}

void Collider::SetLayer(uint8_t layer) {
  if (layer >= kLayers || layer == layer_) return;
  layer_ = layer;
  Reshaped();
}

void Collider::SetCenter(Vec3 c) {
  if (c == center_) return;
  center_ = c;
  Reshaped();
}

void BoxCollider::SetSize(Vec3 size) {
  if (size == size_) return;
  size_ = size;
  Reshaped();
}

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  Reshaped();
}

// --- world

PhysicsWorld::PhysicsWorld(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 8.0f) { touches_.fill(~uint32_t{0}); }

void PhysicsWorld::SetLayersTouch(uint8_t a, uint8_t b, bool touch) {
  if (a >= Collider::kLayers || b >= Collider::kLayers || LayersTouch(a, b) == touch) return;
  touches_[a] ^= uint32_t{1} << b;
  if (a != b) touches_[b] ^= uint32_t{1} << a;
  // Every pair is looked at again: those of the two layers begin or end.
  for (uint32_t r = 0; r < records_.size(); ++r)
    if (records_[r].collider) MarkDirty(r);
}

void PhysicsWorld::Add(Collider& c) {
  uint32_t r;
  if (!free_.empty()) {
    r = free_.back();
    free_.pop_back();
  } else {
    r = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
    shapes_.emplace_back();
    entrySlots_.emplace_back();
    bodyHears_.emplace_back();
    if (records_.size() > changedBits_.size() * 64) changedBits_.push_back(0);
  }
  Record& rec = records_[r];
  rec = Record{};
  rec.collider = &c;
  rec.object = &c.gameObject();
  rec.id = c.refId();
  rec.attached = bodiesDirty_ ? nullptr : c.attachedRigidbody();
  c.physicsIndex_ = r;
  c.gameObject().NoteCollider();
  ++live_;
  MarkDirty(r);
}

void PhysicsWorld::Remove(Collider& c) {
  if (!Holds(c)) return;
  const uint32_t r = c.physicsIndex_;
  Unlist(r);
  Record& rec = records_[r];
  rec.collider = nullptr;
  rec.attached = nullptr;
  rec.active = false;
  c.physicsIndex_ = UINT32_MAX;
  --live_;
  // Last step's contacts may still name the record: it is reused only after the next step.
  MarkDirty(r);
  freeing_.push_back(r);
}

void PhysicsWorld::MarkDirty(uint32_t r, bool moveOnly) {
  Record& rec = records_[r];
  if (rec.dirty) {
    rec.moveOnly = rec.moveOnly && moveOnly;
    return;
  }
  rec.dirty = true;
  rec.moveOnly = moveOnly;
  dirty_.push_back(r);
}

void PhysicsWorld::Changed(const Collider& c, bool moveOnly) {
  if (Holds(c)) MarkDirty(c.physicsIndex_, moveOnly);
}

void PhysicsWorld::MarkObject(const GameObject& o, bool moveOnly) {
  if (o.colliderRecord_ != 0) {
    const uint32_t r = o.colliderRecord_ - 1;
    // The record still holds a collider of this object: the only one, as the list is unchanged.
    if (r < records_.size() && records_[r].collider && records_[r].object == &o) {
      MarkDirty(r, moveOnly);
      return;
    }
    o.colliderRecord_ = 0;
  }
  uint32_t only = UINT32_MAX;
  int found = 0;
  o.ForEachIn(o.colliders_, [&](Component* component) {
    auto* c = ComponentCast<Collider>(component);
    if (!c) return;
    ++found;
    if (Holds(*c)) {
      only = c->physicsIndex_;
      MarkDirty(c->physicsIndex_, moveOnly);
    }
  });
  constexpr uint32_t kHintLimit = (uint32_t{1} << 24) - 1;
  if (found == 1 && only < kHintLimit) o.colliderRecord_ = only + 1;
}

void PhysicsWorld::Moved(const GameObject& o) {
  if (o.hasCollider_) MarkObject(o, true);
  if (o.colliderBelow_)
    for (const GameObject* child : o.children())
      if (child->hasCollider_ || child->colliderBelow_) Moved(*child);
}

namespace {
constexpr Component::ContactHook kHooks[3] = {Component::kEnter, Component::kStay, Component::kExit};

// The one component of the object listening to each hook, or a bit in `many` where several do.
void NoteListeners(const GameObject* o, Component** hears, uint8_t& many) {
  many = 0;
  for (int k = 0; k < 3; ++k) {
    hears[k] = nullptr;
    if (!o) continue;
    const uint64_t m = o->ListenersOf(kHooks[k]);
    const auto& list = o->components();
    if (m == 0) continue;
    if ((m & (m - 1)) == 0 && list.size() <= 64) {
      hears[k] = list[static_cast<size_t>(__builtin_ctzll(m))].get();
    } else {
      many |= kHooks[k];
    }
  }
}
}  // namespace

void PhysicsWorld::ObjectChanged(const GameObject& o) {
  if (o.hasBody_) BodiesChanged();  // colliders below it belong to it: all are looked at again
  if (o.hasCollider_) MarkObject(o, false);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  if (bodiesDirty_ || !Holds(c)) return c.attachedRigidbody();
  return records_[c.physicsIndex_].attached;
}

int32_t PhysicsWorld::Cell(float v) const {
  // Cells far beyond any map are one: a collider thrown to the far end of the float range (or past
  // it) still has a cell, and the count of cells it spans stays an int32.
  constexpr float kFar = float(1 << 29);
  float c = std::floor(v / cellSize_);
  if (!(c > -kFar)) c = -kFar;
  if (!(c < kFar)) c = kFar;
  return static_cast<int32_t>(c);
}

namespace {
uint64_t CellKey(int32_t x, int32_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}
size_t CellHash(uint64_t key) {
  uint64_t h = key * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

size_t PhysicsWorld::FirstSlot(const Grid& grid, uint64_t key) { return CellHash(key) & (grid.cells.size() - 1); }

std::vector<PhysicsWorld::CellEntry>* PhysicsWorld::FindCell(Grid& grid, int32_t x, int32_t z) {
  LargeVector<GridCell>& cells = grid.cells;
  if (cells.empty()) return nullptr;
  const uint64_t key = CellKey(x, z);
  const size_t mask = cells.size() - 1;
  for (size_t i = FirstSlot(grid, key);; i = (i + 1) & mask) {
    GridCell& cell = cells[i];
    if (!cell.used) return nullptr;
    if (cell.key == key) return &cell.list;
  }
}

std::vector<PhysicsWorld::CellEntry>& PhysicsWorld::CellList(Grid& grid, int32_t x, int32_t z) {
  LargeVector<GridCell>& cells = grid.cells;
  // Cells are never taken out again (an empty list stays), so probing never meets a hole.
  if ((grid.used + 1) * 2 > cells.size()) {
    LargeVector<GridCell> old;
    old.swap(cells);
    cells.resize(std::max<size_t>(64, old.size() * 2));
    const size_t mask = cells.size() - 1;
    for (GridCell& cell : old) {
      if (!cell.used) continue;
      size_t i = FirstSlot(grid, cell.key);
      while (cells[i].used) i = (i + 1) & mask;
      cells[i] = std::move(cell);
    }
  }
  const uint64_t key = CellKey(x, z);
  const size_t mask = cells.size() - 1;
  size_t i = FirstSlot(grid, key);
  for (; cells[i].used; i = (i + 1) & mask)
    if (cells[i].key == key) return cells[i].list;
  cells[i].used = true;
  cells[i].key = key;
  // Room for a crowd from the start, so that walkers gathering in a cell seldom make its list grow.
  cells[i].list.reserve(16);
  ++grid.used;
  return cells[i].list;
}

void PhysicsWorld::Unlist(uint32_t r) {
  Record& rec = records_[r];
  if (rec.large) {
    if (auto it = std::find(large_.begin(), large_.end(), r); it != large_.end()) large_.erase(it);
    rec.large = false;
  }
  if (!rec.inGrid) return;
  Grid& grid = grids_[rec.layer];
  for (int32_t x = rec.x0; x <= rec.x1; ++x)
    for (int32_t z = rec.z0; z <= rec.z1; ++z) {
      std::vector<CellEntry>& list = CellList(grid, x, z);
      // The last entry takes this one's place, and its record learns where it now stands.
      const uint32_t slot = entrySlots_[r][CellIndexOf(rec, x, z)];
      if (slot + 1 < list.size()) {
        const CellEntry moved = list.back();
        list[slot] = moved;
        entrySlots_[moved.record][CellIndexOf(records_[moved.record], x, z)] = slot;
      }
      list.pop_back();
    }
  rec.inGrid = false;
}

void PhysicsWorld::List(uint32_t r) {
  // Colliders spanning many cells (the ground, a wide area) are tested against every collider instead.
  Record& rec = records_[r];
  const int32_t x0 = Cell(rec.min.x), x1 = Cell(rec.max.x), z0 = Cell(rec.min.z), z1 = Cell(rec.max.z);
  const bool large = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells;
  if (large) {
    if (rec.inGrid) Unlist(r);
    if (!rec.large) {
      // Kept in record order, so that the pairs a large collider takes part in are found in a fixed order.
      large_.insert(std::lower_bound(large_.begin(), large_.end(), r), r);
      rec.large = true;
    }
    return;
  }
  if (rec.large) Unlist(r);
  Grid& grid = grids_[rec.layer];
  const CellEntry entry = EntryOf(r);
  // Same cells: the entries take the new bounds and switches, when the search walks them (a layer
  // that touches itself) or else here, where they stand.
  if (rec.inGrid && x0 == rec.x0 && x1 == rec.x1 && z0 == rec.z0 && z1 == rec.z1) {
    if (LayersTouch(rec.layer, rec.layer)) return;
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t z = z0; z <= z1; ++z) CellList(grid, x, z)[entrySlots_[r][CellIndexOf(rec, x, z)]] = entry;
    return;
  }
  if (rec.inGrid) Unlist(r);
  rec.x0 = x0;
  rec.x1 = x1;
  rec.z0 = z0;
  rec.z1 = z1;
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t z = z0; z <= z1; ++z) {
      std::vector<CellEntry>& list = CellList(grid, x, z);
      entrySlots_[r][CellIndexOf(rec, x, z)] = static_cast<uint32_t>(list.size());
      list.push_back(entry);
    }
  rec.inGrid = true;
  gridLayers_ |= uint32_t{1} << rec.layer;
}

void PhysicsWorld::Refresh(uint32_t r) {
  Record& rec = records_[r];
  rec.dirty = false;
  changedBits_[r / 64] |= uint64_t{1} << (r % 64);
  Collider* c = rec.collider;
  // A collider that only moved keeps its switches, body and listeners: every change to those
  // comes with a notice of its own (Changed, ObjectChanged, BodiesChanged).
  if (!(rec.moveOnly && rec.active && c)) {
    rec.active = c && c->IsActiveAndEnabled();
    if (!rec.active) {
      Unlist(r);
      return;
    }
    if (c->layer() != rec.layer) {
      Unlist(r);  // out of the old layer's grid
      rec.layer = c->layer();
    }
    const Rigidbody* body = rec.attached;
    rec.body = body && body->IsActiveAndEnabled() ? body : nullptr;
    rec.bodyKey = rec.body ? rec.body->refId().slot : 0;
    rec.bodyObject = body && &body->gameObject() != rec.object ? &body->gameObject() : nullptr;
    NoteListeners(rec.object, rec.objectHears, rec.objectMany);
    NoteListeners(rec.bodyObject, bodyHears_[r].data(), rec.bodyMany);
    rec.trigger = c->isTrigger();
  }
  const WorldShape shape = c->GetWorldShape();
  const Vec3 h = shape.AabbHalf();
  shapes_[r] = shape;
  rec.min = shape.center - h;
  rec.max = shape.center + h;
  List(r);
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
  const Record& a = records_[i];
  const Record& b = records_[j];
  if (!(a.trigger || b.trigger) || !(a.body || b.body) || (a.body && a.body == b.body)) return;
  if (!LayersTouch(a.layer, b.layer)) return;
  if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y || a.max.z < b.min.z ||
      b.max.z < a.min.z)
    return;
  if (!ShapesOverlap(shapes_[i], shapes_[j])) return;
  const bool aLow = a.id.slot < b.id.slot;
  const Record& lo = aLow ? a : b;
  const Record& hi = aLow ? b : a;
  const uint64_t key = (static_cast<uint64_t>(lo.id.slot) << 32) | hi.id.slot;
  fresh_.push_back({key, lo.id.generation, hi.id.generation, aLow ? i : j, aLow ? j : i, 0});
}

void PhysicsWorld::FindContacts() {
  fresh_.clear();

  // Pairs with a changed collider are tested again. A pair of two changed colliders is tested
  // from the lower record only.
  //
  // A collider's cells are found through the cell table and then read, two hops into memory that
  // no earlier step needed: the walk asks for the table slots of colliders some way ahead, and for
  // the lists of those a little nearer, so that both have arrived when their turn comes.
  constexpr size_t kSlotsAhead = 8, kListsAhead = 4;
  const auto ahead = [this](size_t n) -> const Record* {
    if (n >= changed_.size()) return nullptr;
    const Record& rec = records_[changed_[n]];
    return rec.active && !rec.large && rec.inGrid ? &rec : nullptr;
  };
  // The cells of the grids a record walks, one by one.
  const auto forEachCell = [this](const Record& rec, auto&& visit) {
    for (uint32_t layers = WalkedLayers(rec); layers; layers &= layers - 1) {
      Grid& grid = grids_[static_cast<size_t>(__builtin_ctz(layers))];
      for (int32_t x = rec.x0; x <= rec.x1; ++x)
        for (int32_t z = rec.z0; z <= rec.z1; ++z) visit(grid, x, z);
    }
  };
  for (size_t n = 0; n < changed_.size(); ++n) {
    if (const Record* next = ahead(n + kSlotsAhead))
      forEachCell(*next, [](const Grid& grid, int32_t x, int32_t z) {
        if (!grid.cells.empty()) __builtin_prefetch(&grid.cells[FirstSlot(grid, CellKey(x, z))]);
      });
    if (const Record* next = ahead(n + kListsAhead))
      forEachCell(*next, [](Grid& grid, int32_t x, int32_t z) {
        if (const std::vector<CellEntry>* list = FindCell(grid, x, z); list && !list->empty()) {
          __builtin_prefetch(list->data());
          __builtin_prefetch(reinterpret_cast<const char*>(list->data()) + 64);
        }
      });
    const uint32_t r = changed_[n];
    const Record& rec = records_[r];
    if (!rec.active) continue;
    if (rec.large) {
      for (uint32_t j = 0; j < records_.size(); ++j) {
        const Record& other = records_[j];
        if (j == r || !other.active) continue;
        if (other.large && ChangedNow(j) && j < r) continue;
        TestPair(r, j);
      }
      continue;
    }
    forEachCell(rec, [&](Grid& grid, int32_t x, int32_t z) {
      std::vector<CellEntry>* list = FindCell(grid, x, z);
      if (!list) return;
      for (CellEntry& entry : *list) {
        const uint32_t j = entry.record;
        if (j == r) {
          entry = EntryOf(r);
          continue;
        }
        // A changed neighbour's entry may be older than its record: the record is read instead.
        const bool changed = ChangedNow(j);
        if (changed && j < r) continue;
        const CellEntry& other = changed ? EntryOf(j) : entry;
        if (!(rec.trigger || other.trigger) || !(rec.bodyKey || other.bodyKey) || rec.bodyKey == other.bodyKey)
          continue;
        if (rec.max.x < other.min.x || other.max.x < rec.min.x || rec.max.z < other.min.z ||
            other.max.z < rec.min.z || rec.max.y < other.min.y || other.max.y < rec.min.y)
          continue;
        // A pair sharing several cells is tested only in the cell holding its overlap's corner.
        if (Cell(std::max(rec.min.x, other.min.x)) != x || Cell(std::max(rec.min.z, other.min.z)) != z) continue;
        TestPair(r, j);
      }
    });
    for (uint32_t j : large_) {
      if (ChangedNow(j)) continue;  // the large one's own scan tests the pair
      TestPair(r, j);
    }
  }
  auto byKey = [](const Contact& a, const Contact& b) { return a.key < b.key; };
  std::sort(fresh_.begin(), fresh_.end(), byKey);
  fresh_.erase(std::unique(fresh_.begin(), fresh_.end(), [](const Contact& a, const Contact& b) { return a.key == b.key; }),
               fresh_.end());
  // A contact neither of whose colliders changed still stands (same shapes, same switches);
  // merged in key order with the pairs just tested.
  found_.clear();
  size_t f = 0;
  for (const Contact& k : contacts_) {
    if (ChangedNow(k.ra) || ChangedNow(k.rb)) continue;
    while (f < fresh_.size() && fresh_[f].key < k.key) found_.push_back(fresh_[f++]);
    found_.push_back(k);
  }
  found_.insert(found_.end(), fresh_.begin() + static_cast<std::ptrdiff_t>(f), fresh_.end());
}

namespace {
template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
void TellObject(const GameObject& o, Collider& other) {
  o.ForEachIn(o.ListenersOf(Kind), [&other](Component* c) {
    if (c->Hears(Kind) && c->IsStarted() && c->IsActiveAndEnabled()) (c->*Hook)(other);
  });
}

// The object's listeners for the hook: the one a record remembers, or, where several listen or
// the record's notes are not the object's, the object's own list.
template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
void TellListeners(const GameObject& o, bool noted, Component* const* hears, uint8_t many, Collider& other) {
  constexpr int k = Kind == Component::kEnter ? 0 : Kind == Component::kStay ? 1 : 2;
  if (!noted || (many & Kind)) {
    TellObject<Hook, Kind>(o, other);
  } else if (Component* c = hears[k]; c && c->IsStarted() && c->IsActiveAndEnabled()) {
    (c->*Hook)(other);
  }
}
}  // namespace

template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
void PhysicsWorld::TellOwn(uint32_t record, Collider& self, Collider& other) const {
  const Record& rec = records_[record];
  // The record knows the collider's object: a lasting contact need not read the collider itself.
  const bool noted = rec.collider == &self;
  TellListeners<Hook, Kind>(noted ? *rec.object : self.gameObject(), noted, rec.objectHears, rec.objectMany, other);
}

template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
void PhysicsWorld::TellBody(uint32_t record, GameObject& body, Collider& other) const {
  const Record& rec = records_[record];
  TellListeners<Hook, Kind>(body, &body == rec.bodyObject, bodyHears_[record].data(), rec.bodyMany, other);
}

GameObject* PhysicsWorld::BodyObjectOf(uint32_t record, const Collider& self) const {
  const Record& rec = records_[record];
  if (rec.collider == &self) return rec.bodyObject;
  Rigidbody* body = BodyOf(self);
  return body && &body->gameObject() != &self.gameObject() ? &body->gameObject() : nullptr;
}

void PhysicsWorld::SetHeard(Contact& k, int side, GameObject* body) {
  if (!k.heard) {
    if (!body) return;
    if (heardFree_.empty()) {
      heard_.emplace_back();
      k.heard = static_cast<uint32_t>(heard_.size());
    } else {
      k.heard = heardFree_.back() + 1;
      heardFree_.pop_back();
    }
  }
  heard_[k.heard - 1].side[side] = Ref<GameObject>(body);
}

void PhysicsWorld::DropHeard(Contact& k) {
  if (!k.heard) return;
  heard_[k.heard - 1] = Heard{};
  heardFree_.push_back(k.heard - 1);
  k.heard = 0;
}

// One side of a contact. The body's object hears of its child colliders' contacts too, and always
// in order: a collider that changes body while touching ends the contact for the old body's object
// and begins it for the new one.
template <int Event>
void PhysicsWorld::TellSide(uint32_t record, Collider& self, Collider& other, Contact& k, int side) {
  telling_ = {&other, records_[side == 0 ? k.rb : k.ra].object};
  if constexpr (Event == kBegin) {
    TellOwn<&Component::OnTriggerEnter, Component::kEnter>(record, self, other);
    GameObject* body = BodyObjectOf(record, self);
    if (body) TellBody<&Component::OnTriggerEnter, Component::kEnter>(record, *body, other);
    SetHeard(k, side, body);
  } else if constexpr (Event == kStay) {
    TellOwn<&Component::OnTriggerStay, Component::kStay>(record, self, other);
    GameObject* body = BodyObjectOf(record, self);
    GameObject* before = HeardBy(k, side);
    if (body == before) {
      if (body) TellBody<&Component::OnTriggerStay, Component::kStay>(record, *body, other);
      return;
    }
    if (before) TellObject<&Component::OnTriggerExit, Component::kExit>(*before, other);
    if (body) TellBody<&Component::OnTriggerEnter, Component::kEnter>(record, *body, other);
    SetHeard(k, side, body);
  } else {
    TellOwn<&Component::OnTriggerExit, Component::kExit>(record, self, other);
    if (GameObject* before = HeardBy(k, side)) TellObject<&Component::OnTriggerExit, Component::kExit>(*before, other);
  }
}

template <int Event>
void PhysicsWorld::TellBoth(Contact& k) {
  Collider* ca = ColliderOf(k.ra, k.idA());
  Collider* cb = ColliderOf(k.rb, k.idB());
  if (!ca || !cb) return;
  TellSide<Event>(k.ra, *ca, *cb, k, 0);
  TellSide<Event>(k.rb, *cb, *ca, k, 1);
}

void PhysicsWorld::Report() {
  // Merge last step's sorted contacts with this step's. Reporting happens after the lists are
  // swapped, so a hook that destroys or moves things cannot disturb the walk.
  events_.clear();
  ended_.clear();
  auto& events = events_;
  auto& ended = ended_;
  const auto event = [](EventKind kind, size_t index) { return (uint32_t{kind} << kEventShift) | static_cast<uint32_t>(index); };
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
      // Over: reported only when both colliders still exist and are active.
      Contact& k = contacts_[i];
      Collider* a = ColliderOf(k.ra, k.idA());
      Collider* b = ColliderOf(k.rb, k.idB());
      if (a && b && a->IsActiveAndEnabled() && b->IsActiveAndEnabled()) {
        ended.push_back(k);
        events.push_back(event(kEnd, ended.size() - 1));
      } else {
        DropHeard(k);
      }
      ++i;
    } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
      events.push_back(event(kBegin, j));
      ++j;
    } else {
      // Same slots; a collider freed last frame and a new one in its slot are two contacts.
      Contact& k = contacts_[i];
      const bool same = k.genA == found_[j].genA && k.genB == found_[j].genB;
      if (same)
        found_[j].heard = k.heard;
      else
        DropHeard(k);
      events.push_back(event(same ? kStay : kBegin, j));
      ++i;
      ++j;
    }
  }
  contacts_.swap(found_);
  // Each contact's hooks read its records, their listeners, and the objects on both sides, all
  // scattered over the colony: the walk asks for them some contacts ahead, so that they arrive
  // while earlier contacts are told.
  constexpr size_t kRecordsAhead = 16, kListenersAhead = 8;
  constexpr uint32_t kIndex = (uint32_t{1} << kEventShift) - 1;
  const auto contactOf = [&](Event e) -> Contact& {
    return (e >> kEventShift) == kEnd ? ended[e & kIndex] : contacts_[e & kIndex];
  };
  for (size_t n = 0; n < events.size(); ++n) {
    if (n + kRecordsAhead < events.size()) {
      const Contact& k = contactOf(events[n + kRecordsAhead]);
      __builtin_prefetch(&records_[k.ra]);
      __builtin_prefetch(&records_[k.rb]);
    }
    if (n + kListenersAhead < events.size()) {
      const Contact& k = contactOf(events[n + kListenersAhead]);
      for (uint32_t r : {k.ra, k.rb}) {
        const Record& rec = records_[r];
        __builtin_prefetch(rec.objectHears[1]);
        __builtin_prefetch(rec.object);
      }
    }
    const Event e = events[n];
    Contact& k = contactOf(e);
    switch (e >> kEventShift) {
      case kEnd:
        TellBoth<kEnd>(k);
        break;
      case kBegin:
        TellBoth<kBegin>(k);
        break;
      default:
        TellBoth<kStay>(k);
    }
  }
  telling_ = {nullptr, nullptr};
  // The body objects of ended contacts are no longer needed.
  for (Contact& k : ended) DropHeard(k);
}

void PhysicsWorld::Step() {
  // Records freed before the last step are no longer named by any contact.
  if (!freeing_.empty()) {
    free_.insert(free_.end(), freeing_.begin(), freeing_.end());
    freeing_.clear();
  }
  if (bodiesDirty_) {
    // Who belongs to which body is looked up again, and everyone is looked at again.
    for (uint32_t r = 0; r < records_.size(); ++r)
      if (Collider* c = records_[r].collider) {
        records_[r].attached = c->attachedRigidbody();
        MarkDirty(r);
      }
    bodiesDirty_ = false;
  }
  for (uint32_t r : changed_) changedBits_[r / 64] = 0;  // last step's marks
  changed_.clear();
  // A hook run while reporting may change colliders again: those wait for the next step.
  for (size_t i = 0; i < dirty_.size(); ++i) {
    Refresh(dirty_[i]);
    changed_.push_back(dirty_[i]);
  }
  dirty_.clear();
  FindContacts();
  Report();
}

namespace {
// Whether the ray meets the box [lo, hi] within maxDistance.
bool RayMeetsBounds(const Ray& ray, Vec3 lo, Vec3 hi, float maxDistance) {
  return SlabsMeet<3>({ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z},
                      {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, 0, maxDistance);
}

// A little room around kept bounds, so that float rounding never rejects what the exact test takes.
constexpr float kSlack = 1e-3f;
}  // namespace

// Queries read what the search keeps of colliders that have not changed since the last step, and
// ask the others themselves.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool hitTriggers) const {
  std::optional<RaycastHit> best;
  WorldShape fresh;
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& rec = records_[r];
    Collider* c = rec.collider;
    if (!c) continue;
    const WorldShape* shape = &shapes_[r];
    if (rec.dirty || bodiesDirty_) {
      if (!c->IsActiveAndEnabled() || (c->isTrigger() && !hitTriggers)) continue;
      fresh = c->GetWorldShape();
      shape = &fresh;
    } else {
      if (!rec.active || (rec.trigger && !hitTriggers)) continue;
      const Vec3 slack{kSlack, kSlack, kSlack};
      if (!RayMeetsBounds(ray, rec.min - slack, rec.max + slack, maxDistance + kSlack)) continue;
    }
    auto t = RayHitDistance(ray, *shape);
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = RaycastHit{c, ray.origin + ray.direction * *t, *t};
  }
  return best;
}

std::vector<Collider*> PhysicsWorld::Overlap(const WorldShape& shape, bool includeTriggers) const {
  std::vector<Collider*> out;
  const Vec3 half = shape.AabbHalf() + Vec3{kSlack, kSlack, kSlack};
  const Vec3 lo = shape.center - half, hi = shape.center + half;
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& rec = records_[r];
    Collider* c = rec.collider;
    if (!c) continue;
    if (rec.dirty || bodiesDirty_) {
      if (!c->IsActiveAndEnabled() || (c->isTrigger() && !includeTriggers)) continue;
      if (ShapesOverlap(shape, c->GetWorldShape())) out.push_back(c);
      continue;
    }
    if (!rec.active || (rec.trigger && !includeTriggers)) continue;
    if (rec.max.x < lo.x || hi.x < rec.min.x || rec.max.y < lo.y || hi.y < rec.min.y || rec.max.z < lo.z ||
        hi.z < rec.min.z)
      continue;
    if (ShapesOverlap(shape, shapes_[r])) out.push_back(c);
  }
  return out;
}

}  // namespace vantor
