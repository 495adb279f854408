// Telling both sides of every contact what began, lasted and ended, in key order.

#include "platform/Physics.h"

#include "platform/GameObject.h"

namespace vantor {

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

}  // namespace vantor
