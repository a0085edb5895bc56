// CPU time of the device link's own work on one message, both ways: encode, cut into HID
// frames, compose the frames again and decode. Beside it, the time the USB HID link itself
// needs for the same bytes: one 64-byte report (63 frame bytes) per millisecond. The CPU time
// per message should be a small fraction of "hid_link_us".

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Envelope = VelmarMessageBVS;

constexpr std::uint32_t kHidFrameSize = 63;
constexpr double kHidReportsPerSecond = 1000.0;

Envelope parameterChange() {
    Envelope envelope;
    ChangeParameter* change = envelope.mutable_presetmessage()->mutable_changeparameter();
    change->set_groupid("G1");
    change->set_nodeid("ACD_AC30Brilliant");
    change->set_parameterid("volume");
    change->set_floatval(0.62f);
    return envelope;
}

// A preset document of about 20 KB, as the device sends the current preset.
Envelope presetDocument() {
    std::string json = R"({"name":"Benchmark","audioGraph":{"presetLevel":0.75,"nodes":[)";
    while (json.size() < 20 * 1024) {
        json += R"({"nodeId":"ACD_AC30Brilliant","dspUnitParameters":{"volume":0.5,"treble":0.5,"bass":0.5,"cut":0.5}},)";
    }
    json += "{}]}}";
    Envelope envelope;
    envelope.mutable_presetmessage()->mutable_currentpresetdatachanged()->set_presetjson(json);
    return envelope;
}

void roundTrip(benchmark::State& state, const Envelope& prototype) {
    vlx::PbEncoder<Envelope> encoder;
    vlx::PbDecoder<Envelope> decoder;
    const vlx::MessageFramer framer(kHidFrameSize, 0xFFFF, vlx::MessageComposer::Framed);
    vlx::MessageComposer composer(kHidFrameSize, 0xFFFF, vlx::MessageComposer::Framed);
    std::size_t frames = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<Bytes> encoded = encoder.encode(std::make_unique<Envelope>(prototype));
        bytes = encoded->size();
        frames = 0;
        for (std::uint16_t index = 0;; ++index) {
            std::unique_ptr<Bytes> frame = framer.getFrame(*encoded, index);
            const bool last = (*frame)[0] == 0x35;
            composer.addFrame(std::move(frame));
            ++frames;
            if (last) break;
        }
        std::unique_ptr<Envelope> decoded = decoder.decode(composer.popMessage());
        benchmark::DoNotOptimize(decoded.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["hid_link_us"] = static_cast<double>(frames) / kHidReportsPerSecond * 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_ParameterChangeRoundTrip(benchmark::State& state) { roundTrip(state, parameterChange()); }
BENCHMARK(BM_ParameterChangeRoundTrip);

void BM_PresetDocument20KBRoundTrip(benchmark::State& state) { roundTrip(state, presetDocument()); }
BENCHMARK(BM_PresetDocument20KBRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
