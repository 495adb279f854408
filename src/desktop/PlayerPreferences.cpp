/*
 * Carries the player's language and interface scale between a JSON file, a plain struct and the
 * platform. Reading falls back to a default for each bad value by itself, so a wrong scale does
 * not lose a good language. Applying checks the values again, and comparing a kept copy with the
 * platform tells whether there is anything new to write.
 */
#include "desktop/PlayerPreferences.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vantor {
namespace {

constexpr uint64_t kLargestFile = 64 * 1024;

std::string PathIn(const std::string& folder) { return folder + "/" + PlayerPreferences::kFileName; }

// Keeps the first problem only: with both values bad, the language is the one reported. The
// caller's string must start empty, or nothing is recorded; null drops the message.
void Note(std::string* problem, const std::string& what) {
  if (problem && problem->empty()) *problem = what;
}

}  // namespace

PlayerPreferences ReadPlayerPreferences(const FileSystem& files, const std::string& folder, std::string* problem) {
  PlayerPreferences out;
  const std::string path = PathIn(folder);
  if (files.KindOf(path) == FileKind::Missing) return out;
  std::string error;
  std::optional<Bytes> bytes = files.ReadFile(path, &error, kLargestFile);
  if (!bytes) {
    Note(problem, path + ": cannot be read (" + error + "); the default language and interface scale are used");
    return out;
  }
  // With exceptions off, malformed text parses to a discarded value, which is not an object, so it
  // leaves by the same branch as a valid array or number.
  const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    Note(problem, path + ": not a JSON object; the default language and interface scale are used");
    return out;
  }
  if (auto it = json.find("language"); it != json.end()) {
    if (it->is_string())
      out.language = it->get<std::string>();
    else
      Note(problem, path + ": /language: expected a language name; the default language is used");
  }
  if (auto it = json.find("interfaceScale"); it != json.end()) {
    // A value of another type becomes NaN and fails the finite test below. Out-of-range numbers
    // are refused, not clamped: 2.5 gives 1, not 2.
    const double scale = it->is_number() ? it->get<double>() : NAN;
    if (std::isfinite(scale) && scale >= PlayerPreferences::kLeast && scale <= PlayerPreferences::kMost)
      out.interfaceScale = static_cast<float>(scale);
    else
      Note(problem, path + ": /interfaceScale: expected a number from 0.75 to 2; the scale 1 is used");
  }
  return out;
}

bool WritePlayerPreferences(FileSystem& files, const std::string& folder, const PlayerPreferences& preferences,
                            std::string* error) {
  nlohmann::ordered_json json;
  json["language"] = preferences.language;
  // The float widens to double exactly and is dumped with enough digits to read back unchanged,
  // which the exact comparison in SamePreferences relies on.
  json["interfaceScale"] = preferences.interfaceScale;
  const std::string text = json.dump(2) + "\n";
  if (!files.IsDirectory(folder) && !files.CreateDirectories(folder, error)) return false;
  return WriteFileDurably(files, PathIn(folder), Bytes(text.begin(), text.end()), error);
}

void ApplyPlayerPreferences(const PlayerPreferences& preferences, Platform& platform) {
  // An empty language means no choice was stored, so the platform keeps its current one.
  if (!preferences.language.empty()) platform.localization.SetCurrentLanguage(preferences.language);
  const float scale = preferences.interfaceScale;
  if (std::isfinite(scale) && scale >= PlayerPreferences::kLeast && scale <= PlayerPreferences::kMost)
    platform.interfaceScale = scale;
}

PlayerPreferences CurrentPlayerPreferences(const Platform& platform) {
  PlayerPreferences out;
  out.language = platform.localization.CurrentLanguage();
  out.interfaceScale = platform.interfaceScale;
  return out;
}

bool SamePreferences(const PlayerPreferences& kept, const Platform& platform) {
  return kept.interfaceScale == platform.interfaceScale && kept.language == platform.localization.CurrentLanguage();
}

}  // namespace vantor
