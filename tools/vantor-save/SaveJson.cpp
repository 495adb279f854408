/*
 * Turns a decoded save into JSON and back, keeping what the plain values alone would lose: the
 * bits of floats, null against empty lists, and which records and strings are one shared object.
 * SaveToJson walks the record and writes a later holder of a shared object as a reference to the
 * first. SaveFromJson hands the JSON to a Reader, which asks for members by name, rebuilds the
 * sharing and throws a Problem at the first mistake. Both directions must visit workers and their
 * strings in the same order, because a reference may only name something that came earlier.
 */
#include "SaveJson.h"

#include <charconv>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>

namespace vantor {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr uint32_t kDotNetNaN = 0xFFC00000u;  // float.NaN as .NET writes it

// Floats are compared by their bits here, because == would call 0 and -0 the same and a NaN
// different from itself.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}
float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

// --- To JSON.

ordered_json Float(float f) {
  if (std::isnan(f)) {
    if (Bits(f) == kDotNetNaN) return "NaN";
    char buf[32];
    // Always eight hex digits, the form that Reader::Float scans back.
    std::snprintf(buf, sizeof buf, "NaN(0x%08x)", Bits(f));
    return buf;
  }
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest decimal that reads back as this float, if it survives the trip through a double.
  char buf[64];
  // For 0.1f this gives "0.1", so the JSON shows 0.1 and not 0.10000000149011612. to_chars writes
  // no terminator, and strtod needs one, hence the next line.
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  *end = 0;
  double d = std::strtod(buf, nullptr);
  // Going through a double rounds twice and could end on a neighbouring float. In that case the
  // float itself is widened, which is exact but may print more digits.
  if (Bits(static_cast<float>(d)) == Bits(f)) return d;
  return static_cast<double>(f);
}

ordered_json Floats(const VantorSaveArray<float>& v) {
  // A null array becomes null and an empty one becomes [], so the two stay apart when read back.
  if (v.absent) return nullptr;
  ordered_json a = ordered_json::array();
  for (float f : v) a.push_back(Float(f));
  return a;
}

// Enum values go out as plain numbers, so a value that has no enumerator also survives the round
// trip.
template <class E>
ordered_json Kinds(const VantorSaveArray<E>& v) {
  if (v.absent) return nullptr;
  ordered_json a = ordered_json::array();
  for (E k : v) a.push_back(static_cast<int32_t>(k));
  return a;
}

ordered_json Extension(const VantorExtensionSaveData& e) {
  ordered_json j;
  j["systemID"] = e.systemID;
  j["targetExtension"] = static_cast<int32_t>(e.targetExtension);
  j["position"] = Floats(e.position);
  j["rotation"] = Floats(e.rotation);
  j["currentHealth"] = e.currentHealth;
  j["maxHealth"] = e.maxHealth;
  return j;
}

ordered_json Building(const VantorBuildingSaveData& b) {
  ordered_json j;
  j["systemID"] = b.systemID;
  j["targetBuilding"] = static_cast<int32_t>(b.targetBuilding);
  j["position"] = Floats(b.position);
  j["rotation"] = Floats(b.rotation);
  j["instanceID"] = b.instanceID;
  j["currentHealth"] = b.currentHealth;
  j["maxHealth"] = b.maxHealth;
  j["targetResources"] = Kinds(b.targetResources);
  return j;
}

// String members that the file shares otherwise than the game would write them: a member holding
// the same string object as an earlier one is {"sameAs": "workers[0].targetJob", "text": ...}, an
// empty string that is not the one shared empty string is {"text": ""}; every other member is a
// plain string (or null).
class SharedStringsOut {
 public:
  // Keeps only a reference to the map, which has to outlive this object. The map is keyed by the
  // address of the string member, so Text must be given the members of the decoded save itself; a
  // copy of a record would not be found.
  explicit SharedStringsOut(const SharedStrings& shared) : shared_(shared) {}
  ordered_json Text(const std::optional<std::string>& s, const std::string& place) {
    if (!s) return nullptr;
    auto it = shared_.find(&s);
    if (it == shared_.end()) return *s;
    // The first holder of a shared string is mapped to itself. Its place is noted for the later
    // holders, and its text is written plainly unless it is empty, as a plain "" would mean the
    // common empty string.
    if (it->second == &s) {
      places_.emplace(&s, place);
      if (!s->empty()) return *s;
      ordered_json own;
      own["text"] = "";
      return own;
    }
    auto first = places_.find(it->second);
    if (first == places_.end()) return *s;  // the first holder comes first in every file read
    ordered_json same;
    same["sameAs"] = first->second;
    same["text"] = *s;
    return same;
  }

