#pragma once
// The player's choices that the save file has no place for: the language and the interface scale.
// They live in a small file of their own, "preferences.json", in the persistent data folder; the
// game sets them on the platform (Localization, Platform::interfaceScale) and the front end reads
// the file at start and writes it when they change.

#include <string>

#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace vantor {

struct PlayerPreferences {
  std::string language;  // a language name of the translation table; empty: the table's first
  float interfaceScale = 1;
  static constexpr float kLeast = 0.75f, kMost = 2.0f;
  static constexpr const char* kFileName = "preferences.json";
};

// The file in `folder`. A missing file gives the defaults quietly; an unreadable or malformed one,
// or a value out of its range, gives the default for what is wrong and says so in *problem.
PlayerPreferences ReadPlayerPreferences(const FileSystem& files, const std::string& folder, std::string* problem);
// Replaces the file whole (a failure leaves the old one); false with *error on failure.
bool WritePlayerPreferences(FileSystem& files, const std::string& folder, const PlayerPreferences& preferences,
                            std::string* error);

// Onto the platform: a language the table does not have is left as it is.
void ApplyPlayerPreferences(const PlayerPreferences& preferences, Platform& platform);
// What the platform holds now.
PlayerPreferences CurrentPlayerPreferences(const Platform& platform);
bool SamePreferences(const PlayerPreferences& kept, const Platform& platform);

}  // namespace vantor
