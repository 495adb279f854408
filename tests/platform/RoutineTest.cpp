// Timed routines: when they resume, in which order, and that they die with their owner.

#include <gmock/gmock.h>

#include "platform/EngineTestFixture.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down when its locals are destroyed, to show a cancelled routine is freed, not leaked.
struct Witness {
  // The destructor writes through this pointer without a null check, so a routine may run only on
  // a Timer whose log is set.
  Log* log;
  ~Witness() { log->push_back("locals freed"); }
};

class Timer : public ComponentOf<Timer> {
 public:
  Log* log = nullptr;
  Routine Wait(std::string name, float seconds) {
    // Lives in the routine's own frame, so it dies when the routine finishes or is cancelled. On a
    // normal finish its line comes after the "at frame" line pushed below.
    Witness w{log};
    if (seconds > 0)
      co_await WaitSeconds(seconds);
    else
      co_await NextFrame();
    log->push_back(name + " at frame " + std::to_string(scene().time().frameCount));
  }
};

class RoutineTest : public EngineTest {
 protected:
  GameObject& owner = scene->CreateObject("owner");
  Timer& timer = Add(owner);
  // Sets the log before the timer is handed out, because Wait copies that pointer into its
  // Witness.
  Timer& Add(GameObject& o) {
    Timer& t = o.AddComponent<Timer>();
    t.log = &log;
    return t;
  }
};

struct WaitCase {
  float dt;
  float seconds;  // 0: NextFrame
  // Counted from the frame after which the routine starts, so 1 means the very next frame.
  int framesLater;
};

class RoutineWait : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWait, ResumesInTheFirstFrameThatReachesItsDueTime) {
  const auto [dt, seconds, framesLater] = GetParam();
  // Runs frame 1 first, so the routine starts between frames. With dt 0.1 and 0.3 seconds it
  // resumes 3 frames later, in frame 1 + 3 = 4.
  Frames(1, dt);
  (void)timer.StartRoutine(timer.Wait("done", seconds));
  // Stops one frame short of the due one, which is no frame at all for the NextFrame case, to
  // catch a routine that resumes early.
  Frames(framesLater - 1, dt);
  EXPECT_THAT(log, IsEmpty());
  Frames(1, dt);
  EXPECT_THAT(Take(), ElementsAre("done at frame " + std::to_string(1 + framesLater), "locals freed"));
  EXPECT_EQ(scene->routines().Count(), 0u);
}

// In the first case 0.25 + 0.25 is exactly 0.5, so reaching the due time counts as due.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWait,
                         ::testing::Values(WaitCase{0.25f, 0.5f, 2}, WaitCase{0.25f, 0, 1},
                                           WaitCase{0.1f, 0.3f, 3},  // 0.1 is not exact in binary
                                           WaitCase{0.02f, 1.0f, 50}));

// A routine started during a frame's update waits for a later frame, even with nothing to wait.
TEST_F(RoutineTest, NextFrameFromUpdateDoesNotResumeInTheSameFrame) {
  Recorder& starter = Recorded(owner);
  starter.onUpdate = [&](Recorder& r) {
    // The callback runs in every update; the frame check makes it start a single routine.
    if (r.scene().time().frameCount == 1) (void)timer.StartRoutine(timer.Wait("next", 0));
  };
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("owner Awake", "owner Start", "owner Update"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("owner Update", "next at frame 2", "locals freed"));
}

TEST_F(RoutineTest, ResumeInDueTimeThenStartOrder) {
  GameObject& other = scene->CreateObject("other");
  Timer& second = Add(other);
  Frames(1, 0.25f);
  (void)timer.StartRoutine(timer.Wait("late", 0.75f));
  (void)second.StartRoutine(second.Wait("early-a", 0.5f));
  (void)timer.StartRoutine(timer.Wait("early-b", 0.5f));
  (void)second.StartRoutine(second.Wait("early-c", 0.5f));
  // One long frame passes the due times 0.5 and 0.75 together, so the order of the lines comes
  // from sorting and not from separate frames. "late" was started first yet must come last, and
  // the three equal waits alternate between two components.
  Frames(1, 1.0f);
  std::erase(log, "locals freed");
  EXPECT_THAT(log, ElementsAre("early-a at frame 2", "early-b at frame 2", "early-c at frame 2", "late at frame 2"));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  Frames(1, 0.25f);
  RoutineId id = timer.StartRoutine(timer.Wait("stopped", 0.25f));
  (void)timer.StartRoutine(timer.Wait("kept", 0.25f));
  timer.StopRoutine(id);
  // Stopping frees the locals at once, before another frame runs.
  EXPECT_THAT(Take(), ElementsAre("locals freed"));
  // The second frame gives a routine that was stopped but still queued a chance to show itself.
  Frames(2, 0.25f);
  EXPECT_THAT(Take(), ElementsAre("kept at frame 2", "locals freed"));
}

// Ends the owner's life in the frame in which its routine would have resumed.
struct Ending {
  const char* name;
  std::function<void(Scene&, GameObject& parent, Timer&)> end;
};

class RoutineOwnerEnds : public RoutineTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(RoutineOwnerEnds, RoutineIsFreedWithoutResuming) {
  GameObject& parent = scene->CreateObject("parent");
  owner.SetParent(&parent);
  Recorder& killer = Recorded(scene->CreateObject("killer"));
  killer.onUpdate = [&](Recorder& r) {
    // Frame 2 is when the 0.25 second wait falls due; the update ends the owner before the routine
    // gets its turn.
    if (r.scene().time().frameCount == 2) GetParam().end(r.scene(), parent, timer);
  };
  Frames(1, 0.25f);
  (void)timer.StartRoutine(timer.Wait("resumed", 0.25f));
  Take();
  Frames(1, 0.25f);
  // The locals go in that same frame, and no "resumed" line comes before them.
  EXPECT_THAT(Take(), ElementsAre("killer Update", "locals freed"));
  EXPECT_EQ(scene->routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineOwnerEnds,
    ::testing::Values(Ending{"ObjectDestroyed", [](Scene& s, GameObject&, Timer& owned) { s.Destroy(owned.gameObject()); }},
                      Ending{"ComponentDestroyed", [](Scene& s, GameObject&, Timer& owned) { s.Destroy(owned); }},
                      Ending{"ParentDestroyed", [](Scene& s, GameObject& p, Timer&) { s.Destroy(p); }},
                      Ending{"Deactivated", [](Scene&, GameObject&, Timer& owned) { owned.gameObject().SetActive(false); }},
                      Ending{"ParentDeactivated", [](Scene&, GameObject& p, Timer&) { p.SetActive(false); }}),
    ByName());

}  // namespace
}  // namespace vantor::test
