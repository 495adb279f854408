// The shipped data as a whole, and the messages a designer gets for a broken file.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/DataFile.h"
#include "content/GameContent.h"
#include "platform/HeadlessPlatform.h"

namespace vantor {
namespace {

TEST(ShippedContent, EveryKindOnceAndEveryTermInEveryLanguage) {
  HeadlessPlatform platform(1, /*realFiles=*/true);
  GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);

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
  for (int k = 1; k <= VantorConstant::kConsumableCount; ++k) EXPECT_TRUE(resources.count(k)) << "resource " << k;
  for (int k = 1; k <= VantorConstant::kBuildingCount; ++k) EXPECT_TRUE(buildings.count(k)) << "building " << k;
  for (int k = 1; k <= VantorConstant::kExtensionCount; ++k) EXPECT_TRUE(extensions.count(k)) << "extension " << k;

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
  int32_t firstBuildings = 0;
  for (const auto& b : content.buildings)
    if (b.typeBuilding == TypeBuilding::RestArea || b.typeBuilding == TypeBuilding::Waremine) {
      EXPECT_EQ(b.typeConsumable, TypeConsumable::CloudCredit);
      EXPECT_EQ(b.needClassPoint, 0);
      firstBuildings += b.price;
    }
  EXPECT_LT(firstBuildings, credit);
}

// A copy of the shipped data in memory, with one file replaced.
class BrokenData : public ::testing::Test {
 protected:
  BrokenData() {
    PosixFileSystem disk;
    CopyFolder(disk, VANTOR_DATA_DIR, "/data");
    platform.memoryFiles.files = shipped;
  }
  // Loads the shipped data with one file's text replaced; the error message, or empty.
  std::string ErrorWith(const std::string& file, const std::string& text) {
    platform.memoryFiles.files = shipped;
    platform.memoryFiles.files["/data/" + file] = Bytes(text.begin(), text.end());
    GameContent content;
    return TryLoadGameContent(platform, "/data", content);
  }
  std::string Shipped(const std::string& file) {
    const Bytes& b = shipped["/data/" + file];
    return std::string(b.begin(), b.end());
  }
  size_t LineCount(const std::string& file) {
    std::string text = Shipped(file);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  static std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  }
  // Every data file, whichever the game reads.
  void CopyFolder(const PosixFileSystem& disk, const std::string& from, const std::string& to) {
    for (const std::string& name : disk.List(from)) {
      const std::string path = from + "/" + name;
      if (disk.IsDirectory(path))
        CopyFolder(disk, path, to + "/" + name);
      else
        shipped[to + "/" + name] = *disk.ReadFile(path, nullptr, 16 << 20);
    }
  }
  HeadlessPlatform platform;
  std::map<std::string, Bytes> shipped;
};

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
  const Case cases[] = {
      {buildings, R"({"buildings": [)", "catalog/buildings.json: line 1, column 16: expected valid JSON"},
      {buildings, Replace(Shipped(buildings), "\"price\": 25", "\"price\": \"25\""),
       "catalog/buildings.json: at /buildings/1/price: expected a whole number"},
      {buildings, Replace(Shipped(buildings), "\"price\": 25", "\"price\": -25"),
       "at /buildings/1/price: expected a whole number of at least 0, found a number -25"},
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
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
}

TEST_F(BrokenData, AMissingFileIsNamed) {
  platform.memoryFiles.files.erase("/data/icons.json");
  GameContent content;
  EXPECT_EQ(TryLoadGameContent(platform, "/data", content).rfind("icons.json: cannot be read", 0), 0u);
}

}  // namespace
}  // namespace vantor
