/*
 * Carries the player's choices from the settings panel to the renderer, mixer, camera and labels,
 * and turns the day light. The zoom, worker-name, music and sound handlers only flip a flag, which
 * Update reads on its next pass. Quality, interface scale, light angle and interface visibility
 * take effect at once through their own apply steps, so writing those fields directly does not do
 * the whole job. Start pushes the values already held, and RestoreSaved replaces them from a save.
 * Empty references are skipped, so a scene may leave out controls.
 */
#include "ui/VantorSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/OrvGlobalSprite.h"
#include "core/VantorManager.h"
#include "core/VantorSaveSystem.h"
#include "engagement/LumoAudioController.h"
#include "engagement/LumoToast.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "ui/UIBuilding.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

constexpr float kSoundOn = -10, kMusicOn = 0, kSilent = -80;  // decibels

// A number with at most `decimals` places and no trailing zeros ("20", "1.23").
std::string Decimal(float value, int decimals) {
  // to_chars writes no terminator, hence the string built from the pointer range. A value too long
  // for the buffer, such as one of 39 digits, comes out as "?".
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "?";
  std::string out(text, end);
  // Zeros are stripped only behind a decimal point: "1.50" becomes "1.5" and "20.00" becomes "20",
  // but a plain "20" must not shrink to "2".
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

// Blends from a at t = 0 to b at t = 1 and returns full alpha whatever the inputs have. It does
// not clamp t; ApplyLight does that beforehand.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

void SetSprite(const Ref<Image>& image, const Sprite* sprite) {
  if (Image* i = image.get()) i->sprite = sprite;
}

// Update calls this every frame, so a label that already shows the same term with the same single
// argument is left alone.
void SetTermIfChanged(const Ref<Label>& label, const char* key, const std::string& arg) {
  Label* l = label.get();
  if (!l || (l->termKey == key && l->args.size() == 1 && l->args[0] == arg)) return;
  l->SetTerm(key, {arg});
}

}  // namespace

void VantorSettings::Click() const {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(LumoAudioController::kPress);
}

void VantorSettings::Start() {
  Platform& platform = scene().platform();
  // The save system's identifier wins and the device's stands in only when it is empty. CopyGameID
  // follows the same rule, so the text copied is the one shown; change both together.
  std::string id = VantorSaveSystem::systemID;
  if (id.empty() && platform.device) id = platform.device->DeviceUniqueIdentifier();
  if (Label* label = textSystemID.get()) label->SetTerm("setting.game-id", {id});
  if (Label* label = textVersion.get())
    label->SetTerm("setting.version", {platform.device ? platform.device->ApplicationVersion() : std::string()});
  if (Slider* slider = setting_moveSpeed.get()) {
    slider->minValue = minMoveSpeed;
    slider->maxValue = static_cast<float>(maxSlider);
    slider->SetValueWithoutNotify(slider->value());
  }
  _counterDelayDay = delayDay;
  for (const Ref<GameObject>& flag : {flagLangEN, flagLangID})
    if (GameObject* f = flag.get()) f->SetActive(true);
  setting_ShowUI = true;
  ApplyShowUI();
  // Applies the level the field already holds, so a level restored before this call is kept.
  ApplyQuality(targetQuality);
  if (Slider* slider = sliderInterfaceScale.get()) {
    slider->minValue = kMinInterfaceScale;
    slider->maxValue = kMaxInterfaceScale;
  }
  // The platform's own scale goes through the setter and back, so the stored value, slider and
  // label agree on the same step.
  SetInterfaceScale(platform.interfaceScale);
  SetLightRotationX(lightAngle);
}

