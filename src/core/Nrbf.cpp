#include "core/Nrbf.h"

#include <algorithm>
#include <bit>
#include <new>
#include <stdexcept>

namespace vantor::nrbf {

static_assert(std::endian::native == std::endian::little, "the stream is little-endian and copied as is");

bool IsUtf8(const uint8_t* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time: the names of a colony are mostly that.
    if (n - i >= 8) {
      uint64_t block;
      std::memcpy(&block, s + i, 8);
      if ((block & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      uint8_t t = s[i + static_cast<size_t>(k)];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3Fu);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

int64_t Document::Find(int32_t id) const {
  uint32_t slot = 0;
  if (id > 0 && static_cast<size_t>(id) < dense.size()) {
    slot = dense[static_cast<size_t>(id)];
  } else if (id < 0 && id != INT32_MIN && static_cast<size_t>(-id) < negative.size()) {
    slot = negative[static_cast<size_t>(-id)];
  }
  if (slot == 0 && !sparse.empty()) {
    auto it = sparse.find(id);
    if (it != sparse.end()) slot = it->second;
  }
  return static_cast<int64_t>(slot) - 1;
}

const Library* Document::FindLibrary(int32_t id) const {
  auto it = libraryIndex.find(id);
  return it == libraryIndex.end() ? nullptr : &libraries[it->second];
}

namespace {

// Where an unfinished record's member values or array elements go next.
struct Frame {
  uint32_t object;      // index into objects
  uint32_t next = 0;    // members read, or elements covered
  uint32_t total = 0;   // members, or array length
  bool array = false;
  uint32_t start = 0;  // arrays: where its elements begin in the reader's scratch
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size, const MemberTypesFor& typesFor, ReadLimits limits)
      : p_(data), size_(size), typesFor_(typesFor), limits_(limits) {
    // Nothing is reserved from the size: the tables grow with the records actually read, so that a
    // large file of nothing much (a million nulls) takes no more than it holds.
    doc_.data = data;
    doc_.size = size;
  }

  std::optional<Document> Run(Error* error) {
    bool ok;
    try {
      ok = Parse() && Resolve();
    } catch (const std::bad_alloc&) {
      // The tables stay in proportion to the file, but a large file may still find the machine
      // short of memory: that is a file this reader cannot take, not a crash.
      ok = Fail("not enough memory to read the file");
    } catch (const std::length_error&) {
      ok = Fail("not enough memory to read the file");
    }
    if (!ok) {
      if (error) *error = {errorAt_, message_};
      return std::nullopt;
    }
    return std::move(doc_);
  }

 private:
  // --- Failure: the first one wins, with the offset of the record being read.
  bool Fail(std::string message) {
    if (message_.empty()) {
      message_ = std::move(message);
      errorAt_ = recordAt_;
    }
    return false;
  }
  size_t Left() const { return size_ - at_; }
  bool Need(size_t n) { return n <= Left() || Fail("the file ends inside a record"); }
  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = p_[at_++];
    return true;
  }
  bool I32(int32_t& v) {
    if (!Need(4)) return false;
    std::memcpy(&v, p_ + at_, 4);
    at_ += 4;
    return true;
  }
  bool Count(int32_t& v, const char* what) {
    if (!I32(v)) return false;
    return v >= 0 || Fail(std::string("negative ") + what);
  }
  // A length-prefixed string; the view points into the input.
  bool Text(std::string_view& out, uint32_t* offset = nullptr) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b;
      if (!U8(b)) return false;
      if (shift == 28 && b > 0x07) return Fail("string length out of range");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
      if (shift == 28) return Fail("string length out of range");
    }
    if (!Need(length)) return false;
    if (!IsUtf8(p_ + at_, length)) return Fail("a string is not valid UTF-8");
    if (offset) *offset = static_cast<uint32_t>(at_);
    out = {reinterpret_cast<const char*>(p_ + at_), length};
    at_ += length;
    return true;
  }
  bool Owned(std::string& out) {
    std::string_view v;
    if (!Text(v)) return false;
    out.assign(v);
    return true;
  }
  // A primitive's raw bytes, left in the input: the value keeps where they are.
  bool Primitive(PrimitiveType type, Value& v) {
    v.kind = Value::Kind::Primitive;
    v.primitive = type;
    v.count = static_cast<uint32_t>(at_);
    int n = PrimitiveSize(type);
    if (n > 0) {
      if (!Need(static_cast<size_t>(n))) return false;
      at_ += static_cast<size_t>(n);
      return true;
    }
    if (type == PrimitiveType::Char) {
      // One character in UTF-8: the lead byte gives the length.
      uint8_t lead;
      if (!Need(1)) return false;
      lead = p_[at_];
      size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (!Need(len) || !IsUtf8(p_ + at_, len)) return Fail("a character is not valid UTF-8");
      at_ += len;
      return true;
    }
    if (type == PrimitiveType::Decimal) {
      std::string_view text;
      return Text(text);
    }
    return Fail("not a primitive type: " + std::to_string(static_cast<int>(type)));
  }
  bool PrimitiveTypeByte(PrimitiveType& type) {
    uint8_t b;
    if (!U8(b)) return false;
    type = static_cast<PrimitiveType>(b);
    if (b == 4 || b == 0 || b > 18 || type == PrimitiveType::Null || type == PrimitiveType::String)
      return Fail("unknown primitive type " + std::to_string(b));
    return true;
  }

  // --- Ids.
  // Enters the object at `index` (already in the table) under its id.
  bool Register(const Object& obj, uint32_t index) {
    if (obj.id == 0) return Fail("an object id of 0");
    if (obj.id == INT32_MIN) return Fail("an object id out of range");
    // Dense tables grow only as far as the records read so far could number themselves (a writer
    // numbers its objects, values and references from one counter), so that an id alone takes no
    // room; any other id goes to the sparse table, which a dense table may later reach past.
    uint32_t magnitude = static_cast<uint32_t>(obj.id > 0 ? obj.id : -obj.id);
    std::vector<uint32_t>& table = obj.id > 0 ? doc_.dense : doc_.negative;
    size_t reach = 2 * (doc_.objects.size() + doc_.values.size() + scratch_.size()) + 64;
    bool taken;
    if (magnitude <= reach) {
      if (magnitude >= table.size()) table.resize(std::min(std::max<size_t>(magnitude + 1, table.size() * 2), reach + 1));
      taken = table[magnitude] != 0 || (!doc_.sparse.empty() && doc_.sparse.count(obj.id));
      table[magnitude] = index + 1;
    } else {
      taken = !doc_.sparse.emplace(obj.id, index + 1).second;  // beyond every dense table
    }
    if (taken) return Fail("object id " + std::to_string(obj.id) + " is used twice");
    return true;
  }

  // --- Records.
  bool Parse() {
    recordAt_ = 0;
    // Offsets and lengths are kept in 32 bits; no stream of the format can be larger anyway.
    if (size_ > static_cast<size_t>(INT32_MAX)) return Fail("larger than any stream of the format");
    uint8_t type;
    if (!U8(type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) return Fail("not a .NET binary stream");
    int32_t major, minor;
    if (!I32(doc_.rootId) || !I32(doc_.headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unknown format version");
    if (doc_.rootId == 0) return Fail("no root object");
    for (;;) {
      recordAt_ = at_;
      if (!U8(type)) return false;
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        if (!LibraryRecord()) return false;
        continue;
      }
      Value v;
      if (!ObjectRecord(type, v, false)) return false;
      if (!Drain()) return false;
    }
    if (at_ != size_) return Fail("bytes after the end of the stream");
    return true;
  }

  bool LibraryRecord() {
    Library lib;
    if (!I32(lib.id) || !Owned(lib.name)) return false;
    if (lib.id == 0) return Fail("a library id of 0");
    if (doc_.libraries.size() >= 4096) return Fail("too many libraries");
    if (!doc_.libraryIndex.emplace(lib.id, static_cast<uint32_t>(doc_.libraries.size())).second)
      return Fail("library id " + std::to_string(lib.id) + " is used twice");
    doc_.libraries.push_back(std::move(lib));
    return true;
  }

  // Reads the members of an unfinished record or elements of an unfinished array until the stack
  // is empty again.
  bool Drain() {
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.next == f.total) {
        if (!Finish()) return false;
        continue;
      }
      recordAt_ = at_;
      if (f.array) {
        if (!Element(f)) return false;
      } else {
        if (!Member(f)) return false;
      }
    }
    return true;
  }

  bool Finish() {
    Frame& f = stack_.back();
    if (f.array) {
      // Arrays nested in this one finished before it and took their elements out of the scratch,
      // so this array's are the scratch's tail.
      Object& obj = doc_.objects[f.object];
      obj.first = static_cast<uint32_t>(doc_.values.size());
      obj.entries = static_cast<uint32_t>(scratch_.size() - f.start);
      doc_.values.insert(doc_.values.end(), scratch_.begin() + f.start, scratch_.end());
      scratch_.resize(f.start);
    }
    stack_.pop_back();
    return true;
  }

  bool Member(Frame& f) {
    const Object& obj = doc_.objects[f.object];
    const ClassInfo& info = doc_.classes[obj.info];
    // Primitive members, as many as come in a row: the bulk of a record, read without the stack.
    while (f.next < f.total && info.memberTypes[f.next].binary == BinaryType::Primitive) {
      uint32_t slot = obj.first + f.next;
      ++f.next;
      --owed_;
      if (!Primitive(info.memberTypes[f.next - 1].primitive, doc_.values[slot])) return false;
    }
    if (f.next == f.total) return true;
    uint32_t slot = obj.first + f.next;
    bool objectTyped = info.memberTypes[f.next].binary == BinaryType::Object;
    ++f.next;  // before any push: `f` may move
    --owed_;
    Value v;
    if (!ValueRecord(v, objectTyped, false)) return false;
    doc_.values[slot] = v;
    return true;
  }


  bool Element(Frame& f) {
    const Object& obj = doc_.objects[f.object];
    const MemberType& type = doc_.arrayTypes[obj.info];
    Value v;
    uint32_t index = static_cast<uint32_t>(stack_.size() - 1);
    if (!ValueRecord(v, type.binary == BinaryType::Object, true)) return false;
    Frame& g = stack_[index];  // the value may have pushed a frame
    bool null = v.kind == Value::Kind::Null || v.kind == Value::Kind::NullRun;
    uint32_t covered = v.kind == Value::Kind::NullRun ? v.count : 1;
    if (covered > g.total - g.next) return Fail("more nulls than the array has room for");
    g.next += covered;
    // Nulls in a row are one run, however the file wrote them (single nulls take a byte each and
    // would otherwise take an entry each). The run stays within the array's length, so it fits.
    if (null && scratch_.size() > g.start) {
      Value& last = scratch_.back();
      if (last.kind == Value::Kind::Null || last.kind == Value::Kind::NullRun) {
        uint32_t before = last.kind == Value::Kind::NullRun ? last.count : 1;
        last.kind = Value::Kind::NullRun;
        last.count = before + covered;
        return true;
      }
    }
    scratch_.push_back(v);
    return true;
  }

  // A member value or array element that is not a raw primitive.
  bool ValueRecord(Value& v, bool objectTyped, bool inArray) {
    uint8_t type;
    if (!U8(type)) return false;
    while (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      if (!LibraryRecord()) return false;
      recordAt_ = at_;
      if (!U8(type)) return false;
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::ObjectNull:
        v = {};
        return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!inArray) return Fail("a run of nulls outside an array");
        int32_t n;
        if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
          uint8_t b;
          if (!U8(b)) return false;
          n = b;
        } else if (!I32(n)) {
          return false;
        }
        if (n <= 0) return Fail("an empty run of nulls");
        v = {};
        v.kind = Value::Kind::NullRun;
        v.count = static_cast<uint32_t>(n);
        return true;
      }
      case RecordType::MemberReference: {
        int32_t id;
        if (!I32(id)) return false;
        if (id == 0) return Fail("a reference to id 0");
        v = {};
        v.kind = Value::Kind::Reference;  // resolved once every record is known
        v.count = static_cast<uint32_t>(id);
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        if (!objectTyped) return Fail("a typed primitive where an object was declared");
        PrimitiveType p;
        return PrimitiveTypeByte(p) && Primitive(p, v);
      }
      case RecordType::MessageEnd:
        return Fail("the stream ends inside a record");
      default:
        return ObjectRecord(type, v, true);
    }
  }

  // A record that defines an object. Inline ones are counted as one reference of their parent.
  bool ObjectRecord(uint8_t type, Value& v, bool isInline) {
    // Filled where it stands in the table (nothing below adds objects), and entered under its id
    // once read; a failure ends the reading, so a half-read object is never seen.
    uint32_t index = static_cast<uint32_t>(doc_.objects.size());
    Object& obj = doc_.objects.emplace_back();
    obj.offset = static_cast<uint32_t>(recordAt_);
    obj.references = isInline ? 1 : 0;
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithId: {
        int32_t metadata;
        if (!I32(obj.id) || !I32(metadata)) return false;
        int64_t source = doc_.Find(metadata);
        if (source < 0 || doc_.objects[static_cast<size_t>(source)].kind != Object::Kind::Class)
          return Fail("a class record refers to metadata " + std::to_string(metadata) + " that is not defined before it");
        obj.info = doc_.objects[static_cast<size_t>(source)].info;
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        if (!ClassRecord(static_cast<RecordType>(type), obj)) return false;
        break;
      case RecordType::BinaryObjectString: {
        std::string_view text;
        if (!I32(obj.id) || !Text(text, &obj.first)) return false;
        obj.kind = Object::Kind::String;
        obj.length = static_cast<uint32_t>(text.size());
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t length;
        PrimitiveType p;
        if (!I32(obj.id) || !Count(length, "array length") || !PrimitiveTypeByte(p)) return false;
        if (!PrimitiveArray(obj, p, length)) return false;
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t length;
        if (!I32(obj.id) || !Count(length, "array length")) return false;
        MemberType element;
        element.binary = type == static_cast<uint8_t>(RecordType::ArraySingleObject) ? BinaryType::Object
                                                                                    : BinaryType::String;
        obj.kind = Object::Kind::ObjectArray;
        obj.length = static_cast<uint32_t>(length);
        obj.info = static_cast<uint32_t>(doc_.arrayTypes.size());
        doc_.arrayTypes.push_back(std::move(element));
        break;
      }
      case RecordType::BinaryArray:
        if (!BinaryArrayRecord(obj)) return false;
        break;
      default:
        return Fail("unexpected record type " + std::to_string(type));
    }
    if (!Register(obj, index)) return false;
    v = {};
    v.kind = Value::Kind::Object;
    v.count = index;
    if (obj.kind == Object::Kind::Class) {
      const ClassInfo& info = doc_.classes[obj.info];
      uint32_t members = static_cast<uint32_t>(info.memberNames.size());
      if (members > Left() - owed_) return Fail("more members than the file could hold");
      owed_ += members;
      obj.first = static_cast<uint32_t>(doc_.values.size());
      obj.length = members;
      doc_.values.resize(doc_.values.size() + members);
      return Push(index, false, members);
    }
    if (obj.kind == Object::Kind::ObjectArray) return Push(index, true, obj.length);
    return true;
  }

  bool Push(uint32_t index, bool array, uint32_t total) {
    if (total == 0 && !array) return true;
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) return Fail("records nested too deeply");
    Frame f;
    f.object = index;
    f.total = total;
    f.array = array;
    f.start = static_cast<uint32_t>(scratch_.size());
    stack_.push_back(f);
    return true;
  }

  bool PrimitiveArray(Object& obj, PrimitiveType p, int32_t length) {
    int size = PrimitiveSize(p);
    if (size == 0) return Fail("an array of a primitive type without a fixed size");
    uint64_t bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(size);
    if (!Need(bytes)) return false;
    obj.kind = Object::Kind::PrimitiveArray;
    obj.primitive = p;
    obj.length = static_cast<uint32_t>(length);
    obj.first = static_cast<uint32_t>(at_);
    at_ += bytes;
    return true;
  }

  bool BinaryArrayRecord(Object& obj) {
    uint8_t shape;
    int32_t rank;
    if (!I32(obj.id) || !U8(shape) || !I32(rank)) return false;
    // Single (0) or SingleOffset (3) with a zero lower bound: the only arrays the game has.
    if ((shape != 0 && shape != 3) || rank != 1) return Fail("an array that is not single-dimensional");
    int32_t length;
    if (!Count(length, "array length")) return false;
    if (shape == 3) {
      int32_t lower;
      if (!I32(lower)) return false;
      if (lower != 0) return Fail("an array that does not start at 0");
    }
    MemberType element;
    if (!TypeInfo(element)) return false;
    // Primitive elements are raw values in a row; those without a fixed size (Char, Decimal) would
    // each take an entry, and no record has them.
    if (element.binary == BinaryType::Primitive) return PrimitiveArray(obj, element.primitive, length);
    obj.kind = Object::Kind::ObjectArray;
    obj.length = static_cast<uint32_t>(length);
    obj.info = static_cast<uint32_t>(doc_.arrayTypes.size());
    doc_.arrayTypes.push_back(std::move(element));
    return true;
  }

  // A binary type byte and its additional information.
  bool TypeByte(MemberType& t) {
    uint8_t b;
    if (!U8(b)) return false;
    if (b > 7) return Fail("unknown member type " + std::to_string(b));
    t.binary = static_cast<BinaryType>(b);
    return true;
  }
  bool TypeExtra(MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return PrimitiveTypeByte(t.primitive);
      case BinaryType::SystemClass:
        return Text(t.className);
      case BinaryType::Class:
        if (!Text(t.className) || !I32(t.libraryId)) return false;
        // A library is declared before the first record that names it.
        return doc_.FindLibrary(t.libraryId) || Fail("a member type names library " + std::to_string(t.libraryId) +
                                                      ", which is not declared before it");
      default:
        return true;
    }
  }
  bool TypeInfo(MemberType& t) { return TypeByte(t) && TypeExtra(t); }

  bool ClassRecord(RecordType type, Object& obj) {
    ClassInfo info;
    info.offset = recordAt_;
    info.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    info.typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    int32_t count;
    if (!I32(obj.id) || !Owned(info.name) || !Count(count, "member count")) return false;
    // Every member name takes at least one byte, so the count cannot outrun the input.
    if (static_cast<size_t>(count) > Left()) return Fail("more members than the file could hold");
    // Room for the names and types is made only once their bytes are known to be there: the names
    // are checked first and then read again, the type bytes counted.
    size_t names = at_;
    for (int32_t k = 0; k < count; ++k) {
      std::string_view name;
      if (!Text(name)) return false;
    }
    at_ = names;
    info.memberNames.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) Text(info.memberNames.emplace_back());
    if (info.typed) {
      if (!Need(static_cast<size_t>(count))) return false;
      info.memberTypes.reserve(static_cast<size_t>(count));
      for (int32_t k = 0; k < count; ++k) {
        if (!TypeByte(info.memberTypes.emplace_back())) return false;
      }
      for (auto& t : info.memberTypes)
        if (!TypeExtra(t)) return false;
    }
    if (!info.system) {
      if (!I32(info.libraryId)) return false;
      if (!doc_.FindLibrary(info.libraryId))
        return Fail("class " + info.name + " names library " + std::to_string(info.libraryId) +
                    ", which is not declared before it");
    }
    if (!info.typed) {
      std::optional<std::vector<MemberType>> types;
      if (typesFor_) types = typesFor_(info.name, info.memberNames);
      if (!types || types->size() != info.memberNames.size())
        return Fail("class " + info.name + " is written without member types and is not a known record");
      info.memberTypes = std::move(*types);
    }
    obj.kind = Object::Kind::Class;
    obj.info = static_cast<uint32_t>(doc_.classes.size());
    doc_.classes.push_back(std::move(info));
    return true;
  }

  // --- After MessageEnd: every reference and library id must name something.
  bool Resolve() {
    for (const Object& holder : doc_.objects) {
      uint32_t n = holder.kind == Object::Kind::Class ? holder.length
                   : holder.kind == Object::Kind::ObjectArray ? holder.entries
                                                              : 0;
      for (uint32_t k = 0; k < n; ++k) {
        Value& v = doc_.values[holder.first + k];
        if (v.kind != Value::Kind::Reference) continue;
        int32_t id = static_cast<int32_t>(v.count);
        int64_t index = doc_.Find(id);
        if (index < 0) {
          recordAt_ = holder.offset;
          return Fail("a reference to object " + std::to_string(id) + ", which the file does not hold");
        }
        v.kind = Value::Kind::Object;
        v.count = static_cast<uint32_t>(index);
        uint8_t& refs = doc_.objects[static_cast<size_t>(index)].references;
        if (refs < 255) ++refs;
      }
    }
    if (doc_.Find(doc_.rootId) < 0) return Fail("the root object is missing");
    return true;
  }

  const uint8_t* p_;
  size_t size_;
  size_t at_ = 0;
  size_t recordAt_ = 0;
  const MemberTypesFor& typesFor_;
  ReadLimits limits_;
  Document doc_;
  std::vector<Frame> stack_;
  std::vector<Value> scratch_;  // elements of the arrays being read, innermost last
  // Member values still to come in every unfinished class record. Each takes at least one byte,
  // so this never exceeds the bytes left, and neither does what was reserved for them.
  size_t owed_ = 0;
  std::string message_;
  uint64_t errorAt_ = 0;
};

}  // namespace

std::optional<Document> Read(const uint8_t* data, size_t size, const MemberTypesFor& typesFor, Error* error,
                             ReadLimits limits) {
  Reader reader(data, size, typesFor, limits);
  return reader.Run(error);
}

// --- Writing

void Writer::String(std::string_view s) {
  uint32_t n = static_cast<uint32_t>(s.size());
  while (n >= 0x80) {
    U8(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  U8(static_cast<uint8_t>(n));
  Bytes(s.data(), s.size());
}

void Writer::Header(int32_t rootId) {
  Record(RecordType::SerializedStreamHeader);
  I32(rootId);
  I32(-1);
  I32(1);
  I32(0);
}

void Writer::Library(int32_t id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  I32(id);
  String(name);
}

void Writer::Nulls(uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    Record(RecordType::ObjectNull);
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    U8(static_cast<uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    I32(static_cast<int32_t>(count));
  }
}

}  // namespace vantor::nrbf
