#pragma once
// The settings: their numbers and links from data/settings.json and data/links.json, the settings
// panel with every control, the zoom buttons and the button that brings a hidden interface back,
// and the day light the settings turn.

#include <array>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "ui/VantorSettings.h"

namespace vantor {

struct SettingsData {
  float moveSpeedFloor = 1;
  float zoomStep = 3;
  const Sprite* toggleOn = nullptr;
  const Sprite* toggleOff = nullptr;
  bool dayTurns = true;
  float secondsPerDegree = 10;
  float startAngle = 90;
  DayLightLook dayLook;
  int32_t startQuality = 0;
  std::array<RenderSetup, VantorSettings::kQualityLevels> qualityLevels{};
  std::string urlCommunity, urlPrivacyPolicy, urlTerms;  // https addresses
};

// Reads both files; `moveSpeedMax` and `moveSpeedStart` are colony.json's slider. Throws
// ContentError naming the file and the place.
SettingsData LoadSettingsData(const FileSystem& files, const std::string& dataDir, const SpriteAtlas& sprites,
                              int32_t moveSpeedMax, float moveSpeedStart);

struct GameContent;
// Builds the settings (a VantorSettings with its closed panel) under the interface's root, and the
// day light. Call before the HUD, whose settings button opens the panel.
GameObject& BuildSettingsPanel(Scene& scene, const GameContent& content, GameObject& interfaceRoot);
// Hands the settings the HUD they hide and recolour, and puts the button that opens them on the
// HUD's strip. Call after the HUD is built.
void ConnectSettingsToHud(Scene& scene, VantorSettings& settings, GameObject& hud);

}  // namespace vantor
