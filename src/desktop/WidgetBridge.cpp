#include "desktop/WidgetBridge.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

// The face is rasterised at these sizes (px); text is drawn from the smallest one at least as
// large as it needs, so it stays sharp from a 1280 × 720 window to 4K.
constexpr float kFontPixels[] = {14, 20, 28, 40, 56, 80};
constexpr float kTitleSize = 18;      // dp, panel captions
constexpr float kTitleInset = 12;     // dp
constexpr float kRounding = 6;        // dp
constexpr float kWheelStep = 48;      // dp a wheel notch scrolls a list
constexpr float kDragToScroll = 12;   // px a held press travels before it scrolls its list instead

// Latin with its extensions (English, Indonesian, names), punctuation, currency, arrows and the
// geometric and miscellaneous symbols that icons may use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF,
                                0x2500, 0x25FF, 0x2600, 0x26FF, 0};

ImU32 ToImColor(Color c, float alpha = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(Rect r) { return r.width <= 0 || r.height <= 0; }

bool HasWidgetAbove(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Widget>()) return true;
  return false;
}

bool HasLabelChild(const GameObject& o) {
  for (GameObject* c : o.children())
    if (c->activeSelf() && c->GetComponent<Label>()) return true;
  return false;
}

const Color kButton{0.22f, 0.30f, 0.42f, 1}, kButtonHovered{0.28f, 0.38f, 0.54f, 1},
    kButtonPressed{0.16f, 0.22f, 0.32f, 1}, kButtonDisabled{0.2f, 0.2f, 0.22f, 0.8f};

// A plot's box, its middle line and its series as lines, in the pixel rect `r`.
void DrawPlot(const Plot& plot, ImDrawList& draw, Rect r, float pixelScale) {
  static std::vector<ImVec2> points;  // one line at a time, kept: drawing allocates only as lines grow
  const float rounding = 2 * pixelScale, line = std::max(1.5f * pixelScale, 1.0f);
  draw.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ToImColor(plot.background), rounding);
  draw.AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ToImColor(plot.gridColor), rounding);
  const float mid = r.y + r.height * 0.5f;
  draw.AddLine(ImVec2(r.x, mid), ImVec2(r.x + r.width, mid), ToImColor(plot.gridColor, 0.5f));
  const float span = plot.highest - plot.lowest;
  const int32_t slots = std::max(plot.slots, 2);
  if (!(span > 0) || !std::isfinite(span)) return;
  const float stepX = r.width / static_cast<float>(slots - 1);
  for (const Plot::Series& series : plot.series) {
    const size_t n = std::min(series.values.size(), static_cast<size_t>(slots));
    if (n == 0) continue;
    points.clear();
    const size_t first = series.values.size() - n;
    for (size_t i = 0; i < n; ++i) {
      const float v = series.values[first + i];
      const float f = std::isfinite(v) ? std::clamp((v - plot.lowest) / span, 0.0f, 1.0f) : 0.0f;
      const float x = r.x + r.width - stepX * static_cast<float>(n - 1 - i);
      points.push_back(ImVec2(x, r.y + r.height - f * r.height));
    }
    if (n == 1)
      draw.AddCircleFilled(points[0], line * 1.5f, ToImColor(series.color));
    else
      draw.AddPolyline(points.data(), static_cast<int>(points.size()), ToImColor(series.color), ImDrawFlags_None, line);
  }
}

}  // namespace

WidgetBridge::WidgetBridge(const std::string& fontPath) {
  ImGuiIO& io = ImGui::GetIO();
  if (!std::ifstream(fontPath, std::ios::binary).good()) {
    fontProblem_ = "the interface font " + fontPath + " cannot be read (install fonts-dejavu-core); using ImGui's own font";
  } else {
    for (float px : kFontPixels) {
      ImFontConfig config;
      config.OversampleH = 2;
      config.PixelSnapH = false;
      ImFont* font = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), px, &config, kGlyphRanges);
      if (!font) {
        fontProblem_ = "the interface font " + fontPath + " is not a font ImGui can read; using ImGui's own font";
        break;
      }
      fonts_.push_back(font);
    }
  }
  if (!fontProblem_.empty()) {
    std::cerr << "vantor: " << fontProblem_ << "\n";
    fonts_.clear();
    fonts_.push_back(io.Fonts->AddFontDefault());
  }
  io.Fonts->Build();
  SetScale(1, 1);
}

