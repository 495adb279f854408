// vantor-sim: runs the colony headless for a number of game seconds, optionally playing a
// designer's scenario, and prints a JSON summary of the colony at the end.

#include <cstdio>
#include <optional>
#include <string>

#include "app/ColonyRunner.h"
#include "app/ColonySummary.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/FileSystem.h"

using namespace vantor;

namespace {

constexpr const char* kUsage =
    "usage: vantor-sim [SCENARIO.json] [--data DIR] [--save-dir DIR] [--seed N] [--seconds N]\n"
    "                  [--save FILE] [--write-save FILE]\n"
    "  Runs the colony at the fixed step and prints a JSON summary. A scenario sets the seed, the\n"
    "  length, starting amounts and timed actions; --seed and --seconds given here win over it.\n"
    "  --seed: 0 to 4294967295 (default 1); --seconds: game seconds from 0 to 31536000 (default 60).\n"
    "  --save FILE starts from the colony saved in FILE; --write-save FILE saves the colony there at\n"
    "  the end. Without --save-dir the data folder is kept in memory: no save on disk is read or\n"
    "  left behind.\n";

// Returns the code so that callers can write "return Fail(...)". Code 2 is for a bad command line
// or scenario, 1 for a run that cannot start or a save that cannot be written.
int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vantor-sim: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  RunnerOptions options;
  std::optional<std::string> scenarioFile;
  std::optional<std::string> writeSave;
  bool seedGiven = false, secondsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Anything not starting with "--" is taken as the scenario file, even with a single dash; -h
    // has already been caught above.
    if (arg.rfind("--", 0) != 0) {
      if (scenarioFile) return Fail("more than one scenario file given", 2);
      scenarioFile = arg;
      continue;
    }
    const bool fileOption = arg == "--save" || arg == "--write-save";
    if (!fileOption && !IsRunnerOption(arg)) return Fail("unknown option " + arg, 2);
    if (i + 1 >= argc) return Fail(arg + ": expected a value", 2);
    // Only the chosen side of the conditional below is evaluated, so writeSave gets a value for
    // --write-save alone and stays empty otherwise.
    if (fileOption) {
      std::string file = argv[++i];
      if (file.empty()) return Fail(arg + ": expected a file name", 2);
      (arg == "--save" ? options.saveFile : writeSave.emplace()) = file;
      continue;
    }
    std::string error = ParseRunnerOption(options, arg, argv[++i]);
    if (!error.empty()) return Fail(error, 2);
    // Remembers that the option was given, since a value equal to the default would look the same
    // as none at all.
    seedGiven = seedGiven || arg == "--seed";
    secondsGiven = secondsGiven || arg == "--seconds";
  }

  Scenario scenario;
  if (scenarioFile) {
    PosixFileSystem files;
    std::string error;
    std::optional<Bytes> bytes = files.ReadFile(*scenarioFile, &error, 16u << 20);
    if (!bytes) return Fail(*scenarioFile + ": cannot read the scenario file: " + error, 2);
    std::optional<Scenario> parsed = ParseScenario(std::string(bytes->begin(), bytes->end()), *scenarioFile, error);
    if (!parsed) return Fail(error, 2);
    scenario = std::move(*parsed);
  }
  // The scenario's own numbers keep to the options' ranges.
  if (!seedGiven && scenario.seed) {
    // A seed can only come from a parsed scenario, so scenarioFile is set whenever it is
    // dereferenced here.
    std::string error = CheckRunSeed(static_cast<int64_t>(*scenario.seed));
    if (!error.empty()) return Fail(*scenarioFile + ": at /seed: " + error, 2);
    options.seed = *scenario.seed;
  }
  if (!secondsGiven) {
    // The length is settled in order: --seconds, then the scenario, then 60.
    options.seconds = scenario.seconds.value_or(60);
    std::string error = CheckRunSeconds(options.seconds);
    if (!error.empty()) return Fail(*scenarioFile + ": at /seconds: " + error, 2);
  }

  options.memoryFiles = options.saveDir.empty();
  ColonyRunner runner(options);
  if (!runner.error().empty()) return Fail("cannot start: " + runner.error(), 1);
  // The runner is held by reference, so it must be declared first and outlive play. The scenario
  // is moved away here, which is why its seed and seconds were copied into options before.
  ScenarioRunner play(runner, std::move(scenario));
  play.Run(options.seconds);
  // The save comes before the summary, so a failed write ends with code 1 and prints no JSON.
  if (writeSave) {
    std::string error = runner.WriteSave(*writeSave);
    if (!error.empty()) return Fail(error, 1);
  }
  // Refused actions appear in the summary but do not change the exit status.
  std::printf("%s\n", ColonySummary(runner.scene(), options.seed, runner.seconds(), play.outcomes()).dump(2).c_str());
  return 0;
}
