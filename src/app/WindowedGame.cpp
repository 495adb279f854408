#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include <SDL.h>

#include "app/ColonySummary.h"
#include "desktop/DesktopDevice.h"
#include "desktop/GameWindow.h"
#include "desktop/GlRenderer.h"
#include "desktop/InputFeed.h"
#include "desktop/InputScript.h"
#include "desktop/PlayerPreferences.h"
#include "desktop/RenderPrep.h"
#include "desktop/Screenshot.h"
#include "desktop/SdlAudioDevice.h"
#include "desktop/WidgetBridge.h"
#include "desktop/WorldLabels.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kLongestFrame = 0.1f;      // seconds; a stall beyond this is not made up
constexpr float kScriptFrame = 0.02f;      // a scripted run steps one fixed step per frame
constexpr double kIdleFrame = 1.0 / 10.0;  // seconds per frame while nobody looks

// The colony as the settings' save button saves it; nothing while the loading screen runs.
void SaveColony(ColonyRunner& runner) {
  bool saved = false;
  const std::string error = runner.SaveColony(saved);
  if (!error.empty()) std::fprintf(stderr, "vantor: %s\n", error.c_str());
}

// The camera's rectangle in fractions of the screen, y from the top (the letterbox keeps it 16:9).
Rect ViewportFractions(const Camera& camera) { return camera.viewportRect; }

// The speakers, and in a scripted run the script's record of every sound started (a refused tap's
// cue among them), which its summary reports.
class ScriptedAudio : public AudioDevice {
 public:
  ScriptedAudio(AudioDevice& speakers, InputScript* script) : speakers_(speakers), script_(script) {}
  void Play(std::string_view clip, float level, bool loop) override {
    if (script_) script_->SoundPlayed(clip, loop);
    speakers_.Play(clip, level, loop);
  }
  void Stop(std::string_view clip) override { speakers_.Stop(clip); }
  void SetLevel(std::string_view clip, float level) override { speakers_.SetLevel(clip, level); }

 private:
  AudioDevice& speakers_;
  InputScript* script_;
};

}  // namespace

