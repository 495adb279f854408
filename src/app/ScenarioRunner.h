#pragma once
// Plays a designer's scenario on a running colony: sets the starting amounts, then carries out
// each action when its time comes, the way the player's own controls would, and keeps what came
// of it for the summary.

#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/Scenario.h"
#include "platform/Ref.h"

namespace vantor {

class GameObject;
class VantorWorker;

struct ActionOutcome {
  std::string where;   // the action's place in the scenario file ("/actions/2")
  std::string action;  // "place", "recruit" or "employ"
  double at = 0;
  bool done = false;
  std::string detail;  // what was made or why it was refused
};

class ScenarioRunner {
 public:
  ScenarioRunner(ColonyRunner& runner, Scenario scenario);

  // Runs that many game seconds, carrying out each action when its time comes.
  void Run(double seconds);
  // Runs until `done` holds (checked before every step) or `budgetSeconds` have passed; true when
  // it held. For tests and tools that wait for something to happen, not for a time.
  template <class Done>
  bool RunUntil(Done done, double budgetSeconds) {
    const int64_t steps = ColonyRunner::StepsFor(budgetSeconds);
    for (int64_t i = 0; i < steps; ++i) {
      CarryDue();
      if (done()) return true;
      runner_.Step();
    }
    CarryDue();
    return done();
  }

  const std::vector<ActionOutcome>& outcomes() const { return outcomes_; }

 private:
  void CarryDue();  // every action whose time has come
  void Carry(const ScenarioAction& action);
  ActionOutcome Place(const ScenarioAction& action);
  ActionOutcome Recruit(const ScenarioAction& action);
  ActionOutcome Employ(const ScenarioAction& action);

  ColonyRunner& runner_;
  Scenario scenario_;
  size_t next_ = 0;
  std::vector<ActionOutcome> outcomes_;
  std::vector<Ref<GameObject>> placed_;        // one per place action, in file order; empty if refused
  std::vector<Ref<VantorWorker>> recruited_;  // in the order they came
};

}  // namespace vantor
