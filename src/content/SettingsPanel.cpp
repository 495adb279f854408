#include "content/SettingsPanel.h"

#include "content/DataFile.h"
#include "content/GameContent.h"
#include "content/Hud.h"
#include "content/WidgetBuild.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

const Sprite* Icon(const SpriteAtlas& sprites, const DataNode& node) {
  const Sprite* s = sprites.Find(node.NonEmptyString());
  if (!s) node.Fail("an icon id listed in icons.json");
  return s;
}

std::string Https(const DataNode& node) {
  std::string url = node.NonEmptyString();
  const bool plain = url.find_first_of(" \t\r\n\"<>\\") == std::string::npos;
  if (url.rfind("https://", 0) != 0 || url.size() <= 8 || !plain) node.Fail("an https:// address without blanks");
  return url;
}

// --- The panel's pieces, in dp of the 1280 × 720 reference layout.

constexpr float kRow = 44, kColumn = 352, kLeft = 16, kRight = 392;

Label& Text(Scene& scene, GameObject& parent, const std::string& name, Rect rect, const char* term = nullptr) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  if (term) label.SetTerm(term);
  return label;
}

Button& Press(Scene& scene, GameObject& parent, const std::string& name, Rect rect, const char* term) {
  Button& button = AddWidget<Button>(scene, parent, name, rect);
  button.termKey = term;
  return button;
}

template <class F>
Button& Bound(Scene& scene, GameObject& parent, const std::string& name, Rect rect, const char* term,
              VantorSettings& settings, F call) {
  Button& button = Press(scene, parent, name, rect, term);
  button.onClick.BindCall(settings, call);
  return button;
}

// A switch: its caption on the left and its on/off image on the right.
Ref<Image> Switch(Scene& scene, GameObject& panel, const std::string& name, float y, const char* term,
                  VantorSettings& settings, void (VantorSettings::*toggle)()) {
  Button& button = AddWidget<Button>(scene, panel, name, {kLeft, y, kColumn, kRow});
  button.onClick.Bind(settings, toggle);
  Label& caption = Text(scene, button.gameObject(), "caption", {12, 0, kColumn - 64, kRow}, term);
  caption.fontSize = 15;
  Image& state = AddWidget<Image>(scene, button.gameObject(), "state", {kColumn - 40, 8, 28, 28});
  state.raycastTarget = false;
  return Ref<Image>(&state);
}

// A quality button: its background marks the chosen level, and so does its switch image.
Ref<Image> QualityButton(Scene& scene, GameObject& panel, int level, float x, const char* term,
                         VantorSettings& settings) {
  Button& button = AddWidget<Button>(scene, panel, "quality " + std::to_string(level), {x, 432, 112, kRow});
  button.onClick.BindCall(settings, [level](VantorSettings& s) { s.SetQuality(level); });
  Image& marker = AddWidget<Image>(scene, button.gameObject(), "marker", {0, 0, 112, kRow});
  marker.raycastTarget = false;
  Image& state = AddWidget<Image>(scene, button.gameObject(), "state", {6, 10, 24, 24});
  state.raycastTarget = false;
  settings.image_QualityState[static_cast<size_t>(level)] = Ref<Image>(&state);
  Label& caption = Text(scene, button.gameObject(), "caption", {30, 0, 78, kRow}, term);
  caption.align = Label::Align::Center;
  caption.fontSize = 15;
  return Ref<Image>(&marker);
}

// A caption and its slider beneath.
Slider& LabelledSlider(Scene& scene, GameObject& panel, const std::string& name, float y, Ref<Label>& caption) {
  caption = Ref<Label>(&Text(scene, panel, name + " caption", {kRight, y, kColumn, 24}));
  return AddWidget<Slider>(scene, panel, name, {kRight, y + 28, kColumn, 28});
}

}  // namespace

