#pragma once
// A fresh folder of its own in the system's temporary folder (TMPDIR, else /tmp), named from a
// prefix and a unique ending, and removed with everything in it when the test is done with it.
// ctest runs the cases side by side, so no two cases ever share one.

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vantor::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "vantor-save") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for " + prefix);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace vantor::test
