// The stream reader against hostile input: each stream is small and wrong in one way, and the
// reader must say so without reading past the end, allocating what the stream only claims, or
// recursing as deep as the stream nests.
#include <gtest/gtest.h>

#include <functional>

#include "core/Nrbf.h"
#include "save/SaveSamples.h"

namespace vantor::nrbf {
namespace {

using Build = std::function<void(Writer&)>;

// Names object 1 as the root and declares library 2, the one the class helpers refer to. A body
// that uses it must therefore give its main object id 1 and must not declare library 2 again,
// unless that is the fault under test.
void Start(Writer& w) {
  w.Header(1);
  w.Library(2, "Lib");
}
void End(Writer& w) { w.Record(RecordType::MessageEnd); }

// A class record "C" with one Int32 member "v".
void IntClass(Writer& w, int32_t id, int32_t value, int32_t library = 2) {
  w.Record(RecordType::ClassWithMembersAndTypes);
  w.I32(id);
  w.String("C");
  w.I32(1);
  w.String("v");
  // The kind of each member comes first, then the extra data that kind needs: a primitive adds a
  // byte for its type, while the Object kind in ObjectHolder adds none.
  w.U8(static_cast<uint8_t>(BinaryType::Primitive));
  w.U8(static_cast<uint8_t>(PrimitiveType::Int32));
  w.I32(library);
  w.I32(value);
}

// A class record "R" whose one member "o" holds an object.
void ObjectHolder(Writer& w, int32_t id) {
  // Stops before the member's value: the next record the caller writes becomes that value.
  w.Record(RecordType::ClassWithMembersAndTypes);
  w.I32(id);
  w.String("R");
  w.I32(1);
  w.String("o");
  w.U8(static_cast<uint8_t>(BinaryType::Object));
  w.I32(2);
}

// Writes only the head of the array. The records that follow are its elements until `length` of
// them are filled, a run of nulls filling several at once.
void ObjectArray(Writer& w, int32_t id, int32_t length) {
  w.Record(RecordType::ArraySingleObject);
  w.I32(id);
  w.I32(length);
}

// Adds neither header nor end, so that a body can leave out or spoil either one.
std::vector<uint8_t> Stream(const Build& body) {
  Writer w;
  body(w);
  return w.Take();
}

struct Hostile {
  const char* name;
  Build body;
  const char* expected;  // part of the message
};

class HostileStream : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileStream, IsRejectedWithItsReason) {
  std::vector<uint8_t> bytes = Stream(GetParam().body);
  Error error;
  auto doc = Read(bytes.data(), bytes.size(), nullptr, &error);
  ASSERT_FALSE(doc);
  EXPECT_NE(error.message.find(GetParam().expected), std::string::npos) << error.message;
  // Equality is allowed because a stream that breaks off fails right at its end; for the empty one
  // both sides are 0.
  EXPECT_LE(error.offset, bytes.size());
}

// The reader stops at the first fault it meets, so a row has to be well formed up to the fault it
// names, or it would be refused for another reason.
const Hostile kHostile[] = {
    {"empty", [](Writer&) {}, "ends inside"},
    {"not a stream", [](Writer& w) { w.U8(0x01); }, "not a .NET binary stream"},
    {"another version",
     [](Writer& w) {
       // Written by hand because the version is the fault: root id 1, header id -1, then major
       // version 2 and minor version 0.
       w.Record(RecordType::SerializedStreamHeader);
       w.I32(1), w.I32(-1), w.I32(2), w.I32(0);
     },
     "unknown format version"},
    {"no end", [](Writer& w) { Start(w), IntClass(w, 1, 5); }, "ends inside"},
    {"bytes after the end", [](Writer& w) { Start(w), IntClass(w, 1, 5), End(w), w.U8(0); }, "after the end"},
    {"no root", [](Writer& w) { Start(w), IntClass(w, 3, 5), End(w); }, "root object is missing"},
    {"object id 0", [](Writer& w) { Start(w), IntClass(w, 1, 5), IntClass(w, 0, 5), End(w); }, "id of 0"},
    {"an id twice", [](Writer& w) { Start(w), IntClass(w, 1, 5), IntClass(w, 1, 6), End(w); }, "used twice"},
    {"a large id twice",
     [](Writer& w) { Start(w), IntClass(w, 1, 5), IntClass(w, 2000000000, 5), IntClass(w, 2000000000, 6), End(w); },
     "used twice"},
    {"library id twice", [](Writer& w) { Start(w), w.Library(2, "Again"), IntClass(w, 1, 5), End(w); }, "used twice"},
    {"a library declared after its class",
     [](Writer& w) { w.Header(1), IntClass(w, 1, 5), w.Library(2, "Lib"), End(w); }, "not declared before it"},
    {"unknown record", [](Writer& w) { Start(w), w.U8(0x20), End(w); }, "unexpected record type 32"},
    {"null at the top", [](Writer& w) { Start(w), w.Record(RecordType::ObjectNull), End(w); }, "unexpected record"},
    {"unknown primitive",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::ArraySinglePrimitive);
       w.I32(1), w.I32(1), w.U8(4), w.I32(0);
       End(w);
     },
     "unknown primitive type 4"},
    {"negative array length",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::ArraySinglePrimitive);
       w.I32(1), w.I32(-1), w.U8(static_cast<uint8_t>(PrimitiveType::Int32));
       End(w);
     },
     "negative array length"},
    {"an array longer than the file",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::ArraySinglePrimitive);
       // Claims 2147483647 elements of 8 bytes, about 16 GB and too much for a 32-bit size, while
       // only the end record's single byte follows.
       w.I32(1), w.I32(INT32_MAX), w.U8(static_cast<uint8_t>(PrimitiveType::Int64));
       End(w);
     },
     "ends inside"},
    {"more members than the file holds",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::ClassWithMembersAndTypes);
       w.I32(1), w.String("C"), w.I32(INT32_MAX);
       End(w);
     },
     "more members than the file could hold"},
    {"a string length of six bytes",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::BinaryObjectString);
       w.I32(1);
       // The length comes in groups of seven bits, the high bit saying that another byte follows.
       // Five bytes of 0xFF ask for a sixth, more than a 32-bit length can need.
       for (int i = 0; i < 5; ++i) w.U8(0xFF);
       w.U8(0x01);
     },
     "string length out of range"},
    {"a string longer than the file",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::BinaryObjectString);
       // The three length bytes give 127 + 127 * 128 + 3 * 16384 = 65535, but only "abc" and the
       // end record are there.
       w.I32(1), w.U8(0xFF), w.U8(0xFF), w.U8(0x03), w.Bytes("abc", 3);
       End(w);
     },
     "ends inside"},
    {"a string that is not UTF-8",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::BinaryObjectString);
       // An overlong form: these two bytes would decode to 0x2F, the slash, which has to be
       // written as one byte.
       w.I32(1), w.String("\xC0\xAF"), End(w);
     },
     "not valid UTF-8"},
    {"a surrogate in UTF-8",
     [](Writer& w) {
       Start(w);
       w.Record(RecordType::BinaryObjectString);
       // Would decode to U+D800, the first surrogate, which has no valid form in UTF-8.
       w.I32(1), w.String("\xED\xA0\x80"), End(w);
     },
     "not valid UTF-8"},
    {"a reference to nothing",
     [](Writer& w) {
       Start(w), ObjectHolder(w, 1);
       // References may point forward, so a missing target is certain only when the whole stream
       // has been read.
       w.Record(RecordType::MemberReference), w.I32(77), End(w);
     },
     "does not hold"},
    {"class metadata that comes later",
     [](Writer& w) {
       Start(w);
       // Object 1 borrows its layout from class 5, which comes after it. Unlike a reference this
       // cannot wait, since without the layout the reader does not know how to read the values
       // that follow.
       w.Record(RecordType::ClassWithId), w.I32(1), w.I32(5), w.I32(0);
       IntClass(w, 5, 1), End(w);
     },
     "not defined before it"},
    {"class metadata of a string",
     [](Writer& w) {
       Start(w);
       // Id 5 is defined in time here, but a string has no member layout to borrow.
       w.Record(RecordType::BinaryObjectString), w.I32(5), w.String("s");
       w.Record(RecordType::ClassWithId), w.I32(1), w.I32(5), w.I32(0), End(w);
     },
     "not defined before it"},
    {"a class without member types, unknown",
     [](Writer& w) {
       Start(w);
       // This record carries member names without types, so the width of the value after it can be
       // told only for a class the reader already knows.
       w.Record(RecordType::ClassWithMembers), w.I32(1), w.String("System.Diagnostics.Process"), w.I32(1);
       w.String("x"), w.I32(2), w.I32(0), End(w);
     },
     "not a known record"},
    {"a run of nulls outside an array",
     [](Writer& w) {
       Start(w), ObjectHolder(w, 1);
       // A lone member has room for one value, so a run of three has nowhere to go.
       w.Record(RecordType::ObjectNullMultiple256), w.U8(3), End(w);
     },
     "outside an array"},
    {"more nulls than the array has",
     [](Writer& w) {
       Start(w), ObjectArray(w, 1, 4);
       w.Record(RecordType::ObjectNullMultiple), w.I32(5), End(w);
     },
     "more nulls than the array"},
    {"an empty run of nulls",
     [](Writer& w) {
       Start(w), ObjectArray(w, 1, 4);
       w.Record(RecordType::ObjectNullMultiple), w.I32(0), End(w);
     },
     "empty run of nulls"},
    {"a negative run of nulls",
     [](Writer& w) {
       Start(w), ObjectArray(w, 1, 4);
       w.Record(RecordType::ObjectNullMultiple), w.I32(-3), End(w);
     },
     "empty run of nulls"},
    {"the end inside an array",
     [](Writer& w) {
       Start(w), ObjectArray(w, 1, 4);
       // One null fills the first of four elements; the end record then stands where the second
       // should be.
       w.Record(RecordType::ObjectNull), End(w);
     },
     "ends inside a record"},
    {"a two-dimensional array",
     [](Writer& w) {
       Start(w);
       // Rank 2, so two lengths of 1 follow; the single Int32 after them keeps the rest of the
       // record complete.
       w.Record(RecordType::BinaryArray), w.I32(1), w.U8(2), w.I32(2), w.I32(1), w.I32(1);
       w.U8(0), w.U8(static_cast<uint8_t>(PrimitiveType::Int32)), w.I32(0), End(w);
     },
     "not single-dimensional"},
    {"an array that does not start at 0",
     [](Writer& w) {
       Start(w);
       // Rank 1 and length 1, followed by a lower bound of 5.
       w.Record(RecordType::BinaryArray), w.I32(1), w.U8(3), w.I32(1), w.I32(1), w.I32(5);
       w.U8(0), w.U8(static_cast<uint8_t>(PrimitiveType::Int32)), w.I32(0), End(w);
     },
     "does not start at 0"},
    {"nesting as deep as the file likes",
     [](Writer& w) {
       Start(w);
       // Each array's only element is the next array. With a call per level, 100000 levels could
       // exhaust the stack, so the reader has to refuse by depth. No end record is needed, as the
       // refusal comes first.
       for (int i = 1; i <= 100000; ++i) ObjectArray(w, i, 1);
     },
     "nested too deeply"},
};

