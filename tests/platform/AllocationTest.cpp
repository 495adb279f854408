// A steady frame allocates nothing: every worker, door and site steps every frame, and the
// allocator's cost and jitter would grow with the colony.


#include "platform/EngineTestFixture.h"

#include "CountingAllocator.h"

namespace vantor::test {
namespace {

class Walker : public ComponentOf<Walker> {
 public:
  float phase = 0;
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
  void FixedUpdate() override {
    // Back and forth through the doors, so contacts keep beginning and ending.
    phase += scene().time().fixedDeltaTime;
    Vec3 p = gameObject().localPosition();
    p.x = baseX + 3.0f * std::sin(phase * 2.0f);
    gameObject().SetLocalPosition(p);
  }
  float baseX = 0;
};

class Blinker : public ComponentOf<Blinker> {
 public:
  int blinks = 0;
  void Start() override { StartRoutine(Blink()); }
  Routine Blink() {
    while (true) {
      co_await WaitSeconds(0.1f);
      ++blinks;
      co_await NextFrame();
    }
  }
};

TEST_F(EngineTest, SteadyFrameAllocatesNothing) {
  std::vector<Walker*> walkers;
  for (int i = 0; i < 50; ++i) {
    float x = static_cast<float>(i) * 10;
    GameObject& door = scene->CreateObject("door");
    door.SetLocalPosition({x, 0, 0});
    door.AddComponent<BoxCollider>().SetTrigger(true);
    GameObject& walker = scene->CreateObject("walker");
    walker.AddComponent<Rigidbody>();
    walker.AddComponent<SphereCollider>();
    walker.AddComponent<Walker>().baseX = x;
    walkers.push_back(walker.GetComponent<Walker>());
    walker.AddComponent<Blinker>();
  }
  Frames(300);  // every buffer reaches its steady size
  for (Walker* w : walkers) w->entered = 0;
  const uint64_t before = counting::allocations.load();
  Frames(500);
  EXPECT_EQ(counting::allocations.load() - before, 0u);
  int entered = 0;
  for (const Walker* w : walkers) entered += w->entered;
  EXPECT_GT(entered, 0) << "the walkers must really pass through the doors while measured";
}

// The engine's big tables hold elements laid out by the cache line; a small table comes from the
// ordinary heap, a large one from large pages, and either keeps its elements on their lines.
TEST(LargeTables, KeepLineAlignedElementsOnTheirLines) {
  struct alignas(64) Line {
    unsigned char bytes[64];
  };
  for (size_t count : {size_t{1}, size_t{100}, size_t{40000}}) {
    LargeVector<Line> table(count);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % 64, 0u) << count << " lines";
  }
}

}  // namespace
}  // namespace vantor::test
