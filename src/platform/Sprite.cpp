/*
 * Keeps one sprite per id, found by linear search.
 */
#include "platform/Sprite.h"

namespace vantor {

const Sprite* SpriteAtlas::Put(Sprite sprite) {
  for (auto& s : sprites_) {
    if (s.id == sprite.id) {
      // Overwriting in place lets pointers already handed out see the new image.
      s = std::move(sprite);
      return &s;
    }
  }
  sprites_.push_back(std::move(sprite));
  return &sprites_.back();
}

const Sprite* SpriteAtlas::Find(std::string_view id) const {
  for (const auto& s : sprites_)
    if (s.id == id) return &s;
  return nullptr;
}

}  // namespace vantor
