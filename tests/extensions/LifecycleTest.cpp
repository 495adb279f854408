// What every extension does besides its job: it registers with the manager and takes its name on
// its first frame, wrecks into Trash at zero hit points, and opens the extension panel when tapped.
// And what its template gives it: every part its job shows or hides, and spots a worker can reach.

#include <limits>
#include <string>

#include "SiteFixture.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/OrvToolsExtension.h"
#include "extensions/VantorExtension.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"
#include "platform/NavGeometry.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

// Checks what the extensions share apart from their work, and how their templates are put
// together. The first suite runs once per kind and handles the site through its VantorExtension
// base: registration, wrecking and healing. The tap tests build a small panel, set the pointer and
// the site's flag by hand, and follow a press from the site to the panel and on to demolition. The
// last tests measure placed sites against a worker's shape and check that their references lead to
// their own parts. Naming and destruction happen in frames, so their results are read after one
// has run.
struct KindCase {
  TypeExtension kind;
  std::string prefix;
};

// The trailing space belongs to the prefix, since the instance number follows it directly. The
// vineyard's word is grapefield, not the name of its kind.
const KindCase kKinds[] = {
    {TypeExtension::CornField, "cornfield "}, {TypeExtension::Campfire, "campfire "},
    {TypeExtension::Anvil, "anvil "},         {TypeExtension::Cactus, "cactus "},
    {TypeExtension::Minpress, "minpress "},   {TypeExtension::Pumpjack, "pumpjack "},
    {TypeExtension::Vineyard, "grapefield "},
};

class EveryKind : public SiteTest, public ::testing::WithParamInterface<KindCase> {
 public:
  // GoogleTest sets the parameter before it builds the fixture, so GetParam works in this
  // initializer.
  VantorExtension& site = Place<VantorExtension>(sites.ForKind(GetParam().kind));
};

bool Registered(const VantorManager& m, const VantorExtension& e) {
  // Compares addresses, so another site of the same kind or name is no match.
  for (const Ref<VantorIExtension>& r : m.extensions)
    if (r.get() == &e) return true;
  return false;
}

TEST_P(EveryKind, RegistersAndTakesItsKindWordAndInstanceNumber) {
  EXPECT_EQ(site.GetType(), GetParam().kind);
  EXPECT_TRUE(Registered(*manager, site));
  EXPECT_EQ(site.gameObject().name(), GetParam().prefix + std::to_string(site.gameObject().GetInstanceID()));
  EXPECT_EQ(&site.GetTransform(), &site.gameObject());
  Run(1);
  EXPECT_EQ(manager->extensions.size(), 1u);  // once, however many frames pass
}

TEST_P(EveryKind, WrecksIntoFiftyTrashOnItsNextFrameEvenWithAFullStorage) {
  // The wreck destroys the object that site belongs to, so a Ref made beforehand is what can be
  // asked afterwards; it tests false once the object is gone.
  Ref<GameObject> object(&site.gameObject());
  manager->bonusMaxStorage = 0;
  SetStock(TypeConsumable::Trash, 0);
  site.SubstractHealth(site.GetMaxHealth());
  // Read before the frame, because site must not be used once the wreck has run.
  EXPECT_EQ(site.GetCurrentHealth(), 0);
  Run(kStep);
  EXPECT_EQ(Stock(TypeConsumable::Trash), VantorExtension::kWreckTrash);
  EXPECT_TRUE(manager->extensions.empty());
  EXPECT_FALSE(object);
}

TEST_P(EveryKind, HealsOnlyWhileHurtAndWithoutACap) {
  EXPECT_FALSE(site.AddHealth(10));
  site.SubstractHealth(5);
  EXPECT_TRUE(site.AddHealth(10));
  // Five lost and ten healed: a maximum of 100 would go to 95 and then to 105.
  EXPECT_EQ(site.GetCurrentHealth(), site.GetMaxHealth() + 5);
}

// A save may give a site health at the int32 limits: a repair or a hit stops there.
TEST_P(EveryKind, HealingAndDamageNearTheLimitsStopThere) {
  // The maximum is raised first so that the site counts as hurt; at full health AddHealth refuses.
  site.maxHealth = std::numeric_limits<int32_t>::max();
  site.currentHealth = std::numeric_limits<int32_t>::max() - 3;
  // Three below the limit plus 10 would overflow by 7, so the sum has to stop at the limit.
  EXPECT_TRUE(site.AddHealth(10));
  EXPECT_EQ(site.GetCurrentHealth(), std::numeric_limits<int32_t>::max());
  site.currentHealth = std::numeric_limits<int32_t>::min() + 3;
  // No frame runs in this test, so the site is not wrecked although its health is below zero.
  site.SubstractHealth(10);
  EXPECT_EQ(site.GetCurrentHealth(), std::numeric_limits<int32_t>::min());
}

