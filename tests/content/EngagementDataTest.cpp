// The tutorial's and the daily reward's data files: a designer's mistake is refused with the file,
// the place in it and what was expected, and the shipped files load.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/DailyRewardPanel.h"
#include "content/DataFile.h"
#include "content/GameContent.h"
#include "content/TutorialPanel.h"
#include "platform/HeadlessPlatform.h"

namespace vantor {
namespace {

using Json = nlohmann::json;

// Feeds the tutorial and daily reward loaders edited copies of their shipped JSON and checks that
// each refusal names the file and the place. A table row holds one edit to the parsed file;
// Refusal applies it to a fresh copy, stores the result in a memory file system and returns the
// loader's message, which ExpectRefused then searches. The unedited files are loaded by the
// fixture's constructor before each test, and the first test checks what that load produced.
struct BadCase {
  const char* name;
  std::function<void(Json&)> spoil;
  const char* place;     // the JSON pointer the message names
  const char* expected;  // words of what it expected
};

class EngagementData : public ::testing::Test {
 protected:
  EngagementData() { content = LoadGameContent(platform, VANTOR_DATA_DIR); }

  // The shipped file, spoiled, in a data folder in memory.
  std::string Refusal(const std::string& file, const std::function<void(Json&)>& spoil) {
    // The file is read from disk again on each call, so one row's edit does not carry over into
    // the next; the copy in memory is simply overwritten.
    std::string error;
    auto bytes = platform.files->ReadFile(std::string(VANTOR_DATA_DIR) + "/" + file, &error, 1u << 20);
    EXPECT_TRUE(bytes) << error;
    Json j = Json::parse(bytes->begin(), bytes->end());
    spoil(j);
    const std::string text = j.dump();
    memory.files["/data/" + file] = Bytes(text.begin(), text.end());
    try {
      // The loader is called directly rather than through the whole content load, so /data has to
      // hold just the file under test.
      if (file == "engagement/tutorial.json")
        LoadTutorialData(memory, "/data", platform.localization);
      else
        LoadDailyRewardData(memory, "/data");
    } catch (const ContentError& e) {
      return e.what();
    }
    // Reached when the loader accepted the edited file. The empty result then fails the search for
    // the file name in ExpectRefused, so a mistake that slips through is reported.
    return {};
  }

  // N is deduced from the array, so a row added to a table runs without a count to update. A
  // failed row does not stop the later ones, and the trace tells which row it was.
  template <size_t N>
  void ExpectRefused(const std::string& file, const BadCase (&cases)[N]) {
    for (const BadCase& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string message = Refusal(file, c.spoil);
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find(c.place), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }

  HeadlessPlatform platform{1, /*realFiles=*/true};
  GameContent content;
  MemoryFileSystem memory;
};

TEST_F(EngagementData, TheShippedFilesGiveEveryLessonAHintPerStepAndTheRewardItsTile) {
  EXPECT_EQ(content.tutorial.restArea.size(), 9u);
  EXPECT_EQ(content.tutorial.waremine.size(), 8u);
  EXPECT_EQ(content.tutorial.classTask.size(), 3u);
  EXPECT_GE(content.tutorial.pages.size(), 4u);
  EXPECT_EQ(content.dailyReward.resource, TypeConsumable::CloudCredit);
  EXPECT_EQ(content.dailyReward.amount, 5);
}

TEST_F(EngagementData, MistakesInTheTutorialAreNamedWithTheirPlace) {
  // The indices rely on the shipped lesson lengths: erase(8) drops the last of nine restArea hints
  // and leaves 8, and a backTo of 4 on hint 2 points forward instead of back. Shortening a lesson
  // means adjusting these rows.
  const BadCase cases[] = {
      {"unknown term", [](Json& j) { j["pages"][0]["text"] = "tutorial.nowhere"; }, "/pages/0/text", "term key"},
      {"unknown action", [](Json& j) { j["pages"][1]["buttons"][0]["does"] = "dance"; }, "/pages/1/buttons/0/does",
       "restArea, waremine, class or finish"},
      {"page without a way out", [](Json& j) { j["pages"][2]["buttons"] = Json::array(); }, "/pages/2/buttons",
       "at least one button"},
      {"a hint short", [](Json& j) { j["lessons"]["restArea"].erase(8); }, "/lessons/restArea", "9 hints"},
      {"wrong side", [](Json& j) { j["lessons"]["waremine"][0]["side"] = "behind"; }, "/lessons/waremine/0/side",
       "below, above, left or right"},
      {"two targets", [](Json& j) { j["lessons"]["restArea"][0]["target"]["ghost"] = true; },
       "/lessons/restArea/0/target", "one of widget, object, building or ghost"},
      {"unknown building", [](Json& j) { j["lessons"]["waremine"][5]["target"]["building"] = "Castle"; },
       "/lessons/waremine/5/target/building", "a building kind"},
      {"going back ahead", [](Json& j) { j["lessons"]["restArea"][2]["backTo"] = 4; }, "/lessons/restArea/2/backTo",
       "an earlier hint"},
      {"dialog off the map", [](Json& j) { j["dialog"]["rect"][2] = -5; }, "/dialog/rect/2", ""},
  };
  ExpectRefused("engagement/tutorial.json", cases);
}

TEST_F(EngagementData, MistakesInTheDailyRewardAreNamedWithTheirPlace) {
  const BadCase cases[] = {
      {"unknown resource", [](Json& j) { j["reward"]["resource"] = "Gold"; }, "/reward/resource", "a resource kind"},
      {"nothing paid", [](Json& j) { j["reward"]["amount"] = 0; }, "/reward/amount", ""},
      {"too many tiles", [](Json& j) { j["tiles"] = 8; }, "/tiles", ""},
      {"unknown member", [](Json& j) { j["bonus"] = 3; }, "bonus", ""},
  };
  ExpectRefused("engagement/dailyreward.json", cases);
}

}  // namespace
}  // namespace vantor
