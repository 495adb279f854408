/*
 * Samples the stock of each catalog resource at a fixed interval of game time, together with what
 * was made and used in between, and keeps the samples in a file across sessions. Start builds one
 * ring per resource and loads the file, FixedUpdate adds to the rings, and OnDestroy writes them
 * back. The rings share head_ and count_, so they must have equal sizes and be written in the same
 * step. Encode and Decode must agree field by field, and the order of the tracks is part of the
 * format.
 */
#include "market/VantorStorageHistory.h"

#include <algorithm>
#include <cmath>

#include "core/VantorConsumables.h"
#include "core/VantorInt32.h"
#include "core/VantorManager.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// The file: "VSTH", version, the sampling (seconds per sample, ring size), the samples held, the
// colony's play time at the newest, the resources; then per resource its kind and its samples,
// oldest first (amount, made, used); then an FNV-1a sum of everything before it. Little-endian.
constexpr uint8_t kMagic[4] = {'V', 'S', 'T', 'H'};
// Decode refuses any other number, so a change of layout needs a new one here; older files then
// give way to an empty history.
constexpr uint32_t kVersion = 1;
// Together with kMostSamples this bounds the length computed in Decode: 1024 * (4 + 1048576 * 12)
// is about 12.9 billion, which a 64-bit size_t holds.
constexpr uint32_t kMostKinds = 1024;
constexpr uint32_t kMostSamples = 1u << 20;
constexpr uint64_t kLargestFile = 64u << 20;
// The colony's save, beside which the history is kept.
constexpr const char* kColonySave = "data.vantor";

uint32_t Sum(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 16777619u;
  }
  return hash;
}

