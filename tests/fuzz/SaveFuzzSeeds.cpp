// Writes the fuzzer's first inputs: the test colonies as the game writes them.
#include <fstream>
#include <string>

#include "core/VantorSaveCodec.h"
#include "save/SaveSamples.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string dir = argv[1];
  const std::pair<const char*, vantor::VantorSaveDataCollection> seeds[] = {
      {"empty", vantor::VantorSaveDataCollection()},
      {"edges", vantor::test::EdgeColony()},
      {"plain", vantor::test::PlainColony(12, 4, 6, 1)},
  };
  for (const auto& [name, record] : seeds) {
    auto bytes = vantor::EncodeSave(record);
    std::ofstream out(dir + "/" + name + ".vantor", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  return 0;
}
