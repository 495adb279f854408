// The building template numbers: the shipped file loads, and a damaged one is refused with the
// place and what was expected there.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "buildings/BuildingsFixture.h"
#include "content/BuildingTemplates.h"
#include "content/DataFile.h"
#include "platform/FileSystem.h"

namespace vantor::test {
namespace {

// Runs template text through the real loader and checks what it accepts and how it refuses. The
// shipped file is read from disk and parsed, changed at one place for a damage case, then dumped
// back to text and loaded from a file system in memory, so the file on disk is never touched. Each
// damage case thus differs from good data in a single value, and the error has to name the file,
// the place and the expectation.
nlohmann::json ShippedFile() {
  PosixFileSystem disk;
  const FileSystem& files = disk;
  auto bytes = files.ReadFile(std::string(VANTOR_DATA_DIR) + "/templates/buildings.json", nullptr);
  // An unreadable file gives a JSON null, so the empty result is never dereferenced.
  if (!bytes) return {};
  return nlohmann::json::parse(bytes->begin(), bytes->end());
}

// Writes the text to the path the loader derives from its "/data" root; a ContentError passes
// through to the caller.
BuildingTemplateData LoadFrom(const std::string& text) {
  MemoryFileSystem files;
  files.CreateDirectories("/data/templates", nullptr);
  WriteFileDurably(files, "/data/templates/buildings.json", Bytes(text.begin(), text.end()), nullptr);
  return LoadBuildingTemplateData(files, "/data");
}

// Work areas wider than three cells of the contact grid would be tested against every collider.
TEST(TemplateData, ShippedWorkAreasStayInTheContactGrid) {
  BuildingTemplateData data = LoadFrom(ShippedFile().dump());
  // Read from the default scene settings, so the limit follows the grid: a cell of 10 would allow
  // areas up to 30.
  float cell = SceneSettings{}.triggerCellSize;
  for (const BuildingTemplateNumbers* job : {&data.kitchen, &data.minprod, &data.waremine})
    EXPECT_LE(job->workAreaSize, 3 * cell);
}

struct DamageCase {
  std::string name;
  std::string pointer;  // where the file is damaged
  nlohmann::json value;
  std::string expected;  // part of the message
};

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedWithThePlaceAndWhatWasExpected) {
  const DamageCase& c = GetParam();
  nlohmann::json file = ShippedFile();
  // Indexing by pointer creates a member that is not there yet, which is how the misspelt key gets
  // in beside the real ones.
  file[nlohmann::json::json_pointer(c.pointer)] = c.value;
  try {
    LoadFrom(file.dump());
    // Reached only if the damaged file loads; FAIL records the failure and returns, so the handler
    // below does not swallow it.
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("templates/buildings.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.pointer), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

// Several cases sit just past a limit: health 0 where 1 is the least, price -1 where 0 is, three
// doors where exactly two are allowed. Water is a real product, but refused for the kitchen
// because no site there makes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damaged,
    ::testing::Values(DamageCase{"RestAreaWithThreeDoors", "/restArea/doors", 3, "exactly 2"},
                      DamageCase{"ProductNoSiteMakes", "/kitchen/products/1", "Water", "one of RoastedCorn, Grits"},
                      DamageCase{"ProductListedTwice", "/waremine/products/1", "AsdiumOre", "not listed before"},
                      DamageCase{"NoProducts", "/minprod/products", nlohmann::json::array(), "at least one product"},
                      DamageCase{"NoHealth", "/kitchen/health", 0, "from 1 to 100000"},
                      DamageCase{"JobBuildingWithoutDoors", "/waremine/doors", 0, "from 1 to 64"},
                      DamageCase{"MisspeltKey", "/minprod/doorCount", 2, "unexpected member"},
                      DamageCase{"FlatFootprint", "/restArea/footprint", nlohmann::json::array({8, 4}), "[width, height, depth]"},
                      DamageCase{"NegativePrice", "/coordinateCenter/workerPrice", -1, "from 0 to 1000000"},
                      DamageCase{"NoWorkArea", "/kitchen/workAreaSize", 0, "from 1 to 100"}),
    ByName{});

TEST(TemplateData, TextThatIsNoJsonIsRefused) {
  // The text breaks off after the colon, so the parser's failure must also surface as a
  // ContentError; another exception type would fail the test.
  EXPECT_THROW(LoadFrom("{\"restArea\": "), ContentError);
}

}  // namespace
}  // namespace vantor::test
