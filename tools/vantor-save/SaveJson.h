#pragma once
// A save record as JSON and back, for the save inspector. The JSON holds every member under its
// record name, plus "library" (the name the file's record classes carry) and "listShapes" (each
// list's spare capacity and change counter), so that a file dumped and written again is the same
// file. A record that a list holds a second time is {"sameAs": N}, N its first place in the list; a
// string member holding the same string object as an earlier member is {"sameAs": "workers[0].name",
// "text": "Budi"}, and an empty string that is not the one shared empty string is {"text": ""}.
// Floats are numbers that read back to the same bits; NaN and the infinities are the strings
// "NaN", "Infinity" and "-Infinity" ("NaN(0x7fc00000)" for a NaN with other bits than .NET's).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/VantorSaveCodec.h"

namespace vantor {

nlohmann::ordered_json SaveToJson(const DecodedSave& save);

// The save the JSON describes, or nothing with the first problem and its place ("workers[2].name:
// expected a string or null") in `error`. Members may not be missing or unknown; "library" and
// "listShapes" may be left out (the game's library; no spare capacity, counter 0).
std::optional<DecodedSave> SaveFromJson(const nlohmann::json& json, std::string* error);

}  // namespace vantor
