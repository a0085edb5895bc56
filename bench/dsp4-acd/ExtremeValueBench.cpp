// The time per sample of each model unit while one control is held at a value far beyond its range,
// against the same unit at its defaults, a row per model id: every continuous control at +-FLT_MAX
// and +-1e30 and every discrete one at INT_MIN and INT_MAX, in turn and then all at once. A value a
// unit cannot take in its stride (a band redesigned on every sample, a NaN compared on every sample)
// shows as a ratio far above 1. The unit is built at 512 samples and 44,100 Hz, loaded with the
// archive a fresh unit of its model writes and fed noise; each case is set, run about 1 s, then timed
// as the fastest of 3 runs of 4 blocks (the defaults likewise), so that a busy machine's spikes fall
// out.
//
// "worst_ratio" is the largest ratio of a case's time per sample to the defaults', and the label
// names that case; "default_ns" is the time per sample at the defaults.
//
//   dsp4-acd-extreme-value-bench --benchmark_filter='BM_ExtremeHeld/ACD_BVCust59Dorrick$'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "AudioBlockBench.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

using audio_block_bench::kBlockSize;
using audio_block_bench::kSampleRate;

// About 1 s: past the glide any knob move starts (a smoother of 0.05 s, redesigning a network on
// every sample, is within 0.1 % of its target after 0.35 s), so that what is timed is the value
// held, not the way to it.
constexpr int kSettleBlocks = 86;
constexpr int kTimedBlocks = 4;
constexpr int kRounds = 3;

AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
}

template <typename T> void setTo(IParameter& parameter, T value) {
    if (auto* typed = dynamic_cast<Parameter<T>*>(&parameter)) {
        typed->set(value);
    }
}

void setTo(IParameter& parameter, const vlx::WireValueVariant& value) {
    std::visit([&](const auto& v) { setTo(parameter, v); }, value);
}

std::string textOf(const vlx::WireValueVariant& value) {
    std::ostringstream out;
    std::visit([&](const auto& v) { out << v; }, value);
    return out.str();
}

class Rig {
public:
    explicit Rig(const std::string& id)
        : unit(database().create(id, kBlockSize, kSampleRate)), noiseLeft(audio_block_bench::makeNoiseBlock(1)),
          noiseRight(audio_block_bench::makeNoiseBlock(2)), left(kBlockSize), right(kBlockSize) {
        DspArchive archive;
        unit->getArchive(archive);
        unit->setArchive(archive);
        unit->connectInput(0, left.data(), 1);
        unit->connectInput(1, right.data(), 2);
    }

    IDspUnit& operator*() const { return *unit; }

    // Runs the settling blocks, then returns the fastest round's time per sample in nanoseconds.
    double timePerSample() {
        for (int block = 0; block < kSettleBlocks; ++block) {
            processBlock();
        }
        double fastest = std::numeric_limits<double>::infinity();
        for (int round = 0; round < kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int block = 0; block < kTimedBlocks; ++block) {
                processBlock();
            }
            const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, spent.count() / (kTimedBlocks * kBlockSize));
        }
        return fastest;
    }

private:
    // The units mute their inputs in place: every block starts from the noise again.
    void processBlock() {
        left = noiseLeft;
        right = noiseRight;
        unit->process();
        benchmark::DoNotOptimize(unit->getOutputBuffer(0)[0]);
    }

    std::unique_ptr<IDspUnit> unit;
    std::vector<float> noiseLeft;
    std::vector<float> noiseRight;
    std::vector<float> left;
    std::vector<float> right;
};

void BM_ExtremeHeld(benchmark::State& state, const std::string& id) {
    const acd::ModelDefinition* model = acd::findModelDefinition(id);
    Rig rig(id);
    if (model == nullptr || (*rig).getName() != id) {
        state.SkipWithError("the database does not create this model");
        return;
    }
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::vector<vlx::WireValueVariant> floats = {kMax, -kMax, 1e30f, -1e30f};
    const std::vector<vlx::WireValueVariant> ints = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    struct Number {
        IParameter* parameter;
        const acd::ControlDefinition* control;
        const std::vector<vlx::WireValueVariant>* extremes;
    };
    std::vector<Number> numbers;
    for (const acd::ControlDefinition& control : model->controls) {
        if (control.controlType == "continuous" || control.controlType == "discrete") {
            numbers.push_back({(*rig).getParameter(control.controlId), &control,
                               control.controlType == "continuous" ? &floats : &ints});
        }
    }
    const auto defaults = [&] {
        for (const Number& number : numbers) {
            setTo(*number.parameter, number.control->defaultValue);
        }
    };
    for (auto _ : state) {
        const double atDefaults = rig.timePerSample();
        double worst = 0.0;
        std::string worstCase = "none";
        const auto measure = [&](const std::string& what) {
            const double ratio = rig.timePerSample() / atDefaults;
            if (ratio > worst) {
                worst = ratio;
                worstCase = what;
            }
        };
        for (const Number& number : numbers) {
            for (const vlx::WireValueVariant& value : *number.extremes) {
                setTo(*number.parameter, value);
                measure(number.control->controlId + "=" + textOf(value));
            }
            setTo(*number.parameter, number.control->defaultValue);
        }
        for (std::size_t k = 0; k < floats.size() && !numbers.empty(); ++k) {
            for (const Number& number : numbers) {
                setTo(*number.parameter, (*number.extremes)[k % number.extremes->size()]);
            }
            measure("all=" + textOf(floats[k]));
        }
        defaults();
        state.counters["worst_ratio"] = worst;
        state.counters["default_ns"] = atDefaults;
        state.SetLabel(worstCase);
    }
}

const bool kRegistered = [] {
    for (const std::string& id : database().getModelIds()) {
        benchmark::RegisterBenchmark(("BM_ExtremeHeld/" + id).c_str(), BM_ExtremeHeld, id)
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
