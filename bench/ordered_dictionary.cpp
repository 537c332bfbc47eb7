// Adding and finding keys in the ordered dictionary behind stored maps (the upgrade state container), at sizes from
// a handful of entries to many thousand: the time per key should stay flat as the map grows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "util/OrderedDictionary.h"

namespace {

std::vector<std::string> MakeKeys(int64_t count) {
    std::vector<std::string> keys;
    for (int64_t i = 0; i < count; ++i) {
        keys.push_back("upgrade_" + std::to_string(i));
    }
    return keys;
}

void BM_OrderedDictionaryFill(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(state.range(0));
    for (auto _ : state) {
        Nobbin::Utilities::OrderedDictionary<int> dictionary;
        for (const std::string& key : keys) {
            dictionary.Set(key, 1);
        }
        benchmark::DoNotOptimize(dictionary.Find(keys.back()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderedDictionaryFill)->RangeMultiplier(10)->Range(10, 100'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
