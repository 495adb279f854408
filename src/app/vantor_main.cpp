// The game: the colony in its window. With --headless it runs without one, in real time, and
// prints the ledger once per game minute; with --script it plays a script of input in the window.
// Interrupted, terminated or hung up, it saves the colony and ends.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/ColonyRunner.h"
#include "app/WindowedGame.h"
#include "platform/Clock.h"

using namespace vantor;

int main(int argc, char** argv) {
  RunnerOptions options;
  SystemClock clock;  // the daily reward goes by the machine's own calendar
  options.clock = &clock;
  options.realTime = true;
  options.loadingScreen = true;  // the game opens on the loading screen, which loads the colony
  bool headless = false;
  WindowedOptions window;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fast") {
      options.realTime = false;
      continue;
    }
    if (arg == "--headless") {
      headless = true;
      continue;
    }
    if (arg == "--script" && i + 1 < argc) {
      window.script = argv[++i];
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::puts("usage: vantor [--data DIR] [--save-dir DIR] [--seconds N] [--script FILE.json]\n"
                "       vantor --headless [--data DIR] [--save-dir DIR] [--seed N] [--seconds N] [--fast]\n"
                "  --seed: 0 to 4294967295; --seconds: game seconds from 0 (until stopped) to 31536000");
      return 0;
    }
    std::string error = !IsRunnerOption(arg) ? "unknown option " + arg
                        : i + 1 < argc      ? ParseRunnerOption(options, arg, argv[++i])
                                            : arg + ": expected a value";
    if (!error.empty()) {
      std::fprintf(stderr, "vantor: %s\n", error.c_str());
      return 2;
    }
  }
  if (!headless) return RunWindowedGame(options, window);

  ColonyRunner runner(options);
  if (!runner.error().empty()) {
    std::fprintf(stderr, "vantor: cannot start: %s\n", runner.error().c_str());
    return 1;
  }
  CatchStopSignals();
  std::printf("Vantor colony running headless (Ctrl-C saves and stops).\n");
  std::fflush(stdout);
  auto next = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(ColonyRunner::kStep));
  int64_t lastMinute = 0;
  const int64_t steps = ColonyRunner::StepsFor(options.seconds);
  for (int64_t done = 0; options.seconds <= 0 || done < steps; ++done) {
    runner.Step();
    if (!runner.error().empty()) {
      std::fprintf(stderr, "vantor: %s\n", runner.error().c_str());
      return 1;
    }
    if (runner.platform().headlessDevice.quitRequested) break;
    if (const int signal = StopSignal()) {
      bool saved = false;
      std::string error = runner.SaveColony(saved);
      if (!error.empty()) {
        std::fprintf(stderr, "vantor: %s: %s\n", SignalName(signal), error.c_str());
        return 1;
      }
      std::printf("vantor: %s; %s\n", SignalName(signal), saved ? "the colony is saved" : "no colony to save yet");
      return 0;
    }
    // The play clock is the colony's own; the ledger is printed as each game minute ends.
    int64_t minute = static_cast<int64_t>(runner.seconds()) / 60;
    if (minute != lastMinute) {
      lastMinute = minute;
      std::printf("%s\n", LedgerLine(static_cast<int64_t>(runner.seconds())).c_str());
      std::fflush(stdout);
    }
    if (options.realTime) {
      next += frame;
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}
