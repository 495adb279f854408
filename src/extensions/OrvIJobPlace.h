#pragma once
// A place where one worker works: the seven extensions and the field job places (ore deposits,
// ripe corn, grape bunches). A place holds its worker by plain reference and tells callers who it
// is only by the worker's object name.

#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

class GameObject;
class VantorWorker;

class OrvIJobPlace {
 public:
  virtual ~OrvIJobPlace() = default;
  // The attached worker's object name; empty when no worker is attached.
  virtual std::optional<std::string> GetNameWorker() const = 0;
  // Whether the attached worker bears this worker's name, as GetNameWorker() == its name would
  // tell, without copying the name.
  virtual bool HeldBy(const VantorWorker& worker) const = 0;
  virtual bool HaveWorker() const = 0;
  // Attaches the worker if the place accepts it; refuses silently (callers check HeldBy).
  virtual void SetWorker(VantorWorker& worker) = 0;
  // Detaches the worker, whatever else is going on.
  virtual void SetNoWorker() = 0;
  virtual int32_t GetEnergyConsume() const = 0;
  // The place's own object (where the worker walks to); nullptr when it cannot be had.
  virtual GameObject* GetPlace() const = 0;
};

}  // namespace vantor
