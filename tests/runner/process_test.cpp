// The executables as the player and the designer start them: a refused option ends the start with
// status 2 and says what range it expected; the game, stopped by a signal, saves its colony with
// the play time it has run.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/VantorSaveCodec.h"
#include "platform/FileSystem.h"

extern char** environ;

namespace vantor {
namespace {

using ::testing::HasSubstr;

// A started program whose standard output (or error) comes through a pipe.
class Child {
 public:
  Child(const std::vector<std::string>& args, int stream) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    posix_spawn_file_actions_addopen(&actions, stream == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    out_ = ends[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) ::close(out_);
  }
  bool started() const { return pid_ > 0; }
  void Signal(int signal) const { ::kill(pid_, signal); }

  // Reads until `text` has come (true) or the stream ends (false).
  bool ReadUntil(const std::string& text) {
    while (read_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }
  // Reads to the end and waits for the program; its exit status, or -1 when it did not exit.
  int Wait() {
    while (ReadSome()) {
    }
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  const std::string& read() const { return read_; }

 private:
  bool ReadSome() {
    char buffer[4096];
    ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got <= 0) return false;
    read_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string read_;
};

struct BadStart {
  const char* name;
  std::vector<std::string> args;  // the program first
  const char* message;            // a part of what it says on its error stream
};

class RefusedStart : public ::testing::TestWithParam<BadStart> {};

TEST_P(RefusedStart, EndsWithStatusTwoAndSaysWhatWasExpected) {
  Child child(GetParam().args, 2);
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_THAT(child.read(), HasSubstr(GetParam().message));
}

const std::string kGame = VANTOR_GAME, kSim = VANTOR_SIM;
constexpr const char* kSeconds = "expected game seconds from 0 to 31536000 (365 days), found ";
constexpr const char* kSeed = "expected a whole number from 0 to 4294967295, found ";

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedStart,
    ::testing::Values(
        BadStart{"SimSecondsNotANumber", {kSim, "--seconds", "nan"}, "--seconds: "},
        BadStart{"SimSecondsBeyondAYear", {kSim, "--seconds", "3e38"}, kSeconds},
        BadStart{"SimSecondsNegative", {kSim, "--seconds", "-5"}, kSeconds},
        BadStart{"SimSeedNegative", {kSim, "--seed", "-1"}, kSeed},
        BadStart{"SimSeedBeyond32Bits", {kSim, "--seed", "18446744073709551615"}, kSeed},
        BadStart{"SimEmptyData", {kSim, "--data", ""}, "--data: expected a folder"},
        BadStart{"SimUnknown", {kSim, "--speed", "2"}, "unknown option --speed"},
        BadStart{"SimValueMissing", {kSim, "--seconds"}, "--seconds: expected a value"},
        BadStart{"GameSecondsNotANumber", {kGame, "--fast", "--seconds", "nan"}, kSeconds},
        BadStart{"GameSeedNegative", {kGame, "--seed", "-1"}, kSeed},
        BadStart{"GameEmptySaveDir", {kGame, "--save-dir", ""}, "--save-dir: expected a folder"},
        BadStart{"GameUnknownWord", {kGame, "colony"}, "unknown option colony"},
        BadStart{"GameValueMissing", {kGame, "--seed"}, "--seed: expected a value"}),
    [](const auto& row) { return std::string(row.param.name); });

struct StopCase {
  const char* name;
  int signal;
  const char* said;
};

class StoppedGame : public ::testing::TestWithParam<StopCase> {
 protected:
  ~StoppedGame() override { disk.RemoveAll(folder, nullptr); }
  PosixFileSystem disk;
  std::string folder = ::testing::TempDir() + "vantor-stopped-" + GetParam().name;
};

// The colony has run more than a game minute (the loading screen takes the first few seconds of
// the first one) when the signal comes.
TEST_P(StoppedGame, SavesTheColonyWithItsPlayTime) {
  disk.RemoveAll(folder, nullptr);
  Child game({kGame, "--headless", "--fast", "--save-dir", folder}, 1);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.ReadUntil("[00:02:00]")) << game.read();
  game.Signal(GetParam().signal);
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_THAT(game.read(), HasSubstr(std::string("vantor: ") + GetParam().said + "; the colony is saved"));

  std::optional<Bytes> bytes = disk.ReadFile(folder + "/data.vantor", nullptr, 1u << 24);
  ASSERT_TRUE(bytes);
  SaveFileError problem;
  std::optional<DecodedSave> save = DecodeSave(*bytes, &problem);
  ASSERT_TRUE(save) << problem.Describe();
  EXPECT_GE(save->record.setting_gameTime, 60);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedGame,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, "interrupted"},
                                           StopCase{"Terminate", SIGTERM, "terminated"},
                                           StopCase{"HangUp", SIGHUP, "hung up"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantor
