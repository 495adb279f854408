// Writes the fuzzer's first inputs: the test colonies as the game writes them, and lists of single
// null records (each null one byte) as elements and as spare capacity.
#include <fstream>
#include <string>

#include "core/VantorSaveCodec.h"
#include "save/SaveSamples.h"

namespace {

void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string dir = argv[1];
  const std::pair<const char*, vantor::VantorSaveDataCollection> seeds[] = {
      {"empty", vantor::VantorSaveDataCollection()},
      {"edges", vantor::test::EdgeColony()},
      {"plain", vantor::test::PlainColony(12, 4, 6, 1)},
  };
  for (const auto& [name, record] : seeds) Put(dir + "/" + name + ".vantor", *vantor::EncodeSave(record));
  Put(dir + "/single-nulls-listed.vantor", vantor::test::SingleNullsFile(300, true));
  Put(dir + "/single-nulls-spare.vantor", vantor::test::SingleNullsFile(300, false));
  return 0;
}
