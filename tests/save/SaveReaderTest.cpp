// The record reader against damaged and crafted files: a good file with one thing changed in it
// must give no record and say what is wrong and where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/Nrbf.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSchema.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const VantorSaveDataCollection& record) {
  auto bytes = EncodeSave(record);
  EXPECT_TRUE(bytes);
  return bytes ? *bytes : Bytes{};
}

// A small colony: two workers (one without a name), a kitchen and a campfire.
VantorSaveDataCollection Small() {
  VantorSaveDataCollection r = PlainColony(2, 1, 1, 11);
  r.buildings[0]->targetBuilding = TypeBuilding::Kitchen;
  r.buildings[0]->targetResources = {TypeConsumable::RoastedCorn, TypeConsumable::Grits, TypeConsumable::Water};
  return r;
}

// --- Editing a file at the level of its records.
struct Edit {
  Bytes bytes;
  nrbf::Document doc;

  explicit Edit(const VantorSaveDataCollection& record) : bytes(Encode(record)) {
    nrbf::Error error;
    doc = *nrbf::Read(bytes.data(), bytes.size(), nullptr, &error);
  }
  // The n-th object of a kind (strings, arrays, ...), in file order.
  const nrbf::Object& Nth(nrbf::Object::Kind kind, int n) const {
    for (const auto& o : doc.objects)
      if (o.kind == kind && n-- == 0) return o;
    throw std::out_of_range("no such object");
  }
  // The n-th class record of a class.
  const nrbf::Object& NthOf(std::string_view cls, int n) const {
    for (const auto& o : doc.objects)
      if (o.kind == nrbf::Object::Kind::Class && doc.classes[o.info].name == cls && n-- == 0) return o;
    throw std::out_of_range("no such record");
  }
  // Where a string record ends.
  static size_t StringEnd(const nrbf::Object& s) { return s.first + s.length; }
  // Replaces bytes [from, to) (the stream has no offsets in it, so lengths may change).
  void Splice(size_t from, size_t to, const Bytes& with) {
    Bytes out(bytes.begin(), bytes.begin() + static_cast<long>(from));
    out.insert(out.end(), with.begin(), with.end());
    out.insert(out.end(), bytes.begin() + static_cast<long>(to), bytes.end());
    bytes = std::move(out);
  }
  // Overwrites a little-endian int32 at `at`.
  void Poke(size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
  // The offset just past the first occurrence of `text` after `from`.
  size_t After(std::string_view text, size_t from = 0) const {
    auto it = std::search(bytes.begin() + static_cast<long>(from), bytes.end(), text.begin(), text.end());
    if (it == bytes.end()) throw std::out_of_range("text not found");
    return static_cast<size_t>(it - bytes.begin()) + text.size();
  }
  // A length-prefixed short string replaced by another.
  void Rename(std::string_view from, std::string_view to, size_t start = 0) {
    std::string old = std::string(1, static_cast<char>(from.size())) + std::string(from);
    size_t end = After(old, start);
    Splice(end - old.size(), end, Prefixed(to));
  }
  static Bytes Prefixed(std::string_view s) {
    nrbf::Writer w;
    w.String(s);
    return w.Take();
  }
  // Points every reference to object `from` at object `to`.
  void Retarget(int32_t from, int32_t to) {
    Bytes ref = Reference(from);
    for (auto it = std::search(bytes.begin(), bytes.end(), ref.begin(), ref.end()); it != bytes.end();
         it = std::search(it + 1, bytes.end(), ref.begin(), ref.end()))
      std::memcpy(&*(it + 1), &to, 4);
  }
  static Bytes Reference(int32_t id) {
    Bytes b(5, 0x09);
    std::memcpy(b.data() + 1, &id, 4);
    return b;
  }
};

struct Damage {
  const char* name;
  std::function<void(Edit&)> edit;
  const char* expected;  // part of the message
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, GivesNoRecordAndSaysWhy) {
  Edit e(Small());
  ASSERT_TRUE(DecodeSave(e.bytes, nullptr));
  GetParam().edit(e);
  SaveFileError error;
  EXPECT_FALSE(DecodeSave(e.bytes, &error));
  EXPECT_NE(error.message.find(GetParam().expected), std::string::npos) << error.Describe();
  EXPECT_LE(error.offset, e.bytes.size());
}

std::string WorkerList() { return savefile::ListName("VantorWorkerData", kVantorSaveLibrary); }
std::string ExtensionList() { return savefile::ListName("VantorExtensionSaveData", kVantorSaveLibrary); }

const Damage kDamage[] = {
    {"the root is another class",
     [](Edit& e) { e.Rename("VantorSaveDataCollection", "System.IO.FileSystemInfo"); },
     "expected VantorSaveDataCollection, found class System.IO.FileSystemInfo"},
    {"a worker is another class",
     [](Edit& e) {
       size_t items = e.After("\x10VantorWorkerData", e.After("VantorWorkerData[]"));  // the items array's element
       e.Rename("VantorWorkerData", "System.Diagnostics.Process", items);
     },
     "workers[0]: expected VantorWorkerData, found class System.Diagnostics.Process"},
    {"an items array of another element",
     [](Edit& e) { e.Rename("VantorWorkerData", "System.Diagnostics.Process", e.After("VantorWorkerData[]")); },
     "workers._items: expected an array of VantorWorkerData, found one of System.Diagnostics.Process"},
    {"a list of another element",
     [](Edit& e) {
       std::string other = WorkerList();
       other.replace(other.find("Worker"), 6, "Player");
       e.Rename(WorkerList(), other, e.After(WorkerList()));  // the list record, not the root's member type
     },
     "workers: expected a list of VantorWorkerData, found class System.Collections.Generic.List`1[[VantorPlayerData"},
    {"a member renamed", [](Edit& e) { e.Rename("currentEnergy", "currentEnergX"); }, "lacks member currentEnergy"},
    {"a member declared of another type",
     [](Edit& e) {
       // The extension's member types, then their extras: systemID's, the kind's class name and
       // library, position's, rotation's, and currentHealth's Int32 (8), made UInt32 (15).
       size_t types = e.After("\x09maxHealth", e.After("\x17VantorExtensionSaveData"));
       e.bytes[types + 6 + 1 + 29 + 4 + 2] = 15;
     },
     "member currentHealth of VantorExtensionSaveData is declared of another type"},
    {"a list longer than its items",
     [](Edit& e) { e.Poke(e.After("VantorWorkerData[]") + 4 + 2 + 5, 3); },
     "workers: the list claims 3 elements of an array of 2"},
    {"a list of negative size",
     [](Edit& e) { e.Poke(e.After("VantorBuildingSaveData[]") + 4 + 2 + 5, -1); },
     "buildings: the list claims -1 elements"},
    {"a float array where a string belongs",
     [](Edit& e) {
       const auto& name = e.Nth(nrbf::Object::Kind::String, 0);
       e.Splice(name.offset, Edit::StringEnd(name), Edit::Reference(e.Nth(nrbf::Object::Kind::PrimitiveArray, 3).id));
     },
     "workers[0].name: expected a string, found an array of primitives"},
    {"a string where a float array belongs",
     [](Edit& e) { e.Retarget(e.Nth(nrbf::Object::Kind::PrimitiveArray, 6).id, e.Nth(nrbf::Object::Kind::String, 0).id); },
     "workers[0].position: expected an array of floats, found a string"},
    {"a list where another list belongs",
     [](Edit& e) { e.Retarget(e.NthOf(ExtensionList(), 0).id, e.NthOf(WorkerList(), 0).id); },
     "extensions: expected a list of VantorExtensionSaveData, found class System.Collections.Generic.List`1[[VantorWorkerData"},
    {"a list that two members share",
     [](Edit& e) { e.Retarget(e.NthOf(WorkerList(), 0).id, e.NthOf(ExtensionList(), 0).id); },
     "extensions: a list that several records share"},
    {"a record of another list",
     [](Edit& e) { e.Retarget(e.NthOf("VantorWorkerData", 0).id, e.NthOf("VantorExtensionSaveData", 0).id); },
     "workers[0]: expected VantorWorkerData, found class VantorExtensionSaveData"},
    {"a missing kind",
     [](Edit& e) {
       const auto& third = e.NthOf("VantorConstant+TypeConsumable", 2);  // a ClassWithId record: 13 bytes
       e.Splice(third.offset, third.offset + 13, {0x0A});
     },
     "buildings[0].targetResources: a resource kind is missing"},
    {"an unknown library",
     [](Edit& e) { e.Poke(e.After("\x10VantorWorkerData"), 7); },
     "names library 7, which is not declared before it"},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& p) { return vantor::test::CaseName(p.param.name); });

