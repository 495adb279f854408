// Files go both ways between the game and a .NET BinaryFormatter peer (Mono): each side reads what
// the other wrote field by field, and for the same records and library name both write the same
// bytes.
#include <gtest/gtest.h>

#include <sstream>

#include "core/VantorSaveCodec.h"
#include "save/MonoPeer.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

constexpr const char* kPeerLibrary = "Vantor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

#define REQUIRE_PEER()                                                   \
  if (!MonoPeer::Available()) GTEST_SKIP() << "Mono or mcs is not installed: the .NET peer cannot run"

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Field by field, so that a difference names its field.
void ExpectSameFields(const std::string& ours, const std::string& theirs) {
  auto a = Lines(ours), b = Lines(theirs);
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
  EXPECT_EQ(a.size(), b.size());
}

DecodedSave Decode(const std::vector<uint8_t>& bytes) {
  SaveFileError error;
  auto save = DecodeSave(bytes, &error);
  EXPECT_TRUE(save) << error.Describe();
  return save ? std::move(*save) : DecodedSave{};
}

std::string PeerDumpOf(const std::string& file) {
  PeerRun run = MonoPeer::Run({"dump", file});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// --- The peer writes, the game reads.
struct PeerSample {
  const char* sample;
  bool typesWhenNeeded;
  const char* library;  // null: the peer's own
};

class PeerToGame : public ::testing::TestWithParam<PeerSample> {};

TEST_P(PeerToGame, EveryFieldReadsAsThePeerReadsIt) {
  REQUIRE_PEER();
  const PeerSample& p = GetParam();
  TempDir dir;
  std::string file = dir.File("peer.vantor");
  std::vector<std::string> args = {"sample", p.sample, file};
  if (p.typesWhenNeeded) args.push_back("--types-when-needed");
  if (p.library) args.insert(args.end(), {"--library", p.library});
  PeerRun run = MonoPeer::Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  DecodedSave save = Decode(ReadBytes(file));
  ExpectSameFields(PeerDump(save.record), PeerDumpOf(file));
  EXPECT_EQ(save.library, p.library ? p.library : kPeerLibrary);
}

INSTANTIATE_TEST_SUITE_P(Samples, PeerToGame,
                         ::testing::Values(PeerSample{"empty", false, nullptr}, PeerSample{"full", false, nullptr},
                                           PeerSample{"shared", false, nullptr}, PeerSample{"many", false, nullptr},
                                           PeerSample{"interned", false, nullptr},
                                           PeerSample{"full", true, nullptr}, PeerSample{"shared", true, nullptr},
                                           PeerSample{"full", false, "Somebody.Else, Version=9.1.0.0"},
                                           PeerSample{"empty", true, "x"}));

// --- The game writes, the peer reads.
TEST(GameToPeer, ThePeerReadsEveryField) {
  REQUIRE_PEER();
  struct Case {
    const char* name;
    VantorSaveDataCollection record;
    const char* library;
  } cases[] = {
      {"empty colony", VantorSaveDataCollection(), "Vantor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {"edges", EdgeColony(), "Vantor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {"edges, other library", EdgeColony(), "Game.Records, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {"plain colony", PlainColony(300, 90, 180, 7), "Vantor"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = EncodeSave(c.record, c.library);
    ASSERT_TRUE(bytes);
    std::string file = dir.File("ours.vantor");
    WriteBytes(file, *bytes);
    ExpectSameFields(PeerDump(c.record), PeerDumpOf(file));
  }
}

// --- The same bytes.
// A peer's file read and written again under its library name is the peer's file, the strings it
// shares between members (literals, interned names) shared again.
TEST(SameBytes, RewritingAPeerFileGivesItsBytes) {
  REQUIRE_PEER();
  TempDir dir;
  for (const char* sample : {"empty", "full", "many", "shared", "interned"}) {
    SCOPED_TRACE(sample);
    std::string file = dir.File(std::string(sample) + ".vantor");
    ASSERT_EQ(MonoPeer::Run({"sample", sample, file}).status, 0);
    std::vector<uint8_t> theirs = ReadBytes(file);
    DecodedSave save = Decode(theirs);
    auto ours = EncodeSave(save.record, save.library, &save.sharedStrings);
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->size(), theirs.size());
    EXPECT_TRUE(*ours == theirs);
  }
}

// The peer given the game's records (read from the game's file) writes the game's bytes, and the
// writing copy of both sides is the same file.
TEST(SameBytes, ThePeerWritesWhatTheGameWrites) {
  REQUIRE_PEER();
  TempDir dir;
  for (const auto& record : {VantorSaveDataCollection(), EdgeColony(), PlainColony(500, 150, 300, 3)}) {
    auto ours = EncodeSave(record, kPeerLibrary);
    ASSERT_TRUE(ours);
    std::string in = dir.File("ours.vantor"), out = dir.File("theirs.vantor");
    WriteBytes(in, *ours);
    PeerRun run = MonoPeer::Run({"rewrite", in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadBytes(out) == *ours) << "rewrite differs";

    run = MonoPeer::Run({"savecopy", in, "-98765", out});
    ASSERT_EQ(run.status, 0) << run.err;
    auto copy = EncodeSave(VantorSaveDataCollection(record, -98765), kPeerLibrary);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(ReadBytes(out) == *copy) << "writing copy differs";
  }
}

}  // namespace
}  // namespace vantor::test
