#pragma once
// An array member of a save record, as the file holds it.

#include <vector>

namespace vantor {

// The elements, and whether the file held no array at all (a null member) rather than an empty one.
// The game never writes a missing array; files from elsewhere may hold one, and it is kept so that
// such a file read and written again says the same. A missing array has no elements.
template <class T>
class VantorSaveArray : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  bool absent = false;
};

}  // namespace vantor