 private:
  const SharedStrings& shared_;
  // Place of each first holder already written, by the member's address.
  std::unordered_map<const std::optional<std::string>*, std::string> places_;
};

// Name, rest area and job are passed to Text in the order in which Read takes them. With another
// order here, a "sameAs" could name a member that the reader has not reached yet.
ordered_json Worker(const VantorWorkerData& w, const std::string& place, SharedStringsOut& strings) {
  ordered_json j;
  j["systemID"] = w.systemID;
  j["position"] = Floats(w.position);
  j["rotation"] = Floats(w.rotation);
  j["name"] = strings.Text(w.name, place + ".name");
  j["maxHealth"] = w.maxHealth;
  j["currentHealth"] = w.currentHealth;
  j["maxEnergy"] = w.maxEnergy;
  j["currentEnergy"] = w.currentEnergy;
  j["targetDoorRestArea"] = strings.Text(w.targetDoorRestArea, place + ".targetDoorRestArea");
  j["targetJob"] = strings.Text(w.targetJob, place + ".targetJob");
  return j;
}

// A record the list holds again is {"sameAs": index of its first place}. `toJson` is given the
// record and its place ("workers[3]").
template <class T, class F>
ordered_json Records(const VantorSaveList<std::shared_ptr<T>>& list, const char* name, F toJson) {
  if (list.absent) return nullptr;
  ordered_json a = ordered_json::array();
  // Keyed by the object and not by its content: two separate records with equal values are both
  // written in full.
  std::unordered_map<const T*, size_t> first;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& r = list[i];
    if (!r) {
      a.push_back(nullptr);
      continue;
    }
    // emplace leaves an existing entry alone, so the index stays that of the first place. A list
    // A, null, A, A gives A, null and twice {"sameAs": 0}; nulls count as places too.
    auto [it, added] = first.emplace(r.get(), i);
    if (added) {
      a.push_back(toJson(*r, std::string(name) + "[" + std::to_string(i) + "]"));
    } else {
      ordered_json same;
      same["sameAs"] = it->second;
      a.push_back(same);
    }
  }
  return a;
}

// Written for a null list as well; ListShape takes that back only while both numbers are 0.
template <class L>
ordered_json Shape(const L& list) {
  ordered_json j;
  j["spare"] = list.spare;
  j["version"] = list.version;
  return j;
}

// The fifteen amounts, in file order.
template <class R>
auto Amounts(R& r) {
  // One table serves both directions: with a const record the pointers are to const and SaveToJson
  // reads through them, otherwise Read writes through them. The size must match the rows, as a
  // missing row would leave a null name and pointer at the end.
  return std::array<std::pair<const char*, decltype(&r.resource_grape)>, 15>{{
      {"resource_tokenTransaction", &r.resource_tokenTransaction},
      {"resource_cloudCredit", &r.resource_cloudCredit},
      {"resource_uniqueBone", &r.resource_uniqueBone},
      {"resource_trash", &r.resource_trash},
      {"resource_solidAsdium", &r.resource_solidAsdium},
      {"resource_grits", &r.resource_grits},
      {"resource_asdiumOre", &r.resource_asdiumOre},
      {"resource_corn", &r.resource_corn},
      {"resource_roastedCorn", &r.resource_roastedCorn},
      {"resource_barrel", &r.resource_barrel},
      {"resource_water", &r.resource_water},
      {"resource_cornOil", &r.resource_cornOil},
      {"resource_bowl", &r.resource_bowl},
      {"resource_blackOil", &r.resource_blackOil},
      {"resource_grape", &r.resource_grape},
  }};
}

// --- From JSON. A problem is thrown as Problem and caught at the top.

struct Problem {
  std::string message;
};

