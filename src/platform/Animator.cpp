/*
 * Keeps named switches in a flat list that the setter and the getter both search from the front.
 */
#include "platform/Animator.h"

namespace vantor {

size_t Animator::Find(std::string_view name) const {
  size_t i = 0;
  for (const Entry& e : entries_) {
    if (e.length == name.size() && std::string_view(names_.data() + e.at, e.length) == name) break;
    ++i;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (size_t i = Find(name); i < entries_.size()) {
    entries_[i].value = value;
    return;
  }
  // The offset is taken before the name is appended, so it is where the name will begin: after
  // "Walk" alone, the next entry starts at 4.
  entries_.push_back({static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), value});
  names_.append(name);
}

bool Animator::GetBool(std::string_view name) const {
  size_t i = Find(name);
  return i < entries_.size() && entries_[i].value;
}

}  // namespace vantor
