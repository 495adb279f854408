// Reads the save records out of a stream's record table. Only the save records are ever built: a
// class is taken for the record whose name it carries only when its members are exactly that
// record's, each of the declared type; anything else rejects the file. The records are built into a
// staging copy that is handed over only when the whole file has passed.
//
// Strings and arrays that several members share are copied for each, and element records that a
// list holds more than once are shared; the bytes copied are held to a budget in proportion to the
// file's size, so that a small file of references cannot make a large record. Which string members
// held one string object is handed over beside the record, so that writing it again can keep that.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSchema.h"

namespace vantor {

namespace {

using nrbf::BinaryType;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;
using savefile::Cls;

// Member types for class records written without them: those of the save record the class names.
std::optional<std::vector<nrbf::MemberType>> TypesFor(std::string_view name, const std::vector<std::string_view>& members) {
  Cls cls = savefile::ClassNamed(name);
  if (cls == Cls::None) return std::nullopt;
  const savefile::ClassDef& def = savefile::Def(cls);
  std::vector<nrbf::MemberType> types;
  types.reserve(members.size());
  for (const auto& member : members) {
    const savefile::Member* found = nullptr;
    for (const auto& m : def.members)
      if (m.name == member) found = &m;
    if (!found) return std::nullopt;
    nrbf::MemberType t;
    t.binary = found->binary;
    t.primitive = found->primitive;
    types.push_back(std::move(t));
  }
  return types;
}

const char* KindName(Object::Kind kind) {
  switch (kind) {
    case Object::Kind::Class:
      return "a class record";
    case Object::Kind::PrimitiveArray:
      return "an array of primitives";
    case Object::Kind::ObjectArray:
      return "an array of records";
    case Object::Kind::String:
      return "a string";
  }
  return "a record";
}

// Where in the record the decoder is, for the message of a failure.
struct Place {
  const char* list = nullptr;  // root member whose element is being read, or none (the root)
  int64_t index = -1;          // element of that list, or -1 for the list itself
};

class Decoder {
 public:
  Decoder(const nrbf::Document& doc, size_t size)
      : doc_(doc), budget_(static_cast<uint64_t>(size) * 16 + (uint64_t{1} << 20)), layouts_(doc.classes.size()) {}

  std::optional<DecodedSave> Run(SaveFileError* error) {
    DecodedSave out;
    shared_ = &out.sharedStrings;
    bool ok = Root(out);
    if (!ok) {
      if (error) *error = error_;
      return std::nullopt;
    }
    return out;
  }

 private:
  // Which file member holds which record member, for one class record's metadata.
  struct Layout {
    Cls cls = Cls::None;  // the record it was found to be; None until checked
    std::array<uint8_t, 32> slot{};
  };

  // --- Failures.
  bool Fail(uint64_t offset, std::string_view member, const std::string& what) {
    std::string where;
    if (place_.list) {
      where = place_.list;
      if (place_.index >= 0) where += "[" + std::to_string(place_.index) + "]";
    }
    if (!member.empty()) {
      if (!where.empty()) where += ".";
      where += member;
    }
    error_.offset = offset;
    error_.message = where.empty() ? what : where + ": " + what;
    return false;
  }
  bool Spend(uint64_t bytes, uint64_t offset, std::string_view member) {
    if (bytes > budget_)
      return Fail(offset, member, "would take more memory than a file of this size can describe");
    budget_ -= bytes;
    return true;
  }

  // --- Class records.
  // The class record `value` refers to, checked to be the record `cls`; its layout in `layout`.
  const Object* Record(const Value& value, Cls cls, uint64_t at, std::string_view member, const Layout** layout) {
    if (value.kind != Value::Kind::Object) {
      Fail(at, member, std::string("expected ") + std::string(savefile::Def(cls).name) + ", found nothing");
      return nullptr;
    }
    const Object& obj = doc_.objects[value.count];
    if (obj.kind != Object::Kind::Class) {
      Fail(obj.offset, member, std::string("expected a class record, found ") + KindName(obj.kind));
      return nullptr;
    }
    const Layout* l = Check(obj, cls, member);
    if (!l) return nullptr;
    *layout = l;
    return &obj;
  }

