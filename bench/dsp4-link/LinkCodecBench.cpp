// CPU time of the device link's own work on one message, both ways: encode, cut into HID
// frames, compose the frames again and decode. Beside it, the time the USB HID link itself
// needs for the same bytes: one 64-byte report (63 frame bytes) per millisecond. The CPU time
// per message should be a small fraction of "hid_link_us".
//
// Allocations, beside the limit of none:
// - HID: one message manager on the HID sender and receiver, over a HID library that hands
//   every written report straight back as the next read. One round trip is send, one
//   sendNextFrame per frame, poll and receive per report (decoding included), popMessage, and
//   handing the decoded message back for reuse.
// - Simulated link: the SDK's message manager and the simulated device's, each on its end of
//   the two in-memory frame pipes, one whole-message frame each way. One round trip is the
//   SDK's send and sendNextFrame, the device's poll, receive and popMessage, the device sending
//   its answer (a copy of the request) back, and the SDK's poll, receive and popMessage; each
//   side hands the message it decoded back for reuse.
// The envelopes handed to send are the caller's objects, built before the count starts; every
// other heap allocation on the way is counted, after a warm-up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "LoopbackHidApi.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

// Every heap allocation of this executable passes here; the round-trip benchmark reads the
// count around the work it measures.
namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gCounting{false};

void* allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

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
    Bytes encoded;
    Bytes frame;
    Bytes composed;
    for (auto _ : state) {
        encoder.encode(prototype, encoded);
        bytes = encoded.size();
        frames = 0;
        for (std::uint16_t index = 0;; ++index) {
            framer.getFrame(encoded, index, frame);
            const bool last = frame[0] == 0x35;
            composer.addFrame(frame);
            ++frames;
            if (last) break;
        }
        composer.popMessage(composed);
        std::unique_ptr<Envelope> decoded = decoder.decode(composed);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["hid_link_us"] = static_cast<double>(frames) / kHidReportsPerSecond * 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

// Counts the allocations of the calling thread's work while alive.
class CountedScope {
public:
    CountedScope() : start_(gAllocations.load()) { gCounting.store(true); }
    ~CountedScope() { gCounting.store(false); }
    std::uint64_t count() const { return gAllocations.load() - start_; }

private:
    std::uint64_t start_;
};

using Manager = vlx::MessageManager<Envelope>;

// Round trips before counting starts: enough for every buffer on the way to have been used
// at least twice, the slots of a frame pipe (15 as the SDK builds it) included, which take
// their turns one round trip after another.
constexpr int kWarmUpRoundTrips = 64;

// Runs `roundTrip` once per iteration after the warm-up and reports its allocations per round
// trip. It gets the outgoing envelope and, when the far end answers with an envelope of its own,
// that answer (both copies of the prototype, built before counting), and returns whether the
// message came back.
template <typename RoundTrip>
void countAllocations(benchmark::State& state, const Envelope& prototype, bool answered, RoundTrip&& roundTrip) {
    const auto answerOf = [&] { return answered ? std::make_unique<Envelope>(prototype) : nullptr; };
    for (int i = 0; i < kWarmUpRoundTrips; ++i) {
        if (!roundTrip(std::make_unique<Envelope>(prototype), answerOf())) {
            state.SkipWithError("the message did not come back");
            return;
        }
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        auto outgoing = std::make_unique<Envelope>(prototype);
        auto answer = answerOf();
        bool arrived = false;
        {
            CountedScope scope;
            arrived = roundTrip(std::move(outgoing), std::move(answer));
            allocations += scope.count();
        }
        if (!arrived) {
            state.SkipWithError("the message did not come back");
            break;
        }
    }
    state.counters["allocations_per_round_trip"] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
    state.counters["limit_allocations"] = 0.0;
}

// Takes every frame waiting for `manager`, and hands the first message it completed back to it
// for reuse; false when none came.
bool receiveAll(Manager& manager) {
    while (manager.pollForFrames() == vlx::IReceiver::kPollReportRead) {
        manager.receive();
    }
    std::unique_ptr<Envelope> message = manager.isMessageWaiting() ? manager.popMessage() : nullptr;
    benchmark::DoNotOptimize(message.get());
    const bool arrived = message != nullptr;
    manager.recycle(std::move(message));
    return arrived;
}

void hidRoundTrip(benchmark::State& state, const Envelope& prototype) {
    constexpr std::uint16_t kReportSize = 64;
    LoopbackHidApi hid;
    vlx::HidapiDevice device(hid);
    device.open("1");
    Manager manager(std::make_unique<vlx::HidapiSender>(&device, kReportSize),
                    std::make_unique<vlx::HidapiReceiver>(&device, kReportSize, 0),
                    std::make_unique<vlx::PbEncoder<Envelope>>(), std::make_unique<vlx::PbDecoder<Envelope>>(),
                    0xFFFF, 16, 16, vlx::MessageComposer::Framed);
    countAllocations(state, prototype, false, [&](std::unique_ptr<Envelope> outgoing, std::unique_ptr<Envelope>) {
        manager.send(std::move(outgoing));
        while (manager.sendNextFrame() == Manager::kFrameSent) {
            while (manager.pollForFrames() == vlx::IReceiver::kPollReportRead) {
                manager.receive();
            }
        }
        return receiveAll(manager);
    });
}

// Both ends as the connection manager and the simulated device build them: frames of up to
// 65,535 bytes, one whole message per frame, pipes created for 15 frames.
std::unique_ptr<Manager> pipeEnd(vlx::FrameQueue& out, vlx::FrameQueue& in) {
    constexpr std::uint16_t kPipeFrameSize = 0xFFFF;
    return std::make_unique<Manager>(std::make_unique<vlx::DemoDeviceSender>(out, kPipeFrameSize),
                                     std::make_unique<vlx::DemoDeviceReceiver>(in, kPipeFrameSize),
                                     std::make_unique<vlx::PbEncoder<Envelope>>(),
                                     std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, 16, 16,
                                     vlx::MessageComposer::Streaming);
}

void simulatedRoundTrip(benchmark::State& state, const Envelope& prototype) {
    vlx::FrameQueue toDevice(15);
    vlx::FrameQueue fromDevice(15);
    const std::unique_ptr<Manager> sdk = pipeEnd(toDevice, fromDevice);
    const std::unique_ptr<Manager> device = pipeEnd(fromDevice, toDevice);
    countAllocations(state, prototype, true, [&](std::unique_ptr<Envelope> outgoing, std::unique_ptr<Envelope> answer) {
        sdk->send(std::move(outgoing));
        sdk->sendNextFrame();
        if (!receiveAll(*device)) {
            return false;
        }
        device->send(std::move(answer));
        device->sendNextFrame();
        return receiveAll(*sdk);
    });
}

void BM_ParameterChangeRoundTrip(benchmark::State& state) { roundTrip(state, parameterChange()); }
BENCHMARK(BM_ParameterChangeRoundTrip);

void BM_PresetDocument20KBRoundTrip(benchmark::State& state) { roundTrip(state, presetDocument()); }
BENCHMARK(BM_PresetDocument20KBRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ParameterChangeHidRoundTripAllocations(benchmark::State& state) { hidRoundTrip(state, parameterChange()); }
BENCHMARK(BM_ParameterChangeHidRoundTripAllocations);

void BM_PresetDocument20KBHidRoundTripAllocations(benchmark::State& state) {
    hidRoundTrip(state, presetDocument());
}
BENCHMARK(BM_PresetDocument20KBHidRoundTripAllocations)->Unit(benchmark::kMicrosecond);

void BM_ParameterChangeSimulatedRoundTripAllocations(benchmark::State& state) {
    simulatedRoundTrip(state, parameterChange());
}
BENCHMARK(BM_ParameterChangeSimulatedRoundTripAllocations);

void BM_PresetDocument20KBSimulatedRoundTripAllocations(benchmark::State& state) {
    simulatedRoundTrip(state, presetDocument());
}
BENCHMARK(BM_PresetDocument20KBSimulatedRoundTripAllocations)->Unit(benchmark::kMicrosecond);

} // namespace
