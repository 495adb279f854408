#pragma once
// Random first names for new workers. The lists are content, loaded once at start-up from the
// game's data (see content/NameList.h) and constant afterwards; the generator itself keeps no state
// between calls. Names are drawn from the game-state generator because they are saved.

#include <string>
#include <vector>

#include "platform/Random.h"

namespace vantor {

class NameGenerator {
 public:
  // The list the game asks for: English male first names, each one capitalised word.
  static constexpr int kMaleFirstNames = 4;

  // Replaces the list of a type code. Types outside [0, kTypes) are ignored.
  static void SetNames(int type, std::vector<std::string> names);
  static const std::vector<std::string>& Names(int type);

  // One entry of the type's list, uniformly at random, with replacement. No surname is added when
  // withSecondName is false (the only form the game uses; with true the same word is returned, as
  // the game has no surname list). Empty when the type has no names.
  static std::string GiveAName(Random& random, int type, bool withSecondName);

  static constexpr int kTypes = 8;

 private:
  static inline std::vector<std::string> lists_[kTypes];
};

}  // namespace vantor