// Holds the strings met so far, and Read moves the sharing map out at its end, so one Reader
// serves one document.
class Reader {
 public:
  // Members of `object`, all required and none unknown.
  class Members {
   public:
    // A value that is not an object is refused here, before a member is looked up in it.
    Members(Reader& reader, const json& object, std::string path, std::set<std::string> optional = {})
        : reader_(reader), object_(object), path_(std::move(path)), optional_(std::move(optional)) {
      if (!object.is_object()) reader_.Fail(path_, "expected an object");
    }
    ~Members() = default;
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    // Notes the name as known even when the member is missing. Null comes back only for an
    // optional name; the helpers below dereference the result at once and are therefore for
    // required members.
    const json* Get(const std::string& name) {
      seen_.insert(name);
      auto it = object_.find(name);
      if (it == object_.end()) {
        if (optional_.count(name)) return nullptr;
        reader_.Fail(path_, "missing member \"" + name + "\"");
      }
      return &*it;
    }
    // Builds the place shown in messages: "workers[2]" and "name" give "workers[2].name", while a
    // member of the root is just its name.
    std::string Path(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
    // To be called after the last Get, since a member not asked for by then counts as unknown. It
    // is a call of its own because it throws, which a destructor must not do.
    void Done() {
      for (const auto& [key, value] : object_.items())
        if (!seen_.count(key)) reader_.Fail(path_, "unknown member \"" + key + "\"");
    }

    int32_t Int(const std::string& name) { return reader_.Int32(*Get(name), Path(name)); }
    int64_t Long(const std::string& name) { return reader_.Int64(*Get(name), Path(name)); }
    bool Bool(const std::string& name) {
      const json& v = *Get(name);
      if (!v.is_boolean()) reader_.Fail(Path(name), "expected true or false");
      return v.get<bool>();
    }
    float Float(const std::string& name) { return reader_.Float(*Get(name), Path(name)); }
    // Takes an array of whatever length it has; the number of elements is not checked.
    VantorSaveArray<float> Floats(const std::string& name) {
      const json& v = *Get(name);
      VantorSaveArray<float> out;
      out.absent = v.is_null();
      if (out.absent) return out;
      if (!v.is_array()) reader_.Fail(Path(name), "expected an array of numbers or null");
      for (size_t i = 0; i < v.size(); ++i) out.push_back(reader_.Float(v[i], Path(name) + "[" + std::to_string(i) + "]"));
      return out;
    }
    std::optional<std::string> Text(const std::string& name) {
      const json& v = *Get(name);
      if (v.is_null()) return std::nullopt;
      if (!v.is_string()) reader_.Fail(Path(name), "expected a string or null");
      return v.get<std::string>();
    }

   private:
    Reader& reader_;
    const json& object_;
    std::string path_;
    std::set<std::string> optional_;
    std::set<std::string> seen_;
  };

  [[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw Problem{path.empty() ? what : path + ": " + what};
  }

  int64_t Int64(const json& v, const std::string& path) {
    // The parser stores whole numbers without a minus sign as unsigned, so those are checked
    // against the signed limit: 9223372036854775807 passes and 9223372036854775808 is refused.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return static_cast<int64_t>(v.get<uint64_t>());
    // is_number_integer is also true for unsigned values, so without the second test a number too
    // large from above would wrap to a negative one. A number such as 1.0 counts as floating point
    // and is refused.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    Fail(path, "expected a whole number");
  }
  int32_t Int32(const json& v, const std::string& path) {
    int64_t n = Int64(v, path);
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      Fail(path, "out of the range of a 32-bit number");
    return static_cast<int32_t>(n);
  }
  float Float(const json& v, const std::string& path) {
    if (v.is_number()) {
      double d = v.get<double>();
      // Past the largest float by half a step or more, a number would become infinite.
      const double largest = std::numeric_limits<float>::max();
      // The step below the largest float is 2^104, so half a step is 2^103. From there on,
      // rounding to nearest would give infinity.
      if (std::fabs(d) >= largest + std::ldexp(1.0, 103)) Fail(path, "out of the range of a float");
      // The shortest decimal of the largest float, 3.4028235e38, is slightly above it as a double.
      // It has to come back as the largest float, and converting an out-of-range double directly
      // is undefined.
      if (std::fabs(d) > largest) return static_cast<float>(std::copysign(largest, d));
      return static_cast<float>(d);
    }
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      if (s == "NaN") return FromBits(kDotNetNaN);
      if (s == "Infinity") return std::numeric_limits<float>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
      unsigned bits = 0;
      int used = 0;
      // `used` is set only once the closing bracket has matched, and must then equal the whole
      // length, 15 for "NaN(0x7fc00000)", so trailing text is refused. Bits that are no NaN, such
      // as 0x3f800000, are refused too.
      if (std::sscanf(s.c_str(), "NaN(0x%8x)%n", &bits, &used) == 1 && static_cast<size_t>(used) == s.size() &&
          std::isnan(FromBits(bits)))
        return FromBits(bits);
    }
    Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
  }

