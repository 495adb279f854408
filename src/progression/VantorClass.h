#pragma once
// The class grade ladder: which grade ("-", "E", "D+", ... "SSS+++") the colony's class points
// stand at, and where the next grade begins. A scene singleton.
//
// The ladder is scene data (authored in data/progression/grades.json) and comes into `dataClass`
// on the object's first frame; until then every look-up answers as for points beyond the ladder
// (an empty grade, threshold 0).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

struct VantorClassData {
  std::string name;   // the grade as shown
  int32_t point = 0;  // the class points at which this grade is left
  VantorClassData() = default;
  VantorClassData(std::string n, int32_t p) : name(std::move(n)), point(p) {}
};

class VantorClass : public ComponentOf<VantorClass> {
 public:
  static inline Ref<VantorClass> current;

  std::vector<VantorClassData> dataClass;  // the live ladder, lowest grade first
  std::vector<VantorClassData> ladder;     // the authored ladder, copied in on the first frame

  void Awake() override { current = this; }
  void Start() override { dataClass = ladder; }

  // Each walks the ladder from the lowest grade and takes the first whose point is above `point`.
  std::string GetClassNama(int32_t point) const;
  int32_t GetNextClassPoint(int32_t point) const;
  const VantorClassData* GetClassData(int32_t point) const;  // null beyond the ladder
  // The point of the first grade named exactly `name`; 0 when none is.
  int32_t GetClassPointWithName(const std::string& name) const;
};

}  // namespace vantor
