#pragma once
// How the rest of the game sees any extension (production site).

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"

namespace vantor {

class GameObject;

class VantorIExtension {
 public:
  virtual ~VantorIExtension() = default;
  virtual std::string GetName() const = 0;  // the kind's display name
  virtual void SubstractHealth(int32_t amount) = 0;
  virtual bool AddHealth(int32_t amount) = 0;
  virtual int32_t GetMaxHealth() const = 0;
  virtual int32_t GetCurrentHealth() const = 0;
  virtual TypeExtension GetType() const = 0;
  virtual GameObject& GetTransform() const = 0;
};

}  // namespace vantor
