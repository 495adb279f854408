// The colony digest: a few scenarios run for some game minutes with a fixed seed, and a hash of
// each part of the colony's summary (the ledger, the capacity, every worker's state and position
// to the centimetre, every building with its doors and site lists, every site, the map and the
// actions' outcomes) compared with the one recorded in tests/scenarios/digests/. Any change of
// behaviour shows here, named by the part it touched. When the change is intended, record the
// digests again (from build/):
//
//     VANTOR_RECORD_DIGESTS=1 ctest -R ColonyDigest
//
// and commit the changed files with the change that explains them.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/ColonySummary.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"

extern char** environ;

namespace vantor {
namespace {

using Json = nlohmann::ordered_json;

// The parts of the summary that are hashed one by one, so that a mismatch names what changed.
const char* const kParts[] = {"ledger", "capacity", "workers", "buildings", "sites", "map", "actions"};

// 64-bit FNV-1a over the part's compact JSON text: stable from run to run and machine to machine.
std::string Digest(const Json& part) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : part.dump()) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// The folder of the recorded digests, beside this file.
std::string DigestFolder() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/digests";
}

// A recorded file: "part digest" lines after '#' comments.
std::map<std::string, std::string> ReadDigests(const std::string& path) {
  std::map<std::string, std::string> parts;
  std::istringstream lines(Slurp(path));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string part, digest;
    if (words >> part >> digest) parts[part] = digest;
  }
  return parts;
}

struct DigestCase {
  const char* name;
  std::string scenario;  // the scenario's JSON, or "@FILE" for a file under data/
  double seconds;
};

// Two rest areas for four recruits, a waremine and its fields: homes, ore and corn.
const char* const kHomesAndAWaremine = R"({"seed": 3, "resources": {"CloudCredit": 500},
  "actions": [
    {"at": 0, "place": "RestArea", "x": 60, "z": 290},
    {"at": 0, "place": "RestArea", "x": 45, "z": 290},
    {"at": 0, "place": "Waremine", "x": 75, "z": 300},
    {"at": 0, "place": "CornField", "x": 66, "z": 312},
    {"at": 1, "recruit": 4},
    {"at": 30, "employ": {"worker": 0, "building": 2, "product": "AsdiumOre"}},
    {"at": 30, "employ": {"worker": 1, "building": 2, "product": "Corn"}},
    {"at": 30, "employ": {"worker": 2, "building": 2, "product": "AsdiumOre"}}]})";

// A kitchen by its campfire roasting the corn in store, with a rest area for its cook.
const char* const kKitchen = R"({"seed": 11, "resources": {"CloudCredit": 500, "Corn": 12},
  "actions": [
    {"at": 0, "place": "RestArea", "x": 140, "z": 262},
    {"at": 0, "place": "Kitchen", "x": 160, "z": 262},
    {"at": 0, "place": "Campfire", "x": 157, "z": 270},
    {"at": 1, "recruit": 1},
    {"at": 25, "employ": {"worker": 0, "building": 1, "product": "RoastedCorn"}}]})";

std::string CaseName(const ::testing::TestParamInfo<DigestCase>& p) { return p.param.name; }

constexpr const char* kAlone = "VANTOR_DIGEST_ALONE";  // set in the process that runs the colony

class ColonyDigest : public ::testing::TestWithParam<DigestCase> {};

// Runs this one case again in a fresh process of this program and gives its exit status. A colony
// run earlier in the same process (another case, another suite) leaves the engine's process-wide
// tables in another state, and walkers then step a few centimetres differently and site lists come
// in another order: the digest holds for a colony that is the first of its process.
int RunAlone() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string self = "/proc/self/exe";
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  std::string alone = std::string(kAlone) + "=1";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(alone.data());
  env.push_back(nullptr);
  std::fflush(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_P(ColonyDigest, MatchesTheRecordedOne) {
  if (!std::getenv(kAlone)) {
    EXPECT_EQ(RunAlone(), 0) << "the case failed in its own process (its output is above)";
    return;
  }
  const DigestCase& c = GetParam();
  std::string text = c.scenario;
  if (!text.empty() && text[0] == '@') {
    text = Slurp(std::string(VANTOR_DATA_DIR) + "/" + text.substr(1));
    ASSERT_FALSE(text.empty()) << "data/" << c.scenario.substr(1);
  }
  std::string error;
  auto scenario = ParseScenario(text, c.name, error);
  ASSERT_TRUE(scenario) << error;
  RunnerOptions options;
  options.memoryFiles = true;  // neither a save on disk read nor one left behind
  options.seed = scenario->seed.value_or(1);
  ColonyRunner runner(options);
  ASSERT_EQ(runner.error(), "");
  ScenarioRunner play(runner, std::move(*scenario));
  play.Run(c.seconds);
  for (const ActionOutcome& o : play.outcomes()) EXPECT_TRUE(o.done) << o.where << ": " << o.detail;
  const Json summary = ColonySummary(runner.scene(), options.seed, runner.seconds(), play.outcomes());

  const std::string path = DigestFolder() + "/" + c.name + ".txt";
  if (const char* record = std::getenv("VANTOR_RECORD_DIGESTS"); record && std::string(record) == "1") {
    std::ofstream out(path, std::ios::trunc);
    out << "# The colony after " << c.seconds << " game seconds of the scenario " << c.name
        << " (tests/scenarios/digest_test.cpp).\n"
        << "# Recorded by: VANTOR_RECORD_DIGESTS=1 ctest -R ColonyDigest (from build/)\n";
    for (const char* part : kParts) out << part << ' ' << Digest(summary[part]) << '\n';
    out << "# ledger " << summary["ledger"].dump() << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    GTEST_SKIP() << "recorded " << path;
  }

  const auto recorded = ReadDigests(path);
  ASSERT_FALSE(recorded.empty()) << "no digests recorded in " << path
                                 << "; record them with VANTOR_RECORD_DIGESTS=1 ctest -R ColonyDigest";
  for (const char* part : kParts) {
    auto it = recorded.find(part);
    ASSERT_NE(it, recorded.end()) << path << " records no digest of " << part;
    EXPECT_EQ(Digest(summary[part]), it->second)
        << "the colony's " << part << " changed; now: " << summary[part].dump().substr(0, 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ColonyDigest,
                         ::testing::Values(DigestCase{"WholeChain", "@scenarios/whole_chain.json", 300},
                                           DigestCase{"HomesAndAWaremine", kHomesAndAWaremine, 180},
                                           DigestCase{"Kitchen", kKitchen, 180}),
                         CaseName);

}  // namespace
}  // namespace vantor
