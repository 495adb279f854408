// The shipped data as a whole, and the messages a designer gets for a broken file.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "content/ColonyScene.h"
#include "content/DataFile.h"
#include "content/GameContent.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// Loads the shipped data and checks it as a whole, then breaks copies of it one fault at a time
// and compares the message with the expected file, place and range. BrokenData reads the data
// folder into memory once per test; ErrorWith restores that copy, swaps in one changed file and
// returns what the loader reports. Most tables edit the shipped text or its parsed JSON, so their
// indices and search strings must match the files as shipped. The last test goes past the loader
// and checks the ground size while the colony is being laid out.
TEST(ShippedContent, EveryKindOnceAndEveryTermInEveryLanguage) {
  HeadlessPlatform platform(1, /*realFiles=*/true);
  GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);

  // insert().second is false for a kind seen before, which catches a kind listed twice. Terms are
  // gathered on the way and looked up at the end.
  std::set<int> resources, buildings, extensions;
  std::vector<std::string> terms;
  for (const auto& r : content.resources) {
    EXPECT_TRUE(resources.insert(static_cast<int>(r.typeConsumable)).second);
    terms.insert(terms.end(), {r.name, r.description});
  }
  for (const auto& b : content.buildings) {
    EXPECT_TRUE(buildings.insert(static_cast<int>(b.typeBuilding)).second);
    terms.insert(terms.end(), {b.name, b.description});
  }
  for (const auto& e : content.extensions) {
    EXPECT_TRUE(extensions.insert(static_cast<int>(e.typeExtension)).second);
    terms.insert(terms.end(), {e.name, e.description});
  }
  // Kinds are numbered from 1 up to their count, so walking that range finds a kind that no record
  // lists. With the duplicate check above, each one appears exactly once.
  for (int k = 1; k <= VantorConstant::kConsumableCount; ++k) EXPECT_TRUE(resources.count(k)) << "resource " << k;
  for (int k = 1; k <= VantorConstant::kBuildingCount; ++k) EXPECT_TRUE(buildings.count(k)) << "building " << k;
  for (int k = 1; k <= VantorConstant::kExtensionCount; ++k) EXPECT_TRUE(extensions.count(k)) << "extension " << k;

  // Two separate checks: each term in the table has a text in each language, and each name or
  // description used by a record is in the table. Either can fail while the other holds.
  for (const auto& term : platform.localization.Terms())
    for (const auto& language : kLanguages)
      EXPECT_FALSE(platform.localization.TextIn(term, language).empty()) << term << " in " << language;
  for (const auto& term : terms) EXPECT_TRUE(platform.localization.HasTerm(term)) << term;
}

TEST(ShippedContent, ANewPlayerCanAffordTheFirstBuildings) {
  HeadlessPlatform platform(1, /*realFiles=*/true);
  GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);
  int32_t credit = 0;
  for (const auto& r : content.resources)
    if (r.typeConsumable == TypeConsumable::CloudCredit) credit = r.total;
  // The prices are added together, which makes sense only if both are in the same currency, so
  // that is checked before summing. A threshold of 0 class points means a player with no finished
  // task can build them.
  int32_t firstBuildings = 0;
  for (const auto& b : content.buildings)
    if (b.typeBuilding == TypeBuilding::RestArea || b.typeBuilding == TypeBuilding::Waremine) {
      EXPECT_EQ(b.typeConsumable, TypeConsumable::CloudCredit);
      EXPECT_EQ(b.needClassPoint, 0);
      firstBuildings += b.price;
    }
  // Strictly less: after buying both buildings the player must have some credit left over.
  EXPECT_LT(firstBuildings, credit);
}

