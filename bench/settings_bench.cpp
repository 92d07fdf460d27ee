// The data files' field rule and the settings file, beside plain references in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/config.h"
#include "frame/helpers.h"

namespace {

// A master-data row of the kind the CSV tables hold: 24 fields, one quoted with a blank.
const std::string Row =
    "101,\xe6\x88\xa6\xe8\xbb\x8a,Pz_III%J,3,12,40,35,18,1,0,0,2,120,80,\"long name with blanks\",0,0,1,1,0,-1,-1,7,9";

void BM_SplitDelimited(benchmark::State& state) {
  TStringList list;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SplitDelimited(Row, ',', list));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Row.size()));
}
BENCHMARK(BM_SplitDelimited);

// Reference: cutting at commas with memchr into the same kind of list, no rules.
void BM_MemchrSplitReference(benchmark::State& state) {
  TStringList list;
  for (auto _ : state) {
    list.Clear();
    const char* p = Row.data();
    const char* end = p + Row.size();
    while (p <= end) {
      const char* c = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
      if (!c) c = end;
      list.Add(std::string(p, c));
      p = c + 1;
    }
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Row.size()));
}
BENCHMARK(BM_MemchrSplitReference);

// The whole settings file, 2161 bytes and 200 read labels, to bytes and back.
void BM_ConfigRoundTrip(benchmark::State& state) {
  ResetConfigState();
  for (int i = 0; i < 200; ++i) ConfigStrings.Add(":LABEL" + std::to_string(i));
  const std::vector<uint8_t> bytes = BuildConfigBytes();
  for (auto _ : state) {
    ApplyConfigBytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(BuildConfigBytes().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  ResetConfigState();
}
BENCHMARK(BM_ConfigRoundTrip);

// Reference: two copies of the same bytes.
void BM_ConfigCopyReference(benchmark::State& state) {
  std::vector<uint8_t> bytes(2161 + 200 * 10, 1), copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    std::memcpy(bytes.data(), copy.data(), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ConfigCopyReference);

}  // namespace
