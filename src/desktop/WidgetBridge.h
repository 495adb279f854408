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

  // The size of a button's caption, dp; and how wide a text is drawn at a size, dp.
  static constexpr float kCaptionSize = 16;
  float TextWidth(const std::string& text, float sizeDp) const;

  // Empty when the font loaded; otherwise why not (ImGui's own font is used then).
  const std::string& fontProblem() const { return fontProblem_; }

 private:
  // One widget to draw, with the clip (dp) of the scrolling lists it lies in.
  struct Entry {
    Widget* widget;
    Rect clip;
  };
  void Collect(GameObject& object, Rect clip);
  void HandlePointer(Scene& scene);
  void DrawEntry(const Entry& entry, ImDrawList& draw, const Localization& localization);
  void DrawText(ImDrawList& draw, const std::string& text, float sizeDp, Rect box, float alignX, Color color,
                bool wrap);
  ImFont* FontFor(float pixels) const;
  bool OverImGuiWindow(Vec2 pointPixels) const;
  Rect Px(Rect dp) const;

  float dpiScale_ = 1, playerScale_ = 1;
  float pixelScale_ = 1;             // of the scene being drawn
  std::vector<ImFont*> fonts_;       // the same face at rising pixel sizes
  std::string fontProblem_;
  std::vector<Entry> entries_;       // this frame's walk, in drawing order
  std::vector<Rect> hitRects_;       // px, the pointer-catching rects as last drawn
  Ref<Button> held_;
  Ref<Button> hovered_;
  Ref<Slider> dragged_;
  Ref<ListContainer> scrolled_;
  Vec2 pressedAt_;                   // px
  float scrollFrom_ = 0;             // dp
};

}  // namespace vantor
