/*
 * Converts between calendar fields and a single tick count by way of whole days plus seconds of
 * the day. Input outside the supported range is clamped rather than refused, so both directions
 * give a result for any value.
 */
#include "engagement/VantorDateTicks.h"

#include <algorithm>

namespace vantor {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysBefore1970 = 719162;

// The date of a day counted from 1970-01-01 (proleptic Gregorian), after Howard Hinnant's
// civil_from_days.
LocalDateTime DateOfDay(int64_t day) {
  // The shift counts days from 0000-03-01, which puts the leap day at the end of each counted
  // year. Day 0 becomes 719468: era 4, year of era 369, day of year 306, `mp` 10, hence
  // 1970-01-01.
  day += 719468;
  const int64_t era = (day >= 0 ? day : day - 146096) / 146097;
  const int64_t doe = day - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  out.hour = out.minute = out.second = 0;
  return out;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

int64_t TicksOf(const LocalDateTime& moment) {
  if (moment.year < 1) return 0;
  // The start of the last second of 9999, so the result is a whole second like the others.
  if (moment.year > 9999) return kLastTick - (kTicksPerSecond - 1);
  LocalDateTime m = moment;
  m.month = std::clamp(m.month, 1, 12);
  // The month must be clamped first, since DaysIn uses it as an index. 30 February 2023 becomes
  // the 28th.
  m.day = std::clamp(m.day, 1, DaysIn(m.year, m.month));
  const int64_t days = m.DayNumber() + kDaysBefore1970;
  const int64_t seconds = int64_t{std::clamp(m.hour, 0, 23)} * 3600 + int64_t{std::clamp(m.minute, 0, 59)} * 60 +
                          std::clamp(m.second, 0, 59);
  return days * kTicksPerDay + seconds * kTicksPerSecond;
}

LocalDateTime DateTimeOfTicks(int64_t ticks) {
  ticks = std::clamp<int64_t>(ticks, 0, kLastTick);
  LocalDateTime out = DateOfDay(ticks / kTicksPerDay - kDaysBefore1970);
  const int64_t seconds = ticks % kTicksPerDay / kTicksPerSecond;
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  return out;
}

bool EarlierDate(const LocalDateTime& a, const LocalDateTime& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

}  // namespace vantor
