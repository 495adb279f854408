// The worker's data files: the template numbers and the name lists, and what a designer is told
// when one is broken.

#include <gtest/gtest.h>

#include "content/DataFile.h"
#include "content/NameList.h"
#include "content/WorkerTemplate.h"
#include "platform/EngineTestFixture.h"
#include "platform/FileSystem.h"

namespace vantor::test {
namespace {

// One edit to a shipped data file and the error it must cause. The edit is made on a copy in
// memory, so the file on disk stays as it is.
struct BrokenFileCase {
  std::string name;
  std::string file;  // under the data folder
  std::string from, to;  // the shipped text with `from` replaced by `to`
  // Part of the message is enough, so a case may leave out the file name in front.
  std::string expected;
};

// `from` must match the shipped text to the letter, spaces included, and its first occurrence is
// the one replaced. Places count from 0: /parts/pointer/size/1 is the second number of [0.4, 0,
// 0.4].
const BrokenFileCase kBroken[] = {
    {"NoSpeed", "templates/worker.json", R"("speed": 3.5)", R"("speed": 0)", "at /walk/speed: expected a number from 0.1 to 20"},
    {"NoLooks", "templates/worker.json",
     R"("styles": [[0.85, 0.45, 0.20], [0.25, 0.55, 0.80], [0.35, 0.70, 0.35], [0.75, 0.70, 0.30]])", R"("styles": [])",
     "at /styles: expected at least one body colour"},
    {"AColourOutOfRange", "templates/worker.json", "[0.85, 0.45, 0.20]", "[1.85, 0.45, 0.20]",
     "at /styles/0/0: expected a number from 0 to 1"},
    {"AMissingPart", "templates/worker.json", R"("grape":)", R"("grapes":)", "at /parts/grapes: expected one of the worker's parts"},
    {"APartWithoutSize", "templates/worker.json", R"("size": [0.4, 0.4, 0.4])", R"("size": [0.4, 0, 0.4])",
     "at /parts/pointer/size/1: expected a number from 0.01 to 10"},
    {"ANameInLowerCase", "names.json", R"("Aaron")", R"("aaron")", "names.json: at /lists/0/names/0: expected one capitalised word"},
    {"ASurname", "names.json", R"("Aaron")", R"("Aaron Smith")", "at /lists/0/names/0: expected one capitalised word"},
    {"NoListToDrawFrom", "names.json", R"("type": 4)", R"("type": 3)", "at /lists: expected a list of type 4"},
    {"ATypeOutOfRange", "names.json", R"("type": 4)", R"("type": 9)", "at /lists/0/type: expected a whole number from 0 to 7"},
};

class BrokenWorkerData : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenWorkerData, IsRefusedWithThePlace) {
  const BrokenFileCase& c = GetParam();
  PosixFileSystem disk;
  auto shipped = disk.ReadFile(std::string(VANTOR_DATA_DIR) + "/" + c.file, nullptr, 1 << 20);
  ASSERT_TRUE(shipped);
  std::string text(shipped->begin(), shipped->end());
  size_t at = text.find(c.from);
  // Once the shipped file no longer holds this text, the case stops here and shows what it looked
  // for, instead of going on without a break to test.
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, c.from.size(), c.to);
  MemoryFileSystem files;
  files.files["/data/" + c.file] = Bytes(text.begin(), text.end());
  try {
    // A file other than names.json goes to the template loader, so a case for a third kind of file
    // needs its own branch.
    if (c.file == "names.json")
      LoadNameLists(files, "/data");
    else
      LoadWorkerTemplateData(files, "/data");
    // Reached when the loader did not throw. Exceptions other than ContentError are not caught
    // here and fail the test as well.
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenWorkerData, ::testing::ValuesIn(kBroken), ByName());

TEST(ShippedWorkerData, EveryPartHasAPlaceAndTheNamesAreOneWordEach) {
  PosixFileSystem disk;
  WorkerTemplateData data = LoadWorkerTemplateData(disk, VANTOR_DATA_DIR);
  // The product is 0 as soon as one side is 0, so a part left without a size is noticed.
  for (const WorkerPartPlace& part : data.parts) EXPECT_GT(part.size.x * part.size.y * part.size.z, 0);
  EXPECT_LE(data.stoppingDistance, data.touchRadius) << "a worker that stops short of a door must still touch it";
  for (const NameList& list : LoadNameLists(disk, VANTOR_DATA_DIR))
    for (const std::string& name : list.names) EXPECT_EQ(name.find(' '), std::string::npos) << name;
}

}  // namespace
}  // namespace vantor::test
