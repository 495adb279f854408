// References read as empty once their object is freed at the end of the frame that destroyed it,
// and scenes built one after the other share nothing.

#include "platform/EngineTestFixture.h"
#include "platform/Ref.h"

namespace vantor::test {
namespace {

// An interface that is not a Component, so reaching it from a component reference needs a cast
// across the class's bases.
struct Damageable {
  virtual ~Damageable() = default;
  virtual int Armour() const = 0;
};

class Crate : public ComponentOf<Crate>, public Damageable {
 public:
  int Armour() const override { return 3; }
};

// A reference to something of the `victim` tree, read through whatever type the case takes.
struct RefCase {
  const char* name;
  // Returns a check that holds its own copy of the reference, so it can be asked again after the
  // victim is gone.
  std::function<std::function<bool()>(GameObject& victim)> take;
};

class RefLifetime : public EngineTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(RefLifetime, ReadsUntilTheEndOfTheFrameThatDestroyedIt) {
  GameObject& victim = scene->CreateObject("victim");
  victim.AddComponent<Crate>();
  // Never destroyed by name: it goes with its parent, which is what the two child cases observe.
  scene->CreateObject("child", &victim).AddComponent<Crate>();
  std::function<bool()> reads = GetParam().take(victim);

  // The destroyer runs before the witness, so the witness sees the rest of the frame.
  bool readLaterInFrame = false;
  RecordedObject("destroyer").GetComponent<Recorder>()->onUpdate = [&](Recorder& r) {
    // The second frame, so that the first one can show the reference reading while nothing has
    // happened yet.
    if (r.scene().time().frameCount == 2) r.scene().Destroy(victim);
  };
  // Asks in the same frame, after Destroy was called but before the objects are freed.
  RecordedObject("witness").GetComponent<Recorder>()->onUpdate = [&](Recorder& r) {
    if (r.scene().time().frameCount == 2) readLaterInFrame = reads();
  };

  Frames(1);
  ASSERT_TRUE(reads());
  Frames(1);
  // The two checks bracket the moment of freeing: still readable in the witness's Update, empty
  // once Frame has returned.
  EXPECT_TRUE(readLaterInFrame);
  EXPECT_FALSE(reads());
}

INSTANTIATE_TEST_SUITE_P(
    Refs, RefLifetime,
    ::testing::Values(
        RefCase{"Object",
                [](GameObject& v) {
                  Ref<GameObject> r(&v);
                  return std::function<bool()>([r] { return static_cast<bool>(r); });
                }},
        RefCase{"Component",
                [](GameObject& v) {
                  Ref<Crate> r(v.GetComponent<Crate>());
                  return std::function<bool()>([r] { return r != nullptr; });
                }},
        RefCase{"ChildObject",
                [](GameObject& v) {
                  Ref<GameObject> r(v.FindChild("child"));
                  return std::function<bool()>([r] { return r.get() != nullptr; });
                }},
        RefCase{"ChildComponent",
                [](GameObject& v) {
                  Ref<Crate> r(v.FindChild("child")->GetComponent<Crate>());
                  return std::function<bool()>([r] { return static_cast<bool>(r); });
                }},
        RefCase{"Interface",
                [](GameObject& v) {
                  // Starts from the plain Component type, so As has to find the interface from the
                  // object itself and not from the declared type.
                  Ref<Component> base(v.GetComponent<Crate>());
                  Ref<Damageable> r = base.As<Damageable>();
                  EXPECT_EQ(r->Armour(), 3);
                  return std::function<bool()>([r] { return static_cast<bool>(r); });
                }}),
    ByName());

TEST_F(EngineTest, DestroyingOneComponentLeavesItsObjectAndSiblings) {
  GameObject& o = scene->CreateObject("o");
  Ref<Crate> crate(&o.AddComponent<Crate>());
  Ref<Recorder> sibling(&Recorded(o));
  scene->Destroy(*crate);
  EXPECT_EQ(o.GetComponent<Crate>(), nullptr) << "a destroyed component is not found any more";
  // Lookup and references part ways here: GetComponent drops the component at once, while the
  // reference holds until the frame ends.
  EXPECT_TRUE(crate);
  Frames(1);
  EXPECT_FALSE(crate);
  EXPECT_TRUE(sibling);
  // What remains is the recorder.
  EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(EngineTest, RefCastsOnlyToWhatTheObjectIs) {
  GameObject& o = scene->CreateObject("o");
  Ref<Component> plain(&Recorded(o));
  // A failed cast gives an empty reference.
  EXPECT_FALSE(plain.As<Damageable>());
  EXPECT_TRUE(plain.As<Recorder>());
  // The references have different types but name the same component, so they compare equal.
  EXPECT_EQ(plain.As<Recorder>(), plain);
}

// A scene singleton as the game writes them.
class Mayor : public ComponentOf<Mayor> {
 public:
  // Static, so it outlives each scene. Nothing resets it; it must read as empty because its target
  // was freed.
  static inline Ref<Mayor> current;
  void Awake() override { current = this; }
  // Never finishes, so one routine is still waiting whenever the scene is torn down.
  Routine Govern() {
    while (true) co_await WaitSeconds(1);
  }
  void Start() override { StartRoutine(Govern()); }
};

TEST(SceneTeardown, TwoScenesInARowShareNothing) {
  // Taken as a baseline, since the table is shared by the whole process and need not be empty
  // here.
  const size_t liveBefore = RefTable::LiveCount();
  HeadlessPlatform platform;
  int32_t firstMayorId = 0;
  for (int round = 0; round < 2; ++round) {
    // Lives for one round only: it is destroyed before the next scene is built, while the platform
    // serves both.
    Scene scene(platform);
    scene.Build([&] {
      GameObject& hall = scene.CreateObject("hall");
      hall.AddComponent<Mayor>();
      hall.AddComponent<SphereCollider>().SetTrigger(true);
      GameObject& walker = scene.CreateObject("walker");
      walker.AddComponent<Rigidbody>();
      walker.AddComponent<SphereCollider>();
      // Must not appear in the count of objects below, which expects the hall and the walker
      // alone.
      scene.CreateTemplate("house").AddComponent<BoxCollider>();
    });
    ASSERT_TRUE(Mayor::current);
    EXPECT_EQ(&Mayor::current->scene(), &scene);
    if (round == 0) firstMayorId = Mayor::current->gameObject().GetInstanceID();
    // Live contacts and waiting routines must not survive the scene either.
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    // Both spheres stand at the origin and one is a trigger, which makes one contact, still open
    // when the scene ends.
    EXPECT_EQ(scene.physics().ContactCount(), 1u);
    EXPECT_EQ(scene.routines().Count(), 1u);
    EXPECT_EQ(scene.objects().size(), 2u) << "objects of the scene before leaked into this one";
  }
  EXPECT_FALSE(Mayor::current);
  // Back at the baseline, so neither scene left an entry behind, templates included.
  EXPECT_EQ(RefTable::LiveCount(), liveBefore);
  EXPECT_NE(firstMayorId, 0);
}

}  // namespace
}  // namespace vantor::test
