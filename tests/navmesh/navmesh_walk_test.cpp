// Walkers on the navigation mesh: small colonies laid out in code, run frame by frame until what
// should happen has happened within a frame budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

constexpr float kFrame = 0.02f;

struct Footprint {
  Vec3 at;
  Vec3 size;
  float yaw = 0;
};

class Colony {
 public:
  explicit Colony(float width = 60, float depth = 60) {
    GameObject& ground = scene.CreateObject("ground");
    ground.AddComponent<NavSurface>().size = {width, 0, depth};
  }

  GameObject& Place(const Footprint& f) {
    GameObject& o = scene.CreateObject("building");
    o.SetPosition(f.at);
    o.SetRotation(Quat::Yaw(f.yaw));
    auto& ob = o.AddComponent<NavObstacle>();
    ob.size = f.size;
    footprints.push_back(&ob);
    return o;
  }

  NavAgent& Walker(Vec3 at, float radius = 0.4f) {
    GameObject& o = scene.CreateObject("walker");
    o.SetPosition(at);
    auto& a = o.AddComponent<NavAgent>();
    a.radius = radius;
    return a;
  }

  NavMeshNavigation& UseMesh(const NavMeshSettings& settings = {}) {
    auto n = std::make_unique<NavMeshNavigation>(scene, settings);
    nav = n.get();
    scene.SetNavigation(std::move(n));
    return *nav;
  }

  // Runs frames until `done` holds, checking `each` after every frame; the frames it took, or -1.
  int RunUntil(const std::function<bool()>& done, int budget, const std::function<void()>& each = {}) {
    for (int f = 1; f <= budget; ++f) {
      scene.Frame(kFrame);
      if (each) each();
      if (done()) return f;
    }
    return -1;
  }

  // How deep the walker stands inside the standing footprints: 0 when outside all of them.
  float Intrusion(const NavAgent& a) const {
    float worst = 0;
    for (const NavObstacle* f : footprints) {
      if (!f->IsActiveAndEnabled()) continue;
      NavBox b = f->WorldBox();
      if (!b.ContainsXZ(a.gameObject().Position())) continue;
      // Depth: how far the walker would have to go to get out.
      float lo = 0, hi = std::max(b.halfExtents.x, b.halfExtents.z);
      for (int k = 0; k < 20; ++k) {
        float mid = (lo + hi) / 2;
        (b.ContainsXZ(a.gameObject().Position(), -mid) ? lo : hi) = mid;
      }
      worst = std::max(worst, lo);
    }
    return worst;
  }

  HeadlessPlatform platform;
  Scene scene{platform};
  NavMeshNavigation* nav = nullptr;
  std::vector<NavObstacle*> footprints;
};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
  return c.param.name;
}

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// --- reaching a target around what stands in the way

struct AroundCase {
  std::string name;
  std::vector<Footprint> standing;
  std::vector<Footprint> placedWhileWalking;  // after one second, followed by a rescan
  Vec3 from, to;
};

class WalksAround : public ::testing::TestWithParam<AroundCase> {};

