// Every control of the settings panel pressed on the real colony scene: what it changes, the cue it
// plays, and the interface that can always be brought back.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/OrvGlobalSprite.h"
#include "ui/SettingsFixture.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

// One row of the table test: the controls named in `presses` are pressed in order on a freshly
// opened colony, then `check` looks at the result. `name` goes into the failure trace, since all
// rows run inside a single test.
struct ControlCase {
  const char* name;
  std::vector<const char*> presses;  // controls pressed in turn, after the panel is opened
  // Gets the running fixture as its argument, so a row captures nothing and reads settings,
  // platform and content through `t` as they stand after the last press.
  std::function<void(SettingsScene&)> check;
};

class SettingsControls : public SettingsScene {
 public:
  // Opens the colony anew for each case, so switches start from their opening state. A failed
  // ASSERT leaves only this method: the caller's loop still resets the platform and goes on to the
  // next case.
  void Play(const ControlCase& c) {
    Open();
    OpenPanel();
    ASSERT_TRUE(Panel().activeSelf()) << "the HUD's settings button opens the panel";
    for (const char* control : c.presses) {
      const uint64_t before = platform.audioDevice.playCount;
      Press(control);
      // The count only has to grow, because one press may play more than one cue: saving plays
      // two. The next check then pins the last of them to the press cue.
      EXPECT_GT(platform.audioDevice.playCount, before) << control << " plays a cue";
      EXPECT_EQ(LastClip(), PressCue()) << control << " plays the press cue";
    }
    c.check(*this);
  }
  // A switch draws its state on a child image named "state", so "sound switch" is read at "sound
  // switch/state". The quality buttons use a child named "marker" instead and are read directly.
  const Sprite* SpriteOf(const char* control) { return Control<Image>(std::string(control) + "/state").sprite; }
};

