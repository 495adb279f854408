/*
 * Loads the settings data from two JSON files and builds the controls that work on one
 * VantorSettings component. LoadSettingsData checks the values and fills a SettingsData, which
 * BuildSettingsPanel later reads from GameContent. The builder copies the numbers into the
 * component, binds buttons and sliders to its methods, and stores references to the widgets in its
 * fields so that it can reach them. ConnectSettingsToHud comes last, because it needs both the
 * finished component and the finished HUD.
 */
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

// Looks up the sprite an icon id names. An unknown id fails the load, so the toggle sprites in a
// loaded SettingsData are not null. They are plain pointers and own nothing.
const Sprite* Icon(const SpriteAtlas& sprites, const DataNode& node) {
  const Sprite* s = sprites.Find(node.NonEmptyString());
  if (!s) node.Fail("an icon id listed in icons.json");
  return s;
}

// Accepts an address only if it starts with the lower-case scheme, has at least one character
// after those 8, and contains no blank, line break, quote, angle bracket or backslash. The check
// is on the text alone; nothing is contacted.
std::string Https(const DataNode& node) {
  std::string url = node.NonEmptyString();
  const bool plain = url.find_first_of(" \t\r\n\"<>\\") == std::string::npos;
  if (url.rfind("https://", 0) != 0 || url.size() <= 8 || !plain) node.Fail("an https:// address without blanks");
  return url;
}

// --- The panel's pieces, in dp. The panel holds two columns in a scrolling body: side by side where
// the screen is wide enough, one above the other where it is not.

constexpr float kRow = 44, kColumn = 352, kLeft = 16;
// 16 + 352 + 8 = 376 dp: the left margin, the controls and the right margin.
constexpr float kColumnWidth = kLeft + kColumn + 8, kTitle = 48;
// The width is two columns and a little room, 2 × 376 + 8 = 760. The height is the title's 48, the
// taller column's 452 and the body's bottom margin of 8, together 508. A taller right column needs
// a new height here, or the body scrolls even at full size.
constexpr float kPanelWidth = 2 * kColumnWidth + 8, kPanelHeight = 508;

// Without a term the label gets no translated text here; that form is for labels whose text the
// settings supply, such as the slider captions.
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

// Takes the call as a template parameter so that a lambda can be passed straight on to BindCall,
// which runs it with the settings as its argument.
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
  // The whole row is the button, so a press on the caption side counts too. The caption spans 12
  // to 300 and the image 312 to 340 of the 352 dp.
  Button& button = AddWidget<Button>(scene, panel, name, {kLeft, y, kColumn, kRow});
  button.onClick.Bind(settings, toggle);
  Label& caption = Text(scene, button.gameObject(), "caption", {12, 0, kColumn - 64, kRow}, term);
  caption.fontSize = 15;
  Image& state = AddWidget<Image>(scene, button.gameObject(), "state", {kColumn - 40, 8, 28, 28});
  state.raycastTarget = false;
  // The image is handed back without a sprite; the caller stores it in the settings, which hold
  // the on and off sprites.
  return Ref<Image>(&state);
}

// A quality button: its background marks the chosen level, and so does its switch image.
Ref<Image> QualityButton(Scene& scene, GameObject& panel, int level, float x, const char* term,
                         VantorSettings& settings) {
  // Three of these fill a column: 112 dp wide at steps of 120, the last one ends at 240 + 112 =
  // 352.
  Button& button = AddWidget<Button>(scene, panel, "quality " + std::to_string(level), {x, 384, 112, kRow});
  // The level is captured by value because the call runs long after this function has returned.
  button.onClick.BindCall(settings, [level](VantorSettings& s) { s.SetQuality(level); });
  // The marker covers the whole button and is added before the state image and the caption, so
  // that they are drawn over it.
  Image& marker = AddWidget<Image>(scene, button.gameObject(), "marker", {0, 0, 112, kRow});
  marker.raycastTarget = false;
  Image& state = AddWidget<Image>(scene, button.gameObject(), "state", {6, 10, 24, 24});
  state.raycastTarget = false;
  // The two images leave by different ways: the state goes straight into the settings' array at
  // this level, while the marker is returned for the caller to store. The level must therefore be
  // a valid index of that array.
  settings.image_QualityState[static_cast<size_t>(level)] = Ref<Image>(&state);
  Label& caption = Text(scene, button.gameObject(), "caption", {30, 0, 78, kRow}, term);
  caption.align = Label::Align::Center;
  caption.fontSize = 15;
  return Ref<Image>(&marker);
}

