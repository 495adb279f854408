// The save inspector: JSON that writes the file it was dumped from, clear messages for JSON that
// cannot be a save, and the vantor-save commands as support staff run them.
#include <gtest/gtest.h>

#include "SaveJson.h"
#include "save/MonoPeer.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

DecodedSave Dumped(const VantorSaveDataCollection& record) {
  // Goes through the file bytes and back, so tests see what a reader of a save gets and not the
  // record they built. Both results are dereferenced unchecked, so the record must be one that
  // encodes and decodes.
  return *DecodeSave(*EncodeSave(record), nullptr);
}

TEST(SaveJson, WritesTheFileItWasDumpedFrom) {
  for (const auto& record : {VantorSaveDataCollection(), EdgeColony(), PlainColony(40, 10, 20, 2)}) {
    // A library name other than the default: SaveFromJson fills in kVantorSaveLibrary when the
    // member is absent, so a name lost on the way would go unnoticed with the default.
    std::vector<uint8_t> bytes = *EncodeSave(record, "Some.Library, Version=1.2.3.4");
    DecodedSave save = *DecodeSave(bytes, nullptr);
    std::string text = SaveToJson(save).dump(2);
    std::string error;
    // Parsing the printed text, not the JSON object itself, also puts the printing of numbers and
    // special floats to the test.
    auto back = SaveFromJson(json::parse(text), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->library, save.library);
    EXPECT_TRUE(SameContent(back->record, save.record));
    // No shared strings are passed, just as none were given when the bytes were first written.
    EXPECT_TRUE(*EncodeSave(back->record, back->library) == bytes);
  }
}

TEST(SaveJson, ShowsValuesAsSupportReadsThem) {
  DecodedSave save = Dumped(EdgeColony());
  // As a double this float is 0.10000000149011612; the dump must print the shortest text that
  // still reads back as the same float.
  save.record.setting_moveSpeed = 0.1f;
  auto j = SaveToJson(save);
  EXPECT_EQ(j["setting_moveSpeed"].dump(), "0.1");
  // JSON has no NaN, so it becomes a string, and the string carries the bit pattern because NaNs
  // with different bits are different bytes in the file.
  EXPECT_EQ(j["setting_lightRotation"], "NaN(0x7fc00000)");
  // Compared as text because -0.0 equals 0.0 as a number, which would hide a lost sign. 1e-45 is
  // the short form of the smallest float above zero.
  EXPECT_EQ(j["setting_cameraPosition"].dump(), "[-0.0,\"Infinity\",1e-45]");
  // The literal is split after \x91 because the "a" that follows is a hex digit and would be read
  // as part of the escape.
  EXPECT_EQ(j["workers"][1]["name"], "\xC3\x91" "and\xC3\xBA");
  EXPECT_TRUE(j["workers"][0]["targetDoorRestArea"].is_null());
  // The list holds one worker object at places 0 and 11; the later place gives only the index of
  // the earlier one.
  EXPECT_EQ(j["workers"][11]["sameAs"], 0);
  EXPECT_TRUE(j["buildings"][4]["position"].is_null());
  EXPECT_EQ(j["buildings"][0]["targetResources"].dump(), "[]");
  EXPECT_EQ(j["listShapes"]["extensions"]["spare"], 300);
  EXPECT_EQ(j["library"], kVantorSaveLibrary);
}

// JSON that cannot be a save names the place and the problem.
struct BadJson {
  // Also the source of the test's name, by way of CaseName, so it must stay unique among the rows.
  const char* name;
  // Breaks a good document in one place, so that the expected message is the only one that fits.
  std::function<void(json&)> edit;
  // The whole message, compared exactly: the path to the member, then the problem. An error about
  // the top-level object has no path.
  const char* expected;
};

class SaveJsonErrors : public ::testing::TestWithParam<BadJson> {};