// A copy of the shipped data in memory, with one file replaced.
class BrokenData : public ::testing::Test {
 protected:
  // The disk is read into shipped, and the platform's memory files start as a full copy of it.
  // Tests can then change or remove files without touching the data folder.
  BrokenData() {
    PosixFileSystem disk;
    CopyFolder(disk, VANTOR_DATA_DIR, "/data");
    platform.memoryFiles.files = shipped;
  }
  // Loads the shipped data with one file's text replaced; the error message, or empty.
  std::string ErrorWith(const std::string& file, const std::string& text) {
    // Restoring the whole copy first matters when a table runs many rows: without it the file
    // broken by one row would still be there for the next, and its error could hide the one under
    // test.
    platform.memoryFiles.files = shipped;
    platform.memoryFiles.files["/data/" + file] = Bytes(text.begin(), text.end());
    GameContent content;
    return TryLoadGameContent(platform, "/data", content);
  }
  // The path is relative to the data folder and must name a file that was copied from it.
  std::string Shipped(const std::string& file) {
    const Bytes& b = shipped["/data/" + file];
    return std::string(b.begin(), b.end());
  }
  // Counts newline characters. For a text that ends in a newline, a line appended to it therefore
  // has the number LineCount + 1, which the unclosed quote row relies on.
  size_t LineCount(const std::string& file) {
    std::string text = Shipped(file);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  // Changes the first occurrence only, so the search text has to be specific enough to hit the
  // intended record. If the data was reworded and the text is gone, the test fails here instead of
  // quietly loading unchanged data.
  static std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  }
  // Every data file, whichever the game reads.
  void CopyFolder(const PosixFileSystem& disk, const std::string& from, const std::string& to) {
    // Folders are walked recursively and their names kept in the key, so a file in a subfolder
    // ends up as /data/catalog/buildings.json, for example. A single file may be up to 16 MiB.
    for (const std::string& name : disk.List(from)) {
      const std::string path = from + "/" + name;
      if (disk.IsDirectory(path))
        CopyFolder(disk, path, to + "/" + name);
      else
        shipped[to + "/" + name] = *disk.ReadFile(path, nullptr, 16 << 20);
    }
  }
  HeadlessPlatform platform;
  // The untouched copy, keyed by full path under /data. Cases work on platform.memoryFiles and
  // leave this one alone.
  std::map<std::string, Bytes> shipped;
};

// The baseline for the tests below: if the plain copy did not load, an error from a broken copy
// would say nothing about the change made to it.
TEST_F(BrokenData, ShippedCopyLoads) {
  GameContent content;
  EXPECT_EQ(TryLoadGameContent(platform, "/data", content), "");
}

