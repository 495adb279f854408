#pragma once
// The .NET peer of the save format (VantorSavePeer.cs, run by Mono), and the files the tests pass
// between it and the game.

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"  // TempDir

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

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Runs a program with arguments (no shell), capturing its output.
PeerRun RunProgram(const std::vector<std::string>& argv);

}  // namespace vantor::test
