/*
 * Builds one template object per extension kind, one for the ore deposit and one for the working
 * effect, out of the numbers loaded with the game content. BuildExtensionTemplates runs a Builder
 * method for each; a site method fetches its numbers, makes the root with its colliders, adds the
 * site component, then creates child parts and stores references to them in that component. Part
 * visuals are applied last, over the finished objects. The shared ground rules, such as trigger
 * size, layer and worker spots, sit in the helper methods at the top of Builder.
 */
#include "content/ExtensionTemplates.h"

#include <string>

#include "content/GroundLayers.h"

#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/NavGeometry.h"
#include "platform/Physics.h"

namespace vantor {
namespace {

constexpr float kTriggerHeight = 2.5f;
constexpr float kObstacleHeight = 2.0f;
constexpr float kFieldHeight = 0.5f;  // the body of what workers walk into
constexpr float kSpotGap = 0.7f;  // how far outside the footprint a worker stands

// Holds only references to the scene and the numbers, so both must outlive it.
// BuildExtensionTemplates keeps one just for the length of the call.
class Builder {
 public:
  Builder(Scene& scene, const ExtensionTemplateData& numbers) : scene_(scene), numbers_(numbers) {}

  // The site's root: its trigger volume, its body (what is tapped and what a placement tests), its
  // footprint and its working sound. The body begins above the work areas, which learn of the
  // site through its trigger volume alone.
  GameObject& Root(const char* name, const SiteTemplateNumbers& n, GameObject* parent) {
    GameObject& root = scene_.CreateTemplate(name, parent);
    auto& body = root.AddComponent<BoxCollider>();
    // A site that does not block walking gets a low body, since workers walk into it.
    const float height = n.blocksWalking ? kObstacleHeight : kFieldHeight;
    body.SetSize({n.footprint.x, height, n.footprint.y});
    // The box is placed by its centre, so half the height puts its underside exactly at
    // kClearOfAreas: a body 2 high has its centre at kClearOfAreas + 1.
    body.SetCenter({0, kClearOfAreas + height / 2, 0});
    auto& trigger = root.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    // The reach is added on both sides, hence twice: a footprint 3 wide with a reach of 1.5 gives
    // a trigger 6 wide. The footprint's y is the depth and goes into z.
    trigger.SetSize({n.footprint.x + 2 * n.reach, kTriggerHeight, n.footprint.y + 2 * n.reach});
    trigger.SetCenter({0, kTriggerHeight / 2, 0});
    OnSiteLayer(body);
    OnSiteLayer(trigger);
    // The obstacle covers the bare footprint without the reach, so the worker spots, kSpotGap
    // further out, stay outside it.
    if (n.blocksWalking) {
      auto& obstacle = root.AddComponent<NavObstacle>();
      obstacle.size = {n.footprint.x, kObstacleHeight, n.footprint.y};
      obstacle.center = {0, kObstacleHeight / 2, 0};
    }
    Sound(root, n.sound);
    return root;
  }

  // Sites are touched by workers and work areas, never by one another (GroundLayers.h).
  void OnSiteLayer(Collider& c) {
    // The rule is set for the layer pair, not for the one collider, so repeating it for each
    // collider changes nothing.
    c.SetLayer(kSiteLayer);
    scene_.physics().SetLayersTouch(kSiteLayer, kSiteLayer, false);
  }

  // With an empty clip the object gets no AudioSource at all, so a lookup of that component on a
  // template must allow for finding none.
  void Sound(GameObject& o, const std::string& clip) {
    if (clip.empty()) return;
    auto& source = o.AddComponent<AudioSource>();
    source.clip = clip;
  }

  // Position and scale are relative to the parent. Spots and views are parts too and keep the
  // default scale; parts that a job brings out later are created with shown = false.
  Ref<GameObject> Part(GameObject& parent, const std::string& name, Vec3 at, Vec3 scale = {1, 1, 1},
                       bool shown = true) {
    GameObject& o = scene_.CreateTemplate(name, &parent);
    o.SetLocalPosition(at);
    o.SetLocalScale(scale);
    o.SetActive(shown);
    return Ref<GameObject>(&o);
  }