SettingsData LoadSettingsData(const FileSystem& files, const std::string& dataDir, const SpriteAtlas& sprites,
                              int32_t moveSpeedMax, float moveSpeedStart) {
  SettingsData out;
  DataNode root = LoadJsonFile(files, dataDir, "settings.json");
  root.AllowOnly({"moveSpeedFloor", "zoomStep", "toggleSprites", "dayLight", "quality"});
  out.moveSpeedFloor = root["moveSpeedFloor"].Number(0.1f, static_cast<float>(moveSpeedMax));
  if (out.moveSpeedFloor > moveSpeedStart)
    root["moveSpeedFloor"].Fail("at most the start value of colony.json's moveSpeed (" + FormatNumber(moveSpeedStart) +
                                ")");
  out.zoomStep = root["zoomStep"].Number(0.1f, 100);
  DataNode toggles = root["toggleSprites"];
  toggles.AllowOnly({"on", "off"});
  out.toggleOn = Icon(sprites, toggles["on"]);
  out.toggleOff = Icon(sprites, toggles["off"]);

  DataNode day = root["dayLight"];
  day.AllowOnly({"turns", "secondsPerDegree", "startAngle", "nightLight", "fullDayAbove", "dawnColor", "noonColor",
                 "nightColor", "counterNight", "counterDay"});
  out.dayTurns = day["turns"].Bool();
  out.secondsPerDegree = day["secondsPerDegree"].Number(0.01f, 3600);
  out.startAngle = day["startAngle"].Number(0, 360);
  out.dayLook.nightLight = day["nightLight"].Number(0, 1);
  out.dayLook.fullDayAbove = day["fullDayAbove"].Number(1, 90);
  out.dayLook.dawnColor = ParseColor(day["dawnColor"]);
  out.dayLook.noonColor = ParseColor(day["noonColor"]);
  out.dayLook.nightColor = ParseColor(day["nightColor"]);
  out.dayLook.counterNight = ParseColor(day["counterNight"]);
  out.dayLook.counterDay = ParseColor(day["counterDay"]);

  DataNode quality = root["quality"];
  quality.AllowOnly({"start", "levels"});
  out.startQuality = quality["start"].Int(0, VantorSettings::kQualityLevels - 1);
  DataNode levels = quality["levels"];
  std::vector<DataNode> items = levels.Items();
  if (items.size() != out.qualityLevels.size()) levels.Fail("three levels: low, medium and high");
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].AllowOnly({"specular", "drawDistance"});
    out.qualityLevels[i].specular = items[i]["specular"].Bool();
    out.qualityLevels[i].drawDistance = items[i]["drawDistance"].Number(10, 10000);
  }

  DataNode links = LoadJsonFile(files, dataDir, "links.json");
  links.AllowOnly({"community", "privacyPolicy", "terms"});
  out.urlCommunity = Https(links["community"]);
  out.urlPrivacyPolicy = Https(links["privacyPolicy"]);
  out.urlTerms = Https(links["terms"]);
  return out;
}

