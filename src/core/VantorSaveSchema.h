#pragma once
// The classes of the save file as the stream declares them: names, members in file order, and each
// member's declared type. The writer builds its class records from this table and the reader checks
// a file's class records against it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Nrbf.h"

namespace vantor::savefile {

enum class Cls : uint8_t {
  None,
  Root,
  TaskList,
  ExtensionList,
  BuildingList,
  WorkerList,
  Extension,
  Building,
  Worker,
  KindExtension,
  KindBuilding,
  KindConsumable,
};
inline constexpr size_t kClassCount = 12;

struct Member {
  std::string_view name;
  nrbf::BinaryType binary = nrbf::BinaryType::Primitive;
  nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Null;  // Primitive and PrimitiveArray members
  Cls type = Cls::None;  // Class and SystemClass members: the class of the value, or of its elements
  bool array = false;    // a Class member that holds an array of `type`
};

struct ClassDef {
  Cls cls;
  std::string_view name;  // lists: the element's simple name (see ListName)
  bool system;            // declared in the base library (the generic list)
  std::span<const Member> members;
};

const ClassDef& Def(Cls cls);

// The stream's name of a list class: the base library's generic list over `element`, the element
// named with its library.
inline constexpr std::string_view kTaskListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
std::string ListName(std::string_view element, std::string_view library);
// The simple name of a list's element, or empty when `name` is no generic list.
std::string_view ListElement(std::string_view name);

// The class a stream's class name stands for (library names are free), or None.
Cls ClassNamed(std::string_view name);

}  // namespace vantor::savefile
