// The language and interface scale the front end keeps beside the save: read back as written, and a
// file that is damaged or holds values out of range gives the defaults with a message, never a stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/PlayerPreferences.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessPlatform.h"

namespace vantor {
namespace {

// Exercises reading, writing and applying the player's preferences on an in-memory file system and
// a headless platform. A write followed by a read must return the same values, and applying them
// changes the platform's language and scale. Reading judges each value by itself, so one bad value
// falls back to its default without losing the other. Problems come back as text beside a usable
// result.
const std::string kFolder = "/player";

void Put(MemoryFileSystem& files, const std::string& text) {
  std::string error;
  // ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(WriteFileDurably(files, kFolder + "/preferences.json", Bytes(text.begin(), text.end()), &error)) << error;
}

TEST(PlayerPreferences, WhatIsWrittenIsReadBackAndPutOnThePlatform) {
  HeadlessPlatform platform;
  platform.localization.SetLanguages({"English (United States)", "Indonesian"});
  MemoryFileSystem files;
  std::string problem;
  // A missing file is the normal first start: defaults and no message. An empty file, by contrast,
  // counts as damaged in the next test.
  PlayerPreferences none = ReadPlayerPreferences(files, kFolder, &problem);
  EXPECT_EQ(problem, "") << "no file yet is no problem";
  EXPECT_EQ(none.interfaceScale, 1);

  PlayerPreferences chosen;
  chosen.language = "Indonesian";
  chosen.interfaceScale = 1.35f;
  std::string error;
  ASSERT_TRUE(WritePlayerPreferences(files, kFolder, chosen, &error)) << error;
  PlayerPreferences back = ReadPlayerPreferences(files, kFolder, &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(back.language, "Indonesian");
  EXPECT_FLOAT_EQ(back.interfaceScale, 1.35f);
  ApplyPlayerPreferences(back, platform);
  EXPECT_EQ(platform.localization.CurrentLanguage(), "Indonesian");
  EXPECT_FLOAT_EQ(platform.interfaceScale, 1.35f);
  EXPECT_TRUE(SamePreferences(back, platform));
  // The comparison is with the platform's present values, so a later change there is enough to
  // make them differ.
  platform.interfaceScale = 2;
  EXPECT_FALSE(SamePreferences(back, platform));
}

TEST(PlayerPreferences, ADamagedFileGivesTheDefaultsAndSaysWhy) {
  struct Case {
    const char* text;
    const char* language;  // what is taken
    float scale;
    const char* problem;  // words of the message
  };
  const std::vector<Case> cases = {
      {"{\"language\": \"Indonesian\", \"interfaceScale\": 5}", "Indonesian", 1, "/interfaceScale"},
      {"{\"language\": \"Indonesian\", \"interfaceScale\": 0.5}", "Indonesian", 1, "/interfaceScale"},
      {"{\"language\": 7, \"interfaceScale\": 1.5}", "", 1.5f, "/language"},
      {"{\"interfaceScale\": \"big\"}", "", 1, "/interfaceScale"},
      {"{\"language\": \"Indo", "", 1, "not a JSON object"},
      {"[1, 2]", "", 1, "not a JSON object"},
      {"", "", 1, "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryFileSystem files;
    files.CreateDirectories(kFolder, nullptr);
    Put(files, c.text);
    std::string problem;
    // In the first row the scale 5 is out of range and becomes 1 while "Indonesian" is kept; in
    // the third the language 7 is dropped and the scale 1.5 is kept.
    PlayerPreferences read = ReadPlayerPreferences(files, kFolder, &problem);
    EXPECT_EQ(read.language, c.language);
    EXPECT_FLOAT_EQ(read.interfaceScale, c.scale);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // The message names the file as well as the member at fault.
    EXPECT_NE(problem.find("preferences.json"), std::string::npos) << problem;
  }
}

TEST(PlayerPreferences, ALanguageTheTableDoesNotHaveLeavesTheLanguageAsItIs) {
  HeadlessPlatform platform;
  platform.localization.SetLanguages({"English (United States)", "Indonesian"});
  PlayerPreferences p;
  p.language = "Klingon";
  p.interfaceScale = 0.8f;
  // An unknown language must not block the rest: the scale 0.8 is still applied.
  ApplyPlayerPreferences(p, platform);
  EXPECT_EQ(platform.localization.CurrentLanguage(), "English (United States)");
  EXPECT_FLOAT_EQ(platform.interfaceScale, 0.8f);
}

}  // namespace
}  // namespace vantor