TEST_P(WalksAround, ReachesTargetWithoutEnteringAnyFootprint) {
  const AroundCase& c = GetParam();
  Colony colony;
  for (const Footprint& f : c.standing) colony.Place(f);
  NavMeshNavigation& nav = colony.UseMesh();
  NavAgent& walker = colony.Walker(c.from);
  walker.SetDestination(c.to);

  float deepest = 0;
  auto watch = [&] { deepest = std::max(deepest, colony.Intrusion(walker)); };
  if (!c.placedWhileWalking.empty()) {
    colony.RunUntil([] { return false; }, 50, watch);
    for (const Footprint& f : c.placedWhileWalking) colony.Place(f);
    colony.scene.navigation().Rescan();
    for (const Footprint& f : c.placedWhileWalking) EXPECT_FALSE(nav.IsWalkable(f.at)) << "rescan left it open";
  }
  int frames = colony.RunUntil([&] { return walker.HasArrived(); }, 3000, watch);
  ASSERT_GT(frames, 0) << "stuck at " << walker.gameObject().Position().x << ", " << walker.gameObject().Position().z;
  EXPECT_LT(Flat(walker.gameObject().Position(), c.to), 0.15f);
  EXPECT_EQ(deepest, 0.0f) << "walked into a footprint";
  EXPECT_FALSE(nav.IsWalking(walker));
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, WalksAround,
    ::testing::Values(
        AroundCase{"BehindARowOfBuildings",
                   {{{-16, 0, 0}, {8, 3, 4}}, {{-8, 0, 0}, {8, 3, 4}}, {{0, 0, 0}, {8, 3, 4}},
                    {{8, 0, 0}, {8, 3, 4}}, {{16, 0, 0}, {8, 3, 4}}},
                   {},
                   {2, 0, -10},
                   {-1, 0, 10}},
        AroundCase{"TurnedBuilding", {{{0, 0, 0}, {20, 3, 3}, 35}}, {}, {-6, 0, -8}, {6, 0, 8}},
        // Longer than a tile, so the mesh has to cut it into pieces.
        AroundCase{"FootprintSpanningTiles", {{{4, 0, 0}, {44, 3, 3}}}, {}, {0, 0, -6}, {0, 0, 6}},
        AroundCase{"BuildingPlacedAcrossItsWay", {}, {{{2, 0, 0}, {4, 3, 24}}}, {-18, 0, 0}, {18, 0, 0}},
        AroundCase{"TurnedBuildingPlacedAcrossItsWay", {}, {{{0, 0, 0}, {4, 3, 24}, 20}}, {-18, 0, 3}, {18, 0, -3}}),
    CaseName<AroundCase>);

// --- destinations nobody can reach

struct UnreachableCase {
  std::string name;
  std::vector<Footprint> standing;
  Vec3 target;
  float nearestReachable;  // distance from the target to the nearest point a walker can stand on
};

class UnreachableTarget : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableTarget, LeavesWalkerAtNearestReachablePoint) {
  const UnreachableCase& c = GetParam();
  Colony colony;
  for (const Footprint& f : c.standing) colony.Place(f);
  NavMeshNavigation& nav = colony.UseMesh();
  NavAgent& walker = colony.Walker({-20, 0, -20});
  walker.SetDestination(c.target);

  int frames = colony.RunUntil([&] { return !nav.IsWalking(walker); }, 4000);
  ASSERT_GT(frames, 0) << "never came to rest";
  float left = Flat(walker.gameObject().Position(), c.target);
  EXPECT_GE(left, c.nearestReachable - 0.05f);
  EXPECT_LE(left, c.nearestReachable + 0.6f) << "stopped short of the nearest reachable point";
  EXPECT_FALSE(walker.HasArrived());
  // Standing there, it stays there, and being sent there again every frame (as workers are) asks
  // for no new path.
  Vec3 rest = walker.gameObject().Position();
  colony.RunUntil([] { return false; }, 25, [&] {
    walker.SetDestination(c.target);
    EXPECT_EQ(nav.PendingPaths(), 0u);
  });
  EXPECT_LT(Flat(walker.gameObject().Position(), rest), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, UnreachableTarget,
    ::testing::Values(
        // A courtyard closed on all four sides; its outer walls stand 10 m from its middle.
        UnreachableCase{"InsideAClosedCourtyard",
                        {{{10, 0, 1.5f}, {20, 3, 3}},
                         {{10, 0, 18.5f}, {20, 3, 3}},
                         {{1.5f, 0, 10}, {3, 3, 14}},
                         {{18.5f, 0, 10}, {3, 3, 14}}},
                        {10, 0, 10},
                        10.0f + 0.4f},
        // Off the edge of the ground, which ends at x = 30.
        UnreachableCase{"BeyondTheGround", {}, {40, 0, -20}, 10.0f + 0.4f}),
    CaseName<UnreachableCase>);

// --- doors and sites: their trigger volumes are reached

class CountsTouches : public ComponentOf<CountsTouches> {
 public:
  int touches = 0;
  void OnTriggerEnter(Collider&) override { ++touches; }
};

struct TouchCase {
  std::string name;
  Footprint footprint;
  Vec3 triggerOffset;  // from the footprint's middle
  Vec3 triggerSize;
};

class TriggerReached : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TriggerReached, WalkerSentThereTouchesIt) {
  const TouchCase& c = GetParam();
  Colony colony;
  GameObject& building = colony.Place(c.footprint);
  GameObject& trigger = colony.scene.CreateObject("trigger", &building);
  trigger.SetLocalPosition(c.triggerOffset);
  auto& box = trigger.AddComponent<BoxCollider>();
  box.SetTrigger(true);
  box.SetSize(c.triggerSize);
  auto& touches = trigger.AddComponent<CountsTouches>();
  colony.UseMesh();