  const Layout* Check(const Object& obj, Cls cls, std::string_view member) {
    Layout& layout = layouts_[obj.info];
    if (layout.cls == Cls::None) {
      // The first failure ends the reading, so a layout is only ever checked once.
      if (!Lay(doc_.classes[obj.info], cls, layout, obj.offset, member)) return nullptr;
      layout.cls = cls;
    }
    if (layout.cls != cls) {
      Layout other;  // found to be another record: checking it as this one says which
      if (Lay(doc_.classes[obj.info], cls, other, obj.offset, member))
        Fail(obj.offset, member, "class " + doc_.classes[obj.info].name + " is not the record expected here");
      return nullptr;
    }
    return &layout;
  }

  bool Lay(const nrbf::ClassInfo& info, Cls cls, Layout& layout, uint64_t at, std::string_view member) {
    const savefile::ClassDef& def = savefile::Def(cls);
    if (savefile::ClassNamed(info.name) != cls || info.system != def.system) {
      std::string want = def.system ? "a list of " + std::string(def.name) : std::string(def.name);
      return Fail(at, member, "expected " + want + ", found class " + info.name);
    }
    if (info.memberNames.size() != def.members.size())
      return Fail(at, member, "class " + info.name + " has " + std::to_string(info.memberNames.size()) +
                                  " members, not " + std::to_string(def.members.size()));
    for (size_t i = 0; i < def.members.size(); ++i) {
      const savefile::Member& m = def.members[i];
      size_t k = 0;
      while (k < info.memberNames.size() && info.memberNames[k] != m.name) ++k;
      if (k == info.memberNames.size()) return Fail(at, member, "class " + info.name + " lacks member " + std::string(m.name));
      const nrbf::MemberType& t = info.memberTypes[k];
      bool primitive = m.binary == BinaryType::Primitive || m.binary == BinaryType::PrimitiveArray;
      if (t.binary != m.binary || (primitive && t.primitive != m.primitive))
        return Fail(at, member, "member " + std::string(m.name) + " of " + info.name + " is declared of another type");
      layout.slot[i] = static_cast<uint8_t>(k);
    }
    return true;
  }

  const Value& At(const Object& obj, const Layout& layout, size_t member) const {
    return doc_.values[obj.first + layout.slot[member]];
  }

  // --- Values.
  bool Floats(const Value& v, VantorSaveArray<float>& out, uint64_t at, std::string_view member) {
    out.clear();
    out.absent = v.kind == Value::Kind::Null;
    if (out.absent) return true;
    if (v.kind != Value::Kind::Object) return Fail(at, member, "expected an array of floats");
    const Object& obj = doc_.objects[v.count];
    if (obj.kind != Object::Kind::PrimitiveArray || obj.primitive != PrimitiveType::Single)
      return Fail(obj.offset, member, std::string("expected an array of floats, found ") + KindName(obj.kind));
    if (!Spend(uint64_t{4} * obj.length, obj.offset, member)) return false;
    out.resize(obj.length);
    if (obj.length) std::memcpy(out.data(), doc_.Raw(obj), obj.length * sizeof(float));
    return true;
  }

  bool Text(const Value& v, std::optional<std::string>& out, uint64_t at, std::string_view member) {
    out.reset();
    if (v.kind == Value::Kind::Null) return true;
    if (v.kind != Value::Kind::Object) return Fail(at, member, "expected a string");
    const Object& obj = doc_.objects[v.count];
    if (obj.kind != Object::Kind::String)
      return Fail(obj.offset, member, std::string("expected a string, found ") + KindName(obj.kind));
    if (!Spend(obj.length, obj.offset, member)) return false;
    out.emplace(doc_.Text(obj));
    return !keep_ || Share(v.count, obj, out, member);
  }

  // Notes which members hold one string object, where that is not what the game's writer would make
  // of them anyway (every empty string one object, every other string its own).
  bool Share(uint32_t index, const Object& obj, const std::optional<std::string>& holder, std::string_view member) {
    if (obj.length == 0) {
      if (firstEmpty_ < 0) firstEmpty_ = index;
      if (index == static_cast<uint32_t>(firstEmpty_)) return true;
    } else if (obj.references <= 1) {
      return true;
    }
    // Each note takes about two table entries.
    if (!Spend(64, obj.offset, member)) return false;
    auto first = firstHolder_.emplace(index, &holder).first;
    shared_->emplace(&holder, first->second);
    return true;
  }

  // An enum value: a class record of the enum's name with its one Int32 member.
  bool Kind(const Value& v, Cls cls, int32_t& out, uint64_t at, std::string_view member) {
    const Layout* layout = nullptr;
    const Object* obj = Record(v, cls, at, member, &layout);
    if (!obj) return false;
    out = doc_.Int32(At(*obj, *layout, 0));
    return true;
  }