// Every cut-short file is refused, at every length.
TEST(RecordReader, RefusesTheFileCutAtEveryLength) {
  Bytes bytes = Encode(EdgeColony());
  ASSERT_TRUE(DecodeSave(bytes, nullptr));
  for (size_t n = 0; n < bytes.size(); ++n) {
    SaveFileError error;
    ASSERT_FALSE(DecodeSave(bytes.data(), n, &error)) << "accepted the first " << n << " bytes";
    ASSERT_FALSE(error.message.empty());
  }
}

// One long name that every other worker's name refers to: the file is small, the record would be
// enormous, and the reader refuses to make it.
TEST(RecordReader, RefusesToCopyASharedStringWithoutEnd) {
  VantorSaveDataCollection r;
  for (int i = 0; i < 3000; ++i) {
    auto w = std::make_shared<VantorWorkerData>();
    w->name = i == 0 ? std::string(100000, 'n') : "x";
    r.workers.push_back(w);
  }
  Edit e(r);
  const auto& first = e.Nth(nrbf::Object::Kind::String, 0);
  int32_t id = first.id;
  // From the last to the second, each short name becomes a reference to the long one.
  std::vector<std::pair<size_t, size_t>> spans;
  for (const auto& o : e.doc.objects)
    if (o.kind == nrbf::Object::Kind::String && o.id != id) spans.emplace_back(o.offset, Edit::StringEnd(o));
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) e.Splice(it->first, it->second, Edit::Reference(id));
  SaveFileError error;
  EXPECT_FALSE(DecodeSave(e.bytes, &error));
  EXPECT_NE(error.message.find("more memory than a file of this size can describe"), std::string::npos)
      << error.Describe();
}

