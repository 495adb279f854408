/*
 * Builds the records and files that the tests feed to the codec, and turns a record into text for
 * comparison. EdgeColony collects extreme and odd values by hand, while PlainColony fills a colony
 * of a chosen size from a seed. SingleNullsFile encodes a nearly empty save, replaces the end of
 * its bytes and can pass the result to WithWorkersListSize, so both depend on the exact layout the
 * writer produces. PeerDump goes the other way, with helpers that write floats as bit patterns and
 * strings as hex. Tests rely on positions and counts in EdgeColony, so changes to its lists can
 * break them.
 */
#include "save/SaveSamples.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string_view>

#include "core/Nrbf.h"
#include "core/VantorSaveCodec.h"

namespace vantor::test {

namespace {

// A braced list comes here and makes an array; a VantorSaveArray argument goes to the other
// overload, which makes text.
VantorSaveArray<float> Floats(std::initializer_list<float> v) { return VantorSaveArray<float>(v); }

std::string Hex32(uint32_t v) {
  char buf[9];
  static const char* digits = "0123456789abcdef";
  // Fills from the last digit backwards, taking the low four bits each time, so leading zeros
  // stay: 10 gives 0000000a.
  for (int i = 7; i >= 0; --i, v >>= 4) buf[i] = digits[v & 15];
  buf[8] = 0;
  return buf;
}
// The bit pattern keeps apart what a decimal or a comparison would blur: -0.0f gives 80000000 and
// 0.0f gives 00000000, and a NaN shows its exact bits.
std::string F(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return Hex32(bits);
}
std::string Floats(const VantorSaveArray<float>& v) {
  if (v.absent) return "null";
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + F(v[i]);
  return s + "]";
}
// Each byte becomes two hex digits, so quotes, line breaks and UTF-8 cannot upset the dump: "Ann"
// gives "416e6e". A missing string is null without quotes, an empty one is a bare pair of quotes.
// The unsigned char keeps c >> 4 within 0 to 15.
std::string S(const std::optional<std::string>& s) {
  if (!s) return "null";
  std::string out = "\"";
  static const char* digits = "0123456789abcdef";
  for (unsigned char c : *s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out + "\"";
}
// Capacity counts the spare slots too: EdgeColony's 10 extensions with 300 spare give 310.
template <class L>
void Shape(std::ostringstream& o, const char* name, const L& list) {
  o << name << ".count=" << list.size() << "\n"
    << name << ".capacity=" << list.size() + static_cast<size_t>(list.spare) << "\n"
    << name << ".version=" << list.version << "\n";
}

}  // namespace

VantorSaveDataCollection EdgeColony() {
  VantorSaveDataCollection r;
  r.systemID = -123456789;
  r.setting_gameTime = std::numeric_limits<int64_t>::max();
  r.setting_moveSpeed = 0.1f;
  r.setting_canZoomView = true;
  r.setting_audio = true;
  r.setting_lightRotation = std::numeric_limits<float>::quiet_NaN();
  r.setting_targetQuality = 2;
  r.setting_cameraPosition = Floats({-0.0f, std::numeric_limits<float>::infinity(), 1e-45f});
  r.game_classPoint = std::numeric_limits<int32_t>::min();
  r.game_dailyReward = -1;
  r.game_tasksFinished = {3, 7, -2};
  r.game_tasksFinished.spare = 1;
  r.game_tasksFinished.version = 3;
  int32_t amount = 1;
  // The assignment binds tighter than the comma, so each field is set before amount goes up: -1,
  // 2, -3 and so on to -15. The values all differ, so two swapped fields would show.
  for (int32_t* a : {&r.resource_tokenTransaction, &r.resource_cloudCredit, &r.resource_uniqueBone, &r.resource_trash,
                     &r.resource_solidAsdium, &r.resource_grits, &r.resource_asdiumOre, &r.resource_corn,
                     &r.resource_roastedCorn, &r.resource_barrel, &r.resource_water, &r.resource_cornOil,
                     &r.resource_bowl, &r.resource_blackOil, &r.resource_grape})
    *a = amount % 2 ? -amount : amount, ++amount;
  r.resource_blackOil = std::numeric_limits<int32_t>::max();

  for (int k = 0; k <= 8; ++k) {
    auto e = std::make_shared<VantorExtensionSaveData>();
    e->systemID = r.systemID;
    e->targetExtension = static_cast<TypeExtension>(k == 8 ? 99 : k);
    e->position = Floats({static_cast<float>(k), -k * 0.5f, 1e6f});
    e->rotation = Floats({0, 0.70710677f, 0, 0.70710677f});
    e->currentHealth = 100 - k;
    e->maxHealth = 100;
    r.extensions.push_back(e);
    // This null lands at index 5, after the extensions 0 to 4, so the later ones sit one index
    // higher than their k.
    if (k == 4) r.extensions.push_back(nullptr);
  }
  r.extensions.spare = 300;  // a run of nulls longer than 255
  r.extensions.version = 17;

  auto rest = std::make_shared<VantorBuildingSaveData>(0);
  rest->systemID = r.systemID;
  rest->targetBuilding = TypeBuilding::RestArea;
  rest->instanceID = -1234;
  rest->currentHealth = 50;
  rest->maxHealth = 80;
  auto kitchen = std::make_shared<VantorBuildingSaveData>(3);
  kitchen->systemID = 42;
  kitchen->targetBuilding = TypeBuilding::Kitchen;
  kitchen->targetResources = {TypeConsumable::RoastedCorn, TypeConsumable::Grits, static_cast<TypeConsumable>(-7)};
  kitchen->instanceID = std::numeric_limits<int32_t>::max();
  kitchen->position = Floats({1.5f, 2.5f, 3.5f});
  // The array lengths need not be 3 and 4: this record has no position floats and five rotation
  // floats, and must come back that way.
  auto odd = std::make_shared<VantorBuildingSaveData>(1);
  odd->targetBuilding = static_cast<TypeBuilding>(77);
  odd->position = {};
  odd->rotation = Floats({1, 2, 3, 4, 5});
  auto bare = std::make_shared<VantorBuildingSaveData>();
  bare->position.absent = true;
  // Leaves the absent position without elements, whatever the new record started with.
  bare->position.clear();
  bare->targetResources.absent = true;
  // The last two nulls are elements, not spare room: the list has 7 entries and, with the 2 spare
  // slots, a capacity of 9. Its size is what tells the two kinds apart.
  r.buildings = {rest, kitchen, odd, nullptr, bare, nullptr, nullptr};
  r.buildings.spare = 2;
  r.buildings.version = 9;

  // The literal is split after \x91 because a hex escape takes every hex digit that follows, and
  // the "a" of "and" is one.
  const char* names[] = {"Ann", "\xC3\x91" "and\xC3\xBA", "\xE5\xB7\xA5\xE4\xBA\xBA \xF0\x9F\x9A\x80", "", ""};
  std::vector<std::optional<std::string>> all(names, names + 5);
  all.push_back(std::string(127, 'a'));    // the longest one-byte length prefix
  all.push_back(std::string(128, 'b'));    // the shortest two-byte one
  all.push_back(std::string(300, 'x'));
  std::string e9000;
  // The length prefix counts bytes, seven bits to each prefix byte. Two prefix bytes reach 16383,
  // enough for 9000 characters but not for their 18000 bytes.
  for (int i = 0; i < 9000; ++i) e9000 += "\xC3\xA9";
  all.push_back(e9000);                    // 18000 bytes: a three-byte prefix
  all.push_back(std::nullopt);
  for (size_t k = 0; k < all.size(); ++k) {
    auto w = std::make_shared<VantorWorkerData>();
    w->systemID = k == 1 ? 7 : r.systemID;
    w->position = Floats({static_cast<float>(k), 0, -static_cast<float>(k)});
    w->rotation = Floats({0, 0, 0, 1});
    w->name = all[k];
    w->maxHealth = 100;
    w->currentHealth = 90 - static_cast<int32_t>(k);
    w->maxEnergy = 60;
    w->currentEnergy = static_cast<int32_t>(k) - 3;
    // Both texts occur missing, empty and filled, independently of each other: worker 4 has an
    // empty rest area and a job, worker 5 has "door2-restarea-1234" and an empty job, and worker 3
    // has neither.
    if (k % 3 == 1) w->targetDoorRestArea = "";
    if (k % 3 == 2) w->targetDoorRestArea = "door" + std::to_string(k % 2 + 1) + "-restarea-1234";
    if (k % 2 == 0) w->targetJob = "door" + std::to_string(k) + "-kitchen2147483647";
    if (k == 5) w->targetJob = "";
    r.workers.push_back(w);
  }
  r.workers[9]->rotation = {};
  r.workers.push_back(r.workers[0]);  // the same record twice
  r.workers.push_back(r.workers[0]);
  r.workers.push_back(nullptr);
  r.workers.spare = 40;
  return r;
}

// The same arguments repeat the same colony with the same standard library. All parts draw from
// one generator in turn, so adding an extension or a draw changes the buildings and workers that
// come after it.
VantorSaveDataCollection PlainColony(int workers, int buildings, int extensions, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> place(-200.0f, 200.0f);
  VantorSaveDataCollection r;
  r.systemID = static_cast<int32_t>(rng());
  r.setting_gameTime = 123456;
  r.setting_moveSpeed = 0.5f;
  r.setting_music = true;
  // Inside braces the draws run from left to right, which fixes which coordinate gets which
  // number; function arguments would not promise that.
  r.setting_cameraPosition = Floats({place(rng), 30.0f, place(rng)});
  for (int t = 0; t < 20; ++t) r.game_tasksFinished.push_back(t * 2);
  r.resource_cloudCredit = 5000;
  for (int i = 0; i < extensions; ++i) {
    auto e = std::make_shared<VantorExtensionSaveData>();
    e->systemID = r.systemID;
    e->targetExtension = static_cast<TypeExtension>(1 + i % 7);
    e->position = Floats({place(rng), 0, place(rng)});
    e->rotation = Floats({0, 0.3826834f, 0, 0.9238795f});
    e->currentHealth = e->maxHealth = 100;
    r.extensions.push_back(e);
  }
  for (int i = 0; i < buildings; ++i) {
    auto kind = static_cast<TypeBuilding>(2 + i % 4);
    auto b = std::make_shared<VantorBuildingSaveData>(kind == TypeBuilding::RestArea ? 0 : 3);
    b->systemID = r.systemID;
    b->targetBuilding = kind;
    for (auto& t : b->targetResources) t = static_cast<TypeConsumable>(1 + rng() % 15);
    b->position = Floats({place(rng), 0, place(rng)});
    b->rotation = Floats({0, 0, 0, 1});
    // The cast comes before the minus, so the negation is signed and the result lies between
    // -999999 and 0.
    b->instanceID = -static_cast<int32_t>(rng() % 1000000);
    b->currentHealth = b->maxHealth = 500;
    r.buildings.push_back(b);
  }
  for (int i = 0; i < workers; ++i) {
    auto w = std::make_shared<VantorWorkerData>();
    w->systemID = r.systemID;
    w->position = Floats({place(rng), 0, place(rng)});
    w->rotation = Floats({0, 0.7071068f, 0, 0.7071068f});
    w->name = "Worker " + std::to_string(i) + " Budi";
    w->maxHealth = w->currentHealth = 100;
    w->maxEnergy = 60;
    w->currentEnergy = static_cast<int32_t>(rng() % 61);
    if (i % 5 != 0) w->targetDoorRestArea = "door" + std::to_string(1 + i % 2) + "-restarea" + std::to_string(i / 8);
    // A job needs a rest area: worker 10 passes the i % 3 test but has none, since 10 % 5 is 0,
    // and so gets no job. Worker 1 gets "door2-kitchen 0".
    if (i % 3 != 0 && w->targetDoorRestArea) w->targetJob = "door" + std::to_string(1 + i % 3) + "-kitchen " + std::to_string(i / 9);
    r.workers.push_back(w);
  }
  return r;
}

// The spare count makes the writer declare an items array of that length, which the single null
// records then fill one by one. The six bytes cut are 0E, its four-byte count and the end record,
// so nulls must be above 255, where the writer uses this long form.
std::vector<uint8_t> SingleNullsFile(uint32_t nulls, bool inList) {
  VantorSaveDataCollection r;
  r.workers.spare = static_cast<int32_t>(nulls);
  std::vector<uint8_t> bytes = *EncodeSave(r);
  // The workers' items array is the last object: its one run of nulls (0E and the count) is
  // followed only by the end of the stream.
  std::vector<uint8_t> out(bytes.begin(), bytes.end() - 6);
  out.resize(out.size() + nulls, static_cast<uint8_t>(nrbf::RecordType::ObjectNull));
  out.push_back(static_cast<uint8_t>(nrbf::RecordType::MessageEnd));
  // With inList the list claims the nulls as its elements; without it the size stays 0 and they
  // are only spare slots.
  return inList ? WithWorkersListSize(std::move(out), static_cast<int32_t>(nulls)) : out;
}

std::vector<uint8_t> WithWorkersListSize(std::vector<uint8_t> file, int32_t size) {
  // The list's size follows its items reference (5 bytes), which follows the list metadata's last
  // member types: the items' element class and its library (4 bytes), then two primitive types.
  std::string_view items = "VantorWorkerData[]";
  // The first match must be the type name in the list's metadata. The size then starts 4 + 2 + 5 =
  // 11 bytes after the text and is overwritten in place, so the file keeps its length.
  auto at = std::search(file.begin(), file.end(), items.begin(), items.end()) - file.begin();
  std::memcpy(file.data() + at + items.size() + 4 + 2 + 5, &size, 4);
  return file;
}

// GoogleTest accepts only letters, digits and underscores here, so "a member renamed" becomes
// "a_member_renamed". Names must also be unique, so texts may not differ in punctuation alone.
std::string CaseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

std::string PeerDump(const VantorSaveDataCollection& r) {
  std::ostringstream o;
  auto b = [](bool v) { return v ? "1" : "0"; };
  o << "systemID=" << r.systemID << "\n";
  o << "setting_theFirst=" << b(r.setting_theFirst) << "\n";
  o << "setting_gameTime=" << r.setting_gameTime << "\n";
  o << "setting_moveSpeed=" << F(r.setting_moveSpeed) << "\n";
  o << "setting_canZoomView=" << b(r.setting_canZoomView) << "\n";
  o << "setting_music=" << b(r.setting_music) << "\n";
  o << "setting_audio=" << b(r.setting_audio) << "\n";
  o << "setting_lightRotation=" << F(r.setting_lightRotation) << "\n";
  o << "setting_targetQuality=" << r.setting_targetQuality << "\n";
  o << "setting_cameraPosition=" << Floats(r.setting_cameraPosition) << "\n";
  o << "game_classPoint=" << r.game_classPoint << "\n";
  o << "game_dailyReward=" << r.game_dailyReward << "\n";
  Shape(o, "game_tasksFinished", r.game_tasksFinished);
  o << "game_tasksFinished=[";
  for (size_t i = 0; i < r.game_tasksFinished.size(); ++i) o << (i ? "," : "") << r.game_tasksFinished[i];
  o << "]\n";
  // The dump prints these by position, without names, in the order in which EdgeColony numbers
  // them.
  int32_t res[] = {r.resource_tokenTransaction, r.resource_cloudCredit, r.resource_uniqueBone, r.resource_trash,
                   r.resource_solidAsdium, r.resource_grits, r.resource_asdiumOre, r.resource_corn,
                   r.resource_roastedCorn, r.resource_barrel, r.resource_water, r.resource_cornOil,
                   r.resource_bowl, r.resource_blackOil, r.resource_grape};
  o << "resources=[";
  for (size_t i = 0; i < std::size(res); ++i) o << (i ? "," : "") << res[i];
  o << "]\n";
  Shape(o, "extensions", r.extensions);
  for (size_t i = 0; i < r.extensions.size(); ++i) {
    const auto& e = r.extensions[i];
    o << "extensions[" << i << "]=";
    if (!e) {
      o << "null\n";
      continue;
    }
    o << e->systemID << " " << static_cast<int32_t>(e->targetExtension) << " " << Floats(e->position) << " "
      << Floats(e->rotation) << " " << e->currentHealth << " " << e->maxHealth << "\n";
  }
  Shape(o, "buildings", r.buildings);
  for (size_t i = 0; i < r.buildings.size(); ++i) {
    const auto& x = r.buildings[i];
    o << "buildings[" << i << "]=";
    if (!x) {
      o << "null\n";
      continue;
    }
    std::string kinds = "null";
    // An absent array prints as null and an empty one as [], so the dump keeps them apart.
    if (!x->targetResources.absent) {
      kinds = "[";
      for (size_t k = 0; k < x->targetResources.size(); ++k)
        kinds += (k ? "," : "") + std::to_string(static_cast<int32_t>(x->targetResources[k]));
      kinds += "]";
    }
    o << x->systemID << " " << static_cast<int32_t>(x->targetBuilding) << " " << Floats(x->position) << " "
      << Floats(x->rotation) << " " << x->instanceID << " " << x->currentHealth << " " << x->maxHealth << " " << kinds
      << "\n";
  }
  Shape(o, "workers", r.workers);
  for (size_t i = 0; i < r.workers.size(); ++i) {
    const auto& w = r.workers[i];
    o << "workers[" << i << "]=";
    if (!w) {
      o << "null\n";
      continue;
    }
    o << w->systemID << " " << Floats(w->position) << " " << Floats(w->rotation) << " " << S(w->name) << " "
      << w->maxHealth << " " << w->currentHealth << " " << w->maxEnergy << " " << w->currentEnergy << " "
      << S(w->targetDoorRestArea) << " " << S(w->targetJob) << "\n";
  }
  return o.str();
}

}  // namespace vantor::test
