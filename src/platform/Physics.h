#pragma once
// Colliders, bodies, trigger contacts and ray casts.
//
// A contact between two colliders is reported when at least one of them is a trigger, at least one
// belongs to a body (a Rigidbody on its object or an ancestor), and their layers touch; colliders of
// the same body never touch each other. Every collider stands on one of 32 layers (0 unless set), and
// every pair of layers touches unless the world is told otherwise (SetLayersTouch): a pair whose
// layers do not touch is never looked at, so a crowd on a layer that does not touch itself costs what
// the same colliders cost spread out. Ray casts and overlap queries see every layer. Contacts are found once per fixed step: OnTriggerEnter on the step they begin,
// OnTriggerStay on every later step they last, OnTriggerExit on the first step they are over. Both
// objects hear of it, each with the other collider; so does the object of a collider's body when
// that is another object. A collider that comes under another body while touching ends the contact
// for the old body's object and begins it for the new one. A collider that is destroyed or
// deactivated while touching reports nothing more. Contacts of one step are reported in a fixed
// order, so runs repeat.
//
// The search keeps every collider's world shape in a uniform grid of its layer on the ground plane
// (XZ) from step to step, and looks again only at colliders that changed since the last step: moved
// (their object or an ancestor), switched on or off, reshaped, moved to another layer, added or
// removed. A pair in which neither side
// changed keeps its contact without a test. So a step costs what moved and what touches, not what
// merely stands there: a colony of standing buildings costs nothing. Everything that changes a
// collider goes through a setter (the object's pose, SetEnabled, SetActive, the shape setters), which
// is how the world hears of it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Pool.h"
#include "platform/SceneState.h"

namespace vantor {

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  Vec3 velocity;
  bool isKinematic = true;

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
  void EngineEnabledChanged() override;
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
  static constexpr uint8_t kLayers = 32;

  bool isTrigger() const { return isTrigger_; }
  uint8_t layer() const { return layer_; }
  // [Limit: < kLayers] A layer past the last is refused: the collider keeps the one it has.
  void SetLayer(uint8_t layer);
  void SetTrigger(bool trigger);
  Vec3 center() const { return center_; }  // local offset from the object's origin
  void SetCenter(Vec3 center);
  virtual WorldShape GetWorldShape() const = 0;
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), layer_(o.layer_), center_(o.center_) {}
  void EngineAttach() override;
  void EngineDetach() override;
  void EngineEnabledChanged() override;
  // The shape changed: the contact search looks at it again on the next step.
  void Reshaped();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  uint8_t layer_ = 0;
  Vec3 center_;
  uint32_t physicsIndex_ = UINT32_MAX;  // this collider's record in the world, while it is live
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 size() const { return size_; }  // full edge lengths, in the object's local axes
  void SetSize(Vec3 size);
  WorldShape GetWorldShape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  WorldShape GetWorldShape() const override;

 private:
  float radius_ = 0.5f;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
std::optional<float> RayHitDistance(const Ray& ray, const WorldShape& shape);

