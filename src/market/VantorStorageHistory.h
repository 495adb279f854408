#pragma once
// The storage's history, which the storage view draws as graphs: for every resource, each game
// minute, its amount at the minute's end and how much of it was made and used during the minute,
// for the last few game hours. A scene singleton.
//
// Fed by the ledger: every fixed step it reads each amount and books a rise as made and a fall as
// used (a unit made and used within the same fiftieth of a second cancels out). The samples live
// in fixed rings, one per resource, made once when the colony starts; nothing is allocated after.
//
// It is not in the colony's save file: it is kept beside it, in "storage-history.bin" in the
// persistent data folder, written whole (a temporary file of its own, synced, renamed over the
// old one) when the storage view opens and when the colony scene ends with its colony saved. A
// missing or damaged file, or one that cannot be this colony's (sampled otherwise, for other
// resources, or wholly later than the colony's play time), starts the history empty and touches
// nothing else. Samples later than the restored colony's play time (it ran on after its last save
// and closed unsaved) are left out: the history comes back to the time the colony comes back to.

#include <cstdint>
#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

struct StorageSample {
  int32_t amount = 0;  // at the end of the minute
  int32_t made = 0;    // units that came in during it
  int32_t used = 0;    // units that went out during it
  bool operator==(const StorageSample&) const = default;
};

class VantorStorageHistory : public ComponentOf<VantorStorageHistory> {
 public:
  static inline Ref<VantorStorageHistory> current;
  static constexpr const char* kFileName = "storage-history.bin";

  int32_t sampleSeconds = 60;  // game seconds per sample [Limit: > 0] (scene data)
  int32_t samplesKept = 240;   // samples each ring holds [Limit: > 0] (scene data)

  void Awake() override { current = this; }
  // After the colony's restore (the manager starts first): the rings, the amounts to count from,
  // then the file.
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The resources followed, in catalog order, each kind once.
  std::vector<TypeConsumable> Kinds() const;
  // Samples each ring holds now (the same for every kind), at most samplesKept.
  size_t count() const { return count_; }
  // Grows by one with every sample taken or history read: a view redraws when it changed.
  uint64_t revision() const { return revision_; }
  // Sample `i` of `kind`, 0 the oldest; an empty sample for a kind not followed or `i` past count().
  StorageSample At(TypeConsumable kind, size_t i) const;

  // The history file in the persistent data folder.
  std::string FilePath() const;
  // Writes the file; false, with the reason in *error, when it could not be made durable (the
  // previous file is then as it was).
  bool Save(std::string* error = nullptr) const;
  // Reads the file into the rings; false, with the history empty and the reason in *error, when
  // there is none or it cannot be used.
  bool Load(std::string* error = nullptr);
  // The file's bytes, and back; Decode takes the samples up to play time `colonyTime` (game
  // seconds) of a history that could be this colony's, and changes nothing otherwise.
  std::vector<uint8_t> Encode() const;
  bool Decode(const std::vector<uint8_t>& bytes, int64_t colonyTime, std::string* error);

 private:
  struct Track {
    TypeConsumable kind = TypeConsumable::None;
    int32_t last = 0;           // the amount at the last fixed step
    int64_t made = 0, used = 0;  // so far in this minute
    std::vector<StorageSample> ring;
  };
  void Clear();
  Track* Find(TypeConsumable kind);
  const Track* Find(TypeConsumable kind) const;
  int64_t ColonyTime() const;

  std::vector<Track> tracks_;
  size_t head_ = 0;   // the slot the next sample goes in
  size_t count_ = 0;
  int64_t sinceSample_ = 0;      // microseconds of game time since the last sample
  int64_t lastSampleTime_ = 0;   // the colony's play time (s) at the newest sample
  uint64_t revision_ = 0;
  bool ready_ = false;
};

}  // namespace vantor
