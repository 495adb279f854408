// Writes the save records as a .NET BinaryFormatter writes the same objects, byte for byte: the
// same record forms, the same object ids and the same order. What that writer does, and this one
// copies:
// - Object ids come from one counter that every identity lookup advances, even for an object that
//   already has an id, unless it is the very object looked up last. Value types (the enums) take
//   the counter's value negated. The library takes an id from the same counter.
// - Strings are written inline where first met; a later use of the same string object is a
//   reference. Every empty string in .NET is the one shared empty string; other strings are one
//   object where the caller lists them so (a file read and written again), else each its own.
// - Arrays and class objects are references, written later in the order they were first met.
// - The first object of each class carries the class's metadata; later ones point at it.
#include <cstdint>
#include <new>

#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSchema.h"

namespace vantor {

namespace {

using nrbf::BinaryType;
using nrbf::RecordType;
using savefile::Cls;

constexpr int32_t kLibraryId = 2;  // the root takes 1, its library the next id

// What waits in the queue of objects still to write.
enum class Pending : uint8_t {
  Floats,
  TaskList,
  TaskItems,
  ExtensionList,
  BuildingList,
  WorkerList,
  ExtensionItems,
  BuildingItems,
  WorkerItems,
  Extension,
  Building,
  Worker,
  Kinds,
};

struct Job {
  const void* object;
  int32_t id;
  Pending kind;
};

// The ids of objects met before, by address: open addressing, sized for every element record up
// front (a colony's records are many, and a node per entry costs more than the rest of the writer).
class IdTable {
 public:
  explicit IdTable(size_t expected) {
    size_t n = 64;
    while (n < expected * 2) n *= 2;
    keys_.assign(n, nullptr);
    ids_.assign(n, 0);
  }
  // The id kept for `key` (0: none yet), to read or set.
  int32_t& Slot(const void* key) {
    if (used_ * 2 >= keys_.size()) Grow();
    size_t mask = keys_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (keys_[i] == key) return ids_[i];
      if (!keys_[i]) {
        keys_[i] = key;
        ++used_;
        return ids_[i];
      }
    }
  }

 private:
  static size_t Hash(const void* key) {
    // Records made one after another sit near one another in the table too.
    auto v = reinterpret_cast<uintptr_t>(key);
    return static_cast<size_t>((v >> 4) ^ (v >> 24));
  }
  void Grow() {
    std::vector<const void*> keys = std::move(keys_);
    std::vector<int32_t> ids = std::move(ids_);
    keys_.assign(keys.size() * 2, nullptr);
    ids_.assign(keys.size() * 2, 0);
    used_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i]) Slot(keys[i]) = ids[i];
  }
  std::vector<const void*> keys_;
  std::vector<int32_t> ids_;
  size_t used_ = 0;
};

class Encoder {
 public:
  Encoder(const VantorSaveDataCollection& record, std::string_view library, const SharedStrings* shared)
      : record_(record),
        library_(library),
        shared_(shared && !shared->empty() ? shared : nullptr),
        out_(Estimate(record)),
        known_(record.extensions.size() + record.buildings.size() + record.workers.size() + 1) {
    for (size_t c = 1; c < savefile::kClassCount; ++c) metadata_[c] = Metadata(static_cast<Cls>(c));
    queue_.reserve(16 + 3 * (record.extensions.size() + record.buildings.size() + record.workers.size()));
  }

  std::optional<std::vector<uint8_t>> Run() {
    int32_t rootId = Id(nullptr).first;
    out_.Header(rootId);
    out_.Library(Id(nullptr).first, library_);
    WriteRoot(rootId);
    for (size_t next = 0; next < queue_.size(); ++next) {
      // The records of a large colony are far apart in memory: ask for the next ones early.
      if (next + 8 < queue_.size()) __builtin_prefetch(queue_[next + 8].object);
      Job job = queue_[next];  // a copy: writing it may grow the queue
      Write(job);
    }
    out_.Record(RecordType::MessageEnd);
    if (tooLarge_) return std::nullopt;
    return out_.Take();
  }

 private:
  static size_t Estimate(const VantorSaveDataCollection& r) {
    return 4096 + r.extensions.size() * 110 + r.buildings.size() * 150 + r.workers.size() * 190 +
           r.game_tasksFinished.size() * 4;
  }

