#include "platform/SceneState.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vantor {

namespace {
// Scene states alive, oldest first, so that a thread whose current scene goes can fall back on
// the newest it still has.
std::mutex liveLock;
std::vector<SceneState*>& Live() {
  static std::vector<SceneState*> live;
  return live;
}

// Each new table starts its slots at a generation far from the last one's, so that a reference
// into another scene's table matches none of this one's.
uint32_t NextFirstGeneration() {
  static std::atomic<uint32_t> tables{0};
  return 1 + tables.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B9u;
}
}  // namespace

uint32_t NextCastTarget() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

TagSet::TagSet() : untagged_(&Tag("Untagged")) {}

const std::string& TagSet::Tag(std::string_view tag) {
  auto it = tags_.find(tag);
  if (it == tags_.end()) it = tags_.emplace(tag).first;
  return *it;
}

SceneState::SceneState() : refs(NextFirstGeneration()), thread_(std::this_thread::get_id()), listed_(true) {
  std::lock_guard lock(liveLock);
  Live().push_back(this);
}

SceneState::SceneState(ThreadOwn) : refs(NextFirstGeneration()), thread_(std::this_thread::get_id()), listed_(false) {}

SceneState::~SceneState() {
  SceneState* fallback = nullptr;
  if (listed_) {
    std::lock_guard lock(liveLock);
    std::vector<SceneState*>& live = Live();
    live.erase(std::find(live.begin(), live.end(), this));
    for (auto it = live.rbegin(); it != live.rend(); ++it)
      if ((*it)->thread_ == std::this_thread::get_id()) {
        fallback = *it;
        break;
      }
  }
  if (current_ == this) MakeCurrent(fallback);
}

void SceneState::MakeCurrent(SceneState* state) { current_ = state; }

SceneState& SceneState::EnterThreadOwn() {
  static thread_local SceneState own{ThreadOwn{}};
  MakeCurrent(&own);
  return own;
}

PoolArena& PoolArena::Current() { return SceneState::Current().pools; }

}  // namespace vantor
