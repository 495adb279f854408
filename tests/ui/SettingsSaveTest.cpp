// The settings kept in the save file: changed on the panel, saved, and found as they were after a
// restart; saved values that are no numbers or out of their range come back as their defaults;
// and the day light, which turns by the game's clock.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/DataFile.h"
#include "content/SettingsPanel.h"
#include "core/VantorSaveSystem.h"
#include "ui/SettingsFixture.h"

namespace vantor {
namespace {

// Every comparison with NaN is false, so a range check that asks whether a value is too small or
// too large lets it through; it needs a row of its own below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using SettingsSave = SettingsScene;

// The round trip goes through the panel's own controls and its save button, and every value is
// read from the scene that the second Open builds.
TEST_F(SettingsSave, SettingsChangedOnThePanelComeBackAfterARestart) {
  Open();
  OpenPanel();
  for (const char* control : {"sound switch", "music switch", "zoom switch", "worker names switch", "quality 1"})
    Press(control);
  Control<Slider>("move speed").SetValue(7.25f);
  Control<Slider>("time of day").SetValue(200);
  Frames(1);
  Press("save");
  // Stops here when nothing was written, since the restart would then be compared against
  // defaults.
  ASSERT_TRUE(SaveExists());

  // Another quality on the renderer meanwhile: the restore must put the saved one in place.
  platform.rendering.SetQualityLevel(2);
  // The setup is changed along with the level number, so the draw distance checked below cannot be
  // one left over from pressing "quality 1".
  platform.rendering.setup = content.settings.qualityLevels[2];
  Open();
  // Taken after Open, which destroys the previous scene; a reference to the earlier settings would
  // dangle.
  const VantorSettings& back = Settings();
  EXPECT_FALSE(back.setting_audio);
  EXPECT_FALSE(back.setting_music);
  EXPECT_TRUE(back.setting_canZoomView);
  EXPECT_FALSE(back.setting_ShowWorkerName) << "names start hidden";
  EXPECT_TRUE(back.setting_ShowUI);
  EXPECT_FLOAT_EQ(back.MoveSpeed(), 7.25f);
  EXPECT_FLOAT_EQ(CameraController::current->moveSpeed, 7.25f);
  EXPECT_EQ(back.targetQuality, 1);
  EXPECT_EQ(platform.rendering.GetQualityLevel(), 1) << "the restored level is applied, not only shown";
  EXPECT_EQ(platform.rendering.setup.drawDistance, content.settings.qualityLevels[1].drawDistance);
  // Half a degree is less than one step of the day, so even a single extra turn between saving and
  // this check would fail.
  EXPECT_NEAR(back.LightRotationX(), 200, 0.5) << "the day goes on at the hour it was saved";
  // The volumes are read from the mixer too, so a restore that set the flags without applying them
  // would fail.
  EXPECT_EQ(Level("AudioVolume"), -80);
  EXPECT_EQ(Level("MusicVolume"), -80);
  EXPECT_TRUE(back.button_zoomIn->activeInHierarchy());
}

// One damaged save. The fields a row is not about hold acceptable values: quality 0 is a real
// level and light 0 a real angle.
struct BadSave {
  const char* name;
  float moveSpeed;
  int32_t quality;
  float light;
};

TEST_F(SettingsSave, SavedSettingsThatAreNoNumbersOrOutOfRangeFallBackToDefaults) {
  // Read from the content so that the row using half of it stays below the limit when the data
  // changes.
  const float floor = content.settings.moveSpeedFloor;
  const std::vector<BadSave> cases = {
      {"no number", kNaN, 0, kNaN},
      {"infinite", kInf, 0, kInf},
      {"minus infinite", -kInf, 0, -kInf},
      {"negative speed, level below 0", -5, -1, 0},
      {"zero speed, level 3", 0, 3, 0},
      {"below the floor, smallest level", floor / 2, std::numeric_limits<int32_t>::min(), 0},
      {"above the slider", static_cast<float>(content.moveSpeedMax) + 1, std::numeric_limits<int32_t>::max(), 0},
  };
  // All rows share one fixture: each save replaces the one before, and each Open is another
  // restart.
  for (const BadSave& c : cases) {
    SCOPED_TRACE(c.name);
    VantorSaveDataCollection save;
    save.systemID = VantorSaveSystem::IDAsNumber();
    save.setting_moveSpeed = c.moveSpeed;
    save.setting_targetQuality = c.quality;
    save.setting_lightRotation = c.light;
    // Music starts switched on, so finding it off proves that the save was read. Without this
    // mark, a loader that threw the whole file away would pass every check on defaults.
    save.setting_music = false;
    ASSERT_TRUE(VantorSaveSystem::SaveGameData(save));
    // Moves the renderer off level 0, so the level expected below has to be applied by the
    // restore.
    platform.rendering.SetQualityLevel(2);
    Open();
    EXPECT_FLOAT_EQ(Settings().MoveSpeed(), content.moveSpeedStart);
    EXPECT_FLOAT_EQ(CameraController::current->moveSpeed, content.moveSpeedStart);
    EXPECT_EQ(Settings().targetQuality, 0);
    EXPECT_EQ(platform.rendering.GetQualityLevel(), 0);
    EXPECT_TRUE(std::isfinite(Settings().LightRotationX()));
    // The start angle is expected just for the rows whose light is not finite; the others saved a
    // usable 0.
    if (!std::isfinite(c.light)) {
      EXPECT_NEAR(Settings().LightRotationX(), content.settings.startAngle, 0.5);
    }
    EXPECT_FALSE(Settings().setting_music) << "the good values of the same save are taken";
  }
}

// 725 less two turns is 5, and -90 plus one turn is 270, where a plain remainder would stay
// negative. 359.5 must come back unrounded.
TEST_F(SettingsSave, ASavedLightAngleBeyondOneTurnIsTakenModuloATurn) {
  for (const auto& [saved, restored] : std::vector<std::pair<float, float>>{{725, 5}, {-90, 270}, {359.5f, 359.5f}}) {
    VantorSaveDataCollection save;
    save.systemID = VantorSaveSystem::IDAsNumber();
    save.setting_moveSpeed = content.moveSpeedStart;
    save.setting_lightRotation = saved;
    ASSERT_TRUE(VantorSaveSystem::SaveGameData(save));
    Open();
    EXPECT_NEAR(Settings().LightRotationX(), restored, 1e-3) << saved;
  }
}

// --- The day light.

TEST_F(SettingsSave, TheDayLightTurnsOneDegreeEveryTenGameSeconds) {
  Open();
  ASSERT_TRUE(Settings().canChangeDay);
  // The waits below are worked out from this delay, so a change in the data stops the test here.
  ASSERT_FLOAT_EQ(Settings().delayDay, 10);
  Settings().SetLightRotationX(40);
  // Open has already run two frames against the counter. Refilling it makes the first turn fall
  // exactly ten seconds from here: 9.5 seconds leave the angle at 40, and the next half second
  // makes it 41.
  Settings()._counterDelayDay = Settings().delayDay;
  Seconds(9.5f);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 40);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 41);
  // Ten more delays give ten more degrees, 41 to 51, in frames of half a second that add up
  // without rounding error.
  Seconds(100);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 51);
  Settings().SetLightRotationX(359);
  Settings()._counterDelayDay = Settings().delayDay;
  Seconds(10);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 0) << "a whole turn starts again at sunrise";
}