  // --- Ids, as the .NET writer hands them out.
  // The id of an object and whether this is its first sighting. `shared`: the identity of an object
  // that may be met again (an element record, the empty string); null for one met only once.
  std::pair<int32_t, bool> Id(const void* shared) {
    if (shared && shared == previous_) return {previousId_, false};
    int32_t id = counter_++;
    bool fresh = true;
    if (shared) {
      int32_t& known = known_.Slot(shared);
      fresh = known == 0;
      if (fresh)
        known = id;
      else
        id = known;
    }
    previous_ = shared;
    previousId_ = id;
    return {id, fresh};
  }
  int32_t ValueTypeId() { return -(counter_++); }

  // A reference member to an object written later.
  void Reference(Pending kind, const void* object, const void* shared = nullptr) {
    auto [id, fresh] = Id(shared);
    out_.Record(RecordType::MemberReference);
    out_.I32(id);
    if (fresh) queue_.push_back({object, id, kind});
  }

  // --- Class records.
  // A class's metadata after its id: name, members, their types, and the library for game classes.
  std::vector<uint8_t> Metadata(Cls cls) {
    const savefile::ClassDef& def = savefile::Def(cls);
    nrbf::Writer w(256);
    if (cls == Cls::TaskList)
      w.String(savefile::kTaskListName);
    else if (def.system)
      w.String(savefile::ListName(def.name, library_));
    else
      w.String(def.name);
    w.I32(static_cast<int32_t>(def.members.size()));
    for (const auto& m : def.members) w.String(m.name);
    for (const auto& m : def.members) w.U8(static_cast<uint8_t>(m.binary));
    for (const auto& m : def.members) {
      switch (m.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          w.U8(static_cast<uint8_t>(m.primitive));
          break;
        case BinaryType::SystemClass:
          w.String(m.type == Cls::TaskList ? std::string(savefile::kTaskListName)
                                           : savefile::ListName(savefile::Def(m.type).name, library_));
          break;
        case BinaryType::Class:
          w.String(std::string(savefile::Def(m.type).name) + (m.array ? "[]" : ""));
          w.I32(kLibraryId);
          break;
        default:
          break;
      }
    }
    if (!def.system) w.I32(kLibraryId);
    return w.Take();
  }

  void ClassHeader(Cls cls, int32_t id) {
    int32_t& first = firstOf_[static_cast<size_t>(cls)];
    if (first != 0) {
      out_.Record(RecordType::ClassWithId);
      out_.I32(id);
      out_.I32(first);
      return;
    }
    first = id;
    out_.Record(savefile::Def(cls).system ? RecordType::SystemClassWithMembersAndTypes
                                           : RecordType::ClassWithMembersAndTypes);
    out_.I32(id);
    const auto& meta = metadata_[static_cast<size_t>(cls)];
    out_.Bytes(meta.data(), meta.size());
  }

  // An enum value, written where it stands.
  void Kind(Cls cls, int32_t value) {
    ClassHeader(cls, ValueTypeId());
    out_.I32(value);
  }