  NavAgent& walker = colony.Walker({-15, 0, -15});
  walker.gameObject().AddComponent<Rigidbody>();
  walker.gameObject().AddComponent<SphereCollider>().SetRadius(walker.radius);
  walker.SetDestination(trigger.Position());

  int frames = colony.RunUntil([&] { return touches.touches > 0; }, 2000);
  EXPECT_GT(frames, 0) << "stopped at " << walker.gameObject().Position().x << ", "
                       << walker.gameObject().Position().z;
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, TriggerReached,
    ::testing::Values(
        // A site whose trigger is exactly its footprint, sent to its middle.
        TouchCase{"SiteCoveringItsFootprint", {{6, 0, 4}, {4, 1, 4}}, {0, 0, 0}, {4, 1, 4}},
        // A door set into the face of a building, its trigger half inside the wall.
        TouchCase{"DoorInABuildingsFace", {{6, 0, 4}, {8, 3, 6}}, {0, 0, -3}, {1.5f, 2, 0.6f}},
        TouchCase{"DoorOfATurnedBuilding", {{6, 0, 4}, {8, 3, 6}, 50}, {0, 0, -3}, {1.5f, 2, 0.6f}},
        // A small door standing just in front of the face, in the strip the mesh keeps clear.
        TouchCase{"DoorJustOutsideTheFace", {{6, 0, 4}, {8, 3, 6}}, {0, 0, -3.25f}, {0.4f, 2, 0.3f}},
        // A door on the far side from where the walker comes.
        TouchCase{"DoorOnTheFarSide", {{6, 0, 4}, {8, 3, 6}, 180}, {0, 0, -3}, {1.5f, 2, 0.6f}}),
    CaseName<TouchCase>);

// --- walkers among each other

struct CrossingCase {
  std::string name;
  Vec3 fromA, toA, fromB, toB;
  float speedB;
};

class WalkersCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(WalkersCrossing, DoNotPassThroughEachOther) {
  const CrossingCase& c = GetParam();
  Colony colony;
  colony.UseMesh();
  NavAgent& a = colony.Walker(c.fromA);
  NavAgent& b = colony.Walker(c.fromB);
  b.speed = c.speedB;
  a.SetDestination(c.toA);
  b.SetDestination(c.toB);
  float closest = 1e9f;
  // The fastest each went in one frame, as a share of its own speed: a walker shoved along by
  // the other would go faster than it walks.
  float rushA = 0, rushB = 0;
  Vec3 lastA = c.fromA, lastB = c.fromB;
  int frames = colony.RunUntil([&] { return a.HasArrived() && b.HasArrived(); }, 2000, [&] {
    Vec3 pa = a.gameObject().Position(), pb = b.gameObject().Position();
    closest = std::min(closest, Flat(pa, pb));
    rushA = std::max(rushA, Flat(pa, lastA) / (kFrame * a.speed));
    rushB = std::max(rushB, Flat(pb, lastB) / (kFrame * b.speed));
    lastA = pa;
    lastB = pb;
  });
  ASSERT_GT(frames, 0);
  EXPECT_GE(closest, 0.9f * (a.radius + b.radius));
  EXPECT_LE(rushA, 1.2f);
  EXPECT_LE(rushB, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, WalkersCrossing,
                         ::testing::Values(CrossingCase{"HeadOn", {-10, 0, 0}, {10, 0, 0}, {10, 0, 0}, {-10, 0, 0}, 3.5f},
                                           CrossingCase{"AtRightAngles", {-10, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 0, 10}, 3.5f},
                                           CrossingCase{"Overtaking", {-12, 0, 0}, {12, 0, 0}, {-8, 0, 0}, {4, 0, 0}, 1.0f}),
                         CaseName<CrossingCase>);

// Two crowds passing each other through a street between two buildings push each other against
// the walls; none of them comes nearer to a footprint than the clearance the mesh keeps, however
// the mesh's cells round the buildings' edges.
struct StreetCase {
  std::string name;
  float yaw;  // of both buildings, about their own middles
};

class CrowdInAStreet : public ::testing::TestWithParam<StreetCase> {};

TEST_P(CrowdInAStreet, KeepsItsClearanceFromTheBuildings) {
  Colony colony;
  // A street 3.4 m wide (2.6 m of it walkable) between the buildings' long sides, however turned.
  const float apart = 3.7f / std::cos(GetParam().yaw * 3.14159265f / 180);
  colony.Place({{0, 0, -apart}, {10, 3, 4}, GetParam().yaw});
  colony.Place({{0, 0, apart}, {10, 3, 4}, GetParam().yaw});
  NavMeshNavigation& nav = colony.UseMesh();
  const float clearance = nav.settings().agentRadius;
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 24; ++i) {
    const float side = i < 12 ? -1.0f : 1.0f, z = -5.5f + static_cast<float>(i % 12);
    walkers.push_back(&colony.Walker({16 * side, 0, z}));
    walkers.back()->SetDestination({-16 * side, 0, -z});
  }
  float nearest = 1e9f;
  colony.RunUntil([&] { return std::all_of(walkers.begin(), walkers.end(), [&](NavAgent* a) { return !nav.IsWalking(*a); }); },
                  3000, [&] {
                    for (NavAgent* a : walkers)
                      for (const NavObstacle* f : colony.footprints)
                        nearest = std::min(nearest, f->WorldBox().DistanceXZ(a->gameObject().Position()));
                  });
  EXPECT_GE(nearest, clearance - 0.01f);
  int arrived = 0;
  for (NavAgent* a : walkers) arrived += a->HasArrived();
  EXPECT_GE(arrived, 20) << "the crowds got stuck in the street";
}

INSTANTIATE_TEST_SUITE_P(Navigation, CrowdInAStreet,
                         ::testing::Values(StreetCase{"Square", 0}, StreetCase{"Turned", 25}, StreetCase{"TurnedBack", -40}),
                         CaseName<StreetCase>);

TEST(Navigation, WalkerSentToWhereItStandsStaysPut) {
  Colony colony;
  NavMeshNavigation& nav = colony.UseMesh();
  NavAgent& walker = colony.Walker({3, 0, 4});
  walker.SetDestination({10, 0, 4});
  colony.RunUntil([] { return false; }, 30);
  Vec3 here = walker.gameObject().Position();
  ASSERT_GT(here.x, 3.5f);
  walker.SetDestination(here);
  EXPECT_FALSE(nav.IsWalking(walker));
  colony.RunUntil([] { return false; }, 30);
  EXPECT_LT(Flat(walker.gameObject().Position(), here), 1e-4f);
  EXPECT_EQ(walker.velocity(), Vec3{});
}

