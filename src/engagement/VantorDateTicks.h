#pragma once
// The save keeps moments (the last daily claim) as ticks: 100-nanosecond units since
// 0001-01-01 00:00 in the device's local time, on the proleptic Gregorian calendar, as a .NET
// DateTime counts them. Both directions are exact for every moment from 0001-01-01 to
// 9999-12-31 23:59:59.

#include <cstdint>

#include "platform/Clock.h"

namespace vantor {

inline constexpr int64_t kTicksPerSecond = 10000000;
inline constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// 9999-12-31 23:59:59.9999999, the last moment the save's ticks can hold.
inline constexpr int64_t kLastTick = 3155378975999999999;

// A date-time outside 0001-01-01 .. 9999-12-31 (or with a field out of its range) is taken at the
// nearest end of that range.
int64_t TicksOf(const LocalDateTime& moment);
// Ticks below 0 read as 0001-01-01 00:00, above kLastTick as the last second of 9999; the part of
// a second below one second is dropped.
LocalDateTime DateTimeOfTicks(int64_t ticks);

// Whether the calendar date of `a` lies before that of `b` (the time of day does not count).
bool EarlierDate(const LocalDateTime& a, const LocalDateTime& b);

}  // namespace vantor