INSTANTIATE_TEST_SUITE_P(Extensions, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& row) { return std::string(NameOf(row.param.kind)); });

TEST_F(SiteTest, FieldPlacesNameThemselvesAndRegisterNowhere) {
  auto& ore = Place<OrvAsdiumOre>(sites.oreDeposit);
  auto& field = Place<VantorExtensionCornField>(sites.cornField, {40, 0, 40});
  auto& vines = Place<VantorExtensionVineyard>(sites.vineyard, {60, 0, 60});
  // Corn take their names on their first frame and have to be shown before they get one. The
  // grapes need no such call, being active at zero scale.
  field.ShowAllFruit();
  Run(kStep);
  auto named = [](const GameObject& o, const std::string& prefix) {
    return o.name() == prefix + std::to_string(o.GetInstanceID());
  };
  EXPECT_TRUE(named(ore.gameObject(), "asdiumore "));
  EXPECT_TRUE(named(*field.fruit1, "corn "));
  EXPECT_TRUE(named(*vines.fruit3, "grape "));
  EXPECT_EQ(ore.GetResourceType(), TypeConsumable::AsdiumOre);
  EXPECT_EQ(manager->extensions.size(), 2u);
}

class TapTest : public SiteTest {
 public:
  // MakePanel runs while the fixture is still being built and before fire is set, so it may use
  // only the SiteTest part.
  OrvToolsExtension& panel = MakePanel();
  VantorExtensionCampfire& fire = Place<VantorExtensionCampfire>(sites.campfire);

  OrvToolsExtension& MakePanel() {
    GameObject& o = scene->CreateObject("extension panel");
    auto& p = o.AddComponent<OrvToolsExtension>();
    // The container is a child, so hiding it leaves the object that carries the panel component
    // active.
    GameObject& box = scene->CreateObject("container", &o);
    box.AddComponent<Panel>().rect = {0, 0, 200, 100};
    box.SetActive(false);
    p.container = Ref<GameObject>(&box);
    p.textName = Ref<Label>(&box.AddComponent<Label>());
    return p;
  }
  // A press at `at` that the extension's collider received.
  void PressOnSite(Vec2 at) {
    platform.input.pointerPosition = at;
    platform.input.SetButton(0, true);
    // Set by hand, so `at` matters only for whether the interface is in the way.
    fire._isMe = true;
    Run(kStep);
    platform.input.SetButton(0, false);
    Run(kStep);
  }
};

TEST_F(TapTest, ATapOpensThePanelOnTheExtension) {
  // The point lies outside the panel's own rectangle, which ends at 200 by 100, so the interface
  // does not take the press.
  PressOnSite({600, 400});
  EXPECT_EQ(panel.targetExtension.get(), &fire.gameObject());
  EXPECT_TRUE(panel.container->activeSelf());
  EXPECT_FALSE(fire._isMe);
}

TEST_F(TapTest, ATapOverTheInterfaceOpensNothingAndClearsTheFlag) {
  GameObject& hud = scene->CreateObject("hud");
  // Position, then size: it covers 500 to 700 and 300 to 500, with the press at 600, 400 in its
  // middle.
  hud.AddComponent<Panel>().rect = {500, 300, 200, 200};
  PressOnSite({600, 400});
  EXPECT_FALSE(panel.targetExtension);
  EXPECT_FALSE(panel.container->activeSelf());
  EXPECT_FALSE(fire._isMe);
}

TEST_F(TapTest, DemolishingFromThePanelRemovesTheExtensionFromTheRegistry) {
  PressOnSite({600, 400});
  Ref<GameObject> object(&fire.gameObject());
  panel.DestroyExtension();
  Run(kStep);
  EXPECT_FALSE(object);
  EXPECT_TRUE(manager->extensions.empty());
  panel.DestroyExtension();  // nothing left to demolish
  Run(kStep);
}

// ---------------------------------------------------------------- templates

// Whether a worker standing on `spot` would touch the site's trigger volume and not stand inside
// its footprint.
void ExpectReachable(const GameObject& site, const GameObject* spot, const char* what) {
  ASSERT_NE(spot, nullptr) << what;
  Vec3 p = spot->Position();
  // The obstacle is optional and the trigger is not: a site without an obstacle skips the
  // footprint check, one without a trigger fails.
  if (const NavObstacle* obstacle = site.GetComponent<NavObstacle>()) {
    EXPECT_FALSE(obstacle->WorldBox().ContainsXZ(p, 0.3f)) << what << " lies inside the footprint";
  }
  const BoxCollider* trigger = nullptr;
  // With several triggers, the last one found is used.
  for (const BoxCollider* box : site.GetComponents<BoxCollider>())
    if (box->isTrigger()) trigger = box;
  ASSERT_NE(trigger, nullptr);
  WorldShape worker;
  // The worker's shape is centred 0.9 above the spot and has a radius of 0.4, so a spot slightly
  // outside the trigger still counts when the body reaches into it.
  worker.center = p + Vec3{0, 0.9f, 0};
  worker.radius = 0.4f;
  EXPECT_TRUE(ShapesOverlap(trigger->GetWorldShape(), worker)) << what << " is out of the site's reach";
}