void WidgetBridge::SetScale(float dpiScale, float playerScale) {
  if (std::isfinite(dpiScale) && dpiScale > 0) dpiScale_ = dpiScale;
  if (std::isfinite(playerScale) && playerScale > 0) playerScale_ = playerScale;
  // ImGui's own windows speak at the size the widgets' body text has.
  ImGui::GetIO().FontDefault = FontFor(kCaptionSize * scale());
}

float WidgetBridge::TextWidth(const std::string& text, float sizeDp) const {
  const float px = sizeDp * pixelScale_;
  return FontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, text.c_str(), text.c_str() + text.size()).x / pixelScale_;
}

ImFont* WidgetBridge::FontFor(float pixels) const {
  for (ImFont* f : fonts_)
    if (f->FontSize >= pixels) return f;
  return fonts_.back();
}

Rect WidgetBridge::Px(Rect dp) const {
  return {dp.x * pixelScale_, dp.y * pixelScale_, dp.width * pixelScale_, dp.height * pixelScale_};
}

void WidgetBridge::Collect(GameObject& object, Rect clip) {
  if (!object.activeInHierarchy()) return;
  for (Widget* w : object.GetComponents<Widget>())
    if (w->IsActiveAndEnabled()) entries_.push_back({w, clip});
  if (const auto* list = object.GetComponent<ListContainer>(); list && list->enabled() && !list->fitContent)
    if (const Widget* view = list->viewport()) clip = Intersect(clip, view->ScreenRect());
  for (GameObject* child : object.children()) Collect(*child, clip);
}

void WidgetBridge::Draw(Scene& scene) {
  UiSystem& ui = scene.ui();
  ui.SetScale(dpiScale_, playerScale_);
  pixelScale_ = ui.scale();
  ui.LayoutLists();

  auto walk = [&] {
    entries_.clear();
    Vec2 screen = ui.ScreenSize(scene.platform().screen);
    for (Widget* w : ui.widgets()) {
      GameObject& o = w->gameObject();
      // Each top widget's object once (its first widget), then its tree. A lone widget with an
      // empty rect is a look or label of a 3D object (one per worker): the renderer's, not ours.
      if (!o.activeInHierarchy() || (o.children().empty() && Empty(w->rect))) continue;
      if (o.GetComponent<Widget>() != w || HasWidgetAbove(o)) continue;
      Collect(o, {0, 0, screen.x, screen.y});
    }
  };
  walk();
  HandlePointer(scene);
  // The pointer's events may have opened or closed panels, changed texts or scrolled: draw what
  // the tree holds now.
  ui.LayoutLists();
  walk();

  hitRects_.clear();
  // Over everything else ImGui draws: the names floating over the colony (its background list)
  // never lie over a panel or the HUD.
  ImDrawList& draw = *ImGui::GetForegroundDrawList();
  const Localization& localization = scene.platform().localization;
  for (const Entry& e : entries_) {
    DrawEntry(e, draw, localization);
    if (e.widget->raycastTarget) {
      Rect hit = Px(Intersect(e.widget->TouchRect(), e.clip));
      if (!Empty(hit)) hitRects_.push_back(hit);
    }
  }
}

