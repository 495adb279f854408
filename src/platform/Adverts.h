#pragma once
// Rewarded video adverts. Results arrive through the callbacks on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace vantor {

enum class AdvertResult { Completed, Skipped, Failed };

class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, std::function<void(bool ok, std::string error)> done) = 0;
  virtual void Load(const std::string& unit, std::function<void(bool ok, std::string error)> done) = 0;
  virtual void Show(const std::string& unit, std::function<void(AdvertResult)> done) = 0;
};

// A local provider: every advert loads and is watched to the end, unless told otherwise.
class LocalAdvertService : public AdvertService {
 public:
  bool available = true;
  AdvertResult result = AdvertResult::Completed;
  std::vector<std::string> shown;
  void Initialize(const std::string&, bool, std::function<void(bool, std::string)> done) override {
    if (done) done(available, available ? "" : "adverts unavailable");
  }
  void Load(const std::string&, std::function<void(bool, std::string)> done) override {
    if (done) done(available, available ? "" : "no fill");
  }
  void Show(const std::string& unit, std::function<void(AdvertResult)> done) override {
    shown.push_back(unit);
    if (done) done(available ? result : AdvertResult::Failed);
  }
};

}  // namespace vantor
