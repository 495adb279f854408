#include "platform/Animator.h"

namespace vantor {

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [key, v] : bools_)
    if (key == name) {
      v = value;
      return;
    }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [key, v] : bools_)
    if (key == name) return v;
  return false;
}

}  // namespace vantor