TEST_F(SettingsSave, TheSunsDirectionColourAndBrightnessAreReadFromItsAngle) {
  Open();
  const DayLightLook& look = content.settings.dayLook;
  // A reference, so each SetLightRotationX below shows at once; no frame is run before the values
  // are read.
  const Rendering& r = platform.rendering;
  struct Case {
    float angle;
    Vec3 direction;  // where the light travels
    float brightness;
    Color color;
  };
  // Sine and cosine of 30 degrees. By day the light travels along (cos a, -sin a, 0), so 150 gives
  // (-c30, -s30, 0). From 180 on the moon takes over half a turn behind: 210 shines like 30 and
  // 270 like 90. The second row therefore counts on fullDayAbove being 30.
  const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
  const std::vector<Case> cases = {
      {90, {0, -1, 0}, 1, look.noonColor},
      {look.fullDayAbove, {c30, -s30, 0}, 1, look.noonColor},
      {150, {-c30, -s30, 0}, 1, look.noonColor},
      {0, {1, 0, 0}, look.nightLight, look.dawnColor},
      {270, {0, -1, 0}, look.nightLight, look.nightColor},  // the moon overhead at midnight
      {210, {c30, -s30, 0}, look.nightLight, look.nightColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Settings().SetLightRotationX(c.angle);
    const Vec3 d = r.lightDirection.Normalized();
    EXPECT_NEAR(d.x, c.direction.x, 1e-4);
    EXPECT_NEAR(d.y, c.direction.y, 1e-4);
    EXPECT_NEAR(d.z, c.direction.z, 1e-4);
    EXPECT_NEAR(r.ambientLight, c.brightness, 1e-4);
    EXPECT_NEAR(r.lightColor.r, c.color.r, 1e-4);
    EXPECT_NEAR(r.lightColor.g, c.color.g, 1e-4);
    EXPECT_NEAR(r.lightColor.b, c.color.b, 1e-4);
    EXPECT_EQ(VantorSettings::SunIsUp(c.angle), c.angle < 180);
  }
  // Half way up to full day, half way from the night's brightness and from dawn's colour.
  Settings().SetLightRotationX(std::asin(0.5f * std::sin(look.fullDayAbove * Quat::kDegToRad)) * Quat::kRadToDeg);
  // The blend follows the sine of the angle, not the angle itself. With full day at 30 degrees,
  // half of sin 30 is 0.25, reached at about 14.5 degrees; 15 degrees would already be past the
  // middle.
  EXPECT_NEAR(r.ambientLight, look.nightLight + (1 - look.nightLight) * 0.5f, 1e-4);
  EXPECT_NEAR(r.lightColor.g, (look.dawnColor.g + look.noonColor.g) / 2, 1e-4);
}

// The counters change at other angles than the sun does: at 10 and 165 the sun is still up, yet
// they show the night colour. The pairs 10 and 11, 164 and 165 pin both edges to within a degree.
TEST_F(SettingsSave, TheHudCountersTakeTheNightColourFromDuskToEarlyMorning) {
  Open();
  const DayLightLook& look = content.settings.dayLook;
  Label& storage = *Settings().textInfoStorage;
  Label& workers = *Settings().textInfoWorker;
  for (const auto& [angle, night] : std::vector<std::pair<float, bool>>{
           {0, true}, {10, true}, {11, false}, {90, false}, {164, false}, {165, true}, {270, true}, {359, true}}) {
    SCOPED_TRACE(angle);
    Settings().SetLightRotationX(angle);
    Frames(1);
    EXPECT_EQ(storage.color, night ? look.counterNight : look.counterDay);
    EXPECT_EQ(workers.color, night ? look.counterNight : look.counterDay);
  }
}

TEST_F(SettingsSave, WithoutTheDayTurningTheLightStandsAtNoon) {
  Open();
  // Switched off before the angle is set, because the setter itself must then answer 90 to the 30
  // asked for.
  Settings().canChangeDay = false;
  Label& storage = *Settings().textInfoStorage;
  // A colour of the test's own, so that writing either counter colour over it would be noticed.
  storage.color = {0.1f, 0.2f, 0.3f, 1};
  Settings().SetLightRotationX(30);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 90);
  Seconds(60);
  EXPECT_FLOAT_EQ(Settings().LightRotationX(), 90);
  EXPECT_EQ(storage.color, (Color{0.1f, 0.2f, 0.3f, 1})) << "the counters keep their colour";
}

