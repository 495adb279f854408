/*
 * Builds the platform's Input for a frame out of SDL events and held keys. A frame calls
 * BeginFrame, then Handle for each event, then EndFrame. Handle writes pointer, buttons, wheel and
 * touches straight into the Input, but steering keys only go into held_, by name, and EndFrame
 * makes the two axes from that set. HoldKey fills the same set for scripts, so scripted and real
 * keys end up in the same axes.
 */
#include "desktop/InputFeed.h"

#include <algorithm>
#include <array>

#include <SDL.h>

namespace vantor {
namespace {

struct KeyAxis {
  const char* name;
  // A keycode, so the letters follow the player's keyboard layout rather than a place on the
  // keyboard.
  SDL_Keycode key;
  const char* axis;
  float value;
};

constexpr std::array<KeyAxis, 8> kKeys{{{"A", SDLK_a, "Horizontal", -1},
                                        {"D", SDLK_d, "Horizontal", 1},
                                        {"S", SDLK_s, "Vertical", -1},
                                        {"W", SDLK_w, "Vertical", 1},
                                        {"Left", SDLK_LEFT, "Horizontal", -1},
                                        {"Right", SDLK_RIGHT, "Horizontal", 1},
                                        {"Down", SDLK_DOWN, "Vertical", -1},
                                        {"Up", SDLK_UP, "Vertical", 1}}};

// SDL counts left, middle, right from 1; here right is 1 and middle is 2, so subtracting one would
// swap them. Other buttons give -1.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void InputFeed::BeginFrame(Input& input) {
  auto& t = input.touches;
  // Ended touches go before the phases are reset; the other way round they would turn Stationary
  // and stay in the list.
  t.erase(std::remove_if(t.begin(), t.end(),
                         [](const Touch& x) { return x.phase == TouchPhase::Ended || x.phase == TouchPhase::Canceled; }),
          t.end());
  for (Touch& x : t) x.phase = TouchPhase::Stationary;
}

void InputFeed::Handle(const SDL_Event& e, Input& input, PlayControls& controls, float sx, float sy,
                       bool keyboardFree) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      input.pointerPosition = {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.pointerPosition = {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
      input.SetButton(ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      // Adds up, since one frame may bring several wheel events; a flipped wheel reports the
      // opposite sign.
      input.scrollDelta += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives fingers in fractions of the window; the game reads pixels.
      int w = 0, h = 0;
      if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GL_GetDrawableSize(window, &w, &h);
      const Vec2 at{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
      const int id = static_cast<int>(e.tfinger.fingerId);
      auto it = std::find_if(input.touches.begin(), input.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
      if (e.type == SDL_FINGERDOWN) {
        if (it == input.touches.end()) input.touches.push_back({id, at, {}, TouchPhase::Began});
        break;
      }
      if (it == input.touches.end()) break;
      it->deltaPosition = it->deltaPosition + (at - it->position);
      it->position = at;
      // A finger that lands and moves within one frame stays Began, so the game does not miss the
      // start.
      if (e.type == SDL_FINGERUP)
        it->phase = TouchPhase::Ended;
      else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Only presses are held back while the interface is typing. A release still gets through, or
      // a key held since before would stay down.
      if (!keyboardFree && e.type == SDL_KEYDOWN) break;
      const bool down = e.type == SDL_KEYDOWN;
      for (const KeyAxis& k : kKeys)
        if (k.key == e.key.keysym.sym) HoldKey(k.name, down);
      // Key repeat would otherwise flip the pause on and off while the key is held.
      if (!down || e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_p:
        case SDLK_SPACE: controls.paused = !controls.paused; break;
        case SDLK_1: controls.speed = 1; break;
        case SDLK_2: controls.speed = 2; break;
        case SDLK_3: controls.speed = 4; break;
        default: break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while the window was away would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
      break;
    default:
      break;
  }
}

void InputFeed::EndFrame(Input& input) const {
  float h = 0, v = 0;
  for (const KeyAxis& k : kKeys)
    if (held_.count(k.name)) (std::string_view(k.axis) == "Horizontal" ? h : v) += k.value;
  // A with Left gives -2, clamped to -1; A with D gives 0. Both axes are written each time, so
  // they fall back to 0 once the keys are let go.
  input.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

bool InputFeed::IsKeyName(const std::string& name) {
  return std::any_of(kKeys.begin(), kKeys.end(), [&](const KeyAxis& k) { return name == k.name; });
}

bool InputFeed::HoldKey(const std::string& name, bool held) {
  if (!IsKeyName(name)) return false;
  if (held)
    held_.insert(name);
  else
    held_.erase(name);
  return true;
}

}  // namespace vantor