TEST_P(SaveJsonErrors, NameThePlace) {
  // Reparsing gives the plain json type the edits take. The colony must hold at least workers[2],
  // buildings[1] and extensions[1]: indexing past the end of a json array adds an element, so an
  // edit would then build something new instead of breaking a record.
  json j = json::parse(SaveToJson(Dumped(PlainColony(3, 2, 2, 5))).dump());
  GetParam().edit(j);
  std::string error;
  EXPECT_FALSE(SaveFromJson(j, &error));
  EXPECT_EQ(error, GetParam().expected);
}

// Number rows sit just past a limit: 2147483648 is one more than the largest 32-bit signed number,
// and 1e39 is above the largest float, about 3.4e38. References may only point backwards, so
// workers[0] naming record 2 is refused.
const BadJson kBadJson[] = {
    {"not an object", [](json& j) { j = json::array(); }, "expected an object"},
    {"a missing member", [](json& j) { j.erase("resource_corn"); }, "missing member \"resource_corn\""},
    {"an unknown member", [](json& j) { j["resource_gold"] = 1; }, "unknown member \"resource_gold\""},
    {"a member of a record missing", [](json& j) { j["workers"][2].erase("maxEnergy"); },
     "workers[2]: missing member \"maxEnergy\""},
    {"a number too large", [](json& j) { j["game_classPoint"] = 2147483648LL; },
     "game_classPoint: out of the range of a 32-bit number"},
    {"a fraction", [](json& j) { j["buildings"][1]["instanceID"] = 1.5; },
     "buildings[1].instanceID: expected a whole number"},
    {"a string for a bool", [](json& j) { j["setting_music"] = "yes"; }, "setting_music: expected true or false"},
    {"a name that is a number", [](json& j) { j["workers"][0]["name"] = 5; },
     "workers[0].name: expected a string or null"},
    {"an unknown float word", [](json& j) { j["extensions"][1]["rotation"][2] = "nan"; },
     "extensions[1].rotation[2]: expected a number, \"NaN\", \"Infinity\" or \"-Infinity\""},
    {"a float too large", [](json& j) { j["setting_moveSpeed"] = 1e39; },
     "setting_moveSpeed: out of the range of a float"},
    {"a list that is an object", [](json& j) { j["workers"] = json::object(); }, "workers: expected an array or null"},
    {"a later record named as the same", [](json& j) { j["workers"][0] = {{"sameAs", 2}}; },
     "workers[0].sameAs: expected the index of an earlier record of this list"},
    {"negative spare capacity", [](json& j) { j["listShapes"]["workers"]["spare"] = -1; },
     "listShapes.workers.spare: may not be negative"},
    {"an empty library", [](json& j) { j["library"] = ""; }, "library: expected a library name"},
    {"a shared string of other text",
     [](json& j) { j["workers"][1]["name"] = {{"sameAs", "workers[0].name"}, {"text", "Sari"}}; },
     "workers[1].name.text: differs from the string at workers[0].name"},
    {"a string shared with a later one",
     [](json& j) { j["workers"][0]["name"] = {{"sameAs", "workers[2].name"}, {"text", "Worker 2 Budi"}}; },
     "workers[0].name.sameAs: expected the place of an earlier string member"},
    {"a string shared with a place that is no string",
     [](json& j) { j["workers"][1]["name"] = {{"sameAs", "workers[0].maxHealth"}, {"text", "100"}}; },
     "workers[1].name.sameAs: expected the place of an earlier string member"},
    {"a shared string without its text", [](json& j) { j["workers"][1]["name"] = {{"sameAs", "workers[0].name"}}; },
     "workers[1].name: missing member \"text\""},
    {"a string object with an unknown member", [](json& j) { j["workers"][1]["name"] = {{"text", ""}, {"own", true}}; },
     "workers[1].name: unknown member \"own\""},
};

// gtest accepts only letters, digits and underscores in a test name, so the rows' names with
// spaces go through CaseName.
INSTANTIATE_TEST_SUITE_P(Json, SaveJsonErrors, ::testing::ValuesIn(kBadJson),
                         [](const ::testing::TestParamInfo<BadJson>& p) { return CaseName(p.param.name); });