void WidgetBridge::HandlePointer(Scene& scene) {
  const ImGuiIO& io = ImGui::GetIO();
  Vec2 mouse{io.MousePos.x, io.MousePos.y};
  bool pointerKnown = std::isfinite(mouse.x) && std::isfinite(mouse.y) && mouse.x > -1e6f && mouse.y > -1e6f;
  Vec2 at{mouse.x / pixelScale_, mouse.y / pixelScale_};
  bool overImGui = io.WantCaptureMouse || OverImGuiWindow(mouse);
  (void)scene;

  // The topmost widget under the pointer that takes it: the last drawn.
  const Entry* hit = nullptr;
  if (pointerKnown && !overImGui) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (!it->widget->raycastTarget) continue;
      if (Intersect(it->widget->TouchRect(), it->clip).Contains(at)) {
        hit = &*it;
        break;
      }
    }
  }
  Button* hitButton = nullptr;
  Slider* hitSlider = nullptr;
  ListContainer* hitList = nullptr;
  if (hit) {
    for (GameObject* o = &hit->widget->gameObject(); o; o = o->parent()) {
      if (!hitButton && !hitSlider) {
        if (auto* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) hitButton = b;
        if (auto* s = o->GetComponent<Slider>(); s && s->IsActiveAndEnabled()) hitSlider = s;
      }
      if (auto* l = o->GetComponent<ListContainer>(); l && l->IsActiveAndEnabled() && l->MaxScroll() > 0) {
        hitList = l;
        break;
      }
    }
  }

  // Hovering: the held button hears the pointer leave and come back. Otherwise the button under
  // a free pointer is the hovered one (a drag that started off the buttons hovers none).
  if (Button* held = held_.get()) {
    bool on = hitButton == held;
    if (on && !held->hovered()) held->PointerEnter();
    if (!on && held->hovered()) held->PointerLeave();
  } else {
    Button* now = !io.MouseDown[0] || io.MouseClicked[0] ? hitButton : nullptr;
    Button* before = hovered_.get();
    if (before != now) {
      if (before) before->PointerLeave();
      if (now) now->PointerEnter();
      hovered_ = Ref<Button>(now);
    }
  }

  if (io.MouseClicked[0] && hit) {
    pressedAt_ = mouse;
    if (hitButton && hitButton->interactable) {
      hitButton->Press();
      held_ = Ref<Button>(hitButton);
      hovered_ = held_;
    } else if (hitSlider && hitSlider->interactable) {
      dragged_ = Ref<Slider>(hitSlider);
    }
    if (hitList) {
      scrolled_ = Ref<ListContainer>(hitList);
      scrollFrom_ = hitList->scrollOffset();
    }
  }

  if (io.MouseDown[0]) {
    if (Slider* s = dragged_.get()) {
      Rect r = s->VisibleRect();
      if (r.width > 0) s->SetValue(s->ValueAt((at.x - r.x) / r.width));
    }
    if (ListContainer* l = scrolled_.get()) {
      bool vertical = l->axis == ListContainer::Axis::Vertical;
      float moved = vertical ? mouse.y - pressedAt_.y : mouse.x - pressedAt_.x;
      Button* held = held_.get();
      if (held && std::fabs(moved) > kDragToScroll) {
        // The press became a drag of its list: the button hears the pointer go, and no click.
        held->PointerLeave();
        held->Release();
        held_.Reset();
        hovered_.Reset();
      }
      if (!held_.get()) l->SetScrollOffset(scrollFrom_ - moved / pixelScale_);
    }
  }

  if (!io.MouseDown[0]) {
    if (Button* held = held_.get()) {
      held->Release();
      if (!held->hovered()) hovered_.Reset();
    }
    held_.Reset();
    dragged_.Reset();
    scrolled_.Reset();
  }

  if (io.MouseWheel != 0 && hitList) hitList->ScrollBy(-io.MouseWheel * kWheelStep);
}

void WidgetBridge::DrawText(ImDrawList& draw, const std::string& text, float sizeDp, Rect box, float alignX,
                            Color color, bool wrap) {
  if (text.empty()) return;
  float px = sizeDp * pixelScale_;
  ImFont* font = FontFor(px);
  Rect r = Px(box);
  float wrapWidth = wrap ? std::max(r.width, 1.0f) : 0.0f;
  ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, wrapWidth, text.c_str(), text.c_str() + text.size());
  ImVec2 pos(r.x + (r.width - size.x) * alignX, r.y + (r.height - size.y) * 0.5f);
  draw.AddText(font, px, pos, ToImColor(color), text.c_str(), text.c_str() + text.size(), wrapWidth);
}

