// Writing and reading the save file of colonies of 1,000, 10,000 and 100,000 workers (with 300,
// 3,000 and 30,000 buildings, 600, 6,000 and 60,000 extensions), with this game's codec and with a
// .NET BinaryFormatter peer (Mono) on the same records in the same run. The peer times itself on
// the file this codec wrote (the median of its runs) and its figures are reported as manual times.
// A summary at the end gives every figure, the peer's time over ours, and how each side grows from
// 10,000 to 100,000 workers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/VantorSaveCodec.h"
#include "save/SaveSamples.h"

namespace vantor {
namespace {

struct Size {
  int workers, buildings, extensions;
};
constexpr Size kSizes[] = {{1000, 300, 600}, {10000, 3000, 6000}, {100000, 30000, 60000}};

struct Colony {
  VantorSaveDataCollection record;
  std::vector<uint8_t> bytes;
};

const Colony& ColonyOf(int workers) {
  static std::map<int, std::unique_ptr<Colony>> made;
  auto& c = made[workers];
  if (!c) {
    for (const Size& s : kSizes)
      if (s.workers == workers) {
        c = std::make_unique<Colony>();
        c->record = test::PlainColony(s.workers, s.buildings, s.extensions, 2024);
        c->bytes = *EncodeSave(c->record);
      }
  }
  return *c;
}

void Write(benchmark::State& state, int workers) {
  const Colony& c = ColonyOf(workers);
  for (auto _ : state) {
    auto bytes = EncodeSave(c.record);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes.size()));
}

void Read(benchmark::State& state, int workers) {
  const Colony& c = ColonyOf(workers);
  for (auto _ : state) {
    auto save = DecodeSave(c.bytes, nullptr);
    if (!save) state.SkipWithError("the colony does not read back");
    benchmark::DoNotOptimize(save);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes.size()));
}

// --- The peer: run once per colony, both directions.
struct PeerTimes {
  double writeMs = -1, readMs = -1;
};

std::string PeerPath() {
  if (const char* env = std::getenv("VANTOR_SAVE_PEER")) return env;
  return VANTOR_SAVE_PEER;
}

const PeerTimes& PeerOf(int workers) {
  static std::map<int, PeerTimes> times;
  auto it = times.find(workers);
  if (it != times.end()) return it->second;
  PeerTimes& t = times[workers];
  std::string peer = PeerPath();
  if (peer.empty() || ::access(peer.c_str(), R_OK) != 0) return t;
  char file[] = "/tmp/vantor-bench-save-XXXXXX";
  int fd = ::mkstemp(file);
  if (fd < 0) return t;
  ::close(fd);
  {
    const Colony& c = ColonyOf(workers);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
  }
  std::string command = "mono '" + peer + "' bench '" + std::string(file) + "'";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char line[512] = {};
    while (std::fgets(line, sizeof line, p)) {
      std::string s = line;
      auto value = [&](const char* key) {
        size_t at = s.find(key);
        return at == std::string::npos ? -1.0 : std::stod(s.substr(at + std::strlen(key)));
      };
      if (s.find("write_ms=") != std::string::npos) {
        t.writeMs = value("write_ms=");
        t.readMs = value("read_ms=");
      }
    }
    ::pclose(p);
  }
  ::unlink(file);
  return t;
}

void Peer(benchmark::State& state, int workers, bool write) {
  const PeerTimes& t = PeerOf(workers);
  double ms = write ? t.writeMs : t.readMs;
  for (auto _ : state) {
    if (ms < 0) {
      state.SkipWithError("the .NET peer did not run (is Mono installed and the peer built?)");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}

// Collects every run's time (ms) by the name it was registered under, so that the peer's runs
// (which Google Benchmark names ".../iterations:1/manual_time") are found as ours are.
class Collector : public benchmark::ConsoleReporter {
 public:
  struct Times {
    std::vector<double> runs;  // one per repetition
    double median = -1;        // the median aggregate, when there were repetitions
  };
  std::map<std::string, Times> ms;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      Times& t = ms[r.run_name.function_name];
      const double value = r.GetAdjustedRealTime() * Scale(r.time_unit);
      if (r.run_type == Run::RT_Iteration)
        t.runs.push_back(value);
      else if (r.aggregate_name == "median")
        t.median = value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // A benchmark's time: the median of its repetitions (or its one run); -1 when it did not run.
  double Get(const std::string& name) const {
    auto it = ms.find(name);
    if (it == ms.end()) return -1;
    if (it->second.median >= 0) return it->second.median;
    std::vector<double> v = it->second.runs;
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1e-6;
      case benchmark::kMicrosecond:
        return 1e-3;
      case benchmark::kMillisecond:
        return 1;
      default:
        return 1e3;
    }
  }
};

std::string Name(const char* what, int workers) { return std::string(what) + "/" + std::to_string(workers); }

// A figure for the table: "-" where a side did not run (no Mono, or filtered out).
std::string Figure(double v, int decimals) {
  if (v <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

void Summary(const Collector& c) {
  auto get = [&](const std::string& name) { return c.Get(name); };
  auto ratio = [](double peer, double ours) { return peer > 0 && ours > 0 ? peer / ours : -1; };
  std::printf("\n%-8s %9s | %10s %10s %10s | %10s %10s %10s\n", "workers", "bytes", "write ms", "peer ms", "peer/ours",
              "read ms", "peer ms", "peer/ours");
  for (const Size& s : kSizes) {
    double w = get(Name("SaveWrite", s.workers)), pw = get(Name("PeerWrite", s.workers));
    double r = get(Name("SaveRead", s.workers)), pr = get(Name("PeerRead", s.workers));
    std::printf("%-8d %9zu | %10s %10s %10s | %10s %10s %10s\n", s.workers, ColonyOf(s.workers).bytes.size(),
                Figure(w, 3).c_str(), Figure(pw, 1).c_str(), Figure(ratio(pw, w), 1).c_str(), Figure(r, 3).c_str(),
                Figure(pr, 1).c_str(), Figure(ratio(pr, r), 1).c_str());
  }
  auto growth = [&](const char* what) {
    return Figure(ratio(get(Name(what, 100000)), get(Name(what, 10000))), 1) + "x";
  };
  std::printf("100k/10k: write %s, read %s; peer write %s, peer read %s\n", growth("SaveWrite").c_str(),
              growth("SaveRead").c_str(), growth("PeerWrite").c_str(), growth("PeerRead").c_str());
}

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
  using namespace vantor;
  for (const Size& s : kSizes) {
    benchmark::RegisterBenchmark(Name("SaveWrite", s.workers).c_str(), Write, s.workers)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("SaveRead", s.workers).c_str(), Read, s.workers)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("PeerWrite", s.workers).c_str(), Peer, s.workers, true)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name("PeerRead", s.workers).c_str(), Peer, s.workers, false)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  Summary(collector);
  benchmark::Shutdown();
  return 0;
}