// A list that claims two billion elements, all of them one run of nulls.
TEST(RecordReader, RefusesAListOfNullsWithoutEnd) {
  Edit e(VantorSaveDataCollection{});
  size_t items = e.After("\x10VantorWorkerData") + 4;  // the workers' (empty) items array ends here
  size_t lengthAt = items - 4 - std::string_view("\x10VantorWorkerData").size() - 1 - 4;
  e.Poke(lengthAt, INT32_MAX);
  e.Splice(items, items, {0x0E, 0xFF, 0xFF, 0xFF, 0x7F});
  e.Poke(e.After("VantorWorkerData[]") + 4 + 2 + 5, INT32_MAX);
  SaveFileError error;
  EXPECT_FALSE(DecodeSave(e.bytes, &error));
  EXPECT_NE(error.message.find("more memory than a file of this size can describe"), std::string::npos) << error.Describe();
}

}  // namespace
}  // namespace vantor::test

namespace vantor::test {
namespace {

// A peer whose class declares the members in another order writes them in that order; they are
// read by name, as .NET reads them.
TEST(RecordReader, ReadsMembersByNameInWhateverOrderTheyCome) {
  VantorSaveDataCollection r = PlainColony(3, 0, 0, 4);
  for (size_t i = 0; i < r.workers.size(); ++i) {
    r.workers[i]->maxHealth = 100 + static_cast<int32_t>(i);
    r.workers[i]->maxEnergy = 50 + static_cast<int32_t>(i);
  }
  Edit e(r);
  size_t names = e.After("\x10VantorWorkerData", e.After("VantorWorkerData[]") + 4);
  e.Rename("maxHealth", "maxEnergX", names);
  e.Rename("maxEnergy", "maxHealth", names);
  e.Rename("maxEnergX", "maxEnergy", names);
  SaveFileError error;
  auto save = DecodeSave(e.bytes, &error);
  ASSERT_TRUE(save) << error.Describe();
  for (size_t i = 0; i < r.workers.size(); ++i) {
    EXPECT_EQ(save->record.workers[i]->maxHealth, r.workers[i]->maxEnergy);
    EXPECT_EQ(save->record.workers[i]->maxEnergy, r.workers[i]->maxHealth);
    EXPECT_EQ(save->record.workers[i]->name, r.workers[i]->name);
  }
}

}  // namespace
}  // namespace vantor::test