  // A spot on the ground in front of (+z) or behind (-z) the footprint, or beside it (x).
  static Vec3 Front(const SiteTemplateNumbers& n) { return {0, 0, n.footprint.y / 2 + kSpotGap}; }
  // The sign picks the side: 1 for +x, -1 for -x. With a footprint 4 wide the spot is 2 + 0.7 =
  // 2.7 from the middle.
  static Vec3 Side(const SiteTemplateNumbers& n, float sign) { return {sign * (n.footprint.x / 2 + kSpotGap), 0, 0}; }

  // T needs energyConsume, currentHealth and maxHealth; a site starts at full health. The work
  // time is left to the callers, because some kinds keep it as a whole number and others as a
  // float.
  template <class T>
  T& Site(GameObject& root, const SiteTemplateNumbers& n) {
    T& site = root.AddComponent<T>();
    site.energyConsume = n.energyConsume;
    site.currentHealth = n.health;
    site.maxHealth = n.health;
    return site;
  }

  // A picked field place (corn, grape bunch): its own small trigger volume, touched by the picker.
  template <class T>
  T& FieldPlace(GameObject& field, const std::string& name, Vec3 at, int32_t seconds, const std::string& clip,
                Vec3 scale, bool shown) {
    GameObject& o = scene_.CreateTemplate(name, &field);
    o.SetLocalPosition(at);
    o.SetLocalScale(scale);
    o.SetActive(shown);
    auto& trigger = o.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    // A fixed area that follows neither the footprint nor the site's reach, so each place is
    // touched separately from the site around it.
    trigger.SetSize({1.5f, kTriggerHeight, 1.5f});
    trigger.SetCenter({0, kTriggerHeight / 2, 0});
    OnSiteLayer(trigger);
    Sound(o, clip);
    T& place = o.AddComponent<T>();
    place.timeWorking = seconds;
    return place;
  }

  GameObject& CornField(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::CornField);
    GameObject& root = Root("cornfield", n, parent);
    auto& field = Site<VantorExtensionCornField>(root, n);
    // The loader reads this kind's time as a whole number, so the cast loses nothing. The same
    // holds for the other sites that cast it.
    field.timeWorking = static_cast<int32_t>(n.timeWorking);
    // Young shoots to tall ripe plants; none shows on bare ground.
    field.stageA = Part(root, "stage sprouts", {0, 0, 0}, {n.footprint.x, 0.3f, n.footprint.y}, false);
    // The four stages share the footprint and differ only in height, from 0.3 to 1.8.
    field.stageB = Part(root, "stage young", {0, 0, 0}, {n.footprint.x, 0.8f, n.footprint.y}, false);
    field.stageC = Part(root, "stage tall", {0, 0, 0}, {n.footprint.x, 1.4f, n.footprint.y}, false);
    field.stageD = Part(root, "stage ripe", {0, 0, 0}, {n.footprint.x, 1.8f, n.footprint.y}, false);
    const float x = n.footprint.x / 3, z = n.footprint.y / 4;
    // A triangle inside the footprint: for 6 by 4, x = 2 and z = 1, which gives (-2, -1), (0, 1)
    // and (2, -1).
    const Vec3 spots[] = {{-x, 0, -z}, {0, 0, z}, {x, 0, -z}};
    // Pointers to the component's separate fields let the loop fill them by index. This array and
    // the spots must each have at least kFruits entries.
    Ref<GameObject>* fruits[] = {&field.fruit1, &field.fruit2, &field.fruit3};
    for (int i = 0; i < VantorExtensionCornField::kFruits; ++i) {
      // Corn is created at full size but inactive, unlike the grapes, which are active at zero
      // size.
      auto& corn = FieldPlace<OrvCorn>(root, "corn", spots[i], n.fieldTimeWorking, n.sound, {1, 1, 1}, false);
      // The link goes both ways: the corn knows its field, and the field keeps the corn in its
      // fruit slot.
      corn.targetCornField = Ref<VantorExtensionCornField>(&field);
      *fruits[i] = Ref<GameObject>(&corn.gameObject());
    }
    return root;
  }