void VantorSettings::Update() {
  // Quality buttons: the chosen level's is marked.
  if (const OrvGlobalSprite* sprites = OrvGlobalSprite::current.get()) {
    // The field is public and may hold a level out of range; clamped, exactly one level is marked.
    const int level = std::clamp(targetQuality, 0, kQualityLevels - 1);
    SetSprite(image_PlaceGraphicLow, level == 0 ? sprites->placeBlue : sprites->placeGray);
    SetSprite(image_PlaceGraphicMedium, level == 1 ? sprites->placeBlue : sprites->placeGray);
    SetSprite(image_PlaceGraphicHigh, level == 2 ? sprites->placeBlue : sprites->placeGray);
  }
  for (int i = 0; i < kQualityLevels; ++i)
    SetSprite(image_QualityState[static_cast<size_t>(i)],
              i == std::clamp(targetQuality, 0, kQualityLevels - 1) ? sprite_toggleOn : sprite_toggleOff);

  // Day and night.
  if (canChangeDay) {
    // Counters take their night colour from 15 degrees before sunset until 10 degrees after
    // sunrise, so at 170 they are already recoloured although the sun is still up.
    const bool dark = (lightAngle >= 165 && lightAngle <= 360) || lightAngle <= 10;
    for (const Ref<Label>& counter : {textInfoStorage, textInfoWorker})
      if (Label* l = counter.get()) l->color = dark ? dayLook.counterNight : dayLook.counterDay;
    _counterDelayDay -= scene().time().deltaTime;
    // At most one degree a frame: the counter restarts at the full delay and drops any overshoot.
    // With a delay of 10, a whole day takes about 3600 game seconds.
    if (_counterDelayDay <= 0) {
      _counterDelayDay = delayDay;
      // The remainder wraps the day: 359.5 + 1 becomes 0.5.
      lightAngle = std::fmod(lightAngle + 1, 360.0f);
      ApplyLight();
    }
  }
  // Set without notifying, because a change notice from this slider is how the player sets the
  // hour.
  if (Slider* slider = sliderTimeOfDay.get()) slider->SetValueWithoutNotify(lightAngle);
  SetTermIfChanged(textTimeOfDay, "setting.time-of-day", Decimal(std::floor(lightAngle), 0));

  // Move speed, to two decimals, held above the floor.
  if (Slider* slider = setting_moveSpeed.get()) {
    // Rounds the slider itself, not just the text, so camera, label and saved value agree: 12.346
    // becomes 12.35.
    slider->SetValueWithoutNotify(std::round(slider->value() * 100) / 100);
    if (CameraController* camera = CameraController::current.get()) camera->moveSpeed = slider->value();
    SetTermIfChanged(textMoveSpeed, "setting.move-speed", Decimal(slider->value(), 2));
  }

  // Switches.
  SetSprite(toggle_WorkerNames, setting_ShowWorkerName ? sprite_toggleOn : sprite_toggleOff);
  SetSprite(toggle_ShowUI, setting_ShowUI ? sprite_toggleOn : sprite_toggleOff);
  SetSprite(toggle_Zoom, setting_canZoomView ? sprite_toggleOn : sprite_toggleOff);
  for (const Ref<GameObject>& zoom : {button_zoomIn, button_zoomOut})
    if (GameObject* z = zoom.get()) z->SetActive(setting_canZoomView);
  if (GameObject* back = button_showUI.get()) back->SetActive(!setting_ShowUI);

  // Sound.
  const LumoAudioController* audio = LumoAudioController::current.get();
  // The audio controller's mixer comes first; the platform's serves when there is no controller or
  // it has no mixer.
  AudioMixer* mixer = audio && audio->audioController ? audio->audioController : &scene().platform().mixer;
  mixer->SetFloat("AudioVolume", setting_audio ? kSoundOn : kSilent);
  SetSprite(image_Audio, setting_audio ? sprite_toggleOn : sprite_toggleOff);
  mixer->SetFloat("MusicVolume", setting_music ? kMusicOn : kSilent);
  SetSprite(image_Music, setting_music ? sprite_toggleOn : sprite_toggleOff);
}

void VantorSettings::ShowUI() {
  Click();
  // The other panels close before this one opens, so that closing them cannot hide it again.
  if (UIBuilding* panels = UIBuilding::current.get()) panels->HiddenAllUIContainers();
  if (GameObject* panel = containerUI.get()) panel->SetActive(true);
}

void VantorSettings::HiddenUI() {
  Click();
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);
  if (UIBuilding* panels = UIBuilding::current.get()) panels->HiddenAllUIContainers();
}

void VantorSettings::ToggleZoom() {
  Click();
  setting_canZoomView = !setting_canZoomView;
}

void VantorSettings::ZoomCamera(int32_t step) {
  Click();
  CameraController* camera = CameraController::current.get();
  if (!camera) return;
  // The camera's box brings a height beyond its bounds back on its next step.
  GameObject& rig = camera->gameObject();
  // Zooming moves the camera rig vertically: a positive step raises it, a negative one lowers it.
  rig.SetPosition(rig.Position() + Vec3{0, static_cast<float>(step), 0});
}

