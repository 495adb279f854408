#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   ...  StartRoutine(Blink());
//
// A routine runs synchronously up to its first co_await inside StartRoutine. It is resumed in the
// frame's routine step once its wait is over: routines whose wait ends in the same frame resume in
// the order of their due time, then of when they were started or last suspended. A wait of zero
// seconds, like NextFrame(), resumes in the next frame at the earliest. Destroying the owner, or
// deactivating its object, ends the routine at once without resuming it (its locals are destroyed).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace vantor {

class RoutineScheduler;

// Coroutine frames come from here: a finished routine's frame is kept for the next routine of
// the same size class, so a colony whose sites start a job cycle every few seconds allocates
// nothing once its routines have been seen. Frames are rounded up to 64 bytes; large ones (over
// 4 KiB) go straight to the heap.
class RoutineFrames {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failed = true; }

    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    bool failed = false;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies one started routine, to stop it before it ends.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine up to its first wait. `owner` is the component that owns it.
  RoutineId Start(Routine routine, RefId owner, double now);
  // The scene tells the scheduler which frame runs now: a routine never resumes in the frame in
  // which it began to wait.
  void BeginFrame(uint64_t frame) { frame_ = frame; }
  // Resumes every routine whose wait is over at `now` (scene time in seconds).
  void ResumeDue(double now);
  void Stop(RoutineId id);
  void StopAllOwnedBy(RefId owner);
  void Clear();
  size_t Count() const { return entries_; }

  // Called by the awaitables.
  void Suspend(Routine::Handle h, double delaySeconds);

 private:
  struct Waiting {
    double due;
    uint64_t serial;
    uint64_t frame;  // the frame in which it began to wait
    uint64_t id;
    Routine::Handle handle;  // null once stopped while waiting
    RefId owner;
  };
  struct Running {
    uint64_t id;
    RefId owner;
    Routine::Handle handle;
    bool cancel = false;  // stopped while it runs: destroyed as soon as it suspends
  };
  static bool Later(const Waiting& a, const Waiting& b) {
    return a.due != b.due ? a.due > b.due : a.serial > b.serial;
  }
  void Run(Routine::Handle h, uint64_t id, RefId owner);
  void Drop(Waiting& w);

  std::vector<Waiting> heap_;          // min-heap on (due, serial)
  std::vector<Waiting> due_;           // reused buffer of the routine step
  std::vector<Waiting> notYet_;        // due, but began to wait in this very frame
  std::vector<Running> running_;       // routines being resumed right now, innermost last
  double now_ = 0;
  uint64_t serial_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  size_t entries_ = 0;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().scheduler->Suspend(h, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().scheduler->Suspend(h, 0.0); }
  void await_resume() const noexcept {}
};

}  // namespace vantor
