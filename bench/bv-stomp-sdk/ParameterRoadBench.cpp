// The parameter road of the preset handler on the SDK worker, with the logger discarding every
// record as it does in the program:
//
// - ChangeParameter: one changeParameter call (a knob turn): translation of the display value,
//   the local apply, the local signal, the ChangeParameter envelope queued on the link and the
//   pending echo recorded.
// - ParameterChangedReceive: one ParameterChanged from another client through the preset
//   area's receive dispatch: apply, translation to a display value, signal.
//
// The worker serves the link and the interface queues between such steps; beside each figure
// stands the device's audio block period (512 samples at 44,100 Hz), which a knob sweep that
// sends a change per block must stay well inside.

#include <benchmark/benchmark.h>

#include "ParameterChanged.pb.h"
#include "PresetMessage.pb.h"
#include "PresetTestSupport.h"

namespace {

constexpr double kBlockPeriodUs = 1e6 * 512 / 44100.0;

// The AC30 in G1, "amp", as the preset area's tests load it; its "volume" is a float knob.
struct Road : presettest::PresetHandlerOverModel {
    Road() { model.host.loadPreset(presettest::amplifierAudioGraph(), model.tempoBpm); }
};

// Knob positions that a sweep passes through, so no two neighbouring turns are equal.
float positionAt(std::size_t turn) {
    return static_cast<float>(turn % 101) / 100.0f;
}

void reportBlockPeriod(benchmark::State& state) {
    state.counters["blockPeriodUs"] = kBlockPeriodUs;
}

void ChangeParameter(benchmark::State& state) {
    Road road;
    std::size_t turn = 0;
    for (auto _ : state) {
        road.handler.changeParameter(vlx::GroupId::G1, "amp", "volume",
                                     vlx::KnobDisplayData{{"", ""}, positionAt(turn++), ""});
        // Drops the queued envelope so the send ring never fills; the pending echoes are bounded
        // by the handler itself.
        road.link.comm.reset();
    }
    reportBlockPeriod(state);
}
BENCHMARK(ChangeParameter)->Unit(benchmark::kMicrosecond);

void ParameterChangedReceive(benchmark::State& state) {
    Road road;
    constexpr std::size_t kReports = 101;
    std::vector<PresetMessage> reports(kReports);
    for (std::size_t i = 0; i < kReports; ++i) {
        ParameterChanged& report = *reports[i].mutable_parameterchanged();
        report.set_originatorid(7); // another client: applied and shown
        report.set_groupid("G1");
        report.set_nodeid("amp");
        report.set_parameterid("volume");
        report.set_floatval(positionAt(i));
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        road.handler.handleMessage(reports[turn++ % kReports]);
    }
    reportBlockPeriod(state);
}
BENCHMARK(ParameterChangedReceive)->Unit(benchmark::kMicrosecond);

} // namespace
