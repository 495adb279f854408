#pragma once
// The player's settings and their panel. A scene singleton.
//
// Saved with the colony: the move-speed slider's value, the zoom, music and sound switches, the
// chosen quality level (a restored level is applied to the renderer at once) and the day light's
// angle, so that a restored colony goes on at the hour it was saved. The
// worker-name and show-interface switches are not saved: every start begins with the names hidden
// and the interface shown. The language and the interface scale belong to the platform, which the
// front end keeps between runs.
//
// Every frame the settings push their switches to the mixer, the camera and the panel's toggle
// images, and turn the day light: one degree every `delayDay` game seconds, from which the sun's
// direction, colour and brightness are read.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace vantor {

// How the day light looks at an angle (scene data).
struct DayLightLook {
  float nightLight = 0.15f;                  // the scene's brightness while the sun is down, 0..1
  float fullDayAbove = 30;                   // degrees above the horizon from which the day is at full light
  Color dawnColor{1.0f, 0.62f, 0.38f, 1};    // the sun near the horizon
  Color noonColor{1.0f, 0.98f, 0.92f, 1};    // the sun high up
  Color nightColor{0.45f, 0.55f, 0.85f, 1};  // the moon, while the sun is down
  Color counterNight{236 / 255.0f, 236 / 255.0f, 244 / 255.0f, 1};  // the HUD counters at dusk and night
  Color counterDay{42 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1};       // and by day
};

class VantorSettings : public ComponentOf<VantorSettings> {
 public:
  static inline Ref<VantorSettings> current;
  static constexpr const char* kIndonesian = "Indonesian";
  static constexpr const char* kEnglish = "English (United States)";
  static constexpr int kQualityLevels = 3;

  Ref<Label> textSystemID;  // "ID: " and the device identifier
  Ref<Label> textVersion;
  Ref<GameObject> flagLangID, flagLangEN;
  const Sprite* sprite_toggleOn = nullptr;
  const Sprite* sprite_toggleOff = nullptr;
  Ref<Image> image_Audio, image_Music, toggle_WorkerNames, toggle_ShowUI, toggle_Zoom;
  Ref<GameObject> button_zoomOut, button_zoomIn;  // on the game screen
  Ref<GameObject> containerUI;                    // the settings panel
  Ref<Label> textMoveSpeed;
  Ref<Slider> setting_moveSpeed;                // the camera's move speed is this slider's value; may be empty
  int32_t maxSlider = 0;                        // upper end of the move-speed slider (scene data)
  std::vector<Ref<GameObject>> allUISetActive;  // game-screen parts the show-interface switch hides
  std::vector<Ref<Image>> allUISetOpacity;      // game-screen images it makes transparent
  Ref<Label> textInfoStorage, textInfoWorker;   // the HUD's counters, recoloured by the hour
  bool canChangeDay = false;                    // the day light turns (scene data)
  Ref<GameObject> positionLightDay;             // the day light; its rotation about x is the time of day
  float delayDay = 10;                          // game seconds between two one-degree steps of the light
  float _counterDelayDay = 0;
  bool setting_canZoomView = false;     // the zoom buttons are shown
  bool setting_ShowWorkerName = false;  // workers show their floating name labels
  bool setting_ShowUI = true;           // the game-screen interface is shown
  bool setting_music = true;
  bool setting_audio = true;
  Ref<Image> image_PlaceGraphicLow, image_PlaceGraphicMedium, image_PlaceGraphicHigh;
  std::array<RenderSetup, kQualityLevels> qualityAssets{};  // the set-ups of levels 0, 1, 2 (scene data)
  int32_t targetQuality = 0;                                // 0 low, 1 medium, 2 high

  // Beyond the panel's own fields (scene data unless said otherwise).
  float minMoveSpeed = 1;         // the slider's lower end: the camera never stops dead [> 0]
  float defaultMoveSpeed = 20;    // a fresh colony's move speed, and what a bad saved one becomes
  float zoomStep = 3;             // metres a zoom button moves the camera
  Ref<GameObject> button_showUI;  // on the game screen while the interface is hidden: brings it back
  std::string urlCommunity, urlPrivacyPolicy, urlTerms;  // https addresses of the three links
  DayLightLook dayLook;
  float lightAngle = 90;        // the day light's rotation about x, degrees in [0, 360): 0 sunrise, 180 sunset
  Ref<Slider> sliderTimeOfDay;  // follows the light; dragging it sets the hour
  Ref<Label> textTimeOfDay;
  std::array<Ref<Image>, kQualityLevels> image_QualityState;  // the switch images of the quality buttons
  Ref<Slider> sliderInterfaceScale;                           // the player's interface scale
  Ref<Label> textInterfaceScale;
  static constexpr float kMinInterfaceScale = 0.75f, kMaxInterfaceScale = 2.0f, kInterfaceScaleStep = 0.05f;

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;

  // The panel's operations. Each plays cue 0 first, except SetLightRotationX.
  void ShowUI();
  void HiddenUI();
  void ToggleZoom();
  void ZoomCamera(int32_t step);
  void ToogleUI();
  void ToggleWorkerNames();
  void ToggleMusic();
  void ToggleAudio();
  void SetQuality(int32_t level);
  void SetLightRotationX(float angle);
  void ChangeLanguageToID();
  void ChangeLanguageToEN();
  void CopyGameID();
  void SaveGame();
  void ExitGame();
  void JoinToDiscord();
  void LinkToPrivacyPolicy();
  void LinkToTerms();
  // The interface scale slider moved (no cue: it moves while dragged).
  void SetInterfaceScale(float scale);

  // The slider's value; 0 without a slider.
  float MoveSpeed() const;
  void SetMoveSpeed(float value);
  // The day light's angle about x in degrees, in [0, 360).
  float LightRotationX() const { return lightAngle; }
  // Whether the sun is up at this angle (its light is on).
  static bool SunIsUp(float angle) { return angle >= 0 && angle < 180; }

  // The settings a save holds, as the restore gives them back: a value that is not a finite number
  // or lies outside its range becomes the default, and the quality level is applied, not only
  // shown. The light angle is taken modulo 360 degrees.
  void RestoreSaved(float moveSpeed, bool canZoomView, bool music, bool audio, int32_t quality, float lightRotation);

 private:
  void Click() const;
  void ApplyQuality(int32_t level);
  void ApplyShowUI();
  void ApplyLight();
  void OpenLink(const std::string& url) const;
  void ChangeLanguage(const char* name);
};

}  // namespace vantor
