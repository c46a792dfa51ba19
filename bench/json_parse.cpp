// Parsing grows in step with the size of the text: big input scripts (many events in one array)
// and big objects (many keys) both take time in proportion to their length.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/io/JsonText.h"

namespace {

std::string Events(int count) {
    std::string text = "{\"events\": [";
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",") + std::string("{\"frame\": ") + std::to_string(i + 1) +
                ", \"type\": \"key\", \"key\": \"q\"}";
    }
    return text + "]}";
}

std::string Keys(int count) {
    std::string text = "{\"int\": {";
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}}";
}

void ParseText(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Json out;
        std::string error;
        benchmark::DoNotOptimize(JsonText::Parse(text, "bench", out, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_ParseEvents(benchmark::State& state) {
    ParseText(state, Events(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParseEvents)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

void BM_ParseKeys(benchmark::State& state) {
    ParseText(state, Keys(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParseKeys)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