// A caption and its slider beneath.
Slider& LabelledSlider(Scene& scene, GameObject& panel, const std::string& name, float y, Ref<Label>& caption) {
  // The caption goes into the settings field passed by reference, and the slider is returned for
  // its range to be set. Together they take 56 dp from y: 24 for the caption, a gap of 4, and 28
  // for the slider.
  caption = Ref<Label>(&Text(scene, panel, name + " caption", {kLeft, y, kColumn, 24}));
  return AddWidget<Slider>(scene, panel, name, {kLeft, y + 28, kColumn, 28});
}

// One column of the body: a clear widget as tall as what it holds.
GameObject& Column(Scene& scene, GameObject& body, const char* name, float height) {
  Panel& column = AddWidget<Panel>(scene, body, name, {0, 0, kColumnWidth, height});
  column.background.a = 0;
  column.raycastTarget = false;
  return column.gameObject();
}

}  // namespace

SettingsData LoadSettingsData(const FileSystem& files, const std::string& dataDir, const SpriteAtlas& sprites,
                              int32_t moveSpeedMax, float moveSpeedStart) {
  SettingsData out;
  DataNode root = LoadJsonFile(files, dataDir, "settings.json");
  root.AllowOnly({"moveSpeedFloor", "zoomStep", "toggleSprites", "dayLight", "quality"});
  out.moveSpeedFloor = root["moveSpeedFloor"].Number(0.1f, static_cast<float>(moveSpeedMax));
  // The move speed slider runs from this floor and starts at moveSpeedStart, so a higher floor
  // would put the start outside its range. With a start of 5, a floor of 6 is refused.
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
  // The upper bound keeps the value a valid index into the quality levels.
  out.startQuality = quality["start"].Int(0, VantorSettings::kQualityLevels - 1);
  DataNode levels = quality["levels"];
  std::vector<DataNode> items = levels.Items();
  // The count must match exactly: the loop below writes into a fixed array, so extra items would
  // run past its end and missing ones would leave defaults behind. The order matters too, as the
  // position in the file is the level the quality buttons pass to SetQuality.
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
  // The holder stays active while only the panel beneath it opens and closes. The zoom buttons and
  // the button that brings the interface back hang on the holder, so a closed panel does not hide
  // them.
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

  // The light object has no parent in the interface, and the settings reach it through this
  // reference.
  GameObject& light = scene.CreateObject("Day Light");
  settings.positionLightDay = Ref<GameObject>(&light);

  // The panel, closed until the HUD's button opens it; one panel at a time with the building panels.
  GameObject& panelObject = scene.CreateObject("settings panel", &holder);
  Panel& panel = panelObject.AddComponent<Panel>();
  // Centred below the HUD, as large as the screen leaves up to its full size; the body scrolls when
  // the columns need more height than that.
  FitIn(panel, {8, 0, 8, 8}, {kPanelWidth, kPanelHeight}, {0.5f, 0});
  panel.titleKey = "setting.title";
  panelObject.SetActive(false);
  settings.containerUI = Ref<GameObject>(&panelObject);
  if (UIBuilding* panels = interfaceRoot.GetComponent<UIBuilding>()) panels->containersUI.emplace_back(&panelObject);
  Button& close = Bound(scene, panelObject, "close", {-16, 8, 88, 40}, "setting.close", settings,
                        [](VantorSettings& s) { s.HiddenUI(); });
  // Anchor and pivot at the top right make the x of -16 a distance from the panel's right edge,
  // which holds at whatever width FitIn leaves the panel.
  close.anchor = close.pivot = {1, 0};
  Panel& bodyView = AddWidget<Panel>(scene, panelObject, "body", {});
  bodyView.background.a = 0;
  FitIn(bodyView, {0, kTitle, 0, 8});
  auto& body = bodyView.gameObject().AddComponent<ListContainer>();
  // At full width both columns fit in one line, 4 + 2 × 376 = 756 of 760 dp; on a narrower panel
  // the right column moves under the left one.
  body.wrap = true;
  body.padding.left = 4;
  // A column's height is the end of its lowest control plus 8: here the quality buttons end at 384
  // + 44 = 428, and on the right the copy button ends at 400 + 44 = 444. Change these figures when
  // adding a control at the bottom.
  GameObject& left = Column(scene, bodyView.gameObject(), "left column", 436);
  GameObject& right = Column(scene, bodyView.gameObject(), "right column", 452);

  // Left: the switches, the language and the quality.
  settings.image_Audio =
      Switch(scene, left, "sound switch", 8, "setting.sound", settings, &VantorSettings::ToggleAudio);
  // The switches follow each other every 52 dp, a row of 44 and a gap of 8.
  settings.image_Music =
      Switch(scene, left, "music switch", 60, "setting.music", settings, &VantorSettings::ToggleMusic);
  settings.toggle_WorkerNames = Switch(scene, left, "worker names switch", 112, "setting.worker-names", settings,
                                       &VantorSettings::ToggleWorkerNames);
  settings.toggle_Zoom =
      Switch(scene, left, "zoom switch", 164, "setting.zoom", settings, &VantorSettings::ToggleZoom);
  settings.toggle_ShowUI = Switch(scene, left, "show interface switch", 216, "setting.show-interface", settings,
                                  &VantorSettings::ToogleUI);
  Text(scene, left, "language caption", {kLeft, 272, kColumn, 24}, "setting.language");
  settings.flagLangEN =
      Ref<GameObject>(&Bound(scene, left, "language en", {kLeft, 300, 172, kRow}, "setting.language-en",
                             settings, [](VantorSettings& s) { s.ChangeLanguageToEN(); })
                           .gameObject());
  settings.flagLangID =
      Ref<GameObject>(&Bound(scene, left, "language id", {kLeft + 180, 300, 172, kRow}, "setting.language-id",
                             settings, [](VantorSettings& s) { s.ChangeLanguageToID(); })
                           .gameObject());
  Text(scene, left, "quality caption", {kLeft, 356, kColumn, 24}, "setting.quality");
  settings.image_PlaceGraphicLow = QualityButton(scene, left, 0, kLeft, "setting.quality-low", settings);
  settings.image_PlaceGraphicMedium =
      QualityButton(scene, left, 1, kLeft + 120, "setting.quality-medium", settings);
  settings.image_PlaceGraphicHigh = QualityButton(scene, left, 2, kLeft + 240, "setting.quality-high", settings);

  // Right: the sliders, saving and quitting, the links and the game id.
  Slider& speed = LabelledSlider(scene, right, "move speed", 8, settings.textMoveSpeed);
  // The loader has made sure that the start value lies at or above this minimum. Unlike the two
  // sliders below, this one gets no callback here; the settings receive the slider itself.
  speed.minValue = data.moveSpeedFloor;
  speed.maxValue = static_cast<float>(content.moveSpeedMax);
  speed.SetValueWithoutNotify(content.moveSpeedStart);
  settings.setting_moveSpeed = Ref<Slider>(&speed);
  Slider& scale = LabelledSlider(scene, right, "interface scale", 76, settings.textInterfaceScale);
  scale.minValue = VantorSettings::kMinInterfaceScale;
  scale.maxValue = VantorSettings::kMaxInterfaceScale;
  // The value is set silently and before the callback is bound, so building the panel does not
  // call SetInterfaceScale.
  scale.SetValueWithoutNotify(1);
  scale.onValueChanged.BindCall(settings, [](VantorSettings& s, float v) { s.SetInterfaceScale(v); });
  settings.sliderInterfaceScale = Ref<Slider>(&scale);
  Slider& hour = LabelledSlider(scene, right, "time of day", 144, settings.textTimeOfDay);
  // The slider works in degrees, not hours: its value goes unchanged to SetLightRotationX. It ends
  // at 359 because 360 is the same direction as 0.
  hour.minValue = 0;
  hour.maxValue = 359;
  hour.SetValueWithoutNotify(data.startAngle);
  hour.onValueChanged.BindCall(settings, [](VantorSettings& s, float v) { s.SetLightRotationX(v); });
  settings.sliderTimeOfDay = Ref<Slider>(&hour);

  Bound(scene, right, "save", {kLeft, 216, 172, kRow}, "setting.save", settings,
        [](VantorSettings& s) { s.SaveGame(); });
  Bound(scene, right, "exit", {kLeft + 180, 216, 172, kRow}, "setting.exit", settings,
        [](VantorSettings& s) { s.ExitGame(); });
  Bound(scene, right, "community", {kLeft, 272, kColumn, kRow}, "setting.community", settings,
        [](VantorSettings& s) { s.JoinToDiscord(); });
  Bound(scene, right, "privacy policy", {kLeft, 324, 172, kRow}, "setting.privacy-policy", settings,
        [](VantorSettings& s) { s.LinkToPrivacyPolicy(); });
  Bound(scene, right, "terms", {kLeft + 180, 324, 172, kRow}, "setting.terms", settings,
        [](VantorSettings& s) { s.LinkToTerms(); });
  settings.textSystemID = Ref<Label>(&Text(scene, right, "game id", {kLeft, 376, kColumn, 24}));
  // The version shares its line with the copy button, which starts 180 dp further right, hence the
  // width of 172.
  Label& version = Text(scene, right, "version", {kLeft, 404, 172, 24});
  version.fontSize = 13;
  settings.textVersion = Ref<Label>(&version);
  Bound(scene, right, "copy id", {kLeft + 180, 400, 172, kRow}, "setting.copy-id-button", settings,
        [](VantorSettings& s) { s.CopyGameID(); });

  // On the game screen, at its right edge: the zoom buttons, shown while the zoom switch is on, and
  // the way back while the interface is hidden.
  auto screenButton = [&](const char* name, Rect rect, const char* term) -> Button& {
    // The parent is the holder, not the panel. With the anchor and pivot set to the right edge
    // below, a negative x moves a button inwards from the edge of the screen.
    Button& b = Press(scene, holder, name, rect, term);
    b.anchor = {1, 0};
    b.pivot = {1, 0};
    return b;
  };
  // ZoomCamera is called with whole steps, so the number from the file is rounded, halves away
  // from zero: 2.5 becomes 3. Zooming in passes the negative step and zooming out the positive
  // one.
  const int32_t step = static_cast<int32_t>(std::lround(data.zoomStep));
  // Beside the middle of the right edge, on every screen height.
  Button& in = screenButton("zoom in", {-16, -52, 48, 48}, "setting.zoom-in");
  in.anchor.y = in.pivot.y = 0.5f;
  in.onClick.BindCall(settings, [step](VantorSettings& s) { s.ZoomCamera(-step); });
  Button& out = screenButton("zoom out", {-16, 4, 48, 48}, "setting.zoom-out");
  out.anchor.y = 0.5f;
  out.onClick.BindCall(settings, [step](VantorSettings& s) { s.ZoomCamera(step); });
  settings.button_zoomIn = Ref<GameObject>(&in.gameObject());
  settings.button_zoomOut = Ref<GameObject>(&out.gameObject());
  in.gameObject().SetActive(false);
  out.gameObject().SetActive(false);
  Button& back = screenButton("show interface again", {-8, 4, 172, 48}, "setting.show-interface-again");
  // The same method as the "show interface" switch, so one toggle both hides the interface and
  // brings it back.
  back.onClick.Bind(settings, &VantorSettings::ToogleUI);
  back.gameObject().SetActive(false);
  settings.button_showUI = Ref<GameObject>(&back.gameObject());
  return holder;
}

void ConnectSettingsToHud(Scene& scene, VantorSettings& settings, GameObject& hud) {
  // The button that opens the settings, in its slot on the HUD's strip. It is made after the HUD so
  // that it is drawn over the strip.
  AddHudButton(scene, hud, "open settings", HudSlot::Settings, "hud.settings", settings, &VantorSettings::ShowUI);
  // The HUD is added to the list of objects that the settings switch on and off with the
  // interface.
  settings.allUISetActive.emplace_back(&hud);
  // The labels are found by the names of the HUD's children. If "storage" or "workers" is renamed
  // there, the lookup gives null and the reference stays unset without an error.
  if (GameObject* storage = hud.FindChild("storage"))
    settings.textInfoStorage = Ref<Label>(storage->GetComponent<Label>());
  if (GameObject* workers = hud.FindChild("workers"))
    settings.textInfoWorker = Ref<Label>(workers->GetComponent<Label>());
}

}  // namespace vantor
