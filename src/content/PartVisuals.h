#pragma once
// The looks of a template's parts as the data files declare them: a "visuals" member maps the path
// of a part inside the template (object names joined by '/', "." for the template's root, a final
// '*' for every child whose name starts with what comes before it) to one primitive shape.
//
//   "visuals": {".": {"shape": "box", "color": [0.6, 0.5, 0.4], "size": [8, 4, 6], "offset": [0, 2, 0]},
//               "door*": {"shape": "box", "color": [0.3, 0.2, 0.1], "size": [1.4, 2.2, 0.2]}}
//
// A designer changes a look, or gives a part that had none a look, without touching code.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Visual.h"

namespace vantor {

class DataNode;
class GameObject;

struct VisualSpec {
  VisualShape shape = VisualShape::Box;
  VisualMaterial material = VisualMaterial::Matte;
  Color color;
  Vec3 size{1, 1, 1};
  Vec3 offset;
};

struct PartVisual {
  std::string path;
  VisualSpec look;
  std::string where;  // the file and the place in it, for a path that names no part
};

using PartVisuals = std::vector<PartVisual>;

// {"shape", "color", "material", "size", "offset"}: shape and colour are required. Throws
// ContentError naming the place.
VisualSpec ParseVisual(const DataNode& node);
// The members of a "visuals" object.
PartVisuals ParsePartVisuals(const DataNode& node);
// The same for an optional "visuals" member of `owner`.
PartVisuals ParseOptionalPartVisuals(const DataNode& owner);

// Adds a Visual with the look to `object`.
Visual& AddVisual(GameObject& object, const VisualSpec& look);
// Gives every named part of the template tree under `root` its look. A path that names no part
// throws ContentError with the place in the file, so that a misspelt part stops the start.
void ApplyPartVisuals(GameObject& root, const PartVisuals& visuals);

}  // namespace vantor
