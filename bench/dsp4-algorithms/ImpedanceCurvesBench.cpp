// What the speaker-impedance curves cost: generating every curve of the registry (what the first
// lookup pays once, on the user-interface thread), one curve, and one read. The first lookup
// competes with a frame of the user interface (16.7 ms at 60 Hz); a read with nothing.

#include <string>

#include <benchmark/benchmark.h>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace {

using namespace impedance;

// The registry's work without its static: every registered curve generated from its facts.
void BM_GenerateEveryCurve(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& name : impedanceCurveNames()) {
            CurveFacts facts;
            if (const CurveFacts* stated = findImpedanceCurveFacts(name)) {
                facts = *stated;
            } else {
                facts.name = name;
                facts.sourceName = name; // the model of the same name (the flat names have none: zeros)
            }
            if (facts.source == CurveSource::CopyOf) {
                facts.source = CurveSource::Model;
                facts.sourceName = name;
            }
            total += generateImpedanceCurveHundredths(facts, nullptr).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["frame_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_GenerateEveryCurve)->Unit(benchmark::kMillisecond);

// The most constrained curve of the data.
void BM_GenerateOneCurve(benchmark::State& state) {
    const CurveFacts* facts = findImpedanceCurveFacts("PellumIV_CelestionTypeA");
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateImpedanceCurveHundredths(*facts, nullptr));
    }
}
BENCHMARK(BM_GenerateOneCurve)->Unit(benchmark::kMillisecond);

void BM_ReadOneValue(benchmark::State& state) {
    const std::string name = "Ampeg810E";
    getImpedanceCurve(name); // the one-time generation is not part of a read
    float hz = 20.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(getImpedanceCurve(name)[frequencyToCurveIndex(hz)]);
        hz = hz < 20000.0f ? hz * 1.01f : 20.0f;
    }
}
BENCHMARK(BM_ReadOneValue);

} // namespace
