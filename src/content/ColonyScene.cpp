#include "content/ColonyScene.h"

#include "content/BuildingPanels.h"
#include "content/ClassPanel.h"
#include "content/ColonyMapLayout.h"
#include "content/DailyRewardPanel.h"
#include "content/GroundLayers.h"
#include "content/Hud.h"
#include "content/MarketPanel.h"
#include "content/NameList.h"
#include "content/PlacementGhosts.h"
#include "content/RecipeBook.h"
#include "content/SettingsPanel.h"
#include "content/StoragePanel.h"
#include "content/TutorialPanel.h"
#include "content/WorkerPanels.h"
#include "content/WorkerTemplate.h"
#include "buildings/OrvBuildingController.h"
#include "content/ExtensionTemplates.h"
#include "core/OrvGlobalSprite.h"
#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/LumoItemToast.h"
#include "engagement/LumoToast.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "production/VantorRecipes.h"
#include "progression/VantorClass.h"
#include "progression/VantorClassTask.h"
#include "ui/UIBuilding.h"
#include "world/CameraController.h"
#include "world/CameraResolution.h"
#include "world/VantorTargetFollow.h"

namespace vantor {
namespace {

void BuildAudio(Scene& scene, const GameContent& content, ColonyScene& out) {
  GameObject& audio = scene.CreateObject("Audio");
  auto& controller = audio.AddComponent<LumoAudioController>();
  controller.audioController = &scene.platform().mixer;
  for (size_t i = 0; i < content.cueClips.size(); ++i) {
    GameObject& cue = scene.CreateObject("cue " + std::to_string(i), &audio);
    auto& source = cue.AddComponent<AudioSource>();
    source.clip = content.cueClips[i];
    controller.allAudio.push_back(Ref<AudioSource>(&source));
  }
  GameObject& music = scene.CreateObject("music", &audio);
  auto& source = music.AddComponent<AudioSource>();
  source.clip = content.musicClip;
  source.loop = true;
  source.mixerLevel = "MusicVolume";
  controller.gameMusic = Ref<AudioSource>(&source);
  out.audio = &audio;
}

void BuildToasts(Scene& scene, const GameContent& content, ColonyScene& out) {
  GameObject& ui = scene.CreateObject("Interface");

  // One toast: a panel with its message, closed with the click cue when tapped.
  GameObject& toast = scene.CreateTemplate("toast");
  auto& panel = toast.AddComponent<Panel>();
  panel.rect = {0, 0, 400, 44};
  auto& item = toast.AddComponent<LumoItemToast>();
  item.timeShowing = content.toastSeconds;
  auto& tap = toast.AddComponent<Button>();
  tap.rect = panel.rect;
  tap.onClick.BindCall(item, [](LumoItemToast& t) { t.CloseToast(true); });
  GameObject& text = scene.CreateTemplate("message", &toast);
  auto& label = text.AddComponent<Label>();
  label.rect = {12, 10, 376, 24};
  item.textMessage = Ref<Label>(&label);

  ui.AddComponent<UIBuilding>();  // closes the building panels, which list themselves in it
  auto& service = ui.AddComponent<LumoToast>();
  service.templateItemToast = Ref<GameObject>(&toast);
  out.interface = &ui;
}

// The container the toasts stack in, made after every panel: the interface is drawn in the order
// its widgets were made, and a toast is to show over the panel whose action it reports.
void StackToastsOverThePanels(Scene& scene, ColonyScene& out) {
  GameObject& container = scene.CreateObject("Toasts", out.interface);
  auto& stack = container.AddComponent<Panel>();
  // In the middle of the screen's width, however wide it is (in dp, as every widget is).
  stack.rect = {-200, 60, 400, 0};
  stack.anchor = {0.5f, 0};
  stack.background.a = 0;
  stack.raycastTarget = false;
  if (LumoToast* service = out.interface->GetComponent<LumoToast>()) service->parentToast = Ref<GameObject>(&container);
}

// The camera rig with its screen camera, its 16:9 frame and the touch marker it may drift after.
void BuildCamera(Scene& scene, const GameContent& content, ColonyScene& out) {
  const CameraRigData& data = content.camera;
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  if (data.letterbox) camera.AddComponent<CameraResolution>();
  auto& rig = camera.AddComponent<CameraController>();
  rig.moveSpeed = content.moveSpeedStart;
  rig.min = data.min;
  rig.max = data.max;
  rig.addX = data.addX;
  rig.addZ = data.addZ;
  rig.smoothTime = data.smoothTime;
  rig.wheelStep = data.wheelStep;
  rig.pinchPerPixel = data.pinchPerPixel;
  rig.dragThreshold = data.dragThreshold;
  camera.SetLocalPosition(data.start);
  camera.SetLocalRotation(Quat::Euler(data.pitch, data.heading, 0));
  out.camera = &camera;

  GameObject& marker = scene.CreateObject("touch marker");
  marker.AddComponent<VantorTargetFollow>().activeTouch = data.touchMarker;
  marker.SetLocalPosition({data.start.x, 0, data.start.z});
}

}  // namespace

ColonyScene BuildColonyScene(Scene& scene, const GameContent& content) {
  ColonyScene out;
  scene.Build([&] {
    GameObject& manager = scene.CreateObject("GameManager");
    auto& consumables = manager.AddComponent<VantorConsumables>();
    consumables.consumables = content.resources;
    auto& buildings = manager.AddComponent<VantorBuildings>();
    buildings.buildings = content.buildings;
    auto& extensions = manager.AddComponent<VantorExtensions>();
    extensions.extensions = content.extensions;
    auto& sprites = manager.AddComponent<OrvGlobalSprite>();
    sprites.placeBlue = content.markerChosen;
    sprites.placeRed = content.markerInactive;
    sprites.placeGray = content.markerNotChosen;
    auto& state = manager.AddComponent<VantorManager>();
    state.bonusMaxStorage = content.bonusMaxStorage;
    manager.AddComponent<OrvBuildingController>();
    manager.AddComponent<VantorClass>().ladder = content.grades;
    // Its task list is filled before the restore reads it.
    content.classTasks.FillRegistry(manager.AddComponent<VantorClassTask>());
    out.manager = &manager;

    out.buildingTemplates = BuildBuildingTemplates(scene, content, nullptr);
    out.buildingTemplates.AttachTo(buildings.buildings);

    // The production sites' templates, which the catalog records and the manager point at.
    ExtensionTemplates sites = BuildExtensionTemplates(scene, content, nullptr);
    for (VantorDataExtension& record : extensions.extensions)
      record.extension = Ref<GameObject>(sites.ForKind(record.typeExtension));
    state.effectWorking = Ref<GameObject>(sites.effectWorking);
    out.oreDeposit = sites.oreDeposit;

    BuildAudio(scene, content, out);
    BuildToasts(scene, content, out);
    out.settings = &BuildSettingsPanel(scene, content, *out.interface);

    BuildCamera(scene, content, out);

    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Ground");
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetSize({400, 1, 400});
    box.SetCenter({0, -0.5f, 0});
    box.SetLayer(kGroundLayer);  // touches nothing (GroundLayers.h)
    for (uint8_t layer = 0; layer < Collider::kLayers; ++layer) scene.physics().SetLayersTouch(kGroundLayer, layer, false);
    ground.SetLocalPosition({200, 0, 200});
    out.ground = &ground;

    // Workers: the names they draw, the template recruitment and the restore copy, and the
    // recipe book with its dispatcher and panel. The book stands at the coordinate center, where
    // workers with nowhere else to go gather.
    InstallNameLists(content.workerNames);
    out.workerTemplate = &BuildWorkerTemplate(scene, content.worker);
    state.workerTemplate = Ref<GameObject>(out.workerTemplate);
    const Vec2 center = content.map.centerPosition;
    out.recipes = &BuildRecipeBook(scene, content.recipes, *out.interface, {center.x, 0, center.y});
    VantorClassHub& classHub = BuildClassPanel(scene, *out.interface);  // grade, unlocks and class tasks
    GameObject& hud = BuildHud(scene, *out.interface, out.recipes->GetComponent<VantorRecipes>(), &classHub);
    ConnectSettingsToHud(scene, *out.settings->GetComponent<VantorSettings>(), hud);
    BuildBuildingPanels(scene, content, *out.interface);  // job building, repair, demolition
    BuildPlacementGhosts(scene, buildings, extensions);  // after the ground, whose layer they touch
    BuildMarket(scene, content.resources, *out.interface, hud);  // the market and the placement it starts
    BuildStorageView(scene, content.storage, *out.interface, hud);  // the storage view and its history
    BuildWorkerPanels(scene, *out.interface);  // worker, rest-area and extension panels
    StackToastsOverThePanels(scene, out);

    LayOutColonyMap(scene, content, out);
    // Over every panel: the daily reward's dialog, then the tutorial, whose hints point at the rest.
    // The settings' switch that hides the game screen's interface hides them with it.
    auto& settings = *out.settings->GetComponent<VantorSettings>();
    settings.allUISetActive.emplace_back(&BuildDailyRewards(scene, content.dailyReward, *out.interface));
    settings.allUISetActive.emplace_back(&BuildTutorial(scene, content.tutorial, *out.interface));
  });
  return out;
}

}  // namespace vantor
