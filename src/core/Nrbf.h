#pragma once
// The .NET Remoting Binary Format (MS-NRBF), the encoding of the colony's save file: a reader that
// turns a stream into a flat table of records without loading or naming any type, and the small
// writing helpers the save codec builds its streams from.
//
// The reader treats its input as hostile. It reads nothing past the end, recurses nowhere (nested
// records go on an explicit stack of bounded depth), takes memory in proportion to the input's
// size and never for what a count only claims (every member, element and id it keeps stands for
// bytes it has read; a run of nulls is one entry), requires unique non-zero ids, resolves every
// reference before it returns, and checks strings as strict UTF-8. What the records mean (class
// names, member sets) is the caller's to check.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantor::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Bytes of a primitive's raw encoding; 0 for those without a fixed size (Char, Decimal) and for
// values that are not primitives on the wire (Null, String) or not primitive types at all.
inline int PrimitiveSize(PrimitiveType type) {
  //                                    -  Bo By Ch -  De Do I16 I32 I64 SB Si TS DT U16 U32 U64 Nu St
  constexpr uint8_t kSizes[19] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
  auto i = static_cast<uint8_t>(type);
  return i < 19 ? kSizes[i] : 0;
}

struct MemberType {
  BinaryType binary = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray only
  std::string_view className;                     // SystemClass and Class only; points into the input
  int32_t libraryId = 0;                          // Class only
};

// The metadata of a class record, shared by every later record that names it by id.
struct ClassInfo {
  std::string name;
  bool system = false;    // declared in the base library; no library id
  int32_t libraryId = 0;  // 0 for system classes
  bool typed = false;     // the stream gave the member types (else the caller's resolver did)
  std::vector<std::string_view> memberNames;  // point into the input
  std::vector<MemberType> memberTypes;
  uint64_t offset = 0;
};

// One member value or array element, in eight bytes: the tables of a large file stay small.
// (References are resolved before Read returns: a returned document holds no Reference.)
struct Value {
  enum class Kind : uint8_t { Null, NullRun, Primitive, Object, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;
  // NullRun: the number of nulls; Object: index into Document::objects; Primitive: where its raw
  // little-endian bytes are in the input (Document::Bits reads them); Reference: the id it names.
  uint32_t count = 0;
};
static_assert(sizeof(Value) == 8, "a value is eight bytes");

struct Object {
  enum class Kind : uint8_t { Class, PrimitiveArray, ObjectArray, String };
  Kind kind = Kind::Class;
  PrimitiveType primitive = PrimitiveType::Null;  // PrimitiveArray: element type
  uint8_t references = 0;  // member references to it (saturates at 255); inline records count 1
  int32_t id = 0;
  uint32_t info = 0;     // Class: index into classes; ObjectArray: index into arrayTypes
  uint32_t length = 0;   // Class: members; arrays: elements; String: bytes
  uint32_t entries = 0;  // ObjectArray: values used (null runs make this fewer than `length`)
  uint32_t first = 0;    // Class, ObjectArray: first index into values; others: byte offset in the input
  uint32_t offset = 0;   // where the record starts in the input
};

struct Library {
  int32_t id = 0;
  std::string name;
};

// The records of one stream. Strings, member names, primitive arrays and primitive values point
// into the input, which must outlive the document.
struct Document {
  int32_t rootId = 0;
  int32_t headerId = 0;
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<MemberType> arrayTypes;  // element types of object arrays
  std::vector<Object> objects;
  std::vector<Value> values;
  const uint8_t* data = nullptr;
  size_t size = 0;

  // Index into objects, or -1.
  int64_t Find(int32_t id) const;
  const Library* FindLibrary(int32_t id) const;
  std::string_view Text(const Object& string) const {
    return {reinterpret_cast<const char*>(data + string.first), string.length};
  }
  const uint8_t* Raw(const Object& primitiveArray) const { return data + primitiveArray.first; }

  // A primitive value's raw bits, zero-extended (a Char: its first byte; a Decimal: nothing).
  uint64_t Bits(const Value& v) const {
    uint64_t bits = 0;
    int n = PrimitiveSize(v.primitive);
    if (v.kind == Value::Kind::Primitive && n > 0) std::memcpy(&bits, data + v.count, static_cast<size_t>(n));
    if (v.kind == Value::Kind::Primitive && v.primitive == PrimitiveType::Char) bits = data[v.count];
    return bits;
  }
  int32_t Int32(const Value& v) const { return static_cast<int32_t>(static_cast<uint32_t>(Bits(v))); }
  int64_t Int64(const Value& v) const { return static_cast<int64_t>(Bits(v)); }
  bool Bool(const Value& v) const { return Bits(v) != 0; }
  float Single(const Value& v) const {
    uint32_t b = static_cast<uint32_t>(Bits(v));
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
  }

  // Filled by the reader: ids 1..dense.size()-1 and -1..-(negative.size()-1) are looked up here,
  // others in `sparse`. Entries hold index + 1 (0 = none).
  std::vector<uint32_t> dense, negative;
  std::unordered_map<int32_t, uint32_t> sparse;
  std::unordered_map<int32_t, uint32_t> libraryIndex;  // library id -> index into libraries
};

struct Error {
  uint64_t offset = 0;
  std::string message;
};

// Supplies member types for class records written without them: given the class name and member
// names, the types in member order, or nothing when the class is not one the caller knows.
using MemberTypesFor =
    std::function<std::optional<std::vector<MemberType>>(std::string_view name,
                                                         const std::vector<std::string_view>& members)>;

struct ReadLimits {
  int maxDepth = 32;  // records nested inline inside one another
};

// Reads one whole stream: header, records, MessageEnd, and nothing after it.
std::optional<Document> Read(const uint8_t* data, size_t size, const MemberTypesFor& typesFor, Error* error,
                             ReadLimits limits = {});

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const uint8_t* text, size_t size);

// --- Writing.

// Appends little-endian values to a growing buffer; Take() hands the bytes over. Room is reserved
// ahead but opened (zeroed) a little at a time, just before it is written, while it is in cache.
class Writer {
 public:
  explicit Writer(size_t expected = 4096) { buffer_.reserve(expected); }
  void U8(uint8_t v) {
    Room(1);
    buffer_[size_++] = v;
  }
  void I32(int32_t v) { Put(&v, 4); }
  void I64(int64_t v) { Put(&v, 8); }
  void F32(float v) { Put(&v, 4); }
  void Bytes(const void* data, size_t size) { Put(data, size); }
  void Zeros(size_t size) {
    Room(size);
    std::memset(buffer_.data() + size_, 0, size);
    size_ += size;
  }
  // A length-prefixed UTF-8 string: 7-bit groups, low first, then the bytes.
  void String(std::string_view s);
  void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }

  void Header(int32_t rootId);
  void Library(int32_t id, std::string_view name);
  // Null array elements as the .NET writer groups them: one, up to 255, or more.
  void Nulls(uint32_t count);

  size_t Size() const { return size_; }
  std::vector<uint8_t> Take() {
    buffer_.resize(size_);
    size_ = 0;
    return std::move(buffer_);
  }

 private:
  void Room(size_t n) {
    if (buffer_.size() - size_ < n) buffer_.resize(std::max(size_ + n, buffer_.size() + (size_t{1} << 16)));
  }
  void Put(const void* data, size_t n) {
    if (n == 0) return;  // an empty array's data may be null
    Room(n);
    std::memcpy(buffer_.data() + size_, data, n);
    size_ += n;
  }
  std::vector<uint8_t> buffer_;
  size_t size_ = 0;
};

}  // namespace vantor::nrbf
