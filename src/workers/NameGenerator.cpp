/*
 * Keeps one list of names per type code and draws random entries from it; an unknown type reads as
 * an empty list, which yields an empty name.
 */
#include "workers/NameGenerator.h"

#include <utility>

namespace vantor {

void NameGenerator::SetNames(int type, std::vector<std::string> names) {
  if (type < 0 || type >= kTypes) return;
  lists_[type] = std::move(names);
}

const std::vector<std::string>& NameGenerator::Names(int type) {
  // Static, because the caller receives a reference that must outlive this call.
  static const std::vector<std::string> kNone;
  return type >= 0 && type < kTypes ? lists_[type] : kNone;
}

std::string NameGenerator::GiveAName(Random& random, int type, bool withSecondName) {
  (void)withSecondName;  // there is no surname list
  const std::vector<std::string>& names = Names(type);
  if (names.empty()) return {};
  return names[static_cast<size_t>(random.Range(0, static_cast<int32_t>(names.size())))];
}

}  // namespace vantor
