#pragma once
// Turns the window's events (or a script's) into the platform's input for the next frame:
// mouse buttons and pointer, the wheel, touches in pixels, WASD and the arrow keys as the axes
// "Horizontal" and "Vertical", and the front end's own keys (pause, game speed).

#include <cstdint>
#include <set>
#include <string>

#include "platform/Input.h"

union SDL_Event;

namespace vantor {

// Pause and game speed. The speed runs that many frames' worth of fixed steps each frame, so a
// step stays as long as at 1x.
struct PlayControls {
  bool paused = false;
  int speed = 1;  // 1, 2 or 4
};

class InputFeed {
 public:
  // Before the frame's events: touches that ended last frame are gone, the others stand still
  // until they move.
  void BeginFrame(Input& input);
  // One event. `scale` turns window coordinates into pixels of the drawable (high-DPI screens).
  // `keyboardFree`: the interface is not typing into a text field, so keys steer the game.
  void Handle(const SDL_Event& event, Input& input, PlayControls& controls, float scaleX, float scaleY,
              bool keyboardFree);
  // After the events: the axes from the keys held.
  void EndFrame(Input& input) const;

  // A key held by name ("W", "A", "S", "D", "Left", "Right", "Up", "Down"), for scripts; false
  // for a name the game does not read.
  bool HoldKey(const std::string& name, bool held);
  static bool IsKeyName(const std::string& name);

 private:
  std::set<std::string> held_;
};

}  // namespace vantor