  // A string member: a plain string or null, or the object form SharedStringsOut writes for one
  // that shares a string object (named by the place of an earlier member with the same text) or is
  // an empty string of its own.
  void SharedText(Members& m, const std::string& name, std::optional<std::string>& member) {
    const json& v = *m.Get(name);
    std::string place = m.Path(name);
    if (!v.is_object()) {
      member = m.Text(name);
    } else {
      // In the object form "text" is required and "sameAs" may be missing.
      Members o(*this, v, place, {"sameAs"});
      const json& text = *o.Get("text");
      if (!text.is_string()) Fail(o.Path("text"), "expected a string");
      member = text.get<std::string>();
      if (const json* same = o.Get("sameAs")) {
        // Only members already read have an entry, so a reference forward, to itself or to a null
        // member finds nothing. A "sameAs" that is not a string is treated the same way.
        auto it = same->is_string() ? stringPlaces_.find(same->get<std::string>()) : stringPlaces_.end();
        if (it == stringPlaces_.end()) Fail(o.Path("sameAs"), "expected the place of an earlier string member");
        const std::optional<std::string>* target = it->second;
        // Each member keeps its own copy of the text and the sharing is recorded beside it, so the
        // two texts must agree. Whoever edits one holder in the JSON has to edit the others as
        // well.
        if (*target != member) Fail(o.Path("text"), "differs from the string at " + it->first);
        auto known = sharedStrings_.find(target);
        // The same as a plain empty string is what a plain empty string is anyway.
        if (known != sharedStrings_.end() || !member->empty()) {
          // References are flattened to the first holder. If C names B and B named A, then C is
          // mapped to A, so a value in the map is always a member that maps to itself, which is
          // what SharedStringsOut::Text tests for. The first emplace changes nothing when the
          // target is known already.
          const std::optional<std::string>* first = known != sharedStrings_.end() ? known->second : target;
          sharedStrings_.emplace(target, first);
          sharedStrings_.emplace(&member, first);
        }
      } else if (member->empty()) {
        // An empty string of its own is a first holder without followers yet, which Text writes as
        // {"text": ""}. A text that is not empty needs no entry and reads like a plain string.
        sharedStrings_.emplace(&member, &member);
      }
      o.Done();
    }
    // Stores the member's address, so the record must stay where it is until the save is done
    // with. Null members get no place.
    if (member) stringPlaces_.emplace(place, &member);
  }

  template <class L>
  void ListShape(Members& shapes, const std::string& name, L& list) {
    const json* s = shapes.Get(name);
    // A list left out of "listShapes" keeps the values it was created with.
    if (!s) return;
    Members m(*this, *s, shapes.Path(name));
    list.spare = m.Int("spare");
    list.version = m.Int("version");
    if (list.spare < 0) Fail(m.Path("spare"), "may not be negative");
    // Needs `absent` to be set, so the list itself must have been read before its shape.
    if (list.absent && (list.spare || list.version)) Fail(shapes.Path(name), "the list is null");
    m.Done();
  }