  GameObject& Campfire(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Campfire);
    GameObject& root = Root("campfire", n, parent);
    auto& fire = Site<VantorExtensionCampfire>(root, n);
    fire.timeWorking = static_cast<int32_t>(n.timeWorking);
    Part(root, "stones", {0, 0, 0}, {n.footprint.x, 0.3f, n.footprint.y});
    // The flames are active in the template, while the bowl, the water and the cobs start hidden.
    // Those are stacked upwards, at 0.6, 0.75 and 0.85, so that each shows above the one before.
    fire.effectFire = Part(root, "flames", {0, 0.3f, 0}, {0.8f, 1.0f, 0.8f});
    fire.object_Bowl = Part(root, "pot bowl", {0, 0.6f, 0}, {0.5f, 0.25f, 0.5f}, false);
    fire.object_WaterBowl = Part(root, "pot water", {0, 0.75f, 0}, {0.45f, 0.1f, 0.45f}, false);
    fire.object_Corn1 = Part(root, "pot cob one", {-0.1f, 0.85f, 0}, {0.1f, 0.1f, 0.3f}, false);
    fire.object_Corn2 = Part(root, "pot cob two", {0.1f, 0.85f, 0}, {0.1f, 0.1f, 0.3f}, false);
    return root;
  }

  GameObject& Anvil(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Anvil);
    GameObject& root = Root("anvil", n, parent);
    auto& anvil = Site<VantorExtensionAnvil>(root, n);
    anvil.timeWorking = static_cast<int32_t>(n.timeWorking);
    Part(root, "block", {0, 0, 0}, {n.footprint.x, 1.1f, n.footprint.y});
    // The block and the hammer get no lift and go down together with the root.
    anvil.objectHammer = Part(root, "hammer", {0.3f, 1.15f, 0}, {0.6f, 0.12f, 0.15f});
    // The anvil sinks into the ground on its first frame; its spots stay on the ground.
    const float lift = -VantorExtensionAnvil::kGroundHeight;
    // The lift cancels the sinking: were kGroundHeight -0.5, the spot would be built 0.5 higher
    // and end up at ground level once the root has dropped. The view point is raised in the same
    // way.
    anvil.positionForge = Part(root, "spot forge", Front(n) + Vec3{0, lift, 0});
    anvil.targetView = Part(root, "view", {0, 1.0f + lift, 0});
    return root;
  }

  GameObject& Cactus(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Cactus);
    GameObject& root = Root("cactus", n, parent);
    auto& cactus = Site<VantorExtensionCactus>(root, n);
    // Both cactus times stay floats, because this kind may wait for fractions of a second.
    cactus.timeWorking = n.timeWorking;
    cactus.timePlantWorking = n.timePlantWorking;
    // One factor for all three axes keeps the plant's proportions. The loader accepts 0, which
    // makes the plant start with no size.
    float s = n.startScale;
    cactus.targetCactus = Part(root, "plant", {0, 0, 0}, {s, s, s});
    cactus.objectBarrel = Part(root, "barrel", {0, 0, n.footprint.y / 2}, {0.5f, 0.7f, 0.5f}, false);
    cactus.objectPipe = Part(root, "pipe", {0, 0.9f, n.footprint.y / 4}, {0.1f, 0.1f, 0.6f}, false);
    // Moved 0.6 to the side, because the barrel stands in the middle of the front edge.
    cactus.positionWorking = Part(root, "spot working", Front(n) + Vec3{0.6f, 0, 0});
    cactus.targetView = Part(root, "view", {0, 0.5f, n.footprint.y / 2});
    return root;
  }

  GameObject& Minpress(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Minpress);
    GameObject& root = Root("minpress", n, parent);
    auto& press = Site<VantorExtensionMinpress>(root, n);
    press.timeWorking = n.timeWorking;
    Part(root, "frame", {0, 0, 0}, {n.footprint.x, 1.6f, n.footprint.y});
    press.objectRotation = Part(root, "wheel", {0, 1.8f, 0}, {1.2f, 0.1f, 1.2f});
    press.objectBarrel = Part(root, "barrel", {n.footprint.x / 4, 0, n.footprint.y / 2}, {0.5f, 0.7f, 0.5f}, false);
    // Must list at least kLoad fields, since the loop below indexes it up to that count.
    Ref<GameObject>* load[] = {&press.objectResource1, &press.objectResource2, &press.objectResource3,
                               &press.objectResource4, &press.objectResource5};
    // The pieces lie in a row along x, 0.3 apart: the first at -0.8, the fifth at -0.8 + 4 * 0.3 =
    // 0.4. Their names count from 1.
    for (int i = 0; i < VantorExtensionMinpress::kLoad; ++i)
      *load[i] = Part(root, "load " + std::to_string(i + 1), {-0.8f + 0.3f * static_cast<float>(i), 1.65f, 0},
                      {0.12f, 0.12f, 0.3f}, false);
    // Delivery is at the +x side and work at the front, so the two spots never coincide.
    press.positionResource = Part(root, "spot delivery", Side(n, 1));
    press.positionWorking = Part(root, "spot working", Front(n));
    press.targetView = Part(root, "view", {0, 1.8f, 0});
    return root;
  }

  GameObject& Pumpjack(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Pumpjack);
    GameObject& root = Root("pumpjack", n, parent);
    auto& pump = Site<VantorExtensionPumpjack>(root, n);
    pump.timeWorking = n.timeWorking;
    Part(root, "base", {0, 0, 0}, {n.footprint.x * 0.6f, 0.4f, n.footprint.y * 0.5f});
    Ref<GameObject> beam = Part(root, "beam", {0, 2.0f, 0}, {n.footprint.x * 0.8f, 0.2f, 0.3f});
    // The Animator sits on the beam, not on the root, and the pump keeps a reference to it.
    pump.animator = Ref<Animator>(&beam->AddComponent<Animator>());
    // Three rows of slots along the back: empty barrels left, corn oil right, black oil between.
    const float back = -n.footprint.y / 2 + 0.3f, half = n.footprint.x / 2;
    auto slot = [&](const char* name, float x, int i) {
      return Part(root, std::string(name) + " " + std::to_string(i + 1), {x, 0, back + 0.5f * static_cast<float>(i)},
                  {0.4f, 0.6f, 0.4f}, false);
    };
    // The three arrays run in step: index i is the same depth in each row, so one loop fills all
    // nine fields.
    Ref<GameObject>* empty[] = {&pump.objectEmptyBarrel1, &pump.objectEmptyBarrel2, &pump.objectEmptyBarrel3};
    Ref<GameObject>* oil[] = {&pump.objectCornOilBarrel1, &pump.objectCornOilBarrel2, &pump.objectCornOilBarrel3};
    Ref<GameObject>* black[] = {&pump.objectBlackOilBarrel1, &pump.objectBlackOilBarrel2, &pump.objectBlackOilBarrel3};
    for (int i = 0; i < 3; ++i) {
      *empty[i] = slot("slot empty barrel", -half + 0.3f, i);
      *oil[i] = slot("slot oil", half - 0.3f, i);
      *black[i] = slot("slot black oil", 0, i);
    }
    // Each spot is on the side where its row of slots stands: empty barrels at -x, corn oil at +x.
    pump.positionEmptyBarrel = Part(root, "spot empty barrels", Side(n, -1));
    pump.positionCornOilBarrel = Part(root, "spot oil delivery", Side(n, 1));
    return root;
  }

  GameObject& Vineyard(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.For(TypeExtension::Vineyard);
    GameObject& root = Root("grapefield", n, parent);
    auto& vines = Site<VantorExtensionVineyard>(root, n);
    vines.timeWorking = static_cast<int32_t>(n.timeWorking);
    Part(root, "trellis", {0, 0, 0}, {n.footprint.x, 1.6f, 0.2f});
    const float x = n.footprint.x / 3;
    Ref<GameObject>* fruits[] = {&vines.fruit1, &vines.fruit2, &vines.fruit3};
    for (int i = 0; i < 3; ++i) {
      // The factor i - 1 runs through -1, 0 and 1, so a footprint 6 wide puts the grapes at x =
      // -2, 0 and 2, a little in front of the trellis. They are active from the start but have
      // zero scale, so they take no visible space until something scales them up.
      auto& grape = FieldPlace<OrvGrape>(root, "grape", {x * static_cast<float>(i - 1), 0, 0.6f}, n.fieldTimeWorking,
                                         n.sound, {0, 0, 0}, true);
      grape.targetVineyard = Ref<VantorExtensionVineyard>(&vines);
      *fruits[i] = Ref<GameObject>(&grape.gameObject());
    }
    return root;
  }

  GameObject& OreDeposit(GameObject* parent) {
    const SiteTemplateNumbers& n = numbers_.oreDeposit;
    GameObject& root = Root("asdiumore", n, parent);
    // Site<T> is not used here, because the deposit gets no health, only an energy cost and a work
    // time.
    auto& ore = root.AddComponent<OrvAsdiumOre>();
    ore.energyConsume = n.energyConsume;
    ore.timeWorking = static_cast<int32_t>(n.timeWorking);
    Part(root, "rock", {0, 0, 0}, {n.footprint.x, 1.0f, n.footprint.y});
    return root;
  }

  // A bare object without collider, sound or script, raised 2.2 above its parent's origin.
  GameObject& EffectWorking(GameObject* parent) {
    GameObject& effect = scene_.CreateTemplate("working effect", parent);
    effect.SetLocalPosition({0, 2.2f, 0});
    effect.SetLocalScale({0.4f, 0.4f, 0.4f});
    return effect;
  }

 private:
  Scene& scene_;
  const ExtensionTemplateData& numbers_;
};

}  // namespace

