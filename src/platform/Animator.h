#pragma once
// Animation controller state: named bool parameters and an on/off switch. The front end reads them
// to pose the visuals; the game only writes them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace vantor {

class Animator : public ComponentOf<Animator> {
 public:
  void SetBool(std::string_view name, bool value);
  // False for parameters never set.
  bool GetBool(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace vantor
