#pragma once
// Images are procedural: a sprite names an icon glyph and a tint. Sprites are owned by the
// platform's SpriteAtlas for the whole run; the game holds plain pointers to them, nullptr = none.

#include <deque>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace vantor {

struct Sprite {
  std::string id;     // the name data files use
  std::string glyph;  // what the front end draws (an icon-font glyph or a short text)
  Color color;
};

class SpriteAtlas {
 public:
  // Adds or replaces a sprite; the returned pointer stays valid for the atlas' life.
  const Sprite* Put(Sprite sprite);
  const Sprite* Find(std::string_view id) const;
  size_t size() const { return sprites_.size(); }

 private:
  std::deque<Sprite> sprites_;
};

}  // namespace vantor
