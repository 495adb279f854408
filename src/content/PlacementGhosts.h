#pragma once
// The placement ghosts: one template per building and extension kind the market can sell, built
// from the kind's own template and pointed at by its catalog record's `prototype`.

#include "platform/Scene.h"

namespace vantor {

class VantorBuildings;
class VantorExtensions;

// Builds a ghost for every catalog record that has a template (never the coordinate center) and
// sets the records' `prototype`. Runs once the catalogs hold their templates.
void BuildPlacementGhosts(Scene& scene, VantorBuildings& buildings, VantorExtensions& extensions);

}  // namespace vantor