// Shifting the bytes out one by one gives the same file whatever the byte order of the machine.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads forward through bytes it does not own, so the buffer must outlive it. A read past the end
// returns false.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Get32(uint32_t& v) {
    // at_ never passes size_, so this subtraction cannot wrap.
    if (size_ - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[at_++]) << (8 * i);
    return true;
  }
  bool GetInt(int32_t& v) {
    uint32_t u = 0;
    if (!Get32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Get64(int64_t& v) {
    uint32_t lo = 0, hi = 0;
    if (!Get32(lo) || !Get32(hi)) return false;
    // The low half comes first, matching the order in which Put64 writes.
    v = static_cast<int64_t>(static_cast<uint64_t>(hi) << 32 | lo);
    return true;
  }
  size_t left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Always returns false, so a caller can record the reason and fail in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

void VantorStorageHistory::Start() {
  tracks_.clear();
  // At least one slot, because the ring arithmetic divides by this size.
  const auto kept = static_cast<size_t>(std::max(samplesKept, 1));
  if (const VantorConsumables* catalog = VantorConsumables::current.get())
    for (const VantorDataConsumable& record : catalog->consumables) {
      // A repeated kind keeps its first place. The catalog's order becomes the order of the
      // tracks, so reordering the catalog makes an existing file count as one for other resources.
      if (record.typeConsumable == TypeConsumable::None || Find(record.typeConsumable)) continue;
      Track& track = tracks_.emplace_back();
      track.kind = record.typeConsumable;
      track.ring.resize(kept);
    }
  Clear();
  ready_ = true;
  Load();  // a colony without one, or with one that is not its own, starts with an empty history
}

// Starts counting from the present stock, so that what the colony already owns is not taken as
// made. The old samples stay in the rings, but a count_ of 0 hides them.
void VantorStorageHistory::Clear() {
  const VantorManager* manager = VantorManager::current.get();
  for (Track& track : tracks_) {
    track.last = manager ? manager->GetDataResource(track.kind) : 0;
    track.made = track.used = 0;
  }
  head_ = count_ = 0;
  sinceSample_ = 0;
  lastSampleTime_ = ColonyTime();
  ++revision_;
}

int64_t VantorStorageHistory::ColonyTime() const {
  const VantorManager* manager = VantorManager::current.get();
  return manager ? manager->gameTime : 0;
}

VantorStorageHistory::Track* VantorStorageHistory::Find(TypeConsumable kind) {
  for (Track& track : tracks_)
    if (track.kind == kind) return &track;
  return nullptr;
}

const VantorStorageHistory::Track* VantorStorageHistory::Find(TypeConsumable kind) const {
  for (const Track& track : tracks_)
    if (track.kind == kind) return &track;
  return nullptr;
}

void VantorStorageHistory::FixedUpdate() {
  const VantorManager* manager = VantorManager::current.get();
  if (!ready_ || !manager || tracks_.empty()) return;
  for (Track& track : tracks_) {
    // Only the net change between two fixed steps is seen: 5 gained and 3 spent within one step
    // count as 2 made and 0 used. The difference is taken in 64 bits because two int32_t values
    // can lie further apart than an int32_t holds.
    const int32_t now = manager->GetDataResource(track.kind);
    const int64_t change = static_cast<int64_t>(now) - track.last;
    if (change > 0) track.made += change;
    if (change < 0) track.used -= change;
    track.last = now;
  }
  // Counted in whole microseconds of game time, as the play clock counts, so that fifty steps of
  // 0.02 s make one second exactly and a minute is always the same number of steps.
  sinceSample_ += std::llround(static_cast<double>(scene().time().fixedDeltaTime) * 1e6);
  const int64_t every = int64_t{std::max(sampleSeconds, 1)} * 1000000;
  if (sinceSample_ < every) return;
  // The remainder is carried over rather than dropped. With one-second samples and steps of 0.03
  // s, the 34th step reaches 1.02 s and leaves 0.02 s for the next sample, so the sampling does
  // not drift.
  sinceSample_ -= every;
  for (Track& track : tracks_) {
    // Every track writes to the same slot, so head_ may move only after this loop.
    track.ring[head_] = {track.last, ClampedInt32(track.made), ClampedInt32(track.used)};
    track.made = track.used = 0;
  }
  const size_t kept = tracks_.front().ring.size();
  head_ = (head_ + 1) % kept;
  // Once the rings are full the count stays put, and each new sample overwrites the oldest.
  count_ = std::min(count_ + 1, kept);
  lastSampleTime_ = ColonyTime();
  ++revision_;
}

void VantorStorageHistory::OnDestroy() {
  // A history that never got as far as loading must not overwrite the file.
  if (!ready_) return;
  // Kept beside a saved colony only: after the coordinate center's reset emptied the folder, or
  // for a colony never saved, there is nothing to keep it with.
  const Platform& platform = scene().platform();
  if (!platform.device || !platform.files) return;
  if (platform.files->KindOf(platform.device->PersistentDataPath() + "/" + kColonySave) != FileKind::Regular) return;
  Save();
}

std::vector<TypeConsumable> VantorStorageHistory::Kinds() const {
  std::vector<TypeConsumable> kinds;
  for (const Track& track : tracks_) kinds.push_back(track.kind);
  return kinds;
}

StorageSample VantorStorageHistory::At(TypeConsumable kind, size_t i) const {
  const Track* track = Find(kind);
  if (!track || i >= count_) return {};
  const size_t kept = track->ring.size();
  // Index 0 is the oldest sample. In a full ring of 5 with head_ at 2, i = 0 gives slot 2 and i =
  // 4 gives slot 1, the newest. Adding kept before subtracting count_ keeps the unsigned sum from
  // wrapping.
  return track->ring[(head_ + kept - count_ + i) % kept];
}

std::string VantorStorageHistory::FilePath() const {
  const Device* device = scene().platform().device;
  return (device ? device->PersistentDataPath() : std::string(".")) + "/" + kFileName;
}

std::vector<uint8_t> VantorStorageHistory::Encode() const {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put32(out, kVersion);
  Put32(out, static_cast<uint32_t>(sampleSeconds));
  Put32(out, static_cast<uint32_t>(samplesKept));
  Put32(out, static_cast<uint32_t>(count_));
  Put64(out, static_cast<uint64_t>(lastSampleTime_));
  Put32(out, static_cast<uint32_t>(tracks_.size()));
  for (const Track& track : tracks_) {
    Put32(out, static_cast<uint32_t>(track.kind));
    // At unrolls the ring, so the file does not depend on where head_ stood.
    for (size_t i = 0; i < count_; ++i) {
      const StorageSample s = At(track.kind, i);
      Put32(out, static_cast<uint32_t>(s.amount));
      Put32(out, static_cast<uint32_t>(s.made));
      Put32(out, static_cast<uint32_t>(s.used));
    }
  }
  // The sum is worked out before its own bytes are appended, so it covers everything but itself.
  Put32(out, Sum(out.data(), out.size()));
  return out;
}

bool VantorStorageHistory::Decode(const std::vector<uint8_t>& bytes, int64_t colonyTime, std::string* error) {
  // The length test also protects the subtractions of 4 below, which would wrap on a shorter file.
  if (bytes.size() < sizeof kMagic + 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    return Fail(error, "not a storage history");
  Reader sum(bytes.data() + bytes.size() - 4, 4);
  uint32_t stored = 0;
  sum.Get32(stored);
  if (stored != Sum(bytes.data(), bytes.size() - 4)) return Fail(error, "damaged (its sum does not match)");
  Reader in(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic - 4);
  uint32_t version = 0, samples = 0, kinds = 0;
  int32_t seconds = 0, kept = 0;
  int64_t newest = 0;
  if (!in.Get32(version) || !in.GetInt(seconds) || !in.GetInt(kept) || !in.Get32(samples) || !in.Get64(newest) ||
      !in.Get32(kinds))
    return Fail(error, "cut short");
  if (version != kVersion) return Fail(error, "of another version (" + std::to_string(version) + ")");
  // Samples carry no times of their own; their spacing is the interval, so another interval would
  // misplace them. A different ring size is accepted, and only the newest samples that fit are
  // taken.
  if (seconds != sampleSeconds) return Fail(error, "sampled every " + std::to_string(seconds) + " s, not every " +
                                                       std::to_string(sampleSeconds) + " s");
  if (samples > kMostSamples || kinds > kMostKinds || kept <= 0 || samples > static_cast<uint32_t>(kept))
    return Fail(error, "of impossible size");
  // For 2 kinds of 3 samples this must be 2 * (4 + 36) = 80 bytes. The exact match is why the
  // reads further down need no checks.
  if (in.left() != static_cast<size_t>(kinds) * (4 + size_t{samples} * 12)) return Fail(error, "of the wrong length");
  if (kinds != tracks_.size()) return Fail(error, "for other resources");
  // Samples taken after the colony was saved (it ran on and closed unsaved) went with that time:
  // the colony comes back at its saved play time, and its history with it.
  uint32_t after = 0;
  if (newest > colonyTime) {
    // Rounded up, so that no sample later than the colony's time survives. With 60 s samples,
    // newest 1000 and colony time 930, (70 + 59) / 60 = 2 drops the samples at 1000 and 940 and
    // keeps the one at 880.
    const int64_t late = (newest - colonyTime + sampleSeconds - 1) / sampleSeconds;
    if (late >= samples) return Fail(error, "later than the colony's play time (another colony's)");
    after = static_cast<uint32_t>(late);
  }

  // Read whole before anything changes: the newest samples the rings hold.
  const uint32_t usable = samples - after;
  const size_t take = std::min<size_t>(usable, tracks_.empty() ? 0 : tracks_.front().ring.size());
  std::vector<StorageSample> read;
  read.reserve(static_cast<size_t>(kinds) * take);
  for (const Track& track : tracks_) {
    int32_t kind = 0;
    in.GetInt(kind);
    if (kind != static_cast<int32_t>(track.kind)) return Fail(error, "for other resources");
    for (uint32_t i = 0; i < samples; ++i) {
      StorageSample s;
      in.GetInt(s.amount);
      in.GetInt(s.made);
      in.GetInt(s.used);
      // With 10 samples, 2 of them too late, and rings of 5, usable is 8 and take is 5, so samples
      // 3 to 7 are kept.
      if (i >= usable - take && i < usable) read.push_back(s);
    }
  }
  // Nothing can fail from here on. Clear resets count_ and head_, so they are set after it.
  Clear();
  // The samples lie track after track, each track's share starting at t * take.
  for (size_t t = 0; t < tracks_.size(); ++t)
    std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(t * take), take, tracks_[t].ring.begin());
  count_ = take;
  // A full ring wraps to 0, the slot of the oldest sample, which is the next to be overwritten.
  head_ = take % (tracks_.empty() ? 1 : tracks_.front().ring.size());
  lastSampleTime_ = newest - int64_t{after} * sampleSeconds;
  return true;
}

bool VantorStorageHistory::Save(std::string* error) const {
  FileSystem* files = scene().platform().files;
  if (!files) return Fail(error, "no files");
  std::string why;
  if (!WriteFileDurably(*files, FilePath(), Encode(), &why)) return Fail(error, FilePath() + ": " + why);
  return true;
}

// The manager's play time must already be in place, since Decode measures the file against it; too
// early a call would make good samples look late.
bool VantorStorageHistory::Load(std::string* error) {
  const FileSystem* files = scene().platform().files;
  if (!files) return Fail(error, "no files");
  std::string why;
  const std::optional<Bytes> bytes = files->ReadFile(FilePath(), &why, kLargestFile);
  if (!bytes) return Fail(error, FilePath() + ": " + why);
  if (!Decode(*bytes, ColonyTime(), &why)) {
    // Decode leaves the history untouched when it refuses a file, so it is emptied here. A file
    // that cannot be read returns earlier and changes nothing.
    Clear();
    return Fail(error, FilePath() + ": " + why);
  }
  return true;
}

}  // namespace vantor
