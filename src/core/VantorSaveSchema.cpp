/*
 * Holds the constant tables that describe each class in the save stream, and the functions that
 * turn a class into its stream name and back. The member arrays feed kClassDefs, which Def indexes
 * by enum value and ClassNamed searches by name. ListName and ListElement are opposites: one
 * builds the generic list's name, the other takes the element back out of it. The encoder copies
 * names, counts and types from here into its class metadata, but writes the values with code of
 * its own, so both must keep the same order.
 */
#include "core/VantorSaveSchema.h"

namespace vantor::savefile {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

constexpr Member Int(std::string_view name) { return {name, BinaryType::Primitive, PrimitiveType::Int32}; }
constexpr Member Floats(std::string_view name) {
  return {name, BinaryType::PrimitiveArray, PrimitiveType::Single};
}
// The primitive type stays Null because the encoder's Metadata reads it only for Primitive and
// PrimitiveArray members.
constexpr Member Of(std::string_view name, BinaryType binary, Cls type, bool array = false) {
  return {name, binary, PrimitiveType::Null, type, array};
}

// WriteRoot emits these values in this order with no names beside them, so an entry moved, added
// or given another width here needs the same change there.
constexpr Member kRoot[] = {
    Int("systemID"),
    {"setting_theFirst", BinaryType::Primitive, PrimitiveType::Boolean},
    {"setting_gameTime", BinaryType::Primitive, PrimitiveType::Int64},
    {"setting_moveSpeed", BinaryType::Primitive, PrimitiveType::Single},
    {"setting_canZoomView", BinaryType::Primitive, PrimitiveType::Boolean},
    {"setting_music", BinaryType::Primitive, PrimitiveType::Boolean},
    {"setting_audio", BinaryType::Primitive, PrimitiveType::Boolean},
    {"setting_lightRotation", BinaryType::Primitive, PrimitiveType::Single},
    Int("setting_targetQuality"),
    Floats("setting_cameraPosition"),
    Int("game_classPoint"),
    {"game_dailyReward", BinaryType::Primitive, PrimitiveType::Int64},
    Of("game_tasksFinished", BinaryType::SystemClass, Cls::TaskList),
    Int("resource_tokenTransaction"),
    Int("resource_cloudCredit"),
    Int("resource_uniqueBone"),
    Int("resource_trash"),
    Int("resource_solidAsdium"),
    Int("resource_grits"),
    Int("resource_asdiumOre"),
    Int("resource_corn"),
    Int("resource_roastedCorn"),
    Int("resource_barrel"),
    Int("resource_water"),
    Int("resource_cornOil"),
    Int("resource_bowl"),
    Int("resource_blackOil"),
    Int("resource_grape"),
    Of("extensions", BinaryType::SystemClass, Cls::ExtensionList),
    Of("buildings", BinaryType::SystemClass, Cls::BuildingList),
    Of("workers", BinaryType::SystemClass, Cls::WorkerList),
};

// _size counts the elements in use, while the items array may be longer: 3 tasks with a spare of 1
// give an array of 4 and a _size of 3.
constexpr Member kTaskList[] = {
    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
    Int("_size"),
    Int("_version"),
};
// The array flag makes Metadata add "[]" to the element's class name.
constexpr Member kExtensionList[] = {Of("_items", BinaryType::Class, Cls::Extension, true), Int("_size"),
                                     Int("_version")};
constexpr Member kBuildingList[] = {Of("_items", BinaryType::Class, Cls::Building, true), Int("_size"),
                                    Int("_version")};
constexpr Member kWorkerList[] = {Of("_items", BinaryType::Class, Cls::Worker, true), Int("_size"),
                                  Int("_version")};

constexpr Member kExtension[] = {
    Int("systemID"), Of("targetExtension", BinaryType::Class, Cls::KindExtension),
    Floats("position"), Floats("rotation"),
    Int("currentHealth"), Int("maxHealth"),
};
constexpr Member kBuilding[] = {
    Int("systemID"),
    Of("targetBuilding", BinaryType::Class, Cls::KindBuilding),
    Floats("position"),
    Floats("rotation"),
    Int("instanceID"),
    Int("currentHealth"),
    Int("maxHealth"),
    Of("targetResources", BinaryType::Class, Cls::KindConsumable, true),
};
// maxHealth comes before currentHealth here, the reverse of extensions and buildings. Both are
// Int32, so a swap would still parse but exchange the values.
constexpr Member kWorker[] = {
    Int("systemID"),
    Floats("position"),
    Floats("rotation"),
    Of("name", BinaryType::String, Cls::None),
    Int("maxHealth"),
    Int("currentHealth"),
    Int("maxEnergy"),
    Int("currentEnergy"),
    Of("targetDoorRestArea", BinaryType::String, Cls::None),
    Of("targetJob", BinaryType::String, Cls::None),
};
// An enum value travels as a class with this one Int32 member, so the three enum classes share the
// array.
constexpr Member kKind[] = {Int("value__")};

// Rows must stand in enum order: Cls::Building has the value 7 and is row 7, counting None as row
// 0. A list and its element share a name, and only the system flag tells them apart.
const ClassDef kClassDefs[kClassCount] = {
    {Cls::None, "", false, {}},
    {Cls::Root, "VantorSaveDataCollection", false, kRoot},
    {Cls::TaskList, "System.Int32", true, kTaskList},
    {Cls::ExtensionList, "VantorExtensionSaveData", true, kExtensionList},
    {Cls::BuildingList, "VantorBuildingSaveData", true, kBuildingList},
    {Cls::WorkerList, "VantorWorkerData", true, kWorkerList},
    {Cls::Extension, "VantorExtensionSaveData", false, kExtension},
    {Cls::Building, "VantorBuildingSaveData", false, kBuilding},
    {Cls::Worker, "VantorWorkerData", false, kWorker},
    {Cls::KindExtension, "VantorConstant+TypeExtension", false, kKind},
    {Cls::KindBuilding, "VantorConstant+TypeBuilding", false, kKind},
    {Cls::KindConsumable, "VantorConstant+TypeConsumable", false, kKind},
};

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

}  // namespace

