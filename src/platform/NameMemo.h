#pragma once
// What a function of an object's name gave, remembered for the objects asked about last: a trigger
// that hears the same few objects step after step (a work area and its sites) reads their names
// once, not on every contact.
//
// An entry is the object's reference and its name's version (GameObject::nameVersion), so a renamed
// object, or another object in the same slot, is asked anew. `Sets` sets of two entries each, the
// set chosen by the reference slot; looking up reads one set, the entry met last first, and two
// objects sharing a set do not push each other out. The memo holds no pointer: it may be copied
// with its component.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

template <class Value, int SetBits>
class NameMemo {
  static_assert(SetBits >= 1 && SetBits <= 8, "2 to 256 sets");

 public:
  static constexpr int kEntries = 2 << SetBits;

  // `compute(name)` for the object, or what it gave when last asked for this object and name.
  template <class Compute>
  Value Of(const GameObject& o, Compute&& compute) {
    const RefId id = o.refId();
    const uint32_t version = o.nameVersion();
    // Objects made together take slots a fixed step apart: the slot is scattered over the sets.
    Set& set = sets_[(id.slot * 0x9E3779B1u) >> (32 - SetBits)];
    const auto knows = [&](const Entry& e) { return e.object == id && e.nameVersion == version; };
    if (knows(set[0])) return set[0].value;
    if (knows(set[1])) {
      std::swap(set[0], set[1]);
    } else {
      set[1] = set[0];
      set[0] = {id, version, compute(std::string_view(o.name()))};
    }
    return set[0].value;
  }

 private:
  struct Entry {
    RefId object;
    uint32_t nameVersion = 0;
    Value value{};
  };
  using Set = std::array<Entry, 2>;
  std::array<Set, size_t{1} << SetBits> sets_{};
};

}  // namespace vantor
