#pragma once
// An array member of a save record, as the file holds it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace vantor {

// The elements (kept in the record itself up to four of them: positions, rotations and a
// building's door kinds, so that a colony of records is not a heap of tiny arrays), and whether the
// file held no array at all (a null member) rather than an empty one. The game never writes a
// missing array; files from elsewhere may hold one, and it is kept so that such a file read and
// written again says the same. A missing array has no elements. Used like a std::vector.
template <class T>
class VantorSaveArray {
  static_assert(std::is_trivially_copyable_v<T>, "kept and copied as raw bytes");
  static constexpr uint32_t kInline = 4;

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  VantorSaveArray() = default;
  explicit VantorSaveArray(size_t n, T value = T()) { assign(n, value); }
  VantorSaveArray(std::initializer_list<T> values) { Copy(values.begin(), values.size()); }
  VantorSaveArray(const VantorSaveArray& other) : absent(other.absent) { Copy(other.data(), other.size()); }
  VantorSaveArray(VantorSaveArray&& other) noexcept : absent(other.absent) { Take(other); }
  VantorSaveArray& operator=(const VantorSaveArray& other) {
    if (this != &other) {
      clear();
      Copy(other.data(), other.size());
      absent = other.absent;
    }
    return *this;
  }
  VantorSaveArray& operator=(VantorSaveArray&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
      absent = other.absent;
    }
    return *this;
  }
  ~VantorSaveArray() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return capacity_ > kInline ? heap_ : inline_; }
  const T* data() const { return capacity_ > kInline ? heap_ : inline_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& back() { return data()[size_ - 1]; }

  void reserve(size_t n) {
    if (n <= capacity_) return;
    std::unique_ptr<T[]> grown(new T[n]);
    uint32_t kept = size_;
    if (kept) std::memcpy(grown.get(), data(), kept * sizeof(T));
    Release();
    heap_ = grown.release();
    capacity_ = static_cast<uint32_t>(n);
    size_ = kept;
  }
  // New elements are T() (zero for the game's numbers and kinds).
  void resize(size_t n) {
    reserve(n);
    std::fill(data() + std::min<size_t>(n, size_), data() + n, T());
    size_ = static_cast<uint32_t>(n);
  }
  void assign(size_t n, T value) {
    clear();
    reserve(n);
    std::fill(data(), data() + n, value);
    size_ = static_cast<uint32_t>(n);
  }
  void push_back(T value) {
    if (size_ == capacity_) reserve(std::max<size_t>(2 * size_t{capacity_}, kInline));
    data()[size_++] = value;
  }
  void clear() { size_ = 0; }

  friend bool operator==(const VantorSaveArray& a, const VantorSaveArray& b) {
    return a.absent == b.absent && std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

  bool absent = false;

 private:
  void Copy(const T* values, size_t n) {
    reserve(n);
    if (n) std::memcpy(data(), values, n * sizeof(T));
    size_ = static_cast<uint32_t>(n);
  }
  // Takes over another array's elements, leaving it empty.
  void Take(VantorSaveArray& other) {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (capacity_ > kInline)
      heap_ = other.heap_;
    else
      std::memcpy(inline_, other.inline_, sizeof inline_);
    other.capacity_ = kInline;
    other.size_ = 0;
  }
  void Release() {
    if (capacity_ > kInline) delete[] heap_;
    capacity_ = kInline;
    size_ = 0;
  }

  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  union {
    T inline_[kInline] = {};
    T* heap_;
  };
};

}  // namespace vantor