void WidgetBridge::DrawEntry(const Entry& e, ImDrawList& draw, const Localization& localization) {
  Widget& w = *e.widget;
  Rect dp = w.ScreenRect();
  if (Empty(dp)) return;
  Rect clip = Px(e.clip);
  if (Empty(clip)) return;
  draw.PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
  Rect r = Px(dp);
  ImVec2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
  float rounding = kRounding * pixelScale_;

  if (auto* panel = dynamic_cast<Panel*>(&w)) {
    if (panel->background.a > 0) draw.AddRectFilled(lo, hi, ToImColor(panel->background), rounding);
    std::string title = panel->ShownTitle(localization);
    if (!title.empty())
      DrawText(draw, title, kTitleSize, {dp.x + kTitleInset, dp.y + 4, dp.width - 2 * kTitleInset, kTitleSize + 12}, 0,
               Color{}, false);
  } else if (auto* label = dynamic_cast<Label*>(&w)) {
    float alignX = label->align == Label::Align::Left ? 0.0f : label->align == Label::Align::Center ? 0.5f : 1.0f;
    DrawText(draw, label->ShownText(localization), label->fontSize, dp, alignX, label->color, true);
  } else if (auto* image = dynamic_cast<Image*>(&w)) {
    float fill = std::clamp(image->fill, 0.0f, 1.0f);
    if (const Sprite* sprite = image->sprite) {
      Color tint = Times(sprite->color, image->color);
      draw.AddRectFilled(lo, hi, ToImColor(Shade(tint, 0.35f), 0.6f), rounding);
      DrawText(draw, sprite->glyph, std::min(dp.width, dp.height) * 0.55f / 1.0f, dp, 0.5f, tint, false);
    } else if (fill > 0) {
      draw.AddRectFilled(lo, ImVec2(r.x + r.width * fill, hi.y), ToImColor(image->color), fill < 1 ? 0 : rounding);
    }
  } else if (auto* button = dynamic_cast<Button*>(&w)) {
    Rect touch = Px(button->TouchRect());
    // Scrolled out of its list: nothing of it shows, not even its caption at the list's edge.
    if (Empty(touch)) {
      draw.PopClipRect();
      return;
    }
    Color face = !button->interactable ? kButtonDisabled
                 : button->pressed()   ? kButtonPressed
                 : button->hovered()   ? kButtonHovered
                                       : kButton;
    draw.AddRectFilled(ImVec2(touch.x, touch.y), ImVec2(touch.x + touch.width, touch.y + touch.height), ToImColor(face),
                       rounding);
    if (!HasLabelChild(w.gameObject()))
      DrawText(draw, button->Caption(localization), kCaptionSize,
               {touch.x / pixelScale_, touch.y / pixelScale_, touch.width / pixelScale_, touch.height / pixelScale_},
               0.5f, Color{}, false);
  } else if (auto* plot = dynamic_cast<Plot*>(&w)) {
    DrawPlot(*plot, draw, r, pixelScale_);
  } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
    float mid = r.y + r.height * 0.5f, half = 3 * pixelScale_;
    float knobX = r.x + r.width * slider->Fraction();
    draw.AddRectFilled(ImVec2(r.x, mid - half), ImVec2(hi.x, mid + half), ToImColor(kButtonDisabled), half);
    draw.AddRectFilled(ImVec2(r.x, mid - half), ImVec2(knobX, mid + half), ToImColor(kButtonHovered), half);
    draw.AddCircleFilled(ImVec2(knobX, mid), std::max(r.height * 0.5f, 10 * pixelScale_),
                         ToImColor(slider->interactable ? Color{} : kButtonDisabled));
  }
  draw.PopClipRect();
}

bool WidgetBridge::OverImGuiWindow(Vec2 pointPixels) const {
  ImGuiContext* context = ImGui::GetCurrentContext();
  if (!context) return false;
  for (ImGuiWindow* window : context->Windows) {
    if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs)) continue;
    // ImGui's implicit window opens in every NewFrame; it stays open only for a frame that put
    // something in it, so it counts when it was open in the frame before.
    if (window->IsFallbackWindow && !window->WasActive) continue;
    if (window->OuterRectClipped.Contains(ImVec2(pointPixels.x, pointPixels.y))) return true;
  }
  return false;
}

bool WidgetBridge::PointerOverInterface(Vec2 pointPixels) const {
  for (const Rect& r : hitRects_)
    if (r.Contains(pointPixels)) return true;
  return OverImGuiWindow(pointPixels);
}

bool WidgetBridge::PointerOverInterface() const {
  const ImGuiIO& io = ImGui::GetIO();
  return io.WantCaptureMouse || PointerOverInterface({io.MousePos.x, io.MousePos.y});
}

}  // namespace vantor