// Members that hold one string object in the file: the JSON says which, and writes them as one
// again; plain strings in their place write each string on its own, as the game writes them.
TEST(SaveJson, KeepsWhichStringsTheFileShares) {
  VantorSaveDataCollection r;
  for (int i = 0; i < 3; ++i) r.workers.push_back(std::make_shared<VantorWorkerData>());
  // The map below is keyed by the addresses of these members, so the workers must stay alive and
  // in place until the record is encoded.
  VantorWorkerData &a = *r.workers[0], &b = *r.workers[1], &c = *r.workers[2];
  a.name = b.name = "Budi";
  a.targetDoorRestArea = a.targetJob = c.targetJob = "door1-restarea5";
  b.targetDoorRestArea = b.targetJob = c.name = "";
  // Each entry leads from a member to the first member holding the same string object; a member
  // that leads to itself starts one. So c.targetJob points to a.targetDoorRestArea, not to
  // a.targetJob.
  SharedStrings shared = {{&a.name, &a.name},
                          {&b.name, &a.name},
                          {&a.targetDoorRestArea, &a.targetDoorRestArea},
                          {&a.targetJob, &a.targetDoorRestArea},
                          {&c.targetJob, &a.targetDoorRestArea},
                          {&b.targetJob, &b.targetJob}};  // an empty string of its own
  std::vector<uint8_t> bytes = *EncodeSave(r, kVantorSaveLibrary, &shared);
  std::vector<uint8_t> unshared = *EncodeSave(r);
  // Text that is shared is stored once, so the shared file must be the smaller.
  EXPECT_LT(bytes.size(), unshared.size());

  DecodedSave save = *DecodeSave(bytes, nullptr);
  ordered_json j = SaveToJson(save);
  EXPECT_EQ(j["workers"][0]["name"], "Budi");
  EXPECT_EQ(j["workers"][1]["name"].dump(), R"({"sameAs":"workers[0].name","text":"Budi"})");
  EXPECT_EQ(j["workers"][0]["targetJob"].dump(), R"({"sameAs":"workers[0].targetDoorRestArea","text":"door1-restarea5"})");
  EXPECT_EQ(j["workers"][2]["targetJob"]["sameAs"], "workers[0].targetDoorRestArea");
  EXPECT_EQ(j["workers"][1]["targetDoorRestArea"], "");  // the one empty string
  // No sameAs, since no earlier member holds this object; the object form alone tells it from the
  // common empty string, which is written as a plain "".
  EXPECT_EQ(j["workers"][1]["targetJob"].dump(), R"({"text":""})");
  EXPECT_EQ(j["workers"][2]["name"], "");

  std::string error;
  // Plain json sorts members by name, so the reader can't rely on the order in which the dump
  // wrote them.
  auto back = SaveFromJson(json::parse(j.dump()), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(SameContent(back->record, r));
  // The map goes with the record it was read with, because its keys are addresses of that record's
  // own members.
  EXPECT_TRUE(*EncodeSave(back->record, back->library, &back->sharedStrings) == bytes);

  // Puts the bare text in place of every string object, which drops both the sharing and the empty
  // string of its own.
  for (auto& w : j["workers"])
    for (const char* member : {"name", "targetDoorRestArea", "targetJob"})
      if (w[member].is_object()) w[member] = w[member]["text"];
  back = SaveFromJson(json::parse(j.dump()), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->sharedStrings.empty());
  EXPECT_TRUE(*EncodeSave(back->record, back->library, &back->sharedStrings) == unshared);
}

TEST(SaveJson, LibraryAndListShapesMayBeLeftOut) {
  json j = json::parse(SaveToJson(Dumped(EdgeColony())).dump());
  j.erase("library");
  j.erase("listShapes");
  std::string error;
  auto save = SaveFromJson(j, &error);
  ASSERT_TRUE(save) << error;
  EXPECT_EQ(save->library, kVantorSaveLibrary);
  // The edge colony has 300 spare here, so 0 shows that the value comes from the default.
  EXPECT_EQ(save->record.extensions.spare, 0);
}

// --- The program.
PeerRun Tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {VANTOR_SAVE_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

TEST(SaveTool, DumpsChecksAndWrites) {
  TempDir dir;
  std::string file = dir.File("data.vantor"), jsonFile = dir.File("colony.json"), again = dir.File("again.vantor");
  std::vector<uint8_t> bytes = *EncodeSave(EdgeColony());
  WriteBytes(file, bytes);

  PeerRun check = Tool({"check", file});
  EXPECT_EQ(check.status, 0);
  // Matches only the start of the line; the parenthesis is left open because more may follow the
  // counts.
  EXPECT_NE(check.out.find("valid (" + std::to_string(bytes.size()) + " bytes, 13 workers, 7 buildings, 10 extensions"),
            std::string::npos)
      << check.out;

  PeerRun dump = Tool({"dump", file});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The dump goes to standard output; saving it stands in for a shell redirect.
  WriteBytes(jsonFile, std::vector<uint8_t>(dump.out.begin(), dump.out.end()));
  PeerRun write = Tool({"write", jsonFile, again});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_TRUE(ReadBytes(again) == bytes);

  // Ten bytes off the end leave a file that starts well and breaks off; check must then give
  // status 1 and the byte where reading failed.
  bytes.resize(bytes.size() - 10);
  WriteBytes(file, bytes);
  check = Tool({"check", file});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("not a valid save: byte "), std::string::npos) << check.out;
  EXPECT_EQ(Tool({"dump", file}).status, 1);
}

TEST(SaveTool, RefusesWhatItCannotUse) {
  TempDir dir;
  std::string jsonFile = dir.File("bad.json");
  // Text that isn't JSON at all; the {} below is sound JSON but no save, so it gets as far as the
  // check for members.
  WriteBytes(jsonFile, {'{', '"'});
  EXPECT_EQ(Tool({"write", jsonFile, dir.File("out")}).status, 1);
  WriteBytes(jsonFile, {'{', '}'});
  PeerRun run = Tool({"write", jsonFile, dir.File("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing member \"systemID\""), std::string::npos) << run.err;
  // Both refused writes named this path, so one look shows that neither left any content there.
  EXPECT_FALSE(ReadBytes(dir.File("out")).size());
  // Status 2 is for a file that isn't there or an unknown command, 1 for content that is refused.
  EXPECT_EQ(Tool({"check", dir.File("absent")}).status, 2);
  EXPECT_EQ(Tool({"frobnicate"}).status, 2);
}

// A file from the .NET peer through the inspector: the JSON writes the peer's bytes (the strings
// the peer shares shared again), and the peer reads what the inspector writes.
TEST(SaveTool, TakesAndGivesPeerFiles) {
  if (!MonoPeer::Available()) GTEST_SKIP() << "Mono or mcs is not installed: the .NET peer cannot run";
  TempDir dir;
  // The samples reuse the same three file names, so each step must succeed before the next reads
  // its file; the trace names the sample in a failure.
  for (const char* sample : {"full", "shared", "interned"}) {
    SCOPED_TRACE(sample);
    std::string peerFile = dir.File("peer.vantor"), jsonFile = dir.File("peer.json"), ours = dir.File("ours.vantor");
    ASSERT_EQ(MonoPeer::Run({"sample", sample, peerFile}).status, 0);
    PeerRun dump = Tool({"dump", peerFile});
    ASSERT_EQ(dump.status, 0) << dump.err;
    WriteBytes(jsonFile, std::vector<uint8_t>(dump.out.begin(), dump.out.end()));
    ASSERT_EQ(Tool({"write", jsonFile, ours}).status, 0);
    EXPECT_TRUE(ReadBytes(ours) == ReadBytes(peerFile));
    EXPECT_EQ(MonoPeer::Run({"dump", ours}).out, MonoPeer::Run({"dump", peerFile}).out);
  }
}

}  // namespace
}  // namespace vantor::test
