#pragma once
// The local calendar date and time, as the player's device shows it.

#include <cstdint>

namespace vantor {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
  // Days since 1970-01-01 of the date part (proleptic Gregorian).
  int64_t DayNumber() const;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The machine's own clock in its local time zone, read anew at every call.
class SystemClock : public LocalClock {
 public:
  LocalDateTime Now() const override;
};

// A clock that shows what a test or the headless runner sets.
class HeadlessClock : public LocalClock {
 public:
  LocalDateTime now{2026, 1, 1, 12, 0, 0};
  LocalDateTime Now() const override { return now; }
};

}  // namespace vantor