  template <class T, class F>
  VantorSaveList<std::shared_ptr<T>> Records(Members& root, const std::string& name, F fill) {
    const json& v = *root.Get(name);
    VantorSaveList<std::shared_ptr<T>> out;
    out.absent = v.is_null();
    if (out.absent) return out;
    if (!v.is_array()) Fail(name, "expected an array or null");
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i].is_null()) {
        out.push_back(nullptr);
        continue;
      }
      std::string place = name + "[" + std::to_string(i) + "]";
      // Only an object with "sameAs" as its single member is a reference. With other members
      // beside it, it is read as a record and "sameAs" is refused as unknown.
      if (v[i].is_object() && v[i].size() == 1 && v[i].contains("sameAs")) {
        int64_t at = Int64(v[i]["sameAs"], place + ".sameAs");
        // `out` gets one entry for each element, nulls included, so JSON indices fit it directly.
        // At index 2 only 0 and 1 are allowed, and not if that entry is null. Naming an entry that
        // is itself a reference works, since it holds the same pointer.
        if (at < 0 || static_cast<size_t>(at) >= i || !out[static_cast<size_t>(at)])
          Fail(place + ".sameAs", "expected the index of an earlier record of this list");
        out.push_back(out[static_cast<size_t>(at)]);
        continue;
      }
      // The record is created on the heap before it is filled, because SharedText keeps addresses
      // of its strings. Moving the pointer into the list, or the list into the save, leaves those
      // addresses valid.
      auto record = std::make_shared<T>();
      Members m(*this, v[i], place);
      fill(m, *record);
      m.Done();
      out.push_back(std::move(record));
    }
    return out;
  }

  // Members are taken in the order of the calls below, not in that of the text, so with several
  // mistakes this order decides which one is reported.
  DecodedSave Read(const json& j) {
    DecodedSave out;
    Members root(*this, j, "", {"library", "listShapes"});
    if (const json* lib = root.Get("library")) {
      if (!lib->is_string() || lib->get<std::string>().empty()) Fail("library", "expected a library name");
      out.library = lib->get<std::string>();
    } else {
      out.library = std::string(kVantorSaveLibrary);
    }
    VantorSaveDataCollection& r = out.record;
    r.systemID = root.Int("systemID");
    r.setting_theFirst = root.Bool("setting_theFirst");
    r.setting_gameTime = root.Long("setting_gameTime");
    r.setting_moveSpeed = root.Float("setting_moveSpeed");
    r.setting_canZoomView = root.Bool("setting_canZoomView");
    r.setting_music = root.Bool("setting_music");
    r.setting_audio = root.Bool("setting_audio");
    r.setting_lightRotation = root.Float("setting_lightRotation");
    r.setting_targetQuality = root.Int("setting_targetQuality");
    r.setting_cameraPosition = root.Floats("setting_cameraPosition");
    r.game_classPoint = root.Int("game_classPoint");
    r.game_dailyReward = root.Long("game_dailyReward");
    const json& tasks = *root.Get("game_tasksFinished");
    r.game_tasksFinished.absent = tasks.is_null();
    if (!tasks.is_null() && !tasks.is_array()) Fail("game_tasksFinished", "expected an array of numbers or null");
    for (size_t i = 0; !tasks.is_null() && i < tasks.size(); ++i)
      r.game_tasksFinished.push_back(Int32(tasks[i], "game_tasksFinished[" + std::to_string(i) + "]"));
    // The pairs are copied, but their pointers lead into `r`, so the amounts land in the record.
    for (auto [name, field] : Amounts(r)) *field = root.Int(name);
    r.extensions = Records<VantorExtensionSaveData>(root, "extensions", [&](Members& m, VantorExtensionSaveData& e) {
      e.systemID = m.Int("systemID");
      // Any 32-bit number is accepted and kept, as for the other kinds below; there is no check
      // against the enumerators.
      e.targetExtension = static_cast<TypeExtension>(m.Int("targetExtension"));
      e.position = m.Floats("position");
      e.rotation = m.Floats("rotation");
      e.currentHealth = m.Int("currentHealth");
      e.maxHealth = m.Int("maxHealth");
    });
    r.buildings = Records<VantorBuildingSaveData>(root, "buildings", [&](Members& m, VantorBuildingSaveData& b) {
      b.systemID = m.Int("systemID");
      b.targetBuilding = static_cast<TypeBuilding>(m.Int("targetBuilding"));
      b.position = m.Floats("position");
      b.rotation = m.Floats("rotation");
      b.instanceID = m.Int("instanceID");
      b.currentHealth = m.Int("currentHealth");
      b.maxHealth = m.Int("maxHealth");
      const json& kinds = *m.Get("targetResources");
      b.targetResources.absent = kinds.is_null();
      if (!kinds.is_null() && !kinds.is_array()) Fail(m.Path("targetResources"), "expected an array of numbers or null");
      for (size_t i = 0; !kinds.is_null() && i < kinds.size(); ++i)
        b.targetResources.push_back(
            static_cast<TypeConsumable>(Int32(kinds[i], m.Path("targetResources") + "[" + std::to_string(i) + "]")));
    });
    r.workers = Records<VantorWorkerData>(root, "workers", [&](Members& m, VantorWorkerData& w) {
      w.systemID = m.Int("systemID");
      w.position = m.Floats("position");
      w.rotation = m.Floats("rotation");
      SharedText(m, "name", w.name);
      w.maxHealth = m.Int("maxHealth");
      w.currentHealth = m.Int("currentHealth");
      w.maxEnergy = m.Int("maxEnergy");
      w.currentEnergy = m.Int("currentEnergy");
      SharedText(m, "targetDoorRestArea", w.targetDoorRestArea);
      SharedText(m, "targetJob", w.targetJob);
    });
    // Comes after the four lists, because ListShape compares each shape with the list it belongs
    // to.
    if (const json* shapes = root.Get("listShapes")) {
      Members m(*this, *shapes, "listShapes", {"game_tasksFinished", "extensions", "buildings", "workers"});
      ListShape(m, "game_tasksFinished", r.game_tasksFinished);
      ListShape(m, "extensions", r.extensions);
      ListShape(m, "buildings", r.buildings);
      ListShape(m, "workers", r.workers);
      m.Done();
    }
    root.Done();
    // The map's keys and values point at strings inside the workers' records, which the returned
    // save owns through its lists.
    out.sharedStrings = std::move(sharedStrings_);
    return out;
  }

 private:
  std::unordered_map<std::string, const std::optional<std::string>*> stringPlaces_;  // string members read
  SharedStrings sharedStrings_;
};

}  // namespace

