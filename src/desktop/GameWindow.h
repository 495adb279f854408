#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (high-DPI aware, resizable)
// and the Dear ImGui context with its SDL2 and OpenGL3 back ends, which this class owns from
// creation to shutdown.

#include <functional>
#include <string>

#include "platform/Math.h"

struct SDL_Window;
union SDL_Event;

namespace vantor {

struct WindowOptions {
  int width = 1280, height = 720;  // window size in screen coordinates
  std::string title = "Vantor";
  bool vsync = true;
};

class GameWindow {
 public:
  // Throws std::runtime_error when no window or context can be had (no display, no OpenGL 3.3).
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The next pending event, handed to ImGui first; false when there is none.
  bool NextEvent(SDL_Event& event);
  // A pointer that no mouse moved (a scripted player's): the interface hears it as it hears the
  // mouse, so that its presses reach the buttons and never the world behind them. Drawable
  // pixels; holds from the next BeginFrame on, in place of the mouse.
  void FeedPointer(float x, float y, bool down);
  // Starts the interface's frame (between this and EndFrame, ImGui may be drawn to).
  void BeginFrame();
  // The same for a scripted player: the interface sees this pointer (pixels of the drawable),
  // primary button and wheel notches instead of the machine's mouse, so that a scripted scroll
  // over a list scrolls the list as the mouse's wheel does.
  void BeginFrame(Vec2 pointer, bool buttonDown, float wheelNotches = 0);
  // Draws what ImGui was given over the scene and shows the picture; `beforeShowing` runs when
  // the picture is complete but not shown yet (a screenshot reads it then).
  void EndFrame(const std::function<void()>& beforeShowing = {});

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Drawable pixels per window coordinate, across and down.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Hidden, minimised or without the player's attention: the loop may slow down.
  bool Idle() const;
  // The interface is typing into a text field: keys are not the game's.
  bool ImGuiWantsKeyboard() const;
  SDL_Window* sdlWindow() const { return window_; }
  // Re-reads the drawable size (after a resize).
  void Measure();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool imgui_ = false;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  bool fed_ = false, fedDown_ = false;
  float fedX_ = 0, fedY_ = 0;  // window coordinates
};

}  // namespace vantor