TEST_F(SettingsControls, EachControlDoesWhatItSaysWithThePressCue) {
  const std::vector<ControlCase> cases = {
      {"sound off",
       {"sound switch"},
       [](SettingsScene& t) {
         EXPECT_FALSE(t.Settings().setting_audio);
         // A channel that is off sits at -80. When on, sounds sit at -10 and music at 0, so these
         // cases also show that one switch leaves the other channel where it was.
         EXPECT_EQ(t.Level("AudioVolume"), -80);
         EXPECT_EQ(t.Level("MusicVolume"), 0) << "the music is left alone";
       }},
      {"sound off and on",
       {"sound switch", "sound switch"},
       [](SettingsScene& t) { EXPECT_EQ(t.Level("AudioVolume"), -10); }},
      {"music off",
       {"music switch"},
       [](SettingsScene& t) {
         EXPECT_FALSE(t.Settings().setting_music);
         EXPECT_EQ(t.Level("MusicVolume"), -80);
         EXPECT_EQ(t.Level("AudioVolume"), -10);
       }},
      {"worker names",
       {"worker names switch"},
       [](SettingsScene& t) { EXPECT_TRUE(t.Settings().setting_ShowWorkerName); }},
      {"zoom buttons shown",
       {"zoom switch"},
       [](SettingsScene& t) {
         EXPECT_TRUE(t.Settings().setting_canZoomView);
         EXPECT_TRUE(t.Settings().button_zoomIn->activeInHierarchy());
         EXPECT_TRUE(t.Settings().button_zoomOut->activeInHierarchy());
       }},
      {"quality low",
       {"quality 0"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.Settings().targetQuality, 0);
         EXPECT_EQ(t.platform.rendering.GetQualityLevel(), 0);
         // Compared with the content's own quality level, not with fixed numbers, so retuning a
         // level does not break the test.
         EXPECT_EQ(t.platform.rendering.setup.drawDistance, t.content.settings.qualityLevels[0].drawDistance);
         EXPECT_EQ(t.platform.rendering.setup.specular, t.content.settings.qualityLevels[0].specular);
       }},
      {"quality medium",
       {"quality 1"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.platform.rendering.GetQualityLevel(), 1);
         EXPECT_EQ(t.platform.rendering.setup.drawDistance, t.content.settings.qualityLevels[1].drawDistance);
       }},
      {"quality high after low",
       {"quality 0", "quality 2"},
       [](SettingsScene& t) {
         // Going through low first makes high a real change, whatever level the colony opened on.
         EXPECT_EQ(t.Settings().targetQuality, 2);
         EXPECT_EQ(t.platform.rendering.GetQualityLevel(), 2);
         EXPECT_EQ(t.platform.rendering.setup.drawDistance, t.content.settings.qualityLevels[2].drawDistance);
       }},
      {"Indonesian",
       {"language id"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.platform.localization.CurrentLanguage(), "Indonesian");
         // The caption is looked up through the localization at the time of the check, so the
         // panel need not be reopened after the language changes.
         EXPECT_EQ(t.Control<Button>("save").Caption(t.platform.localization), "Simpan");
         EXPECT_TRUE(t.Settings().flagLangEN->activeSelf() && t.Settings().flagLangID->activeSelf());
       }},
      {"Indonesian and back",
       {"language id", "language en"},
       [](SettingsScene& t) { EXPECT_EQ(t.platform.localization.CurrentLanguage(), "English (United States)"); }},
      {"save",
       {"save"},
       [](SettingsScene& t) {
         EXPECT_TRUE(t.SaveExists());
         // The whole list is compared, so a second toast from the same press would fail as well.
         EXPECT_EQ(t.Toasts(), std::vector<std::string>{"Game saved"});
         EXPECT_TRUE(t.Panel().activeSelf()) << "saving leaves the panel open";
       }},
      {"save and quit",
       {"exit"},
       [](SettingsScene& t) {
         EXPECT_TRUE(t.SaveExists());
         EXPECT_TRUE(t.platform.headlessDevice.quitRequested);
       }},
      {"community",
       {"community"},
       [](SettingsScene& t) {
         // Exactly one page may be opened by the press. This relies on the device being replaced
         // after each case, or the addresses from earlier rows would still be in the list.
         EXPECT_EQ(t.platform.headlessDevice.openedUrls, std::vector<std::string>{t.content.settings.urlCommunity});
       }},
      {"privacy policy",
       {"privacy policy"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.platform.headlessDevice.openedUrls, std::vector<std::string>{t.content.settings.urlPrivacyPolicy});
       }},
      {"terms",
       {"terms"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.platform.headlessDevice.openedUrls, std::vector<std::string>{t.content.settings.urlTerms});
       }},
      {"copy id",
       {"copy id"},
       [](SettingsScene& t) {
         EXPECT_EQ(t.platform.headlessDevice.clipboard, t.platform.headlessDevice.deviceId);
         EXPECT_EQ(t.Toasts(), std::vector<std::string>{"Game ID copied"});
         EXPECT_EQ(t.Control<Label>("game id").ShownText(t.platform.localization),
                   "ID: " + t.platform.headlessDevice.deviceId);
       }},
      {"close", {"close"}, [](SettingsScene& t) { EXPECT_FALSE(t.Panel().activeSelf()); }},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c);
    // The platform outlives the scene that each case opens, so its traces are cleared here: opened
    // pages, clipboard, quit request, language and saved files. Without this, the save written by
    // "save" could satisfy the check of "save and quit". The data directory is made again so the
    // next case can write to it.
    platform.headlessDevice = HeadlessDevice();
    platform.localization.SetCurrentLanguage("English (United States)");
    platform.memoryFiles.RemoveAll(platform.headlessDevice.dataPath, nullptr);
    platform.memoryFiles.CreateDirectories(platform.headlessDevice.dataPath, nullptr);
  }
}

TEST_F(SettingsControls, SavingFromThePanelPlaysThePressCueTwiceThePanelsAndTheSaves) {
  Open();
  OpenPanel();
  const uint64_t before = platform.audioDevice.playCount;
  Control<Button>("save").Click();
  // Must come before the indexing below: with fewer than two entries, `size() - 2` would wrap
  // round to a huge index.
  ASSERT_GE(platform.audioDevice.played.size(), 2u);
  EXPECT_EQ(platform.audioDevice.playCount - before, 2u);
  const auto& played = platform.audioDevice.played;
  EXPECT_EQ(played[played.size() - 1].clip, PressCue());
  EXPECT_EQ(played[played.size() - 2].clip, PressCue());
}