  // --- Members.
  void Count(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) {
      tooLarge_ = true;
      n = 0;
    }
    out_.I32(static_cast<int32_t>(n));
  }
  void Bool(bool v) { out_.U8(v ? 1 : 0); }
  void FloatsMember(const VantorSaveArray<float>& v) {
    if (v.absent)
      out_.Record(RecordType::ObjectNull);
    else
      Reference(Pending::Floats, &v);
  }
  void StringMember(const std::optional<std::string>& s) {
    if (!s) {
      out_.Record(RecordType::ObjectNull);
      return;
    }
    if (s->size() > static_cast<size_t>(INT32_MAX)) tooLarge_ = true;
    // The string object this member holds: the first member of those listed as sharing it, the
    // one empty string, or none met before.
    const void* identity = s->empty() ? &kEmptyString : nullptr;
    if (shared_) {
      auto it = shared_->find(&s);
      if (it != shared_->end() && it->second && *it->second == s) identity = it->second;
    }
    auto [id, fresh] = Id(identity);
    if (!fresh) {
      out_.Record(RecordType::MemberReference);
      out_.I32(id);
      return;
    }
    out_.Record(RecordType::BinaryObjectString);
    out_.I32(id);
    out_.String(*s);
  }
  template <class T>
  void ListMember(Pending kind, const VantorSaveList<T>& list) {
    if (list.absent)
      out_.Record(RecordType::ObjectNull);
    else
      Reference(kind, &list);
  }

  void WriteRoot(int32_t id) {
    const VantorSaveDataCollection& r = record_;
    ClassHeader(Cls::Root, id);
    out_.I32(r.systemID);
    Bool(r.setting_theFirst);
    out_.I64(r.setting_gameTime);
    out_.F32(r.setting_moveSpeed);
    Bool(r.setting_canZoomView);
    Bool(r.setting_music);
    Bool(r.setting_audio);
    out_.F32(r.setting_lightRotation);
    out_.I32(r.setting_targetQuality);
    FloatsMember(r.setting_cameraPosition);
    out_.I32(r.game_classPoint);
    out_.I64(r.game_dailyReward);
    ListMember(Pending::TaskList, r.game_tasksFinished);
    for (int32_t amount : {r.resource_tokenTransaction, r.resource_cloudCredit, r.resource_uniqueBone, r.resource_trash,
                           r.resource_solidAsdium, r.resource_grits, r.resource_asdiumOre, r.resource_corn,
                           r.resource_roastedCorn, r.resource_barrel, r.resource_water, r.resource_cornOil,
                           r.resource_bowl, r.resource_blackOil, r.resource_grape})
      out_.I32(amount);
    ListMember(Pending::ExtensionList, r.extensions);
    ListMember(Pending::BuildingList, r.buildings);
    ListMember(Pending::WorkerList, r.workers);
  }

  // --- Queued objects.
  void Write(const Job& job) {
    switch (job.kind) {
      case Pending::Floats: {
        const auto& v = *static_cast<const VantorSaveArray<float>*>(job.object);
        PrimitiveArray(job.id, nrbf::PrimitiveType::Single, v.data(), v.size(), 0);
        break;
      }
      case Pending::TaskList:
        List(Cls::TaskList, Pending::TaskItems, job, *static_cast<const VantorSaveList<int32_t>*>(job.object));
        break;
      case Pending::TaskItems: {
        const auto& v = *static_cast<const VantorSaveList<int32_t>*>(job.object);
        PrimitiveArray(job.id, nrbf::PrimitiveType::Int32, v.data(), v.size(), Spare(v));
        break;
      }
      case Pending::ExtensionList:
        List(Cls::ExtensionList, Pending::ExtensionItems, job, record_.extensions);
        break;
      case Pending::BuildingList:
        List(Cls::BuildingList, Pending::BuildingItems, job, record_.buildings);
        break;
      case Pending::WorkerList:
        List(Cls::WorkerList, Pending::WorkerItems, job, record_.workers);
        break;
      case Pending::ExtensionItems:
        Items(Cls::Extension, Pending::Extension, job.id, record_.extensions);
        break;
      case Pending::BuildingItems:
        Items(Cls::Building, Pending::Building, job.id, record_.buildings);
        break;
      case Pending::WorkerItems:
        Items(Cls::Worker, Pending::Worker, job.id, record_.workers);
        break;
      case Pending::Extension:
        Extension(job.id, *static_cast<const VantorExtensionSaveData*>(job.object));
        break;
      case Pending::Building:
        Building(job.id, *static_cast<const VantorBuildingSaveData*>(job.object));
        break;
      case Pending::Worker:
        Worker(job.id, *static_cast<const VantorWorkerData*>(job.object));
        break;
      case Pending::Kinds:
        Kinds(job.id, *static_cast<const VantorSaveArray<TypeConsumable>*>(job.object));
        break;
    }
  }

  template <class T>
  size_t Spare(const VantorSaveList<T>& list) {
    return list.spare > 0 ? static_cast<size_t>(list.spare) : 0;
  }

  template <class T>
  void PrimitiveArray(int32_t id, nrbf::PrimitiveType type, const T* data, size_t size, size_t zeros) {
    out_.Record(RecordType::ArraySinglePrimitive);
    out_.I32(id);
    Count(size + zeros);
    out_.U8(static_cast<uint8_t>(type));
    out_.Bytes(data, size * sizeof(T));
    out_.Zeros(zeros * sizeof(T));
  }

  // A list object: its items array (queued as the list itself, which holds the elements), the
  // element count and the change counter.
  template <class L>
  void List(Cls cls, Pending items, const Job& job, const L& list) {
    ClassHeader(cls, job.id);
    Reference(items, &list);
    Count(list.size());
    out_.I32(list.version);
  }

  // A class array's header, as BinaryArray of one dimension with the element class named.
  void ArrayHeader(int32_t id, Cls element, size_t length) {
    out_.Record(RecordType::BinaryArray);
    out_.I32(id);
    out_.U8(0);  // single
    out_.I32(1);
    Count(length);
    out_.U8(static_cast<uint8_t>(BinaryType::Class));
    out_.String(savefile::Def(element).name);
    out_.I32(kLibraryId);
  }

  template <class T>
  void Items(Cls element, Pending kind, int32_t id, const VantorSaveList<std::shared_ptr<T>>& list) {
    ArrayHeader(id, element, list.size() + Spare(list));
    size_t nulls = 0;
    for (const auto& item : list) {
      if (!item) {
        ++nulls;
        continue;
      }
      out_.Nulls(static_cast<uint32_t>(nulls));
      nulls = 0;
      Reference(kind, item.get(), item.get());
    }
    if (nulls + Spare(list) <= static_cast<size_t>(INT32_MAX)) out_.Nulls(static_cast<uint32_t>(nulls + Spare(list)));
  }

  void Kinds(int32_t id, const VantorSaveArray<TypeConsumable>& kinds) {
    ArrayHeader(id, Cls::KindConsumable, kinds.size());
    for (TypeConsumable k : kinds) Kind(Cls::KindConsumable, static_cast<int32_t>(k));
  }

  void Extension(int32_t id, const VantorExtensionSaveData& e) {
    ClassHeader(Cls::Extension, id);
    out_.I32(e.systemID);
    Kind(Cls::KindExtension, static_cast<int32_t>(e.targetExtension));
    FloatsMember(e.position);
    FloatsMember(e.rotation);
    out_.I32(e.currentHealth);
    out_.I32(e.maxHealth);
  }

  void Building(int32_t id, const VantorBuildingSaveData& b) {
    ClassHeader(Cls::Building, id);
    out_.I32(b.systemID);
    Kind(Cls::KindBuilding, static_cast<int32_t>(b.targetBuilding));
    FloatsMember(b.position);
    FloatsMember(b.rotation);
    out_.I32(b.instanceID);
    out_.I32(b.currentHealth);
    out_.I32(b.maxHealth);
    if (b.targetResources.absent)
      out_.Record(RecordType::ObjectNull);
    else
      Reference(Pending::Kinds, &b.targetResources);
  }

  void Worker(int32_t id, const VantorWorkerData& w) {
    ClassHeader(Cls::Worker, id);
    out_.I32(w.systemID);
    FloatsMember(w.position);
    FloatsMember(w.rotation);
    StringMember(w.name);
    out_.I32(w.maxHealth);
    out_.I32(w.currentHealth);
    out_.I32(w.maxEnergy);
    out_.I32(w.currentEnergy);
    StringMember(w.targetDoorRestArea);
    StringMember(w.targetJob);
  }

  static inline const char kEmptyString = 0;  // the identity of .NET's one empty string

  const VantorSaveDataCollection& record_;
  std::string library_;
  const SharedStrings* shared_;
  nrbf::Writer out_;
  std::vector<uint8_t> metadata_[savefile::kClassCount];
  int32_t firstOf_[savefile::kClassCount] = {};
  std::vector<Job> queue_;
  int32_t counter_ = 1;
  const void* previous_ = nullptr;
  int32_t previousId_ = 0;
  IdTable known_;  // objects that may be met again: element records, "", shared strings
  bool tooLarge_ = false;
};

}  // namespace

std::optional<std::vector<uint8_t>> EncodeSave(const VantorSaveDataCollection& record, std::string_view library,
                                               const SharedStrings* shared) {
  if (library.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  try {
    return Encoder(record, library, shared).Run();
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // no room for the file: nothing written, as for one too large
  }
}

}  // namespace vantor