TEST_F(SiteTest, WorkersCanStandOnEverySpotTheSitesSendThemTo) {
  auto& anvil = Place<VantorExtensionAnvil>(sites.anvil, {20, 0, 20});
  auto& cactus = Place<VantorExtensionCactus>(sites.cactus, {30, 0, 20});
  auto& press = Place<VantorExtensionMinpress>(sites.minpress, {40, 0, 20});
  auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack, {50, 0, 20});
  ExpectReachable(anvil.gameObject(), anvil.positionForge.get(), "the forge spot");
  ExpectReachable(cactus.gameObject(), cactus.positionWorking.get(), "the cactus spot");
  ExpectReachable(press.gameObject(), press.positionResource.get(), "the minpress delivery");
  ExpectReachable(press.gameObject(), press.positionWorking.get(), "the minpress spot");
  ExpectReachable(pump.gameObject(), pump.positionEmptyBarrel.get(), "the barrel delivery");
  ExpectReachable(pump.gameObject(), pump.positionCornOilBarrel.get(), "the corn oil delivery");
  EXPECT_FLOAT_EQ(anvil.positionForge->Position().y, 0.0f);  // on the ground, though the anvil sank
}

TEST_F(SiteTest, TemplatesCarryEveryPartTheJobsShowAndHide) {
  auto& field = Place<VantorExtensionCornField>(sites.cornField, {20, 0, 20});
  auto& fire = Place<VantorExtensionCampfire>(sites.campfire, {40, 0, 20});
  auto& anvil = Place<VantorExtensionAnvil>(sites.anvil, {50, 0, 20});
  auto& cactus = Place<VantorExtensionCactus>(sites.cactus, {60, 0, 20});
  auto& press = Place<VantorExtensionMinpress>(sites.minpress, {70, 0, 20});
  auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack, {80, 0, 20});
  auto& vines = Place<VantorExtensionVineyard>(sites.vineyard, {90, 0, 20});
  // A part counts when it is set, lies below this site in the hierarchy and is not the site's
  // root. A reference still leading into the template fails the second condition.
  auto own = [](const VantorExtension& site, const Ref<GameObject>& part) {
    return part && part->IsDescendantOf(site.gameObject()) && part.get() != &site.gameObject();
  };
  for (const Ref<GameObject>* p : {&field.stageA, &field.stageB, &field.stageC, &field.stageD}) EXPECT_TRUE(own(field, *p));
  for (const Ref<GameObject>* p : {&field.fruit1, &field.fruit2, &field.fruit3}) {
    EXPECT_TRUE(own(field, *p));
    EXPECT_EQ((*p)->GetComponent<OrvCorn>()->targetCornField.get(), &field);  // its own field, not the template's
  }
  for (const Ref<GameObject>* p : {&fire.object_Bowl, &fire.object_WaterBowl, &fire.object_Corn1, &fire.object_Corn2,
                                   &fire.effectFire})
    EXPECT_TRUE(own(fire, *p));
  EXPECT_FALSE(fire.effectFire->activeSelf());
  EXPECT_TRUE(own(anvil, anvil.objectHammer) && own(anvil, anvil.targetView));
  EXPECT_TRUE(own(cactus, cactus.targetCactus) && own(cactus, cactus.objectPipe) && own(cactus, cactus.objectBarrel));
  for (const Ref<GameObject>* p : {&press.objectRotation, &press.objectResource1, &press.objectResource5,
                                   &press.objectBarrel, &press.targetView})
    EXPECT_TRUE(own(press, *p));
  for (const Ref<GameObject>* p : {&pump.objectEmptyBarrel1, &pump.objectEmptyBarrel3, &pump.objectCornOilBarrel2,
                                   &pump.objectBlackOilBarrel3})
    EXPECT_TRUE(own(pump, *p));
  // ASSERT, because the next check dereferences the animator.
  ASSERT_TRUE(pump.animator);
  EXPECT_FALSE(pump.animator->enabled());
  for (const Ref<GameObject>* p : {&vines.fruit1, &vines.fruit2, &vines.fruit3}) {
    EXPECT_TRUE(own(vines, *p));
    // New vines start bare; the eight steps from a fresh vineyard to ripeness depend on this.
    EXPECT_EQ((*p)->localScale().x, 0.0f);
    EXPECT_EQ((*p)->GetComponent<OrvGrape>()->targetVineyard.get(), &vines);
  }
}

}  // namespace
}  // namespace vantor::test
