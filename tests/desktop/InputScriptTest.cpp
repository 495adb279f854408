// Reading scripts of input: a bad script is refused with the place and what was expected.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "desktop/InputScript.h"

namespace vantor {
namespace {

// A script in a temporary file, removed afterwards.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text) {
    // mkstemp rewrites the X's in place with a unique name, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/vantor-script-XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a test loads the file.
    std::ofstream(path_) << text;
    if (fd >= 0) close(fd);
  }
  ~ScriptFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(InputScript, ReadsEveryKindOfStep) {
  // The last step carries a member "_note" beside its own and still loads, whereas an ordinary
  // unknown member such as "twice" is refused in the next test.
  ScriptFile file(R"({"window": [1600, 1200], "seed": 7, "steps": [
    {"wait": {"scene": "colony"}}, {"wait": {"frames": 3}}, {"wait": {"seconds": 1.5}},
    {"tap": [10, 20]}, {"tap": {"world": [1, 2, 3]}}, {"tap": {"object": "kitchen 4", "lift": 2}},
    {"press": [1, 1]}, {"move": [2, 2]}, {"release": [3, 3]},
    {"drag": {"from": [0, 0], "to": [100, 0], "frames": 5}}, {"key": "W", "frames": 10}, {"key": "Left", "seconds": 2},
    {"scroll": -1}, {"screenshot": "a.png"}, {"probe": "centre", "at": {"object": "coordinatecenter"}},
    {"hit": "bar", "at": [5, 5]}, {"clock": "now"}, {"pause": true}, {"speed": 4}, {"_note": "ignored", "wait": {"frames": 1}}]})");
  std::string error;
  // The result is tested like a pointer: it is empty on failure, and then the error holds the
  // message.
  auto script = InputScript::Load(file.path(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->windowWidth, 1600);
  EXPECT_EQ(script->windowHeight, 1200);
  EXPECT_EQ(script->seed, 7u);
}

TEST(InputScript, ABadScriptNamesThePlaceAndWhatWasExpected) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"steps": [)", "not JSON"},
      {R"([1, 2])", "at /: expected an object"},
      {R"({"step": []})", "at /step: expected one of the members window, seed, steps"},
      {R"({"window": [1600], "steps": []})", "at /window: expected [width, height]"},
      {R"({"steps": [{"tap": [10]}]})", "at /steps/0/tap: expected a point"},
      {R"({"steps": [{"wait": {"frames": -2}}]})", "at /steps/0/wait/frames: expected a number of at least 0"},
      {R"({"steps": [{"wait": {"scene": "market"}}]})", "at /steps/0/wait/scene: expected \"loading\" or \"colony\""},
      {R"({"steps": [{"wait": {"frames": 1}}, {"key": "Q", "frames": 1}]})", "at /steps/1/key: expected W, A, S, D"},
      {R"({"steps": [{"speed": 3}]})", "at /steps/0/speed: expected 1, 2 or 4"},
      {R"({"steps": [{"jump": 1}]})", "at /steps/0: expected a step"},
      {R"({"steps": [{"tap": [1, 2], "twice": true}]})", "at /steps/0/twice: expected one of the members tap"},
  };
  // Places are written as paths with steps counted from 0, so /steps/1/key is the key of the
  // second step. An unknown member is named itself (/steps/0/twice), but a step of no known kind
  // is reported as a whole (/steps/0).
  for (const auto& c : cases) {
    ScriptFile file(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Load(file.path(), error)) << c.text;
    // Only a fragment has to appear, so a message may say more than the table does.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
    // rfind with position 0 can match only at the start, so this requires the message to begin
    // with the file's path.
    EXPECT_EQ(error.rfind(file.path(), 0), 0u) << error;
  }
  std::string error;
  // A file that cannot be opened has no place inside it to name, so it is checked apart from the
  // table.
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", error));
  EXPECT_NE(error.find("cannot read the script"), std::string::npos);
}

}  // namespace
}  // namespace vantor