int RunWindowedGame(RunnerOptions options, const WindowedOptions& windowOptions) {
  std::optional<InputScript> script;
  WindowOptions wo;
  wo.width = windowOptions.width;
  wo.height = windowOptions.height;
  if (!windowOptions.script.empty()) {
    std::string error;
    script = InputScript::Load(windowOptions.script, error);
    if (!script) {
      std::fprintf(stderr, "vantor: %s\n", error.c_str());
      return 2;
    }
    wo.width = script->windowWidth;
    wo.height = script->windowHeight;
    wo.vsync = false;
    options.seed = script->seed;
    options.realTime = false;
    // A scripted run neither reads the player's save nor leaves one, unless told where to.
    if (options.saveDir.empty()) options.memoryFiles = true;
  }

  std::unique_ptr<GameWindow> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<WidgetBridge> bridge;
  try {
    window = std::make_unique<GameWindow>(wo);
    renderer = std::make_unique<GlRenderer>();
    bridge = std::make_unique<WidgetBridge>();
    if (!bridge->fontProblem().empty()) std::fprintf(stderr, "vantor: %s\n", bridge->fontProblem().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantor: %s (vantor --headless runs the colony without a window)\n", e.what());
    return 1;
  }

  // The player's own folder, identifier and sound. A scripted run keeps the headless device, so that
  // it never touches the player's folder.
  std::unique_ptr<DesktopDevice> device;
  if (!script) {
    device = std::make_unique<DesktopDevice>(options.saveDir);
    if (!device->problem().empty()) std::fprintf(stderr, "vantor: %s\n", device->problem().c_str());
    options.device = device.get();
  }
  SdlAudioDevice speakers;
  ScriptedAudio audio(speakers, script ? &*script : nullptr);
  options.audio = &audio;

  ColonyRunner runner(options);
  if (!runner.error().empty()) {
    std::fprintf(stderr, "vantor: cannot start: %s\n", runner.error().c_str());
    return 1;
  }

  CatchStopSignals();
  InputFeed feed;
  PlayControls controls;
  RenderFrame frame;
  Platform& platform = runner.platform();

  // The language and interface scale of the last run; the settings change them on the platform,
  // and a change is written once the pointer lets go (a slider drag writes once).
  const std::string preferencesFolder = platform.device->PersistentDataPath();
  std::string problem;
  ApplyPlayerPreferences(ReadPlayerPreferences(*platform.files, preferencesFolder, &problem), platform);
  if (!problem.empty()) std::fprintf(stderr, "vantor: %s\n", problem.c_str());
  PlayerPreferences preferences = CurrentPlayerPreferences(platform);
  const auto keepPreferences = [&] {
    if (SamePreferences(preferences, platform)) return;
    preferences = CurrentPlayerPreferences(platform);
    std::string error;
    if (!WritePlayerPreferences(*platform.files, preferencesFolder, preferences, &error))
      std::fprintf(stderr, "vantor: the language and interface scale are not kept: %s\n", error.c_str());
  };
  Input& input = platform.input;
  auto last = Clock::now();
  bool running = true;
  while (running) {
    const auto frameStart = Clock::now();
    feed.BeginFrame(input);
    // Interrupted or terminated from outside (Ctrl-C in the terminal): saved and ended like a close.
    if (StopSignal()) running = false;
    SDL_Event event;
    while (window->NextEvent(event)) {
      if (event.type == SDL_QUIT) running = false;
      // A phone's system may end the app without another word once it is in the background.
      if (event.type == SDL_APP_WILLENTERBACKGROUND) SaveColony(runner);
      feed.Handle(event, input, controls, window->scaleX(), window->scaleY(), !window->ImGuiWantsKeyboard());
    }
    window->Measure();
    platform.screen = {window->drawableWidth(), window->drawableHeight()};

    Camera* camera = runner.scene().mainCamera();
    const Rect viewport = camera ? ViewportPixels(ViewportFractions(*camera), platform.screen.width,
                                                  platform.screen.height)
                                 : Rect{0, 0, static_cast<float>(platform.screen.width),
                                        static_cast<float>(platform.screen.height)};
    bool scriptGoesOn = true;
    if (script) {
      ScriptContext context{&runner.scene(), runner.sceneIndex(), input, feed, controls, runner.seconds(),
                            platform.screen.width, platform.screen.height, viewport};
      scriptGoesOn = script->BeforeFrame(context);
      window->FeedPointer(input.pointerPosition.x, input.pointerPosition.y, input.GetMouseButton(0));
    }
    feed.EndFrame(input);

    // A scripted player's presses reach the interface as the mouse's would.
    if (script)
      window->BeginFrame(input.pointerPosition, input.GetMouseButton(0), input.scrollDelta);
    else
      window->BeginFrame();
    // The interface is drawn from the widgets as the last frame left them; a press on it never
    // reaches the world.
    bridge->SetScale(UiSystem::FitScale(platform.screen.width, platform.screen.height), platform.interfaceScale);
    bridge->Draw(runner.scene());
    runner.scene().ui().overridePointerOver = bridge->PointerOverInterface();

    const auto now = Clock::now();
    const float elapsed = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
    last = now;
    const float dt = script ? kScriptFrame : elapsed;
    if (controls.paused) {
      runner.Frame(0);
    } else {
      for (int i = 0; i < controls.speed; ++i) runner.Frame(dt);
    }
    if (!runner.error().empty()) {
      std::fprintf(stderr, "vantor: %s\n", runner.error().c_str());
      return 1;
    }
    if (runner.platform().headlessDevice.quitRequested || (device && device->QuitRequested())) running = false;
    if (!input.GetMouseButton(0)) keepPreferences();
    if (options.seconds > 0 && runner.seconds() >= options.seconds) running = false;

    renderer->ClearScreen(platform.screen.width, platform.screen.height);
    if (Camera* eye = runner.scene().mainCamera()) {
      const Rect vp = ViewportPixels(ViewportFractions(*eye), platform.screen.width, platform.screen.height);
      PrepareFrame(runner.scene(), *eye, vp, frame);
      renderer->Draw(frame, platform.screen.height);
      DrawWorldLabels(frame, runner.scene().ui().scale(), window->scaleX(), window->scaleY());
    }
    std::optional<std::string> shot = script ? script->TakeScreenshotRequest() : std::nullopt;
    window->EndFrame([&] {
      if (shot) script->ScreenshotWritten(*shot, WriteScreenshot(*shot, platform.screen.width, platform.screen.height));
    });

    if (script && !scriptGoesOn) break;
    // Nobody is looking: a few frames a second keep the colony going without the machine's fans.
    if (!script && window->Idle()) {
      const auto spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < kIdleFrame) std::this_thread::sleep_for(std::chrono::duration<double>(kIdleFrame - spent));
    }
  }

  SaveColony(runner);
  keepPreferences();
  if (script) {
    auto summary = ColonySummary(runner.scene(), options.seed, runner.seconds(), {});
    summary["script"] = script->Report();
    std::printf("%s\n", summary.dump(2).c_str());
    if (!script->error().empty()) {
      std::fprintf(stderr, "vantor: %s\n", script->error().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace vantor
