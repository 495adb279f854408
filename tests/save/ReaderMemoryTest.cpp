// The reader's memory against hostile files: what a file claims (counts, lengths, sizes) takes
// nothing until its bytes are there, what it holds takes memory in proportion, and a file the
// machine has no memory left for is refused like a damaged one, so that the game keeps it aside and
// loads the backup instead of ending on every start.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "core/Nrbf.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "fuzz/PeakMemory.h"
#include "fuzz/ReadMemory.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

using Bytes = std::vector<uint8_t>;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::Writer;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

Bytes Stream(const std::function<void(Writer&)>& body) {
  Writer w;
  w.Header(1);
  w.Library(2, "Vantor");
  body(w);
  w.Record(RecordType::MessageEnd);
  return w.Take();
}

// A class record "C" declaring `members` Int32 members with empty names; `typesToo`: with their
// types (else the file ends after the names).
Bytes WideClass(int32_t members, bool typesToo) {
  return Stream([&](Writer& w) {
    w.Record(RecordType::ClassWithMembersAndTypes);
    w.I32(1);
    w.String("C");
    w.I32(members);
    w.Zeros(static_cast<size_t>(members));  // the empty names
    if (!typesToo) return;
    w.Zeros(static_cast<size_t>(members));  // Primitive
    for (int32_t i = 0; i < members; ++i) w.U8(static_cast<uint8_t>(PrimitiveType::Int32));
    w.I32(2);
  });
}

// A workers list whose items are one run of two billion nulls, all counted as workers.
Bytes NullRunOfWorkers() {
  VantorSaveDataCollection r;
  r.workers.spare = kMax;
  return WithWorkersListSize(*EncodeSave(r), kMax);
}

struct HostileFile {
  const char* name;
  std::function<Bytes()> make;
  const char* refusal;   // part of the message; null: the file is a colony and is read
  double bytesPerByte;   // the most memory the reading may hold at once, per byte of the file
};

const HostileFile kHostile[] = {
    {"a million single nulls as the list's spare capacity", [] { return SingleNullsFile(1000000, false); }, nullptr,
     0.5},
    {"a million single nulls as the list's elements", [] { return SingleNullsFile(1000000, true); }, nullptr, 20},
    {"a list that claims two billion elements of an array of 256",
     [] { return WithWorkersListSize(SingleNullsFile(256, false), kMax); }, "the list claims 2147483647 elements", 48},
    {"a run of nulls counted as two billion workers", NullRunOfWorkers,
     "more memory than a file of this size can describe", 48},
    {"an array of two billion records in a few bytes",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::ArraySingleObject), w.I32(1), w.I32(kMax);
       });
     },
     "the stream ends inside a record", 48},
    {"an array of two billion classes declared in a few bytes",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::BinaryArray), w.I32(1), w.U8(0), w.I32(1), w.I32(kMax);
         w.U8(static_cast<uint8_t>(BinaryType::Class)), w.String("VantorWorkerData"), w.I32(2);
       });
     },
     "the stream ends inside a record", 48},
    {"two billion floats in a few bytes",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::ArraySinglePrimitive), w.I32(1), w.I32(kMax);
         w.U8(static_cast<uint8_t>(PrimitiveType::Single));
       });
     },
     "the file ends inside a record", 48},
    {"a string of two gigabytes in a few bytes",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::BinaryObjectString), w.I32(1);
         for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) w.U8(b);
       });
     },
     "the file ends inside a record", 48},
    {"a class of two billion members",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::ClassWithMembersAndTypes), w.I32(1), w.String("C"), w.I32(kMax), w.String("v");
       });
     },
     "more members than the file could hold", 48},
    {"a class of a million member names and no types", [] { return WideClass(1000000, false); },
     "the file ends inside a record", 48},
    {"a class of a million members and no values", [] { return WideClass(1000000, true); },
     "more members than the file could hold", 48},
    {"a million ids far apart",
     [] {
       return Stream([](Writer& w) {
         w.Record(RecordType::ArraySingleObject), w.I32(1), w.I32(1000000);
         for (int32_t i = 0; i < 1000000; ++i) w.Record(RecordType::BinaryObjectString), w.I32(kMax - 2 * i), w.String("");
       });
     },
     "expected a class record, found an array of records", 48},
};

class HostileFileMemory : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileMemory, TakesMemoryForWhatTheFileHoldsOnly) {
  const HostileFile& c = GetParam();
  Bytes bytes = c.make();
  SaveFileError error;
  int64_t mark = peak::Mark();
  std::optional<DecodedSave> save = DecodeSave(bytes, &error);
  uint64_t held = peak::Peak(mark);
  if (c.refusal) {
    EXPECT_FALSE(save);
    EXPECT_NE(error.message.find(c.refusal), std::string::npos) << error.Describe();
    EXPECT_LE(error.offset, bytes.size());
  } else {
    EXPECT_TRUE(save) << error.Describe();
  }
  EXPECT_LE(held, static_cast<uint64_t>(c.bytesPerByte * static_cast<double>(bytes.size())) + (uint64_t{1} << 20))
      << bytes.size() << " bytes held " << held << " at once";
  EXPECT_LE(held, fuzz::ReadMemoryBound(bytes.size())) << "the fuzzer's bound";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileMemory, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileFile>& p) { return CaseName(p.param.name); });

