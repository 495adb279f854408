#pragma once
// Draws a scene's retained widgets through Dear ImGui and turns the pointer into their events.
//
// Life: construct once after ImGui's context exists and before the renderer's back end builds
// the font texture (the constructor adds the interface font to ImGui's atlas). Each frame, call
// Draw between ImGui::NewFrame and ImGui::Render. Before the scene's frame, the main loop sets
// UiSystem::overridePointerOver from PointerOverInterface(), so a press on the interface never
// reaches the world.
//
// The bridge keeps no game state: what it remembers between frames is which button the pointer
// holds and which slider or list it drags, by reference, and the pixel rects it last drew.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

struct ImFont;
struct ImDrawList;

namespace vantor {

class Scene;
class Widget;
class Button;
class Slider;
class ListContainer;
class Localization;
class GameObject;

class WidgetBridge {
 public:
  // A font from fonts-dejavu-core; it covers English and Indonesian.
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  explicit WidgetBridge(const std::string& fontPath = kDefaultFont);
  WidgetBridge(const WidgetBridge&) = delete;
  WidgetBridge& operator=(const WidgetBridge&) = delete;

  // px per dp = dpiScale × playerScale, handed to every scene drawn from now on. A dpiScale of
  // UiSystem::FitScale(window width, window height) makes the panels fit the window.
  void SetScale(float dpiScale, float playerScale);
  float scale() const { return dpiScale_ * playerScale_; }

  // Walks the scene's active widget tree in scene order and draws it; presses, releases, leaves,
  // slider drags and list scrolls from ImGui's pointer state go to the widgets under it.
  void Draw(Scene& scene);

  // True when the pointer is over a widget drawn in the last Draw or over any ImGui window.
  bool PointerOverInterface() const;
  // The same at another point (pixels), e.g. a touch that has just come down.
  bool PointerOverInterface(Vec2 pointPixels) const;

  // Empty when the font loaded; otherwise why not (ImGui's own font is used then).
  const std::string& fontProblem() const { return fontProblem_; }

 private:
  struct Fonts;
  void DrawObject(GameObject& object, ImDrawList& draw, const Localization& localization, Rect clip);
  void DrawWidget(Widget& widget, ImDrawList& draw, const Localization& localization, Rect clip);
  void HandlePointer(Scene& scene);
  ImFont* FontFor(float pixels) const;
  bool OverImGuiWindow(Vec2 pointPixels) const;

  float dpiScale_ = 1, playerScale_ = 1;
  std::vector<ImFont*> fonts_;  // the same face at rising pixel sizes
  std::vector<float> fontPixels_;
  std::string fontProblem_;
  std::vector<Rect> hitRects_;  // px, as last drawn
  Ref<Button> held_;
  Ref<Slider> dragged_;
  Ref<ListContainer> scrolled_;
  Vec2 dragFrom_;
  float scrollFrom_ = 0;
  float pixelScale_ = 1;  // of the scene being drawn
};

}  // namespace vantor