// --- The links come from data and must be https addresses.

TEST(SettingsLinks, EveryLinkMustBeAnHttpsAddress) {
  HeadlessPlatform platform;
  platform.files = &platform.posixFiles;
  const GameContent content = LoadGameContent(platform, VANTOR_DATA_DIR);
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // of the prefix.
  for (const std::string& url :
       {content.settings.urlCommunity, content.settings.urlPrivacyPolicy, content.settings.urlTerms})
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;

  MemoryFileSystem files;
  const std::string dir = "/data";
  files.CreateDirectories(dir, nullptr);
  // The ASSERT inside leaves this lambda, not the test: a failed write is reported, but the lines
  // after the call still run.
  auto put = [&](const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileDurably(files, dir + "/" + name, Bytes(text.begin(), text.end()), &error)) << error;
  };
  auto settingsText = platform.posixFiles.ReadFile(std::string(VANTOR_DATA_DIR) + "/settings.json", nullptr, 1u << 20);
  ASSERT_TRUE(settingsText);
  // The real settings are copied unchanged, leaving links.json as the one file that can cause a
  // refusal.
  put("settings.json", std::string(settingsText->begin(), settingsText->end()));
  for (const char* bad :
       {"http://example.com/a", "javascript:alert(1)", "https://", "https://a b", "", "file:///etc"}) {
    SCOPED_TRACE(bad);
    put("links.json", std::string(R"({"community": ")") + bad +
                          R"(", "privacyPolicy": "https://example.com/p", "terms": "https://example.com/t"})");
    try {
      LoadSettingsData(files, dir, platform.sprites, content.moveSpeedMax, content.moveSpeedStart);
      ADD_FAILURE() << "taken";
    } catch (const ContentError& e) {
      // The message must name both the file and the key. The other two links are well formed, so
      // an error about anything else means the wrong thing was refused.
      EXPECT_NE(std::string(e.what()).find("links.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("/community"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vantor
