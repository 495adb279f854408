#pragma once
// The .NET peer of the save format (VantorSavePeer.cs, run by Mono), and the files the tests pass
// between it and the game.

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

struct PeerRun {
  int status = -1;
  std::string out;
  std::string err;
};

class MonoPeer {
 public:
  // Mono and the compiled peer are both there.
  static bool Available();
  // Runs the peer with `args`; its output and exit status.
  static PeerRun Run(const std::vector<std::string>& args);
};

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Runs a program with arguments (no shell), capturing its output.
PeerRun RunProgram(const std::vector<std::string>& argv);

}  // namespace vantor::test