// gtest takes only letters, digits and underscores in these names, so the rows' phrases cannot be
// used as they stand.
INSTANTIATE_TEST_SUITE_P(Streams, HostileStream, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& p) { return vantor::test::CaseName(p.param.name); });

// A long null run costs one entry, not one per null: an array of two billion nulls in ten bytes.
TEST(StreamReader, ARunOfNullsTakesNoRoomPerNull) {
  std::vector<uint8_t> bytes = Stream([](Writer& w) {
    Start(w), ObjectArray(w, 1, INT32_MAX);
    w.Record(RecordType::ObjectNullMultiple), w.I32(INT32_MAX), End(w);
  });
  Error error;
  auto doc = Read(bytes.data(), bytes.size(), nullptr, &error);
  ASSERT_TRUE(doc) << error.message;
  ASSERT_EQ(doc->objects.size(), 1u);
  EXPECT_EQ(doc->objects[0].length, static_cast<uint32_t>(INT32_MAX));
  // `length` counts elements and `entries` counts stored values, so the two differ wherever a run
  // stands for several nulls.
  EXPECT_EQ(doc->objects[0].entries, 1u);
}

// Forward references resolve, and each reference counts towards its target's sharing.
TEST(StreamReader, ReferencesResolveForwardAndCountSharing) {
  std::vector<uint8_t> bytes = Stream([](Writer& w) {
    // Two references and a null fill the array, so the string with id -9 stands after it at the
    // top level. Negative ids are valid; only 0 is refused.
    Start(w), ObjectArray(w, 1, 3);
    w.Record(RecordType::MemberReference), w.I32(-9);
    w.Record(RecordType::MemberReference), w.I32(-9);
    w.Record(RecordType::ObjectNull);
    w.Record(RecordType::BinaryObjectString), w.I32(-9), w.String("\xC3\xA9"), End(w);
  });
  Error error;
  auto doc = Read(bytes.data(), bytes.size(), nullptr, &error);
  ASSERT_TRUE(doc) << error.message;
  int64_t s = doc->Find(-9);
  ASSERT_GE(s, 0);
  // Two, one for each reference: the string's own record adds nothing to the count.
  EXPECT_EQ(doc->objects[static_cast<size_t>(s)].references, 2);
  EXPECT_EQ(doc->Text(doc->objects[static_cast<size_t>(s)]), "\xC3\xA9");
  // A resolved reference holds the index of its target in `objects`, not the id from the stream.
  EXPECT_EQ(doc->values[doc->objects[0].first].count, static_cast<uint32_t>(s));
}

TEST(StreamReader, Utf8Forms) {
  // The refused forms are a lead byte cut short, a lone continuation byte, overlong forms of
  // U+0000 and U+FFFF, U+110000 just past the last code point, the surrogate U+DFFF, a byte that
  // never occurs in UTF-8, and a lead byte followed by an ASCII character.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"plain", true},          {"\xC3\xA9", true},       {"\xF0\x9F\x9A\x80", true}, {"\xE5\xB7\xA5", true},
      {"\xC3", false},          {"\x80", false},          {"\xE0\x80\x80", false},    {"\xF4\x90\x80\x80", false},
      {"\xF0\x8F\xBF\xBF", false}, {"\xED\xBF\xBF", false}, {"\xFF", false},          {"\xC3\x28", false},
  };
  // The length comes from strlen, so a text with a zero byte inside would be tested only up to
  // that byte.
  for (const auto& c : cases)
    EXPECT_EQ(IsUtf8(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.valid) << c.text;
}

}  // namespace
}  // namespace vantor::nrbf
