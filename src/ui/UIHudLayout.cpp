#include "ui/UIHudLayout.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void UIHudLayout::Layout() {
  Panel* bar = strip.get();
  if (!bar) return;
  UiSystem& ui = scene().ui();
  const float width = ui.ScreenSize(scene().platform().screen).x;

  // Where the sentences sit relative to the first one, as built.
  if (sentenceOffsets_.size() != sentences.size()) {
    sentenceOffsets_.clear();
    const Label* first = sentences.empty() ? nullptr : sentences.front().get();
    for (const Ref<Label>& s : sentences)
      sentenceOffsets_.push_back(s && first ? Vec2{s->rect.x - first->rect.x, s->rect.y - first->rect.y} : Vec2{});
  }

  buttons_.clear();
  for (GameObject* child : gameObject().children())
    if (child->activeSelf())
      if (auto* b = child->GetComponent<Button>(); b && b->enabled() && b->anchor.x == 1) buttons_.push_back(b);
  // Nearest the right edge first, by the offsets they were given when made (a button seen for the
  // first time is still where its maker put it).
  const auto designed = [this](Button* b) {
    for (const auto& [button, x] : designed_)
      if (button.get() == b) return x;
    const float x = b->rect.x - (1 - b->pivot.x) * b->rect.width;
    designed_.emplace_back(Ref<Button>(b), x);
    return x;
  };
  // A handful of buttons: an insertion sort, stable and without a buffer.
  for (size_t i = 1; i < buttons_.size(); ++i)
    for (size_t j = i; j > 0 && designed(buttons_[j]) > designed(buttons_[j - 1]); --j)
      std::swap(buttons_[j], buttons_[j - 1]);

  // Each row's free stretch, [left, right] in dp: the counters hold the start of the first.
  struct Row {
    float left, right;
  };
  Row rows[8];
  int used = 1;
  rows[0] = {countersWidth, width - kGap};
  const auto rowFor = [&](float need, bool fromLeft) {
    for (int r = 0; r < used; ++r)
      if (rows[r].right - rows[r].left >= need) return r;
    if (used == 8) return used - 1;  // a screen this narrow gets its last row crowded
    rows[used] = {fromLeft ? 12.0f : kGap, width - kGap};
    return used++;
  };

  if (!sentences.empty()) {
    const int r = rowFor(sentencesWidth, true);
    const Vec2 at{rows[r].left + 4, 6 + kRowStep * static_cast<float>(r)};
    for (size_t i = 0; i < sentences.size(); ++i)
      if (Label* s = sentences[i].get()) {
        s->rect.x = at.x + sentenceOffsets_[i].x;
        s->rect.y = at.y + sentenceOffsets_[i].y;
      }
    rows[r].left += sentencesWidth;
  }
  for (Button* b : buttons_) {
    const int r = rowFor(b->rect.width + kGap, false);
    // Kept to the right edge: rect.x counts back from it.
    b->anchor = {1, 0};
    b->pivot = {1, 0};
    b->rect.x = rows[r].right - width;
    b->rect.y = 4 + kRowStep * static_cast<float>(r);
    rows[r].right -= b->rect.width + kGap;
  }
  const float height = kRowHeight + kRowStep * static_cast<float>(used - 1);
  bar->rect.height = height;
  if (auto* fit = gameObject().GetComponent<FitToParent>()) fit->maxSize.y = height;
  ui.bars.top = height + kBelowStrip;
}

}  // namespace vantor
