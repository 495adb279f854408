#pragma once
// A complete platform without a window, sound card or network: what the tests and the headless
// runner use. Files are in memory unless a real folder is asked for.

#include <memory>

#include "platform/Adverts.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/Platform.h"
#include "platform/SceneLoader.h"

namespace vantor {

class HeadlessPlatform : public Platform {
 public:
  // `realFiles`: use the machine's files (the runner) instead of memory (tests).
  explicit HeadlessPlatform(uint64_t seed = 1, bool realFiles = false);
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  HeadlessAudioDevice audioDevice;
  HeadlessDevice headlessDevice;
  HeadlessClock headlessClock;
  HeadlessHttpClient headlessHttp;
  LocalAdvertService localAdverts;
  HeadlessSceneLoader headlessScenes;
  MemoryFileSystem memoryFiles;
  PosixFileSystem posixFiles;
};

}  // namespace vantor