void VantorSettings::ToogleUI() {
  Click();
  setting_ShowUI = !setting_ShowUI;
  ApplyShowUI();
}

// Update refreshes only the toggle image and the return button, so code that changes
// setting_ShowUI must call this as well. Images in the opacity list stay active and lose only
// their alpha.
void VantorSettings::ApplyShowUI() {
  for (const Ref<GameObject>& part : allUISetActive)
    if (GameObject* o = part.get()) o->SetActive(setting_ShowUI);
  for (const Ref<Image>& image : allUISetOpacity)
    if (Image* i = image.get()) i->color.a = setting_ShowUI ? 1.0f : 0.0f;
  // However much is hidden, one control stays that brings it all back.
  if (GameObject* back = button_showUI.get()) back->SetActive(!setting_ShowUI);
}

void VantorSettings::ToggleWorkerNames() {
  Click();
  setting_ShowWorkerName = !setting_ShowWorkerName;
}

void VantorSettings::ToggleMusic() {
  Click();
  setting_music = !setting_music;
}

void VantorSettings::ToggleAudio() {
  Click();
  setting_audio = !setting_audio;
}

void VantorSettings::SetQuality(int32_t level) {
  targetQuality = 0;
  Click();
  ApplyQuality(level);
}

void VantorSettings::ApplyQuality(int32_t level) {
  // Any other level, such as -1 or 3, becomes 0, which also keeps the index into qualityAssets
  // within its three entries.
  if (level != 1 && level != 2) level = 0;
  targetQuality = level;
  Rendering& rendering = scene().platform().rendering;
  rendering.SetQualityLevel(level);
  rendering.setup = qualityAssets[static_cast<size_t>(level)];
}

void VantorSettings::SetLightRotationX(float angle) {
  // Where the day does not turn, every request ends at noon. This test comes first, so even a
  // non-finite angle gives 90 there; elsewhere such an angle leaves the hour as it was.
  if (!canChangeDay) angle = 90;
  if (!std::isfinite(angle)) return;
  // fmod keeps the sign, so negatives need the extra turn: 725 becomes 5, and -30 becomes 330.
  angle = std::fmod(angle, 360.0f);
  if (angle < 0) angle += 360.0f;
  lightAngle = angle;
  ApplyLight();
}

// The sun rises at 0 degrees, stands overhead at 90 and sets at 180; the moon lights the night
// from the opposite side. Brightness and colour follow the sun's height above the horizon.
void VantorSettings::ApplyLight() {
  if (GameObject* light = positionLightDay.get()) light->SetLocalRotation(Quat::Euler(lightAngle, 90, 90));
  const float radians = lightAngle * Quat::kDegToRad;
  const bool up = SunIsUp(lightAngle);
  const float sign = up ? 1.0f : -1.0f;
  Rendering& rendering = scene().platform().rendering;
  // The sign swaps sun for moon so that the light never shines upward: 90 and 270 degrees both
  // give a direction straight down.
  rendering.lightDirection = {sign * std::cos(radians), -sign * std::sin(radians), 0};
  if (up) {
    // The clamp keeps the divisor above zero. With fullDayAbove at 30, full is 0.5; a sun at 15
    // degrees gives day = 0.26 / 0.5, about 0.52, and with nightLight at 0.15 an ambient light of
    // about 0.59.
    const float full = std::sin(std::clamp(dayLook.fullDayAbove, 1.0f, 90.0f) * Quat::kDegToRad);
    const float day = std::clamp(std::sin(radians) / full, 0.0f, 1.0f);
    rendering.ambientLight = dayLook.nightLight + (1 - dayLook.nightLight) * day;
    rendering.lightColor = Mix(dayLook.dawnColor, dayLook.noonColor, day);
  } else {
    // Ambient light does not jump at the horizon, since day is 0 there and the daytime formula
    // also gives nightLight. The light's colour does switch at once.
    rendering.ambientLight = dayLook.nightLight;
    rendering.lightColor = dayLook.nightColor;
  }
}

void VantorSettings::ChangeLanguage(const char* name) {
  Click();
  scene().platform().localization.SetCurrentLanguage(name);
  for (const Ref<GameObject>& flag : {flagLangEN, flagLangID})
    if (GameObject* f = flag.get()) f->SetActive(true);
}

