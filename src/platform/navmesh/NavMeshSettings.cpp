/*
 * Checks navigation settings against their limits and words the first breach as a sentence. The
 * tests run in a fixed order, so a caller learns of one fault at a time and gets an empty string
 * when all pass.
 */
#include "platform/navmesh/NavMeshSettings.h"

#include <sstream>

namespace vantor {

namespace {

// The limits are written so that NaN fails them too.
template <class T>
std::string OutOfRange(const char* name, T value, const char* limit) {
  std::ostringstream out;
  out << "navigation setting " << name << " is " << value << "; it must be " << limit;
  return out.str();
}

}  // namespace

std::string NavMeshSettings::Problem() const {
  if (!(cellSize > 0)) return OutOfRange("cellSize", cellSize, "above 0");
  if (!(cellHeight > 0)) return OutOfRange("cellHeight", cellHeight, "above 0");
  if (!(tileCells >= 16 && tileCells <= 240)) return OutOfRange("tileCells", tileCells, "from 16 to 240");
  // The cell size and tile size have passed by now, so the bound is positive. With the defaults a
  // tile is 64 x 0.25 = 16 m and the radius may reach 4 m.
  if (!(agentRadius >= 0 && agentRadius <= 0.25f * cellSize * static_cast<float>(tileCells)))
    return OutOfRange("agentRadius", agentRadius, "from 0 to a quarter of a tile (tileCells x cellSize / 4)");
  // Heights are bounded in steps, not metres: at the default cellHeight of 0.2 the ceiling is 50
  // m.
  if (!(agentHeight > 0 && agentHeight <= 250 * cellHeight))
    return OutOfRange("agentHeight", agentHeight, "above 0 and at most 250 x cellHeight");
  if (!(maxClimb >= 0 && maxClimb <= 250 * cellHeight))
    return OutOfRange("maxClimb", maxClimb, "from 0 to 250 x cellHeight");
  if (!(maxObstacles >= 1 && maxObstacles <= 65535)) return OutOfRange("maxObstacles", maxObstacles, "from 1 to 65535");
  if (!(maxSearchNodes >= 1 && maxSearchNodes <= 65535))
    return OutOfRange("maxSearchNodes", maxSearchNodes, "from 1 to 65535");
  if (!(pathBudgetPerFrame >= 1)) return OutOfRange("pathBudgetPerFrame", pathBudgetPerFrame, "at least 1");
  if (!(pathWaitSeconds > 0 && pathWaitSeconds < 1e6f))
    return OutOfRange("pathWaitSeconds", pathWaitSeconds, "above 0 and below a million");
  if (!(neighbourRange > 0)) return OutOfRange("neighbourRange", neighbourRange, "above 0");
  return {};
}

}  // namespace vantor
