#pragma once
// Everything the game asks of the machine, one seam per kind. The application (or a test) owns the
// implementations and hands this bundle to each scene it builds.

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Sprite.h"

namespace vantor {

class Device;
class FileSystem;
class LocalClock;
class HttpClient;
class AdvertService;
class SceneLoader;

struct Screen {
  int width = 1280;
  int height = 720;
};

struct Platform {
  Input input;
  Screen screen;
  Localization localization;
  AudioMixer mixer;
  SpriteAtlas sprites;
  Rendering rendering;
  // The player's own interface scale on top of the display's (px per dp = display × this): set by
  // the settings, kept between runs by the front end together with the language.
  float interfaceScale = 1;
  // Game state draws from `random` (names, looks: they are saved); effects draw from `cosmeticRandom`.
  Random random;
  Random cosmeticRandom{0x5EED};

  AudioDevice* audio = nullptr;
  Device* device = nullptr;
  FileSystem* files = nullptr;
  LocalClock* clock = nullptr;
  HttpClient* http = nullptr;
  AdvertService* adverts = nullptr;
  SceneLoader* scenes = nullptr;
};

}  // namespace vantor