GameObject& BuildSettingsPanel(Scene& scene, const GameContent& content, GameObject& interfaceRoot) {
  const SettingsData& data = content.settings;
  GameObject& holder = scene.CreateObject("Settings", &interfaceRoot);
  auto& settings = holder.AddComponent<VantorSettings>();
  settings.maxSlider = content.moveSpeedMax;
  settings.minMoveSpeed = data.moveSpeedFloor;
  settings.defaultMoveSpeed = content.moveSpeedStart;
  settings.zoomStep = data.zoomStep;
  settings.sprite_toggleOn = data.toggleOn;
  settings.sprite_toggleOff = data.toggleOff;
  settings.canChangeDay = data.dayTurns;
  settings.delayDay = data.secondsPerDegree;
  settings.lightAngle = data.startAngle;
  settings.dayLook = data.dayLook;
  settings.qualityAssets = data.qualityLevels;
  settings.targetQuality = data.startQuality;
  settings.urlCommunity = data.urlCommunity;
  settings.urlPrivacyPolicy = data.urlPrivacyPolicy;
  settings.urlTerms = data.urlTerms;

  GameObject& light = scene.CreateObject("Day Light");
  settings.positionLightDay = Ref<GameObject>(&light);

  // The panel, closed until the HUD's button opens it; one panel at a time with the building panels.
  GameObject& panelObject = scene.CreateObject("settings panel", &holder);
  Panel& panel = panelObject.AddComponent<Panel>();
  // Centred below the HUD, so that at a large interface scale its top rows stay on the screen.
  panel.rect = {0, 64, 760, 508};
  panel.anchor = {0.5f, 0};
  panel.pivot = {0.5f, 0};
  panel.titleKey = "setting.title";
  panelObject.SetActive(false);
  settings.containerUI = Ref<GameObject>(&panelObject);
  if (UIBuilding* panels = interfaceRoot.GetComponent<UIBuilding>()) panels->containersUI.emplace_back(&panelObject);
  Bound(scene, panelObject, "close", {656, 8, 88, 40}, "setting.close", settings,
        [](VantorSettings& s) { s.HiddenUI(); });

  // Left: the switches, the language and the quality.
  settings.image_Audio =
      Switch(scene, panelObject, "sound switch", 56, "setting.sound", settings, &VantorSettings::ToggleAudio);
  settings.image_Music =
      Switch(scene, panelObject, "music switch", 108, "setting.music", settings, &VantorSettings::ToggleMusic);
  settings.toggle_WorkerNames = Switch(scene, panelObject, "worker names switch", 160, "setting.worker-names", settings,
                                       &VantorSettings::ToggleWorkerNames);
  settings.toggle_Zoom =
      Switch(scene, panelObject, "zoom switch", 212, "setting.zoom", settings, &VantorSettings::ToggleZoom);
  settings.toggle_ShowUI = Switch(scene, panelObject, "show interface switch", 264, "setting.show-interface", settings,
                                  &VantorSettings::ToogleUI);
  Text(scene, panelObject, "language caption", {kLeft, 320, kColumn, 24}, "setting.language");
  settings.flagLangEN =
      Ref<GameObject>(&Bound(scene, panelObject, "language en", {kLeft, 348, 172, kRow}, "setting.language-en",
                             settings, [](VantorSettings& s) { s.ChangeLanguageToEN(); })
                           .gameObject());
  settings.flagLangID =
      Ref<GameObject>(&Bound(scene, panelObject, "language id", {kLeft + 180, 348, 172, kRow}, "setting.language-id",
                             settings, [](VantorSettings& s) { s.ChangeLanguageToID(); })
                           .gameObject());
  Text(scene, panelObject, "quality caption", {kLeft, 404, kColumn, 24}, "setting.quality");
  settings.image_PlaceGraphicLow = QualityButton(scene, panelObject, 0, kLeft, "setting.quality-low", settings);
  settings.image_PlaceGraphicMedium =
      QualityButton(scene, panelObject, 1, kLeft + 120, "setting.quality-medium", settings);
  settings.image_PlaceGraphicHigh = QualityButton(scene, panelObject, 2, kLeft + 240, "setting.quality-high", settings);

  // Right: the sliders, saving and quitting, the links and the game id.
  Slider& speed = LabelledSlider(scene, panelObject, "move speed", 56, settings.textMoveSpeed);
  speed.minValue = data.moveSpeedFloor;
  speed.maxValue = static_cast<float>(content.moveSpeedMax);
  speed.SetValueWithoutNotify(content.moveSpeedStart);
  settings.setting_moveSpeed = Ref<Slider>(&speed);
  Slider& scale = LabelledSlider(scene, panelObject, "interface scale", 124, settings.textInterfaceScale);
  scale.minValue = VantorSettings::kMinInterfaceScale;
  scale.maxValue = VantorSettings::kMaxInterfaceScale;
  scale.SetValueWithoutNotify(1);
  scale.onValueChanged.BindCall(settings, [](VantorSettings& s, float v) { s.SetInterfaceScale(v); });
  settings.sliderInterfaceScale = Ref<Slider>(&scale);
  Slider& hour = LabelledSlider(scene, panelObject, "time of day", 192, settings.textTimeOfDay);
  hour.minValue = 0;
  hour.maxValue = 359;
  hour.SetValueWithoutNotify(data.startAngle);
  hour.onValueChanged.BindCall(settings, [](VantorSettings& s, float v) { s.SetLightRotationX(v); });
  settings.sliderTimeOfDay = Ref<Slider>(&hour);

  Bound(scene, panelObject, "save", {kRight, 264, 172, kRow}, "setting.save", settings,
        [](VantorSettings& s) { s.SaveGame(); });
  Bound(scene, panelObject, "exit", {kRight + 180, 264, 172, kRow}, "setting.exit", settings,
        [](VantorSettings& s) { s.ExitGame(); });
  Bound(scene, panelObject, "community", {kRight, 320, kColumn, kRow}, "setting.community", settings,
        [](VantorSettings& s) { s.JoinToDiscord(); });
  Bound(scene, panelObject, "privacy policy", {kRight, 372, 172, kRow}, "setting.privacy-policy", settings,
        [](VantorSettings& s) { s.LinkToPrivacyPolicy(); });
  Bound(scene, panelObject, "terms", {kRight + 180, 372, 172, kRow}, "setting.terms", settings,
        [](VantorSettings& s) { s.LinkToTerms(); });
  settings.textSystemID = Ref<Label>(&Text(scene, panelObject, "game id", {kRight, 424, kColumn, 24}));
  Label& version = Text(scene, panelObject, "version", {kRight, 452, 172, 24});
  version.fontSize = 13;
  settings.textVersion = Ref<Label>(&version);
  Bound(scene, panelObject, "copy id", {kRight + 180, 448, 172, kRow}, "setting.copy-id-button", settings,
        [](VantorSettings& s) { s.CopyGameID(); });

  // On the game screen, at its right edge: the zoom buttons, shown while the zoom switch is on, and
  // the way back while the interface is hidden.
  auto screenButton = [&](const char* name, Rect rect, const char* term) -> Button& {
    Button& b = Press(scene, holder, name, rect, term);
    b.anchor = {1, 0};
    b.pivot = {1, 0};
    return b;
  };
  const int32_t step = static_cast<int32_t>(std::lround(data.zoomStep));
  Button& in = screenButton("zoom in", {-16, 300, 48, 48}, "setting.zoom-in");
  in.onClick.BindCall(settings, [step](VantorSettings& s) { s.ZoomCamera(-step); });
  Button& out = screenButton("zoom out", {-16, 356, 48, 48}, "setting.zoom-out");
  out.onClick.BindCall(settings, [step](VantorSettings& s) { s.ZoomCamera(step); });
  settings.button_zoomIn = Ref<GameObject>(&in.gameObject());
  settings.button_zoomOut = Ref<GameObject>(&out.gameObject());
  in.gameObject().SetActive(false);
  out.gameObject().SetActive(false);
  Button& back = screenButton("show interface again", {-8, 4, 172, 48}, "setting.show-interface-again");
  back.onClick.Bind(settings, &VantorSettings::ToogleUI);
  back.gameObject().SetActive(false);
  settings.button_showUI = Ref<GameObject>(&back.gameObject());
  return holder;
}

void ConnectSettingsToHud(Scene& scene, VantorSettings& settings, GameObject& hud) {
  // The button that opens the settings, in its slot on the HUD's strip. It is made after
  // the HUD so that it is drawn over the strip.
  Button& open = AddHudButton(scene, settings.gameObject(), "open settings", HudSlot::Settings, "hud.settings", settings,
                              &VantorSettings::ShowUI);
  settings.allUISetActive.emplace_back(&hud);
  settings.allUISetActive.emplace_back(&open.gameObject());
  if (GameObject* storage = hud.FindChild("storage"))
    settings.textInfoStorage = Ref<Label>(storage->GetComponent<Label>());
  if (GameObject* workers = hud.FindChild("workers"))
    settings.textInfoWorker = Ref<Label>(workers->GetComponent<Label>());
}

}  // namespace vantor