  template <class E>
  bool KindOf(const Value& v, Cls cls, E& out, uint64_t at, std::string_view member) {
    int32_t raw = 0;
    if (!Kind(v, cls, raw, at, member)) return false;
    out = static_cast<E>(raw);
    return true;
  }

  // An array of `element` records that nothing else shares.
  const Object* OwnArray(const Value& v, Cls element, uint64_t at, std::string_view member) {
    if (v.kind != Value::Kind::Object) {
      Fail(at, member, "expected an array of records");
      return nullptr;
    }
    const Object& obj = doc_.objects[v.count];
    if (obj.kind != Object::Kind::ObjectArray || doc_.arrayTypes[obj.info].binary != BinaryType::Class) {
      Fail(obj.offset, member, std::string("expected an array of records, found ") + KindName(obj.kind));
      return nullptr;
    }
    std::string_view declared = doc_.arrayTypes[obj.info].className;
    std::string_view want = savefile::Def(element).name;
    if (declared != want) {
      Fail(obj.offset, member, "expected an array of " + std::string(want) + ", found one of " + std::string(declared));
      return nullptr;
    }
    if (obj.references > 1) {
      Fail(obj.offset, member, "an array that several records share");
      return nullptr;
    }
    return &obj;
  }

  bool Kinds(const Value& v, VantorSaveArray<TypeConsumable>& out, uint64_t at, std::string_view member) {
    out.clear();
    out.absent = v.kind == Value::Kind::Null;
    if (out.absent) return true;
    const Object* obj = OwnArray(v, Cls::KindConsumable, at, member);
    if (!obj) return false;
    if (obj->entries != obj->length) return Fail(obj->offset, member, "a resource kind is missing");
    if (!Spend(uint64_t{4} * obj->length, obj->offset, member)) return false;
    out.reserve(obj->entries);  // backed: every element took a record of its own
    for (uint32_t i = 0; i < obj->entries; ++i) {
      const Value& e = doc_.values[obj->first + i];
      if (e.kind != Value::Kind::Object) return Fail(obj->offset, member, "a resource kind is missing");
      TypeConsumable kind{};
      if (!KindOf(e, Cls::KindConsumable, kind, obj->offset, member)) return false;
      out.push_back(kind);
    }
    return true;
  }

  // --- Lists: the list record, then its items array, of which the first `_size` are the list.
  const Object* ListRecord(const Value& v, Cls cls, const char* member, const Layout** layout, bool& absent) {
    absent = v.kind == Value::Kind::Null;
    if (absent) return nullptr;
    const Object* list = Record(v, cls, 0, member, layout);
    if (list && list->references > 1) {
      Fail(list->offset, member, "a list that several records share");
      return nullptr;
    }
    return list;
  }
  bool Size(const Object& list, const Layout& layout, uint32_t length, int32_t& size, const char* member) {
    size = doc_.Int32(At(list, layout, 1));
    if (size < 0 || static_cast<uint32_t>(size) > length)
      return Fail(list.offset, member,
                  "the list claims " + std::to_string(size) + " elements of an array of " + std::to_string(length));
    return true;
  }

  bool Tasks(const Value& v, VantorSaveList<int32_t>& out) {
    const char* member = "game_tasksFinished";
    const Layout* layout = nullptr;
    out.clear();
    const Object* list = ListRecord(v, Cls::TaskList, member, &layout, out.absent);
    if (out.absent) return true;
    if (!list) return false;
    const Value& items = At(*list, *layout, 0);
    if (items.kind != Value::Kind::Object) return Fail(list->offset, member, "a list without its items array");
    const Object& array = doc_.objects[items.count];
    if (array.kind != Object::Kind::PrimitiveArray || array.primitive != PrimitiveType::Int32 || array.references > 1)
      return Fail(array.offset, member, "the items are not an array of Int32 of its own");
    int32_t size = 0;
    if (!Size(*list, *layout, array.length, size, member) || !Spend(uint64_t{4} * static_cast<uint32_t>(size), array.offset, member))
      return false;
    out.resize(static_cast<size_t>(size));
    if (size) std::memcpy(out.data(), doc_.Raw(array), static_cast<size_t>(size) * sizeof(int32_t));
    out.spare = static_cast<int32_t>(array.length - static_cast<uint32_t>(size));
    out.version = doc_.Int32(At(*list, *layout, 2));
    return true;
  }