TEST_F(BrokenData, MessagesNameTheFileThePlaceAndWhatWasExpected) {
  const std::string buildings = "catalog/buildings.json";
  const std::string resources = "catalog/resources.json";
  struct Case {
    std::string file, text, expected;
  };
  // The places can be worked out from the text. The cut-off buildings file has 15 characters, so
  // the parser stops at column 16, just past the end. The line with an unclosed quote starts with
  // the 11 characters of \"extra.term,\", so the quote opens at column 12, and that opening is
  // what gets reported. A translations row needs 3 cells, the key and two languages, so a key with
  // one text has 2.
  const Case cases[] = {
      {buildings, R"({"buildings": [)", "catalog/buildings.json: line 1, column 16: expected valid JSON"},
      {buildings, Replace(Shipped(buildings), "\"price\": 25", "\"price\": \"25\""),
       "catalog/buildings.json: at /buildings/1/price: expected a whole number"},
      {buildings, Replace(Shipped(buildings), "\"price\": 25", "\"price\": -25"),
       "at /buildings/1/price: expected a whole number from 0 to 1000000000, found a number -25"},
      {buildings, Replace(Shipped(buildings), "\"kind\": \"Kitchen\"", "\"kind\": \"Kitchn\""),
       "at /buildings/3/kind: expected the name of a building kind, found a string \"Kitchn\""},
      {buildings, Replace(Shipped(buildings), "\"kind\": \"Kitchen\"", "\"kind\": \"RestArea\""),
       "at /buildings/3/kind: expected a building kind not listed before"},
      {buildings, Replace(Shipped(buildings), "\"pricedIn\": \"CloudCredit\", \"needClassPoint\": 5",
                          "\"pricedIn\": \"CloudCredit\", \"needClassPont\": 5"),
       "at /buildings/4/needClassPont: unexpected member \"needClassPont\""},
      {resources, Replace(Shipped(resources), "\"icon\": \"corn\"", "\"icon\": \"maize\""),
       "at /resources/6/icon: expected an icon id listed in icons.json"},
      {resources, Replace(Shipped(resources), "\"resource.corn.name\"", "\"resource.maize.name\""),
       "at /resources/6/name: expected a term key of translations.csv"},
      {resources, Replace(Shipped(resources), "\"inStorage\": true, \"canBuy\": true, \"quantityBuy\": 5}",
                          "\"inStorage\": true, \"canBuy\": true, \"quantityBuy\": 0}"),
       "at /resources/4/quantityBuy: expected at least 1 for a resource that can be bought"},
      {"colony.json", R"({"bonusMaxStorage": 10})", "colony.json: at /: expected a member \"toastSeconds\", found none"},
      {"translations.csv", "key,English (United States)\n", "translations.csv: line 1: expected a column for the language \"Indonesian\""},
      {"translations.csv", Shipped("translations.csv") + "extra.term,Only English\n",
       "expected 3 cells, found 2"},
      {"translations.csv", Shipped("translations.csv") + "extra.term,\"Open quote,Indonesian\n",
       "translations.csv: line " + std::to_string(LineCount("translations.csv") + 1) +
           ", column 12: expected a closing quote"},
  };
  for (const auto& c : cases) {
    std::string error = ErrorWith(c.file, c.text);
    // Only a part of the message is compared, so a row can leave out the file name or the tail
    // when another row already covers it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

TEST_F(BrokenData, AMissingFileIsNamed) {
  // Erased straight from the platform's files, since ErrorWith can replace a file but not remove
  // one.
  platform.memoryFiles.files.erase("/data/icons.json");
  GameContent content;
  // The match at position 0 makes the file name the first thing the designer reads.
  EXPECT_EQ(TryLoadGameContent(platform, "/data", content).rfind("icons.json: cannot be read", 0), 0u);
}

// Every number a designer writes has a range; one outside it is refused with the file, the place
// and the range, whatever the number's own type would hold.
TEST_F(BrokenData, NumbersOutsideTheirRangeAreRefused) {
  // The pointer leads to the one value that is replaced. The value is kept as JSON so that a row
  // can hold a whole number, a fraction or an array.
  struct Case {
    std::string file, pointer;
    nlohmann::json value;
    std::string expected;
  };
  const std::string worker = "templates/worker.json", buildings = "templates/buildings.json",
                    sites = "templates/extensions.json";
  // Several values fit their C++ type and are still out of range, such as 2147483647 for a 32-bit
  // integer, while 4294967296 would not fit one at all. Some limits come from other values: the
  // ground is 400 by 400, so a buildable area 500 wide and a deposit at x = 500 are refused. For
  // the 5000 by 5000 ground the message points at the first bad element, /ground/size/0.
  const Case cases[] = {
      {worker, "/walk/speed", 2e9, "templates/worker.json: at /walk/speed: expected a number from 0.1 to 20, found a number"},
      {worker, "/walk/radius", 0, "at /walk/radius: expected a number from 0.05 to 2"},
      {worker, "/touch/height", -1, "at /touch/height: expected a number from 0 to 5"},
      {worker, "/nameLabel/height", -0.5, "at /nameLabel/height: expected a number from 0 to 20"},
      {worker, "/nameLabel/fontSize", 1e30, "at /nameLabel/fontSize: expected a number from 4 to 200"},
      {worker, "/energy", 2147483647, "at /energy: expected a whole number from 1 to 100000"},
      {worker, "/health", 20.5, "at /health: expected a whole number from 1 to 100000"},
      {worker, "/parts/bowl/offset/2", 1e6, "at /parts/bowl/offset/2: expected a number from -10 to 10"},
      {buildings, "/restArea/spaceStorage", 2147483647, "at /restArea/spaceStorage: expected a whole number from 0 to 1000000"},
      {buildings, "/kitchen/spaceWorker", 2147483647, "at /kitchen/spaceWorker: expected a whole number from 0 to 1000"},
      {buildings, "/minprod/health", -1, "at /minprod/health: expected a whole number from 1 to 100000"},
      {buildings, "/waremine/footprint/1", -4, "at /waremine/footprint/1: expected a number from 0.1 to 100"},
      {buildings, "/kitchen/doorOffset", 1e38, "at /kitchen/doorOffset: expected a number from 0 to 50"},
      {buildings, "/coordinateCenter/spawnPoint/0", -1e30, "at /coordinateCenter/spawnPoint/0: expected a number from -100 to 100"},
      {sites, "/extensions/Anvil/timeWorking", 1e9, "at /extensions/Anvil/timeWorking: expected a whole number from 1 to 3600"},
      {sites, "/extensions/Cactus/timeWorking", 0.01, "at /extensions/Cactus/timeWorking: expected a number from 0.1 to 3600"},
      {sites, "/extensions/Campfire/reach", 1e6, "at /extensions/Campfire/reach: expected a number from 0.1 to 10"},
      {sites, "/oreDeposit/energyConsume", -5, "at /oreDeposit/energyConsume: expected a whole number from 0 to 10000"},
      {sites, "/extensions/Vineyard/fieldTimeWorking", 86400, "at /extensions/Vineyard/fieldTimeWorking: expected a whole number from 1 to 3600"},
      {"colony.json", "/bonusMaxStorage", 2147483647, "colony.json: at /bonusMaxStorage: expected a whole number from 0 to 1000000000"},
      {"colony.json", "/toastSeconds", 3600, "at /toastSeconds: expected a whole number from 1 to 60"},
      {"colony.json", "/moveSpeed/start", 51, "at /moveSpeed/start: expected a number from 0 to 50"},
      {"colony.json", "/loadingScreen/seconds", 3e38, "at /loadingScreen/seconds: expected a number from 0 to 60"},
      {"map.json", "/ground/size/0", 1e9, "map.json: at /ground/size/0: expected a number from 20 to 1000"},
      {"map.json", "/ground/size", {5000, 5000}, "map.json: at /ground/size/0: expected a number from 20 to 1000"},
      {"map.json", "/buildableArea/size", {500, 200}, "at /buildableArea/size: expected a size no larger than the ground's"},
      {"map.json", "/coordinateCenter/rotation", 1e20, "at /coordinateCenter/rotation: expected a number from -360 to 360"},
      {"map.json", "/oreDeposits/0/position", {500, 10},
       "at /oreDeposits/0/position: expected a position on the ground, from [0, 0] to [400, 400]"},
      {"catalog/resources.json", "/resources/0/start", 2147483647, "at /resources/0/start: expected a whole number from 0 to 1000000000"},
      {"catalog/resources.json", "/resources/4/quantityBuy", 1e5, "at /resources/4/quantityBuy: expected a whole number from 0 to 10000"},
      {"catalog/extensions.json", "/extensions/0/needClassPoint", 1000000,
       "at /extensions/0/needClassPoint: expected a whole number from 0 to 50000"},
      {"catalog/buildings.json", "/buildings/1/price", 4294967296LL, "at /buildings/1/price: expected a whole number from 0 to 1000000000"},
      {"recipes.json", "/recipes/0/eat/energy", 2147483647, "at /recipes/0/eat/energy: expected a whole number from 0 to 100000"},
      {"recipes.json", "/recipes/0/materials/0/quantity", 1001, "at /recipes/0/materials/0/quantity: expected a whole number from 1 to 1000"},
      {"icons.json", "/icons/credit/color/0", 2, "icons.json: at /icons/credit/color/0: expected a number from 0 to 1"},
      {"names.json", "/lists/0/type", -1, "names.json: at /lists/0/type: expected a whole number from 0 to 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + c.pointer);
    nlohmann::json data = nlohmann::json::parse(Shipped(c.file));
    // Indexing with a JSON pointer replaces the value, but it also creates a key that is not
    // there. A misspelt pointer would thus add a member rather than stop the test, and the
    // comparison below would show the wrong message.
    data[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // dump() writes the JSON in a new layout. That does no harm here because these messages give
    // places as pointers, not as lines and columns.
    std::string error = ErrorWith(c.file, data.dump());
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

// A value nested far deeper than any data file needs, at a key whose type is checked: refused
// while parsing, at its line and column, in a short message (the value is never printed whole).
TEST_F(BrokenData, DeepNestingIsRefusedAtItsPlaceInAShortMessage) {
  // 100000 opening brackets and as many closing ones: well-formed JSON, so the depth is the reason
  // for the refusal.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The same depth made of objects. Each level adds the five characters {\"a\": and the innermost
  // value is 1.
  const std::string deepObjects = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    return s + "1" + std::string(100000, '}');
  }();
  // Brackets inside strings (an escaped quote among them) do not count towards the nesting.
  const std::string note = R"("_n": "[[{\"[[", )";
  struct Case {
    std::string file, text, expected;
  };
  // The error sits on the bracket that opens level 33. In the first row the outer object is level
  // 1 and 17 characters come before the first [, so level 2 is at column 18 and level 33 at 18 +
  // 31 = 49. With objects, the first inner brace is at column 11 and each level takes 5
  // characters, giving 11 + 31 * 5. In the last row two objects are already open, so the first [
  // at column 21 is level 3 and level 33 is at 51; its brackets are not closed, but the depth
  // limit is met long before the end.
  const Case cases[] = {
      {"colony.json", R"({"toastSeconds": )" + deep + "}",
       "colony.json: line 1, column 49: expected arrays and objects nested at most 32 levels deep"},
      {"colony.json", "{" + note + R"("toastSeconds": )" + deep + "}",
       "colony.json: line 1, column " + std::to_string(1 + note.size() + 16 + 32) + ": expected arrays and objects nested"},
      {"templates/worker.json", "{\n  \"walk\": " + deepObjects + "}",
       "templates/worker.json: line 2, column " + std::to_string(11 + 31 * 5) + ": expected arrays and objects nested"},
      {"map.json", "{\"ground\": {\"size\": " + deep.substr(0, 50000) + "}}",
       "map.json: line 1, column 51: expected arrays and objects nested at most 32 levels deep"},
  };
  for (const auto& c : cases) {
    std::string error = ErrorWith(c.file, c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
    // The input is far longer than this, so the limit fails if the value found is copied into the
    // message.
    EXPECT_LT(error.size(), 200u) << c.file;
  }
}

// A task list a designer broke: each fault named at its place, nothing loaded.
TEST_F(BrokenData, ClassTaskFaultsAreNamedAtTheirPlace) {
  const std::string tasks = "progression/tasks.json";
  // Must equal the first task of the shipped file character for character. Reformatting or editing
  // that line in tasks.json makes Replace fail in each row until this text is updated as well.
  const std::string first = R"({"id": 1, "group": 1, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})";
  // Gives the shipped task list with its first task swapped for the given text, leaving the later
  // tasks as they are.
  const auto with = [&](const std::string& replacement) { return Replace(Shipped(tasks), first, replacement); };
  struct Case {
    std::string text, expected;
  };
  // Each row changes one thing in the first task. When that task takes id 2, the fault is reported
  // at /tasks/1/id, because the shipped second task is the one that repeats an id already used;
  // the message also names where the first use stands.
  const Case cases[] = {
      {with(R"({"id": 2, "group": 1, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "progression/tasks.json: at /tasks/1/id: expected a task id not used before (2 is the id at /tasks/0/id)"},
      {with(R"({"group": 1, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0: expected a member \"id\""},
      {with(R"({"id": 0, "group": 1, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0/id: expected a whole number from 1 to 1000000000"},
      {with(R"({"id": 1, "group": 16, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0/group: expected a whole number from 1 to 15"},
      {with(R"({"id": 1, "group": 1, "building": "RestArea", "resource": "Corn", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0: expected exactly one target: \"building\", \"extension\" or \"resource\""},
      {with(R"({"id": 1, "group": 1, "building": "Corn", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0/building: expected the name of a building kind (not None), found a string \"Corn\""},
      {with(R"({"id": 1, "group": 1, "building": "RestArea", "targetValue": 0, "targetClassPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0/targetValue: expected a whole number from 1 to 1000000000"},
      {with(R"({"id": 1, "group": 1, "building": "RestArea", "targetValue": 1, "targetClassPoint": 0, "description": "class.task.nothing"})"),
       "at /tasks/0/description: expected a term key of translations.csv"},
      {with(R"({"id": 1, "group": 1, "building": "RestArea", "targetValue": 1, "targetClasPoint": 0, "description": "class.task.restarea"})"),
       "at /tasks/0/targetClasPoint: unexpected member \"targetClasPoint\""},
  };
  for (const auto& c : cases) {
    std::string error = ErrorWith(tasks, c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

// Long strings and keys are quoted as a short excerpt.
TEST_F(BrokenData, MessagesQuoteAShortExcerptOfWhatTheyFound) {
  // A text of 1048576 characters. It is used in turn as a value, a key, a string that is not
  // closed and a term key, since each of these is quoted or handled at a different point of
  // loading.
  const std::string huge(1 << 20, 'x');
  struct Case {
    std::string file, text, expected;
  };
  // The last row has all three cells, but the third is blank, so the complaint is about the
  // Indonesian text and not about the number of cells.
  const Case cases[] = {
      {"colony.json", Replace(Shipped("colony.json"), "\"toastSeconds\": 5", "\"toastSeconds\": \"" + huge + "\""),
       "at /toastSeconds: expected a whole number from 1 to 60, found a string \"xxxxxxxx"},
      {"colony.json", Replace(Shipped("colony.json"), "\"toastSeconds\": 5", "\"" + huge + "\": 5"), "unexpected member \"xxxx"},
      {"colony.json", "{\"toastSeconds\": \"" + huge, "colony.json: line 1, column"},
      {"translations.csv", Shipped("translations.csv") + huge + ",a,\n", "expected a text in Indonesian for the term \"xxx"},
  };
  for (const auto& c : cases) {
    std::string error = ErrorWith(c.file, c.text);
    // The output is cut to 300 characters, so that a message which did quote the whole text would
    // not flood the test log.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error.substr(0, 300) << "\nwanted: " << c.expected;
    EXPECT_LT(error.size(), 400u) << c.file;
  }
}

// The ground's range is the mesh's: its largest ground carries a mesh, and a ground the mesh cannot
// hold (possible only past the range) is refused naming the map's key.
TEST(GroundSize, TheLargestGroundCarriesAMeshAndALargerOneNamesTheKey) {
  HeadlessPlatform platform(1, /*realFiles=*/true);
  GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);
  // Set on the loaded content instead of in map.json, so the file's range check is not involved
  // and the layout step alone decides.
  content.map.groundSize = {kMaxGroundSide, kMaxGroundSide};
  {
    // The inner block ends this scene before the one for the oversized ground is created.
    Scene scene(platform);
    EXPECT_NO_THROW(BuildColonyScene(scene, content));
  }
  // Twenty times the largest side in one direction only. The loader would refuse such a size, so
  // this exercises the separate check made when the navigation mesh is built.
  content.map.groundSize = {20 * kMaxGroundSide, kMaxGroundSide};
  Scene scene(platform);
  try {
    BuildColonyScene(scene, content);
    ADD_FAILURE() << "a ground of 20 km was laid out";
  } catch (const ContentError& e) {
    // The error arises while laying out the scene, yet it must begin with the map file and key,
    // just like a loading error, so that a designer knows which value to change.
    EXPECT_EQ(std::string(e.what()).rfind("map.json: at /ground/size: expected a ground the navigation mesh can hold", 0), 0u)
        << e.what();
  }
}

}  // namespace
}  // namespace vantor
