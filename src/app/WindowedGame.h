#pragma once
// The game in its window: the colony stepped at its fixed rate from real frame time, drawn every
// frame, steered by mouse, touch and keys, or by a script of input (`vantor --script`).

#include <string>

#include "app/ColonyRunner.h"

namespace vantor {

struct WindowedOptions {
  std::string script;  // a script of input to play instead of waiting for a player; empty: none
  int width = 1280, height = 720;
};

// Runs until the window closes (or the script ends); the exit status.
int RunWindowedGame(RunnerOptions options, const WindowedOptions& window);

}  // namespace vantor