  template <class T>
  bool Elements(const Value& v, Cls listCls, Cls element, const char* member, VantorSaveList<std::shared_ptr<T>>& out) {
    const Layout* layout = nullptr;
    out.clear();
    place_ = {member, -1};
    const Object* list = ListRecord(v, listCls, "", &layout, out.absent);
    if (out.absent) return true;
    if (!list) return false;
    const Value& itemsValue = At(*list, *layout, 0);
    if (itemsValue.kind != Value::Kind::Object) return Fail(list->offset, "", "a list without its items array");
    const Object* items = OwnArray(itemsValue, element, list->offset, "_items");
    if (!items) return false;
    int32_t size = 0;
    if (!Size(*list, *layout, items->length, size, "")) return false;
    out.spare = static_cast<int32_t>(items->length - static_cast<uint32_t>(size));
    out.version = doc_.Int32(At(*list, *layout, 2));
    uint64_t slot = 0;  // list position of the next element
    for (uint32_t i = 0; i < items->entries; ++i) {
      const Value& e = doc_.values[items->first + i];
      place_.index = static_cast<int64_t>(slot);
      if (e.kind == Value::Kind::Null || e.kind == Value::Kind::NullRun) {
        uint64_t run = e.kind == Value::Kind::Null ? 1 : e.count;
        uint64_t inList = slot < static_cast<uint64_t>(size) ? std::min<uint64_t>(run, static_cast<uint64_t>(size) - slot) : 0;
        if (inList && !Spend(inList * sizeof(std::shared_ptr<T>), items->offset, "")) return false;
        out.resize(out.size() + inList);
        slot += run;
        continue;
      }
      std::shared_ptr<T> record;
      keep_ = slot < static_cast<uint64_t>(size);  // the strings of dropped spare slots are not the record's
      if (!Element(e, element, items->offset, record)) return false;
      // Slots past the size are spare capacity: checked like the rest, then dropped.
      if (slot < static_cast<uint64_t>(size)) {
        if (!Spend(sizeof(std::shared_ptr<T>), items->offset, "")) return false;
        out.push_back(std::move(record));
      }
      ++slot;
    }
    place_ = {};
    return true;
  }

  // One element record, shared when the list holds it more than once.
  template <class T>
  bool Element(const Value& e, Cls cls, uint64_t at, std::shared_ptr<T>& out) {
    // The record's class first: only a record checked to be a T may be taken from those made.
    const Layout* layout = nullptr;
    if (!Record(e, cls, at, "", &layout)) return false;
    const Object& obj = doc_.objects[e.count];
    if (obj.references > 1) {
      auto it = sharedRecords_.find(e.count);
      if (it != sharedRecords_.end()) {
        out = std::static_pointer_cast<T>(it->second);
        return true;
      }
    }
    out = std::make_shared<T>();
    if (!Fill(obj, *layout, *out)) return false;
    if (obj.references > 1) sharedRecords_.emplace(e.count, out);
    return true;
  }

  bool Fill(const Object& o, const Layout& l, VantorExtensionSaveData& r) {
    uint64_t at = o.offset;
    r.systemID = doc_.Int32(At(o, l, 0));
    r.currentHealth = doc_.Int32(At(o, l, 4));
    r.maxHealth = doc_.Int32(At(o, l, 5));
    return KindOf(At(o, l, 1), Cls::KindExtension, r.targetExtension, at, "targetExtension") &&
           Floats(At(o, l, 2), r.position, at, "position") && Floats(At(o, l, 3), r.rotation, at, "rotation");
  }

  bool Fill(const Object& o, const Layout& l, VantorBuildingSaveData& r) {
    uint64_t at = o.offset;
    r.systemID = doc_.Int32(At(o, l, 0));
    r.instanceID = doc_.Int32(At(o, l, 4));
    r.currentHealth = doc_.Int32(At(o, l, 5));
    r.maxHealth = doc_.Int32(At(o, l, 6));
    return KindOf(At(o, l, 1), Cls::KindBuilding, r.targetBuilding, at, "targetBuilding") &&
           Floats(At(o, l, 2), r.position, at, "position") && Floats(At(o, l, 3), r.rotation, at, "rotation") &&
           Kinds(At(o, l, 7), r.targetResources, at, "targetResources");
  }