const ClassDef& Def(Cls cls) { return kClassDefs[static_cast<size_t>(cls)]; }

std::string ListName(std::string_view element, std::string_view library) {
  std::string name(kListPrefix);
  name.append(element).append(", ").append(library).append("]]");
  return name;
}

std::string_view ListElement(std::string_view name) {
  // The prefix ends in "[[", so it cannot overlap the closing "]]" and the length below cannot
  // wrap.
  if (!name.starts_with(kListPrefix) || !name.ends_with("]]")) return {};
  std::string_view arg = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
  // The element's name, then its library (which may hold anything, brackets too).
  size_t comma = arg.find(',');
  if (comma == std::string_view::npos) return {};
  std::string_view element = arg.substr(0, comma);
  // A bracket before the first comma means an array or a nested generic, such as "System.Int32[]",
  // which is not a simple name.
  if (element.find_first_of("[]") != std::string_view::npos) return {};
  while (!element.empty() && element.back() == ' ') element.remove_suffix(1);
  // The view points into the caller's characters and lasts only as long as they do.
  return element;
}

Cls ClassNamed(std::string_view name) {
  std::string_view element = ListElement(name);
  for (const ClassDef& def : kClassDefs) {
    if (def.cls == Cls::None) continue;
    // "VantorWorkerData" alone gives Worker, and a list over it gives WorkerList. For a name that
    // is no list the element is empty, which matches no system row, so a bare "System.Int32" gives
    // None.
    if (def.system ? element == def.name : name == def.name) return def.cls;
  }
  return Cls::None;
}

}  // namespace vantor::savefile