// Ten walkers sent to the place where one already stands: the crowd comes to rest around it, and
// the one who stood there is not shoved out of its place.
TEST(Navigation, CrowdSentToOnePlaceComesToRestAroundWhoStandsThere) {
  Colony colony;
  NavMeshNavigation& nav = colony.UseMesh();
  const Vec3 spot{0, 0, 0};
  NavAgent& standing = colony.Walker(spot);
  standing.SetDestination(spot);
  std::vector<NavAgent*> all{&standing};
  for (int i = 0; i < 10; ++i) {
    float t = 6.2831853f * static_cast<float>(i) / 10;
    all.push_back(&colony.Walker({8 * std::cos(t), 0, 8 * std::sin(t)}));
    all.back()->SetDestination(spot);
  }
  int frames = colony.RunUntil([&] {
    return std::none_of(all.begin(), all.end(), [&](NavAgent* a) { return nav.IsWalking(*a); });
  }, 1500);
  ASSERT_GT(frames, 0) << "the crowd never came to rest";
  EXPECT_LE(Flat(standing.gameObject().Position(), spot), standing.radius);
  for (size_t i = 0; i < all.size(); ++i) {
    Vec3 p = all[i]->gameObject().Position();
    EXPECT_LT(Flat(p, spot), 2.5f) << "walker " << i << " gave up far away";
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_GE(Flat(p, all[j]->gameObject().Position()), 0.9f * (all[i]->radius + all[j]->radius));
  }
}

// The player puts a building down where walkers are: the one standing there steps out to the
// nearest open ground, the one passing through walks out and on.
TEST(Navigation, BuildingPlacedOverWalkersSendsThemOut) {
  Colony colony;
  NavMeshNavigation& nav = colony.UseMesh();
  NavAgent& standing = colony.Walker({0.5f, 0, 0.5f});
  standing.SetDestination(standing.gameObject().Position());
  NavAgent& passing = colony.Walker({-4, 0, -1});
  passing.SetDestination({12, 0, -1});
  colony.RunUntil([] { return false; }, 40);
  ASSERT_GT(passing.gameObject().Position().x, -2.5f);
  ASSERT_LT(passing.gameObject().Position().x, 2.5f);
  GameObject& building = colony.Place({{0, 0, 0}, {6, 3, 6}});
  colony.scene.navigation().Rescan();
  NavBox box = building.GetComponent<NavObstacle>()->WorldBox();

  int frames = colony.RunUntil([&] { return !nav.IsWalking(standing) && passing.HasArrived(); }, 1000);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(colony.Intrusion(standing), 0.0f);
  EXPECT_LT(box.DistanceXZ(standing.gameObject().Position()), standing.radius) << "went further than it had to";
  EXPECT_LT(Flat(passing.gameObject().Position(), {12, 0, -1}), 0.15f);
}

TEST(Navigation, DemolishedBuildingStopsBlockingOnTheNextFrame) {
  Colony colony;
  GameObject& building = colony.Place({{0, 0, 0}, {4, 3, 24}});
  NavMeshNavigation& nav = colony.UseMesh();
  ASSERT_FALSE(nav.IsWalkable({0, 0, 0}));
  colony.scene.Destroy(building);
  colony.scene.Frame(kFrame);
  colony.scene.Frame(kFrame);
  EXPECT_TRUE(nav.IsWalkable({0, 0, 0}));

  NavAgent& walker = colony.Walker({-10, 0, 0});
  walker.SetDestination({10, 0, 0});
  float strayed = 0;
  int frames = colony.RunUntil([&] { return walker.HasArrived(); }, 1000,
                               [&] { strayed = std::max(strayed, std::fabs(walker.gameObject().Position().z)); });
  ASSERT_GT(frames, 0);
  EXPECT_LT(strayed, 0.05f) << "went around a building that is gone";
}

