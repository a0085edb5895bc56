// What the speaker-impedance curves cost: generating every curve of the registry (what the curve
// writer does at build time), one curve, one read, and the first read of a fresh process (the
// helper first-lookup/ImpedanceFirstLookup.cpp, started anew for each measurement), the one the
// user-interface thread makes when the window first draws a cabinet's response. That first read
// competes with a frame of the user interface (16.7 ms at 60 Hz); so does the whole helper
// process, start to exit, which holds what static initialisation costs.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace {

using namespace impedance;

// Every registered curve generated from its facts (copies and differences to other curves left out).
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
    getImpedanceCurve(name); // the first touch of the curve's page is not part of a read
    float hz = 20.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(getImpedanceCurve(name)[frequencyToCurveIndex(hz)]);
        hz = hz < 20000.0f ? hz * 1.01f : 20.0f;
    }
}
BENCHMARK(BM_ReadOneValue);

struct FreshProcessRead {
    double firstReadS = 0;
    double secondReadS = 0;
    double processS = 0; // from the start of the process to its exit
};

FreshProcessRead readInAFreshProcess() {
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = VARNOCK_IMPEDANCE_FIRST_LOOKUP;
    char* const arguments[] = {program, nullptr};
    char* const environment[] = {nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + std::string(program));
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    long long firstNs = 0;
    long long secondNs = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lld %lld", &firstNs, &secondNs) != 2) {
        throw std::runtime_error("the first-read helper failed: " + text);
    }
    return {static_cast<double>(firstNs) / 1e9, static_cast<double>(secondNs) / 1e9,
            std::chrono::duration<double>(end - start).count()};
}

void BM_FirstReadInAFreshProcess(benchmark::State& state) {
    double second = 0;
    for (auto _ : state) {
        const FreshProcessRead r = readInAFreshProcess();
        state.SetIterationTime(r.firstReadS);
        second += r.secondReadS;
    }
    state.counters["secondReadUs"] = second / static_cast<double>(state.iterations()) * 1e6;
    state.counters["frame_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_FirstReadInAFreshProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

void BM_FreshProcessThroughItsFirstRead(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(readInAFreshProcess().processS);
    }
}
BENCHMARK(BM_FreshProcessThroughItsFirstRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
