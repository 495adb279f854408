#pragma once
// Animation controller state: named bool parameters and an on/off switch. The front end reads them
// to pose the visuals; the game only writes them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace vantor {

class Animator : public ComponentOf<Animator> {
 public:
  // Setting a parameter that exists already allocates nothing.
  void SetBool(std::string_view name, bool value);
  // False for parameters never set.
  bool GetBool(std::string_view name) const;

 private:
  // A parameter: its name is names_[at, at + length). The names sit side by side in one buffer,
  // so a search reads a few lengths and, for a length that matches, a few letters.
  struct Entry {
    uint32_t at;
    uint32_t length;
    bool value;
  };
  // The parameter's place in entries_; entries_.size() when it was never set.
  size_t Find(std::string_view name) const;

  std::vector<Entry> entries_;
  std::string names_;
};

}  // namespace vantor