TEST_F(SettingsControls, SwitchImagesFollowTheirSwitches) {
  Open();
  OpenPanel();
  const Sprite* on = content.settings.toggleOn;
  const Sprite* off = content.settings.toggleOff;
  EXPECT_EQ(SpriteOf("sound switch"), on);
  EXPECT_EQ(SpriteOf("worker names switch"), off);
  // One press each turns every switch over: sound and music go from on to off, worker names and
  // zoom from off to on.
  for (const char* s : {"sound switch", "music switch", "worker names switch", "zoom switch"}) Press(s);
  EXPECT_EQ(SpriteOf("sound switch"), off);
  EXPECT_EQ(SpriteOf("music switch"), off);
  EXPECT_EQ(SpriteOf("worker names switch"), on);
  EXPECT_EQ(SpriteOf("zoom switch"), on);
  // The quality buttons mark the chosen level only.
  Press("quality 1");
  const OrvGlobalSprite& sprites = *OrvGlobalSprite::current;
  // All three markers are checked, since choosing a level must also turn the other two gray.
  EXPECT_EQ(Control<Image>("quality 0/marker").sprite, sprites.placeGray);
  EXPECT_EQ(Control<Image>("quality 1/marker").sprite, sprites.placeBlue);
  EXPECT_EQ(Control<Image>("quality 2/marker").sprite, sprites.placeGray);
}

TEST_F(SettingsControls, ZoomButtonsMoveTheCameraAndItsBoxPullsItBack) {
  Open();
  OpenPanel();
  Press("zoom switch");
  const float step = content.settings.zoomStep;
  const float y = CameraAt().y;
  Control<Button>("zoom in").Click();
  EXPECT_NEAR(CameraAt().y, y - step, 1e-4) << "zooming in lowers the camera by the step";
  Control<Button>("zoom out").Click();
  Control<Button>("zoom out").Click();
  // One step in and two steps out: y - step + 2 × step = y + step.
  EXPECT_NEAR(CameraAt().y, y + step, 1e-4);
  // Far more presses than the height range is expected to need. The frame after them gives the
  // camera the chance to pull its height back to the top of its box.
  for (int i = 0; i < 200; ++i) Control<Button>("zoom out").Click();
  Frames(1);
  EXPECT_NEAR(CameraAt().y, content.camera.max.y, 1e-4) << "the camera's box holds the height";
  Press("zoom switch");
  EXPECT_FALSE(Settings().button_zoomIn->activeInHierarchy());
}

TEST_F(SettingsControls, QualityOutsideTheLevelsChoosesLow) {
  Open();
  for (int level : {5, -1, 3}) {
    // Starts from medium on each pass, so that the 0 expected below comes from the bad level and
    // is not left over from the pass before. 3 is the first value past the levels 0 to 2.
    Settings().SetQuality(1);
    Settings().SetQuality(level);
    EXPECT_EQ(Settings().targetQuality, 0) << level;
    EXPECT_EQ(platform.rendering.GetQualityLevel(), 0) << level;
  }
}

TEST_F(SettingsControls, MoveSpeedIsRoundedToTwoPlacesAndNeverBelowItsFloor) {
  Open();
  struct Case {
    float set, shown;
  };
  const float floor = content.settings.moveSpeedFloor;
  // With a floor of zero, the case that sets 0 would pass without any floor being applied.
  ASSERT_GT(floor, 0);
  // The first case lies above the floor and tests the rounding: with a floor of 0.5, say, 1.7345
  // is kept as 1.73. Zero and a negative value come up to the floor, and a huge one comes down to
  // the content's maximum.
  for (const Case& c : {Case{1.2345f + floor, std::round((1.2345f + floor) * 100) / 100}, Case{0, floor},
                        Case{-30, floor}, Case{1e9f, static_cast<float>(content.moveSpeedMax)}}) {
    SCOPED_TRACE(c.set);
    Control<Slider>("move speed").SetValue(c.set);
    Frames(1);
    EXPECT_FLOAT_EQ(Settings().MoveSpeed(), c.shown);
    // The camera must move at the same limited value that the settings report, not at the raw one
    // from the slider.
    EXPECT_FLOAT_EQ(CameraController::current->moveSpeed, c.shown);
  }
  Control<Slider>("move speed").SetValue(3.456f);
  Frames(1);
  EXPECT_EQ(Control<Label>("move speed caption").ShownText(platform.localization), "Camera speed: 3.46");
}

