/*
 * Points the platform's services at the headless members this object owns, and seeds its two
 * random streams.
 */
#include "platform/HeadlessPlatform.h"

namespace vantor {

HeadlessPlatform::HeadlessPlatform(uint64_t seed, bool realFiles) {
  random.Seed(seed);
  // The XOR keeps this seed different from the one above, whatever the seed.
  cosmeticRandom.Seed(seed ^ 0xC05Eull);
  audio = &audioDevice;
  device = &headlessDevice;
  clock = &headlessClock;
  http = &headlessHttp;
  adverts = &localAdverts;
  scenes = &headlessScenes;
  files = realFiles ? static_cast<FileSystem*>(&posixFiles) : static_cast<FileSystem*>(&memoryFiles);
  if (!realFiles) memoryFiles.CreateDirectories(headlessDevice.dataPath, nullptr);
}

}  // namespace vantor