TEST(ReaderMemory, SingleNullsInARowAreOneRun) {
  for (bool inList : {false, true}) {
    SCOPED_TRACE(inList ? "elements" : "spare capacity");
    Bytes bytes = SingleNullsFile(70000, inList);
    nrbf::Error error;
    auto doc = nrbf::Read(bytes.data(), bytes.size(), nullptr, &error);
    ASSERT_TRUE(doc) << error.message;
    const nrbf::Object& items = doc->objects.back();
    EXPECT_EQ(items.length, 70000u);
    ASSERT_EQ(items.entries, 1u);
    EXPECT_EQ(doc->values[items.first].kind, nrbf::Value::Kind::NullRun);
    EXPECT_EQ(doc->values[items.first].count, 70000u);
    SaveFileError problem;
    auto save = DecodeSave(bytes, &problem);
    ASSERT_TRUE(save) << problem.Describe();
    EXPECT_EQ(save->record.workers.size(), inList ? 70000u : 0u);
    EXPECT_EQ(save->record.workers.spare, inList ? 0 : 70000);
  }
}

// --- Under a cap on the process's memory, in a child process so that the cap ends with it.
#ifndef VANTOR_PEAK_SANITIZER

size_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child whose address space may grow by `room` bytes; what it reports, or a line
// saying how the child ended when it did not end by itself.
std::string UnderCap(size_t room, const std::function<std::string()>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = AddressSpaceNow() + room;
    // Whatever happens, the child ends here: it must not go on to run the other tests.
    std::string said = "no cap";
    try {
      if (::setrlimit(RLIMIT_AS, &cap) == 0) said = body();
    } catch (const std::exception& e) {
      said = std::string("threw ") + e.what();
    } catch (...) {
      said = "threw";
    }
    ssize_t written = ::write(pipe[1], said.data(), said.size());
    ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 3);
  }
  ::close(pipe[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "the child was ended by signal " + std::to_string(WTERMSIG(status));
  return said;
}

std::string Outcome(const Bytes& bytes) {
  SaveFileError error;
  auto save = DecodeSave(bytes, &error);
  return save ? "read " + std::to_string(save->record.workers.size()) + " workers" : "refused: " + error.message;
}

constexpr size_t kRoom = size_t{48} << 20;

TEST(ReaderUnderMemoryCap, AFileTooLargeForTheMemoryLeftIsRefused) {
  // Four million null workers take 64 MB as records: more than the cap leaves.
  Bytes bytes = SingleNullsFile(4000000, true);
  EXPECT_EQ(UnderCap(kRoom, [&] { return Outcome(bytes); }), "refused: not enough memory to read the file");
}

TEST(ReaderUnderMemoryCap, SingleNullsTakeNoMemoryEach) {
  // As spare capacity they make no records; the reader alone would have needed 16 bytes a null.
  Bytes bytes = SingleNullsFile(4000000, false);
  EXPECT_EQ(UnderCap(kRoom, [&] { return Outcome(bytes); }), "read 0 workers");
}

TEST(ReaderUnderMemoryCap, TheGameSetsTheFileAsideAndLoadsTheBackup) {
  HeadlessDevice device;
  device.dataPath = "/data/vantor";
  MemoryFileSystem files;
  files.CreateDirectories(device.dataPath, nullptr);
  VantorSaveSystem::Use(device, files);
  VantorSaveSystem::log = [](const std::string&) {};
  VantorSaveDataCollection good = PlainColony(5, 2, 2, 8);
  good.setting_gameTime = 4242;
  files.files[VantorSaveSystem::SavePath()] = SingleNullsFile(4000000, true);
  files.files[VantorSaveSystem::BackupPath()] = *EncodeSave(good);
  std::string said = UnderCap(kRoom, [&] {
    auto loaded = VantorSaveSystem::LoadGameData();
    std::string out = loaded ? "loaded " + std::to_string(loaded->setting_gameTime) : "loaded nothing";
    return out + (files.Exists(VantorSaveSystem::SavePath()) ? ", save still in place" : ", save set aside");
  });
  VantorSaveSystem::Release();
  VantorSaveSystem::log = nullptr;
  EXPECT_EQ(said, "loaded 4242, save set aside");
}

TEST(ReaderUnderMemoryCap, AFileLargerThanTheMemoryLeftIsNotReadAtAll) {
  // The file's own bytes do not fit: reading it is refused before the reader sees it.
  const std::string path = ::testing::TempDir() + "vantor-larger-than-memory-" + std::to_string(::getpid());
  {
    PosixFileSystem disk;
    std::string error;
    ASSERT_TRUE(WriteFileDurably(disk, path, Bytes(size_t{64} << 20, 0), &error)) << error;
  }
  std::string said = UnderCap(kRoom, [&] {
    PosixFileSystem disk;
    std::string error;
    auto bytes = disk.ReadFile(path, &error, uint64_t{1} << 30);
    return bytes ? std::string("read") : "refused: " + error;
  });
  ::unlink(path.c_str());
  EXPECT_EQ(said, "refused: not enough memory to read " + path);
}

#endif

}  // namespace
}  // namespace vantor::test