  bool Fill(const Object& o, const Layout& l, VantorWorkerData& r) {
    uint64_t at = o.offset;
    r.systemID = doc_.Int32(At(o, l, 0));
    r.maxHealth = doc_.Int32(At(o, l, 4));
    r.currentHealth = doc_.Int32(At(o, l, 5));
    r.maxEnergy = doc_.Int32(At(o, l, 6));
    r.currentEnergy = doc_.Int32(At(o, l, 7));
    return Floats(At(o, l, 1), r.position, at, "position") && Floats(At(o, l, 2), r.rotation, at, "rotation") &&
           Text(At(o, l, 3), r.name, at, "name") && Text(At(o, l, 8), r.targetDoorRestArea, at, "targetDoorRestArea") &&
           Text(At(o, l, 9), r.targetJob, at, "targetJob");
  }

  // --- The root.
  bool Root(DecodedSave& out) {
    int64_t index = doc_.Find(doc_.rootId);
    Value root;
    root.kind = Value::Kind::Object;
    root.count = static_cast<uint32_t>(index);
    const Layout* layout = nullptr;
    const Object* obj = Record(root, Cls::Root, 0, "", &layout);
    if (!obj) return false;
    const nrbf::Library* library = doc_.FindLibrary(doc_.classes[obj->info].libraryId);
    out.library = library ? library->name : std::string();
    const Object& o = *obj;
    const Layout& l = *layout;
    VantorSaveDataCollection& r = out.record;
    r.systemID = doc_.Int32(At(o, l, 0));
    r.setting_theFirst = doc_.Bool(At(o, l, 1));
    r.setting_gameTime = doc_.Int64(At(o, l, 2));
    r.setting_moveSpeed = doc_.Single(At(o, l, 3));
    r.setting_canZoomView = doc_.Bool(At(o, l, 4));
    r.setting_music = doc_.Bool(At(o, l, 5));
    r.setting_audio = doc_.Bool(At(o, l, 6));
    r.setting_lightRotation = doc_.Single(At(o, l, 7));
    r.setting_targetQuality = doc_.Int32(At(o, l, 8));
    if (!Floats(At(o, l, 9), r.setting_cameraPosition, o.offset, "setting_cameraPosition")) return false;
    r.game_classPoint = doc_.Int32(At(o, l, 10));
    r.game_dailyReward = doc_.Int64(At(o, l, 11));
    if (!Tasks(At(o, l, 12), r.game_tasksFinished)) return false;
    int32_t* amounts[] = {&r.resource_tokenTransaction, &r.resource_cloudCredit, &r.resource_uniqueBone,
                          &r.resource_trash, &r.resource_solidAsdium, &r.resource_grits, &r.resource_asdiumOre,
                          &r.resource_corn, &r.resource_roastedCorn, &r.resource_barrel, &r.resource_water,
                          &r.resource_cornOil, &r.resource_bowl, &r.resource_blackOil, &r.resource_grape};
    for (size_t k = 0; k < std::size(amounts); ++k) *amounts[k] = doc_.Int32(At(o, l, 13 + k));
    return Elements(At(o, l, 28), Cls::ExtensionList, Cls::Extension, "extensions", r.extensions) &&
           Elements(At(o, l, 29), Cls::BuildingList, Cls::Building, "buildings", r.buildings) &&
           Elements(At(o, l, 30), Cls::WorkerList, Cls::Worker, "workers", r.workers);
  }

  const nrbf::Document& doc_;
  uint64_t budget_;
  std::vector<Layout> layouts_;
  std::unordered_map<uint32_t, std::shared_ptr<void>> sharedRecords_;
  // String identity: the first member (of a kept record) holding each string object that several
  // members hold, the object of the first empty string, and what goes to the caller.
  std::unordered_map<uint32_t, const std::optional<std::string>*> firstHolder_;
  int64_t firstEmpty_ = -1;
  SharedStrings* shared_ = nullptr;
  bool keep_ = false;
  Place place_;
  SaveFileError error_;
};

}  // namespace

std::optional<DecodedSave> DecodeSave(const uint8_t* data, size_t size, SaveFileError* error) {
  // Memory taken stays in proportion to the file, but a machine may still run short while reading
  // a large one: the file is then refused like any other the game cannot read, so that the caller
  // keeps it aside and turns to the backup instead of ending the game.
  try {
    nrbf::Error failure;
    std::optional<nrbf::Document> doc = nrbf::Read(data, size, TypesFor, &failure);
    if (!doc) {
      if (error) *error = {failure.offset, failure.message};
      return std::nullopt;
    }
    return Decoder(*doc, size).Run(error);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (error) *error = {0, "not enough memory to read the file"};
  return std::nullopt;
}

}  // namespace vantor