TEST_F(SettingsControls, HiddenInterfaceLeavesTheButtonThatBringsItBack) {
  Open();
  GameObject& hud = *scene->Find("HUD");
  GameObject& back = *Settings().button_showUI;
  EXPECT_FALSE(back.activeSelf()) << "not while the interface is shown";
  // An image made partly transparent comes back fully opaque.
  Image& faded = hud.AddComponent<Image>();
  faded.color.a = 0.4f;
  // Joins the list of images the settings fade. Hiding sets the alpha to 0 and showing sets it to
  // 1, so the 0.4 set here is not restored.
  Settings().allUISetOpacity.emplace_back(&faded);

  OpenPanel();
  Press("show interface switch");
  EXPECT_FALSE(Settings().setting_ShowUI);
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_EQ(faded.color.a, 0);
  Press("close");
  EXPECT_FALSE(Panel().activeSelf());
  ASSERT_TRUE(back.activeInHierarchy()) << "the one control left on the game screen";
  // Every other widget on screen is gone with the HUD.
  int shownButtons = 0;
  // Counts the enabled buttons among all widgets of the scene, so a button outside the HUD that
  // stayed visible would be caught too. The `const_cast` serves only the type test; nothing is
  // changed through it.
  for (const Widget* w : scene->ui().widgets())
    if (w->IsActiveAndEnabled() && ComponentCast<Button>(const_cast<Widget*>(w))) ++shownButtons;
  EXPECT_EQ(shownButtons, 1);
  EXPECT_FALSE(Control<Button>("open settings").IsActiveAndEnabled());

  // Goes through the button itself, the only way back a player has here, and it must hide itself
  // again once the interface is shown.
  back.GetComponent<Button>()->Click();
  Frames(1);
  EXPECT_TRUE(Settings().setting_ShowUI);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_EQ(faded.color.a, 1);
  EXPECT_FALSE(back.activeSelf());
}

TEST_F(SettingsControls, OpeningTheSettingsClosesTheBuildingPanelsAndTheOtherWay) {
  Open();
  OpenPanel();
  EXPECT_TRUE(Panel().activeSelf());
  UIBuilding::current->HiddenAllUIContainers();
  EXPECT_FALSE(Panel().activeSelf()) << "close-all closes the settings too: one panel at a time";
}

TEST_F(SettingsControls, InterfaceScaleGoesToThePlatformInSteps) {
  Open();
  OpenPanel();
  Slider& scale = Control<Slider>("interface scale");
  struct Case {
    float set, kept;
  };
  // Values snap to steps and stay between 0.75 and 2: 1.37 becomes 1.35, 0.1 rises to 0.75 and 9
  // drops to 2. The platform holds the new scale right after `SetValue`, with no frame in between.
  for (const Case& c : {Case{1.37f, 1.35f}, Case{0.1f, 0.75f}, Case{9, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.set);
    scale.SetValue(c.set);
    EXPECT_FLOAT_EQ(platform.interfaceScale, c.kept);
  }
  scale.SetValue(1.5f);
  // The caption drops trailing zeros, showing 1.5 and not 1.50.
  EXPECT_EQ(Control<Label>("interface scale caption").ShownText(platform.localization), "Interface scale: 1.5×");
  // The next scene starts at the platform's scale.
  Open();
  // The slider belongs to the new scene, so its 1.5 can only have come from outside the old one.
  EXPECT_FLOAT_EQ(Control<Slider>("interface scale").value(), 1.5f);
}

}  // namespace
}  // namespace vantor
