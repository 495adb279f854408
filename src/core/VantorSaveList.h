#pragma once
// A list member of a save record, as the file's list object holds it.

#include <cstdint>
#include <vector>

namespace vantor {

// The elements, plus what a .NET list carries beside them: how many unused slots follow the
// elements in its backing array, and its change counter. Both are kept from the file so that a file
// read and written again comes out byte for byte the same; the game's writing copy resets them to
// what a freshly copied list has (no spare slots, counter 0). `absent`: the file held no list at all
// (the game never writes one so); such a list has no elements.
template <class T>
class VantorSaveList : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  int32_t spare = 0;
  int32_t version = 0;
  bool absent = false;
};

}  // namespace vantor
