// The scenario harness's speed, as times real time (60 frames a second): a game
// started from the title and played for a stretch of wave 1 with the creature
// steering in a square and throwing bombs, so that every table changes. Once
// with the checksum of every table recorded each frame (what the expected texts
// of the scenario tests hold), once with three tables chosen, once with none.
#include <benchmark/benchmark.h>

#include <string>

#include "Scenario.h"
#include "luna/Luna.h"

namespace {

constexpr int kStart = 810;  // Z on the menu's second frame
constexpr int kPlayFrames = 1800;

Scenario Played()
{
    Scenario scenario;
    scenario.name = "bench";
    scenario.frames = kStart + kPlayFrames;
    scenario.keys = {{DIK_Z, kStart, kStart + 1}};
    const int steer[] = {DIK_RIGHT, DIK_DOWN, DIK_LEFT, DIK_UP};
    for (int f = kStart + 10, n = 0; f < scenario.frames; f += 120, ++n) {
        scenario.keys.push_back({steer[n % 4], f, f + 120});
        scenario.keys.push_back({DIK_Z, f + 60, f + 61});
        scenario.keys.push_back({DIK_X, f + 61, f + 62});
    }
    return scenario;
}

void Measure(benchmark::State& state, Scenario scenario)
{
    long frames = 0;
    for (auto _ : state) {
        const std::string text = RunScenario(scenario);
        benchmark::DoNotOptimize(text.size());
        frames += scenario.frames;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

void BM_ScenarioEveryTable(benchmark::State& state)
{
    Measure(state, Played());
}
BENCHMARK(BM_ScenarioEveryTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScenarioThreeTables(benchmark::State& state)
{
    Scenario scenario = Played();
    scenario.tables = {"enemies", "bestTimes", "runTimes"};
    Measure(state, scenario);
}
BENCHMARK(BM_ScenarioThreeTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScenarioNoChecksums(benchmark::State& state)
{
    Scenario scenario = Played();
    scenario.checksums = false;
    Measure(state, scenario);
}
BENCHMARK(BM_ScenarioNoChecksums)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