// A hundred walkers sent elsewhere at once get their paths over several frames, and walk on
// meanwhile instead of standing and waiting.
TEST(Navigation, ManyNewDestinationsAreServedOverFramesWhileWalkersWalkOn) {
  Colony colony;
  for (int i = 0; i < 4; ++i) colony.Place({{-15.0f + 10.0f * static_cast<float>(i), 0, 0}, {6, 3, 4}});
  NavMeshNavigation& nav = colony.UseMesh();
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 100; ++i) {
    float x = -25.0f + static_cast<float>(i % 10) * 5.0f, z = i < 50 ? -20.0f - static_cast<float>(i / 10) : 20.0f - static_cast<float>(i / 10 - 5);
    walkers.push_back(&colony.Walker({x, 0, z}));
    walkers.back()->SetDestination({-x, 0, -z});
  }
  ASSERT_GT(colony.RunUntil([&] { return nav.PendingPaths() == 0; }, 500), 0);
  colony.RunUntil([] { return false; }, 10);

  for (NavAgent* w : walkers) w->SetDestination({w->gameObject().Position().x, 0, 0.5f * w->gameObject().Position().z});
  colony.scene.Frame(kFrame);
  EXPECT_GT(nav.PendingPaths(), 0u) << "all served in one frame";
  int frames = colony.RunUntil([&] { return nav.PendingPaths() == 0; }, 500, [&] {
    for (NavAgent* w : walkers) {
      if (nav.IsWalking(*w)) {
        EXPECT_GT(w->velocity().Length(), 0.0f) << "stood waiting for its path";
      }
    }
  });
  EXPECT_GT(frames, 1);
  for (NavAgent* w : walkers) EXPECT_TRUE(nav.IsWalking(*w) || w->HasArrived());
}

// A small budget per frame alone would keep a burst of requests waiting for many frames: the
// frames search more, so that the last of them waits no longer than the setting says.
TEST(Navigation, BurstOfRequestsIsServedWithinTheLongestWait) {
  Colony colony;
  for (int i = 0; i < 4; ++i) colony.Place({{-15.0f + 10.0f * static_cast<float>(i), 0, 0}, {6, 3, 4}});
  NavMeshSettings settings;
  settings.pathBudgetPerFrame = 60;
  settings.pathWaitSeconds = 0.1f;
  NavMeshNavigation& nav = colony.UseMesh(settings);
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 100; ++i) {
    walkers.push_back(&colony.Walker({-25.0f + static_cast<float>(i % 10) * 5.0f, 0, -25.0f + static_cast<float>(i / 10)}));
    walkers.back()->SetDestination({0, 0, 20});
  }
  ASSERT_EQ(nav.PendingPaths(), 100u);
  int frames = colony.RunUntil([&] { return nav.PendingPaths() == 0; }, 500);
  ASSERT_GT(frames, 1) << "served at once: the budget does not show";
  EXPECT_LE(static_cast<float>(frames) * kFrame, settings.pathWaitSeconds + 2 * kFrame);
  for (NavAgent* w : walkers) EXPECT_TRUE(nav.IsWalking(*w));
}

// Walker numbers come from templates; bad ones leave that walker standing and nobody else hurt.
TEST(Navigation, WalkersWithBadNumbersStandStillAndHarmNobody) {
  Colony colony;
  colony.UseMesh();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  NavAgent& noSpeed = colony.Walker({-2, 0, 0});
  noSpeed.speed = nan;
  noSpeed.SetDestination({10, 0, 0});
  NavAgent& noSize = colony.Walker({0, 0, 2}, -1.0f);
  noSize.SetDestination({0, 0, 8});
  NavAgent& nowhere = colony.Walker({0, 0, -2});
  nowhere.SetDestination({inf, 0, nan});
  NavAgent& sound = colony.Walker({-8, 0, 0});
  sound.SetDestination({12, 0, 0.5f});
  colony.RunUntil([&] { return sound.HasArrived(); }, 1000);
  for (NavAgent* a : {&noSpeed, &noSize, &nowhere, &sound}) {
    Vec3 p = a->gameObject().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::fabs(p.x) <= 30 && std::fabs(p.z) <= 30) << "off the ground at " << p.x << ", " << p.z;
  }
  EXPECT_LT(Flat(nowhere.gameObject().Position(), {0, 0, -2}), 0.5f);
  EXPECT_LT(Flat(noSize.gameObject().Position(), {0, 0, 8}), 0.15f);
  EXPECT_TRUE(sound.HasArrived());
}

