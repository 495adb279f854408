/*
 * Reads the looks of template parts from data and attaches them as Visual components. The work has
 * two stages: parsing turns each entry into a path, a look and its place in the file, and applying
 * later walks a built template to find the parts each path names. Parsing can't tell whether a
 * path fits, so that error only shows when the looks are applied.
 */
#include "content/PartVisuals.h"

#include <string_view>

#include "content/DataFile.h"
#include "platform/GameObject.h"

namespace vantor {
namespace {

// Pairs a word of the data files with an enum value held as int, so that one lookup serves both
// tables; the caller casts the result back to its own enum.
struct Named {
  const char* name;
  int value;
};

constexpr Named kShapes[] = {{"box", static_cast<int>(VisualShape::Box)},
                             {"cylinder", static_cast<int>(VisualShape::Cylinder)},
                             {"cone", static_cast<int>(VisualShape::Cone)},
                             {"sphere", static_cast<int>(VisualShape::Sphere)},
                             {"capsule", static_cast<int>(VisualShape::Capsule)},
                             {"quad", static_cast<int>(VisualShape::Quad)}};
constexpr Named kMaterials[] = {{"matte", static_cast<int>(VisualMaterial::Matte)},
                                {"shiny", static_cast<int>(VisualMaterial::Shiny)},
                                {"glow", static_cast<int>(VisualMaterial::Glow)},
                                {"translucent", static_cast<int>(VisualMaterial::Translucent)}};

template <size_t N>
int OneOf(const DataNode& node, const Named (&names)[N]) {
  std::string text = node.String();
  std::string all;
  for (const Named& n : names) {
    if (text == n.name) return n.value;
    all += (all.empty() ? "" : ", ") + std::string(n.name);
  }
  // Reached only when no name matched, with the list of choices complete. Fail must not return, as
  // there is no value to give back.
  node.Fail("one of " + all);
}

// A size is 0.001 to 1000 on each axis (metres, or a factor of the part's own size); an offset
// lies within 1000 metres of the part.
Vec3 Triple(const DataNode& node, bool positive) {
  auto items = node.Items();
  const float least = positive ? 0.001f : -1000.0f;
  // The count has to be checked before the indexing below, which would read past the end of a
  // shorter list.
  if (items.size() != 3)
    node.Fail(positive ? "[x, y, z], each from 0.001 to 1000" : "[x, y, z] in metres, each from -1000 to 1000");
  return {items[0].Number(least, 1000), items[1].Number(least, 1000), items[2].Number(least, 1000)};
}

// Consumes one path segment per level and gives the look to whatever is left when the path runs
// out. For "arm/door*" the first call looks for the child "arm", the next, with "door*", visits
// each matching child of it, and the last, with an empty path, adds the Visual. An empty path or
// "." at the start therefore means the root itself.
void Collect(GameObject& at, std::string_view path, const PartVisual& visual, int& found) {
  if (path.empty() || path == ".") {
    AddVisual(at, visual.look);
    ++found;
    return;
  }
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  const bool prefix = !head.empty() && head.back() == '*';
  const std::string_view stem = prefix ? head.substr(0, head.size() - 1) : head;
  for (GameObject* child : at.children()) {
    const std::string& name = child->name();
    if (prefix ? name.starts_with(stem) : name == stem) {
      Collect(*child, rest, visual, found);
      // This also holds when the rest of the path isn't found below that child: a later sibling of
      // the same name is not tried.
      if (!prefix) return;  // the first child of that name, as a path lookup finds it
    }
  }
}

}  // namespace

VisualSpec ParseVisual(const DataNode& node) {
  node.AllowOnly({"shape", "color", "material", "size", "offset"});
  VisualSpec v;
  v.shape = static_cast<VisualShape>(OneOf(node["shape"], kShapes));
  v.color = ParseColor(node["color"]);
  // Members left out keep the defaults of VisualSpec, such as matte and a size of 1 on each axis.
  if (auto m = node.Optional("material")) v.material = static_cast<VisualMaterial>(OneOf(*m, kMaterials));
  if (auto s = node.Optional("size")) v.size = Triple(*s, true);
  if (auto o = node.Optional("offset")) v.offset = Triple(*o, false);
  return v;
}

PartVisuals ParsePartVisuals(const DataNode& node) {
  PartVisuals out;
  for (const auto& [path, look] : node.Members())
    out.push_back({path, ParseVisual(look), look.file() + ": at " + look.pointer()});
  return out;
}

PartVisuals ParseOptionalPartVisuals(const DataNode& owner) {
  if (auto v = owner.Optional("visuals")) return ParsePartVisuals(*v);
  return {};
}

Visual& AddVisual(GameObject& object, const VisualSpec& look) {
  auto& v = object.AddComponent<Visual>();
  v.shape = look.shape;
  v.material = look.material;
  v.color = look.color;
  v.size = look.size;
  v.offset = look.offset;
  return v;
}

void ApplyPartVisuals(GameObject& root, const PartVisuals& visuals) {
  for (const PartVisual& visual : visuals) {
    // Counted afresh for each path, so that one that matched can't hide another that matched
    // nothing. A "door*" that meets three doors ends at 3.
    int found = 0;
    Collect(root, visual.path, visual, found);
    if (found == 0)
      throw ContentError(visual.where + ": \"" + visual.path + "\" names no part of the " + root.name() +
                         " template");
  }
}

}  // namespace vantor