// Gives the members in the order of the assignments, as ordered_json keeps it. The record has to
// be the one that save.sharedStrings points into.
ordered_json SaveToJson(const DecodedSave& save) {
  const VantorSaveDataCollection& r = save.record;
  ordered_json j;
  j["library"] = save.library;
  j["systemID"] = r.systemID;
  j["setting_theFirst"] = r.setting_theFirst;
  j["setting_gameTime"] = r.setting_gameTime;
  j["setting_moveSpeed"] = Float(r.setting_moveSpeed);
  j["setting_canZoomView"] = r.setting_canZoomView;
  j["setting_music"] = r.setting_music;
  j["setting_audio"] = r.setting_audio;
  j["setting_lightRotation"] = Float(r.setting_lightRotation);
  j["setting_targetQuality"] = r.setting_targetQuality;
  j["setting_cameraPosition"] = Floats(r.setting_cameraPosition);
  j["game_classPoint"] = r.game_classPoint;
  j["game_dailyReward"] = r.game_dailyReward;
  if (r.game_tasksFinished.absent) {
    j["game_tasksFinished"] = nullptr;
  } else {
    j["game_tasksFinished"] = ordered_json::array();
    for (int32_t t : r.game_tasksFinished) j["game_tasksFinished"].push_back(t);
  }
  for (auto [name, field] : Amounts(r)) j[name] = *field;
  j["extensions"] = Records(r.extensions, "extensions", [](const auto& e, const std::string&) { return Extension(e); });
  j["buildings"] = Records(r.buildings, "buildings", [](const auto& b, const std::string&) { return Building(b); });
  // One object for the whole list, so that a string shared between two workers is recognised.
  SharedStringsOut strings(save.sharedStrings);
  j["workers"] = Records(r.workers, "workers",
                         [&](const VantorWorkerData& w, const std::string& place) { return Worker(w, place, strings); });
  ordered_json shapes;
  shapes["game_tasksFinished"] = Shape(r.game_tasksFinished);
  shapes["extensions"] = Shape(r.extensions);
  shapes["buildings"] = Shape(r.buildings);
  shapes["workers"] = Shape(r.workers);
  j["listShapes"] = shapes;
  return j;
}

// Returns nothing on failure, with the message in `error` unless that is null; on success `error`
// is left as it was. Other exceptions, such as running out of memory, pass through to the caller.
std::optional<DecodedSave> SaveFromJson(const json& j, std::string* error) {
  try {
    return Reader().Read(j);
  } catch (const Problem& p) {
    if (error) *error = p.message;
  } catch (const json::exception& e) {
    // Errors raised by the JSON library itself carry its own wording and not a place built by
    // Path.
    if (error) *error = e.what();
  }
  return std::nullopt;
}

}  // namespace vantor
