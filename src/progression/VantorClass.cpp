/*
 * Finds grades by a linear walk of the ladder, which therefore has to be in rising order.
 */
#include "progression/VantorClass.h"

namespace vantor {

const VantorClassData* VantorClass::GetClassData(int32_t point) const {
  // The comparison is strict: with thresholds 5 and 10, 4 points give the first grade and 5 the
  // second. The pointer refers into `dataClass`.
  for (const VantorClassData& grade : dataClass)
    if (grade.point > point) return &grade;
  return nullptr;
}

std::string VantorClass::GetClassNama(int32_t point) const {
  const VantorClassData* grade = GetClassData(point);
  return grade ? grade->name : std::string();
}

int32_t VantorClass::GetNextClassPoint(int32_t point) const {
  const VantorClassData* grade = GetClassData(point);
  return grade ? grade->point : 0;
}

int32_t VantorClass::GetClassPointWithName(const std::string& name) const {
  for (const VantorClassData& grade : dataClass)
    if (grade.name == name) return grade.point;
  return 0;
}

}  // namespace vantor