void VantorSettings::ChangeLanguageToID() { ChangeLanguage(kIndonesian); }
void VantorSettings::ChangeLanguageToEN() { ChangeLanguage(kEnglish); }

void VantorSettings::CopyGameID() {
  Click();
  Platform& platform = scene().platform();
  std::string id = VantorSaveSystem::systemID;
  if (id.empty() && platform.device) id = platform.device->DeviceUniqueIdentifier();
  if (platform.device) platform.device->SetClipboard(id);
  if (LumoToast* toast = LumoToast::current.get())
    toast->MakeToast(platform.localization.GetTranslation("setting.copy-id"));
}

void VantorSettings::SaveGame() {
  Click();
  if (VantorManager* manager = VantorManager::current.get()) manager->SaveGameData();
  if (LumoToast* toast = LumoToast::current.get())
    toast->MakeToast(scene().platform().localization.GetTranslation("toast.savegame"));
}

void VantorSettings::ExitGame() {
  Click();
  // Saving must come before Quit, after which nothing here can be relied on to run.
  if (VantorManager* manager = VantorManager::current.get()) manager->SaveGameData();
  if (Device* device = scene().platform().device) device->Quit();
}

// The prefix must stand at the very start and in lower case; any other text is dropped without a
// message.
void VantorSettings::OpenLink(const std::string& url) const {
  // The addresses come checked from the game's data; an empty one opens nothing.
  if (url.rfind("https://", 0) != 0) return;
  if (Device* device = scene().platform().device) device->OpenURL(url);
}

void VantorSettings::JoinToDiscord() {
  Click();
  OpenLink(urlCommunity);
}

void VantorSettings::LinkToPrivacyPolicy() {
  Click();
  OpenLink(urlPrivacyPolicy);
}

void VantorSettings::LinkToTerms() {
  Click();
  OpenLink(urlTerms);
}

void VantorSettings::SetInterfaceScale(float scale) {
  // A non-finite scale would pass through the rounding and clamping below, so it becomes 1 first.
  if (!std::isfinite(scale)) scale = 1;
  // Snaps to the nearest step, then limits: 1.13 / 0.05 is 22.6, rounded to 23, giving 1.15, while
  // 3 ends at 2.
  scale =
      std::clamp(std::round(scale / kInterfaceScaleStep) * kInterfaceScaleStep, kMinInterfaceScale, kMaxInterfaceScale);
  scene().platform().interfaceScale = scale;
  // This runs when the slider moves, so writing the snapped value back must not notify again.
  if (Slider* slider = sliderInterfaceScale.get()) slider->SetValueWithoutNotify(scale);
  SetTermIfChanged(textInterfaceScale, "setting.interface-scale", Decimal(scale, 2));
}

float VantorSettings::MoveSpeed() const {
  const Slider* slider = setting_moveSpeed.get();
  return slider ? slider->value() : 0.0f;
}

// The camera receives the new speed on the next Update, after rounding.
void VantorSettings::SetMoveSpeed(float value) {
  if (Slider* slider = setting_moveSpeed.get()) slider->SetValue(value);
}

void VantorSettings::RestoreSaved(float moveSpeed, bool canZoomView, bool music, bool audio, int32_t quality,
                                  float lightRotation) {
  // A speed outside the limits is replaced by the default, not moved to the nearest limit: with a
  // minimum of 1, a saved 0.5 becomes 20 under the default settings.
  const bool speedFits =
      std::isfinite(moveSpeed) && moveSpeed >= minMoveSpeed && moveSpeed <= static_cast<float>(maxSlider);
  if (Slider* slider = setting_moveSpeed.get()) {
    // The limits are set here too, before the value, so a restore does not depend on Start having
    // run.
    slider->minValue = minMoveSpeed;
    slider->maxValue = static_cast<float>(maxSlider);
    slider->SetValue(speedFits ? moveSpeed : defaultMoveSpeed);
  }
  setting_canZoomView = canZoomView;
  setting_music = music;
  setting_audio = audio;
  ApplyQuality(quality >= 0 && quality < kQualityLevels ? quality : 0);
  if (std::isfinite(lightRotation)) SetLightRotationX(lightRotation);  // else the scene's own hour
}

}  // namespace vantor