// None gives nullptr, and so does a kind whose field has not been filled yet. A new extension kind
// needs a case here, or the visuals loop below would dereference null.
GameObject* ExtensionTemplates::ForKind(TypeExtension kind) const {
  switch (kind) {
    case TypeExtension::CornField: return cornField;
    case TypeExtension::Campfire: return campfire;
    case TypeExtension::Anvil: return anvil;
    case TypeExtension::Cactus: return cactus;
    case TypeExtension::Minpress: return minpress;
    case TypeExtension::Pumpjack: return pumpjack;
    case TypeExtension::Vineyard: return vineyard;
    case TypeExtension::None: break;
  }
  return nullptr;
}

// The result holds plain pointers to objects created through the scene; it does not own them.
ExtensionTemplates BuildExtensionTemplates(Scene& scene, const GameContent& content, GameObject* parent) {
  Builder b(scene, content.extensionNumbers);
  ExtensionTemplates t;
  t.cornField = &b.CornField(parent);
  t.campfire = &b.Campfire(parent);
  t.anvil = &b.Anvil(parent);
  t.cactus = &b.Cactus(parent);
  t.minpress = &b.Minpress(parent);
  t.pumpjack = &b.Pumpjack(parent);
  t.vineyard = &b.Vineyard(parent);
  t.oreDeposit = &b.OreDeposit(parent);
  t.effectWorking = &b.EffectWorking(parent);
  const ExtensionTemplateData& numbers = content.extensionNumbers;
  // Has to follow the building above: ForKind returns the fields just filled, and the visuals are
  // meant for parts that must already exist.
  for (int32_t k = 1; k <= VantorConstant::kExtensionCount; ++k) {
    auto kind = static_cast<TypeExtension>(k);
    ApplyPartVisuals(*t.ForKind(kind), numbers.For(kind).visuals);
  }
  // Done separately, because ForKind has no object for None.
  ApplyPartVisuals(*t.oreDeposit, numbers.oreDeposit.visuals);
  return t;
}

}  // namespace vantor