// The same colony and the same orders (a building placed on the way included) give the same walks,
// to the last bit.
TEST(Navigation, SameColonyWalksTheSameEveryRun) {
  auto run = [] {
    Colony colony;
    for (int i = 0; i < 6; ++i) colony.Place({{-20.0f + 8.0f * static_cast<float>(i), 0, (i % 2) ? 6.0f : -6.0f}, {5, 3, 5}, 15.0f * static_cast<float>(i)});
    colony.UseMesh();
    Random random(42);
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < 40; ++i) walkers.push_back(&colony.Walker({random.Range(-25.0f, 25.0f), 0, random.Range(-25.0f, 25.0f)}));
    for (int f = 0; f < 600; ++f) {
      if (f % 100 == 0)
        for (NavAgent* w : walkers) w->SetDestination({random.Range(-25.0f, 25.0f), 0, random.Range(-25.0f, 25.0f)});
      if (f == 250) {
        colony.Place({{3, 0, 0}, {6, 3, 8}, 10});
        colony.scene.navigation().Rescan();
      }
      colony.scene.Frame(kFrame);
    }
    std::vector<float> out;
    for (NavAgent* w : walkers) {
      Vec3 p = w->gameObject().Position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  std::vector<float> first = run();
  EXPECT_EQ(first, run());
}

// The game moves walkers itself (a site holds its worker at its working spot). One put far from
// where it stood at its destination walks back when it is sent there again; one held at a spot
// beside the site it was sent into stays where it is put, and no walk starts.
TEST(Navigation, WalkerPutFarFromItsDestinationWalksBackWhenSentThereAgain) {
  Colony colony;
  NavMeshNavigation& nav = colony.UseMesh();
  const Vec3 door{10, 0, 0};
  NavAgent& walker = colony.Walker({0, 0, 0});
  walker.SetDestination(door);
  ASSERT_GT(colony.RunUntil([&] { return walker.HasArrived() && !nav.IsWalking(walker); }, 500), 0);
  walker.gameObject().SetPosition({13, 0, 5});
  int frames = colony.RunUntil([&] { return walker.HasArrived(); }, 500, [&] { walker.SetDestination(door); });
  EXPECT_GT(frames, 0) << "it stayed where it was put";
}

TEST(Navigation, WalkerHeldBesideTheSiteItWasSentIntoStartsNoWalk) {
  Colony colony;
  colony.Place({{0, 0, 0}, {1.2f, 1, 1.2f}});
  NavMeshNavigation& nav = colony.UseMesh();
  const Vec3 site{0, 0, 0}, spot{0.6f, 0, 1.3f};
  NavAgent& worker = colony.Walker({-6, 0, -3});
  worker.SetDestination(site);
  ASSERT_GT(colony.RunUntil([&] { return !nav.IsWalking(worker); }, 500), 0);
  int walking = 0;
  colony.RunUntil([] { return false; }, 100, [&] {
    walking += nav.IsWalking(worker);
    worker.gameObject().SetPosition(spot);
    worker.SetDestination(site);
  });
  EXPECT_EQ(walking, 0);
  EXPECT_LT(Flat(worker.gameObject().Position(), spot), 1e-4f);
}

}  // namespace
}  // namespace vantor
