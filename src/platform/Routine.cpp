#include "platform/Routine.h"

#include <algorithm>

namespace vantor {

// Scene time is a sum of float frame times: a wait that ends "at" a frame may miss it by a
// rounding error, and must not slip to the next frame for that.
constexpr double kDueTolerance = 1e-6;

namespace {

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledClasses = 64;  // frames up to 64 × 64 bytes = 4 KiB are kept

struct FreeFrame {
  FreeFrame* next;
};

// One free list per size class. The game runs on one thread, and so do its routines.
FreeFrame* gFreeFrames[kPooledClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kPooledClasses) return ::operator new(size);
  if (FreeFrame* f = gFreeFrames[c - 1]) {
    gFreeFrames[c - 1] = f->next;
    return f;
  }
  return ::operator new(c * kFrameGrain);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kPooledClasses) {
    ::operator delete(frame, size);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = gFreeFrames[c - 1];
  gFreeFrames[c - 1] = f;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Routine routine, RefId owner, double now) {
  now_ = now;
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  ++entries_;
  Run(h, id, owner);
  return RoutineId{id};
}

void RoutineScheduler::Run(Routine::Handle h, uint64_t id, RefId owner) {
  running_.push_back({id, owner, h});
  h.resume();
  Running done = running_.back();
  running_.pop_back();
  if (h.done() || done.cancel) {
    // A routine stopped while it ran may have queued its next wait; drop that entry.
    if (done.cancel) {
      for (auto& w : heap_)
        if (w.id == id) w.handle = {};
    }
    h.destroy();
    --entries_;
  }
}

void RoutineScheduler::Suspend(Routine::Handle h, double delaySeconds) {
  const Running& r = running_.back();
  if (r.cancel) return;  // Run() destroys it when it returns
  Waiting w{now_ + std::max(0.0, delaySeconds), serial_++, frame_, r.id, h, r.owner};
  heap_.push_back(w);
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void RoutineScheduler::ResumeDue(double now) {
  now_ = now;
  // Take every routine due now before resuming any, so that a routine that waits again (even for
  // zero seconds) is not resumed twice in one step.
  due_.clear();
  notYet_.clear();
  while (!heap_.empty() && heap_.front().due <= now + kDueTolerance) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    (heap_.back().frame == frame_ ? notYet_ : due_).push_back(heap_.back());
    heap_.pop_back();
  }
  for (const Waiting& w : notYet_) {
    heap_.push_back(w);
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }
  notYet_.clear();
  for (size_t i = 0; i < due_.size(); ++i) {
    Waiting w = due_[i];
    if (!w.handle) continue;  // stopped while it was due
    // From here on it is running: stopping it (even from inside) goes through `running_`.
    due_[i].handle = {};
    if (!RefTable::Alive(w.owner)) {
      Drop(w);
      continue;
    }
    Run(w.handle, w.id, w.owner);
  }
  due_.clear();
}

void RoutineScheduler::Drop(Waiting& w) {
  if (!w.handle) return;
  w.handle.destroy();
  w.handle = {};
  --entries_;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& r : running_)
    if (r.id == id.value) r.cancel = true;
  for (auto& w : heap_)
    if (w.id == id.value) Drop(w);
  for (auto& w : due_)
    if (w.id == id.value) Drop(w);
}

void RoutineScheduler::StopAllOwnedBy(RefId owner) {
  for (auto& r : running_)
    if (r.owner == owner) r.cancel = true;
  for (auto& w : heap_)
    if (w.owner == owner) Drop(w);
  for (auto& w : due_)
    if (w.owner == owner) Drop(w);
}

void RoutineScheduler::Clear() {
  for (auto& r : running_) r.cancel = true;
  for (auto& w : heap_) Drop(w);
  for (auto& w : due_) Drop(w);
  heap_.clear();
  due_.clear();
}

}  // namespace vantor