class GameObject;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(float cellSize);

  void Add(Collider& c);
  void Remove(Collider& c);
  // Finds this step's contacts and reports what began, lasted and ended.
  void Step();
  // Something changed which colliders belong to which body, or a body went on or off.
  void BodiesChanged() { bodiesDirty_ = true; }
  // Whether colliders of layers a and b may touch (both ways); all layers touch until told. Pairs
  // that touched and no longer may end (with OnTriggerExit) on the next step.
  void SetLayersTouch(uint8_t a, uint8_t b, bool touch);
  bool LayersTouch(uint8_t a, uint8_t b) const {
    return a < Collider::kLayers && b < Collider::kLayers && ((touches_[a] >> b) & 1);
  }
  // Notices from the scene: the object (and everything below it) moved; the object went active or
  // inactive, was destroyed, or components joined or left it; a collider was switched on or off or
  // reshaped.
  void Moved(const GameObject& o);
  void ObjectChanged(const GameObject& o);
  void Changed(const Collider& c, bool moveOnly = false);

  // The nearest active collider the ray hits within maxDistance (triggers included unless asked).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, bool hitTriggers = true) const;
  // Every active collider overlapping the shape.
  std::vector<Collider*> Overlap(const WorldShape& shape, bool includeTriggers = true) const;

  size_t ColliderCount() const { return live_; }
  // The body the collider belongs to (on its object or an ancestor), as of this step.
  Rigidbody* BodyOf(const Collider& c) const;
  size_t ContactCount() const { return contacts_.size(); }

  // The collider's object: other.gameObject(). Inside a contact hook, for the collider the hook
  // is told of, it comes from what the contact search of the current scene keeps, and the collider
  // itself is not read (at thousands of contacts a step, the colliders of sites and doors would
  // crowd the cache).
  static GameObject& ObjectOf(const Collider& other) {
    const SceneState* state = SceneState::CurrentOrNull();
    const PhysicsWorld* world = state ? state->physics : nullptr;
    return world && &other == world->telling_.collider ? *world->telling_.object : other.gameObject();
  }

 private:
  // The other collider of the hooks being called, and its object (ObjectOf); cleared when the
  // walk is done, as a freed collider's place may be taken by a new one.
  struct Telling {
    const Collider* collider;
    GameObject* object;
  };
  Telling telling_{nullptr, nullptr};
  // A contact is half a line: the lists of them are walked every step, and at ten thousand
  // workers they would otherwise crowd out of the cache what the hooks read.
  struct Contact {
    uint64_t key;  // the two colliders' reference slots, lower first ("a" the lower)
    uint32_t genA, genB;  // their generations: with the slots, the colliders' reference ids
    uint32_t ra, rb;      // their records
    uint32_t heard = 0;   // 1 + the index of the body objects that heard it begin (heard_), or 0
    RefId idA() const { return {static_cast<uint32_t>(key >> 32), genA}; }
    RefId idB() const { return {static_cast<uint32_t>(key), genB}; }
  };
  static_assert(sizeof(Contact) == 32, "two contacts to a line");
  // The body objects (other than the colliders' own) that heard a contact begin, per side. Only a
  // collider below a body on another object has one; most contacts have none.
  struct Heard {
    Ref<GameObject> side[2];
  };
  // The collider a contact names, while it is alive: its record still holds it.
  Collider* ColliderOf(uint32_t record, RefId id) const {
    const Record& rec = records_[record];
    return rec.collider && rec.id == id ? rec.collider : nullptr;
  }
  GameObject* HeardBy(const Contact& k, int side) const { return k.heard ? heard_[k.heard - 1].side[side].get() : nullptr; }
  void SetHeard(Contact& k, int side, GameObject* body);
  void DropHeard(Contact& k);
  enum EventKind : uint32_t { kBegin, kStay, kEnd };
  template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
  void TellOwn(uint32_t record, Collider& self, Collider& other) const;
  template <void (Component::*Hook)(Collider&), Component::ContactHook Kind>
  void TellBody(uint32_t record, GameObject& body, Collider& other) const;
  GameObject* BodyObjectOf(uint32_t record, const Collider& self) const;
  template <int Event>
  void TellSide(uint32_t record, Collider& self, Collider& other, Contact& k, int side);
  template <int Event>
  void TellBoth(Contact& c);

  // What the search keeps of a collider between steps, in lines by use: the first holds what
  // reporting a lasting contact reads, the second what a pair test reads; the world shape is kept
  // apart (shapes_) and read only for pairs whose boxes touch.
  struct alignas(64) Record {
    Collider* collider = nullptr;  // null: a free record
    GameObject* object = nullptr;  // the collider's object, and the body's where that is another
    GameObject* bodyObject = nullptr;
    // Who hears the collider's contacts, per hook (enter, stay, exit): the one listening component
    // of each object, or the object's whole list where several listen.
    Component* objectHears[3] = {};
    uint8_t objectMany = 0, bodyMany = 0;  // hooks with several listeners
    bool dirty = false;         // waiting in dirty_ for the next step
    bool moveOnly = false;      // and only moved since its last look
    RefId id;

    Vec3 min, max;              // the shape's bounds in the world
    uint8_t layer = 0;          // the collider's layer, and the grid it is listed in
    const Rigidbody* body = nullptr;  // the active body it belongs to, if any
    Rigidbody* attached = nullptr; // its body whether active or not
    bool active = false;        // takes part in contacts (enabled, active, not destroyed)
    bool trigger = false;
    bool large = false;         // too big for the grid: tested against every collider instead
    bool inGrid = false;
    int32_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // the cells it is listed in
    uint32_t bodyKey = 0;       // the active body's reference slot, 0: none (what cell entries keep)
  };
  static_assert(sizeof(Record) == 128, "a record is two lines: reporting's, then the pair test's");
  // The body object's listeners per record, apart: only colliders whose body is on another object
  // read them.
  using Listeners = std::array<Component*, 3>;
  // moveOnly: the collider (or what carries it) only moved since it was last looked at.
  void MarkDirty(uint32_t record, bool moveOnly = false);
  // The collider has a record here (its physicsIndex_ names it).
  bool Holds(const Collider& c) const {
    return c.physicsIndex_ < records_.size() && records_[c.physicsIndex_].collider == &c;
  }
  void MarkObject(const GameObject& o, bool moveOnly);
  void Refresh(uint32_t record);
  void Unlist(uint32_t record);
  void List(uint32_t record);
  // A collider is listed in at most this many cells; larger ones are tested against every collider.
  static constexpr int32_t kMaxCells = 16;
  // A collider listed in a cell, with what a pair test reads first: the search walks a cell's
  // entries one after another instead of visiting every neighbour's record.
  // Half a line: a cell's list is read whole by every collider that moves in it.
  struct CellEntry {
    Vec3 min, max;
    uint32_t record : 31;
    uint32_t trigger : 1;
    uint32_t bodyKey;  // as in the record: two entries of one body have the same, none has 0
  };
  static_assert(sizeof(CellEntry) == 32, "two entries to a line");
  // A cell's entries stand for the records as of their last search: the entry of a collider that
  // changed without leaving its cells is brought up to date when the search walks that cell.
  CellEntry EntryOf(uint32_t r) const {
    const Record& rec = records_[r];
    return {rec.min, rec.max, r, rec.trigger, rec.bodyKey};
  }
  // One grid per layer: a collider walks the grids of the layers its own touches, and never reads
  // the entries of colliders it cannot touch. Open addressing over cell keys; lists keep their
  // capacity when they empty, so a steady colony does not allocate.
  struct GridCell {
    uint64_t key;
    bool used = false;
    std::vector<CellEntry> list;
  };
  struct Grid {
    LargeVector<GridCell> cells;
    size_t used = 0;
  };
  static std::vector<CellEntry>& CellList(Grid& grid, int32_t x, int32_t z);
  static std::vector<CellEntry>* FindCell(Grid& grid, int32_t x, int32_t z);
  // Where a cell's probe starts in the table (not empty): the search asks for it ahead of FindCell.
  static size_t FirstSlot(const Grid& grid, uint64_t key);
  // The layers whose grids a collider of this record walks.
  uint32_t WalkedLayers(const Record& rec) const { return touches_[rec.layer] & gridLayers_; }
  // Which of a record's cells (x, z) is, counting along z first: the place of its entry's index.
  static uint32_t CellIndexOf(const Record& rec, int32_t x, int32_t z) {
    return static_cast<uint32_t>((x - rec.x0) * (rec.z1 - rec.z0 + 1) + (z - rec.z0));
  }
  void FindContacts();
  void TestPair(uint32_t i, uint32_t j);
  void Report();
  int32_t Cell(float v) const;

  float cellSize_;
  size_t live_ = 0;
  LargeVector<Record> records_;
  LargeVector<WorldShape> shapes_;
  std::vector<Listeners> bodyHears_;
  // Per record, a bit: it changed in this step (cleared through changed_ on the next).
  std::vector<uint64_t> changedBits_;
  bool ChangedNow(uint32_t r) const { return (changedBits_[r / 64] >> (r % 64)) & 1; }
  std::vector<uint32_t> free_;       // records free for new colliders
  std::vector<uint32_t> freeing_;    // records of removed colliders, free after the next step
  std::vector<uint32_t> dirty_;      // records to look at again on the next step
  std::vector<uint32_t> changed_;    // this step's changed records
  std::vector<uint32_t> large_;      // active records too big for the grid
  bool bodiesDirty_ = false;

  std::array<uint32_t, Collider::kLayers> touches_;  // per layer, a bit for each layer it touches
  std::array<Grid, Collider::kLayers> grids_;
  uint32_t gridLayers_ = 0;  // layers whose grid has held a collider
  // Per record, where its entry stands in each of its cells' lists (CellIndexOf): a collider leaves
  // or updates its entries without searching lists that a crowd may have made long.
  LargeVector<std::array<uint32_t, kMaxCells>> entrySlots_;

  LargeVector<Contact> fresh_;     // this step's tested pairs
  LargeVector<Contact> found_;     // this step's contacts, sorted by key
  LargeVector<Contact> contacts_;  // last step's, sorted by key
  // What reporting tells, in key order: the kind in the top two bits, the index in its list
  // (ended_ for kEnd, contacts_ otherwise) below.
  using Event = uint32_t;
  static constexpr int kEventShift = 30;
  LargeVector<Event> events_;
  std::vector<Contact> ended_;
  std::vector<Heard> heard_;
  std::vector<uint32_t> heardFree_;  // heard_ entries free for reuse
};

}  // namespace vantor
