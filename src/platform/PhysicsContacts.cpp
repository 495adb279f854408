// The contact search: what the world keeps of each collider between steps, the grids of the
// layers, and the pairs found in a step.

#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace vantor {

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

}  // namespace vantor
