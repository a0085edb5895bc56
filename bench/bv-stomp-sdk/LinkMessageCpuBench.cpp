// CPU time of one small message on the SDK worker, both ways, with the logger discarding every
// record as it does in the program. Send path: ServerComm::send (its "Sending" log line, the
// encoding into the send ring) and the worker turn's sendNextFrame (framing, the transport's
// write). Receive path: the worker turn's poll and receive (the transport's read, composing,
// decoding into the receive ring), popMessage, the router's "Received" log line and handing
// the decoded envelope back for the next decode, as the worker does. Building the outgoing
// envelope is the caller's work and stays outside the measured time.
//
// The message is a parameter change (a knob turn), one frame on either transport:
// - Hid: the USB HID transport over a HID library that hands each written report back as
//   the next read; the frame's link time is one 1 ms report.
// - Simulated: the simulated device's in-memory frame pipe, written and read back by the same
//   manager; it is held to the same 1 ms tick of the worker's cadence.
//
// "cpu_us" is the thread CPU time per message (sent and received), "link_us" the frame's link
// time, "link_pct" the share of it one message costs, beside "limit_pct" (0.1 %) and
// "limit_us" (1 us). The figures to read are the medians of the three repetitions.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "ConnectionMessage.pb.h"
#include "LoopbackHidApi.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "source/Builders/DebugString.h"
#include "source/Core/ServerComm.h"

namespace {

using Envelope = VelmarMessageBVS;
using Manager = vlx::MessageManager<Envelope>;

// One frame a millisecond: the HID report rate and the worker's cadence.
constexpr double kFrameLinkSeconds = 1e-3;
constexpr double kLimitPercent = 0.1;
// Messages per iteration; their envelopes are built while the timer is paused, and the CPU
// clock is read only before and after all of them.
constexpr int kBatch = 64;
// As the SDK builds the link: largest message, ring capacities, the router's log text length.
constexpr std::uint16_t kMaxMessageSize = 0xFFFF;
constexpr std::uint16_t kRingCapacity = 1000;
constexpr unsigned kLogTextLength = 150;

Envelope parameterChange() {
    Envelope envelope;
    ChangeParameter* change = envelope.mutable_presetmessage()->mutable_changeparameter();
    change->set_groupid("G1");
    change->set_nodeid("ACD_AC30Brilliant");
    change->set_parameterid("volume");
    change->set_floatval(0.62f);
    return envelope;
}

ConnectionMessage connectionResponse() {
    ConnectionMessage message;
    message.mutable_connectionresponse()->set_clientid(1);
    return message;
}

// The calling thread's CPU time.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sends and receives kBatch messages per iteration as the worker does, and reports the CPU
// time per message beside the frame's link time.
void runMessages(benchmark::State& state, std::unique_ptr<Manager> manager) {
    vlx::ServerComm comm(std::move(manager), nullptr, nullptr, vlx::systemClock());
    // Without a core object the handshake reply only stores the client id, which lets every
    // message pass.
    comm.handleConnectionMessage(connectionResponse());
    const Envelope prototype = parameterChange();
    std::vector<std::unique_ptr<Envelope>> outgoing(kBatch);
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::unique_ptr<Envelope>& envelope : outgoing) {
            envelope = std::make_unique<Envelope>(prototype);
        }
        state.ResumeTiming();
        const double batchStart = threadCpuSeconds();
        for (std::unique_ptr<Envelope>& envelope : outgoing) {
            comm.send(std::move(envelope));
            if (comm.sendNextFrame() != Manager::kFrameSent) {
                state.SkipWithError("the frame was not sent");
                return;
            }
            if (comm.pollForFrames() != vlx::IReceiver::kPollReportRead) {
                state.SkipWithError("the message is more than one frame");
                return;
            }
            comm.receive();
            std::unique_ptr<Envelope> received = comm.popMessage();
            if (!received) {
                state.SkipWithError("the message did not come back");
                return;
            }
            vlx::logReceivedText("BrevikStomp", *received, kLogTextLength);
            benchmark::DoNotOptimize(received.get());
            comm.recycle(std::move(received));
        }
        cpuSeconds += threadCpuSeconds() - batchStart;
    }
    const double messages = static_cast<double>(state.iterations()) * kBatch;
    const double cpuPerMessage = messages > 0 ? cpuSeconds / messages : 0.0;
    state.counters["cpu_us"] = cpuPerMessage * 1e6;
    state.counters["link_us"] = kFrameLinkSeconds * 1e6;
    state.counters["link_pct"] = 100.0 * cpuPerMessage / kFrameLinkSeconds;
    state.counters["limit_pct"] = kLimitPercent;
    state.counters["limit_us"] = kLimitPercent / 100.0 * kFrameLinkSeconds * 1e6;
}

void BM_SmallMessageCpuHid(benchmark::State& state) {
    constexpr std::uint16_t kReportSize = 64;
    LoopbackHidApi hid;
    vlx::HidapiDevice device(hid);
    device.open("1");
    runMessages(state,
                std::make_unique<Manager>(std::make_unique<vlx::HidapiSender>(&device, kReportSize),
                                          std::make_unique<vlx::HidapiReceiver>(&device, kReportSize, 0),
                                          std::make_unique<vlx::PbEncoder<Envelope>>(kMaxMessageSize),
                                          std::make_unique<vlx::PbDecoder<Envelope>>(kMaxMessageSize), kMaxMessageSize,
                                          kRingCapacity, kRingCapacity, vlx::MessageComposer::Framed));
}
BENCHMARK(BM_SmallMessageCpuHid)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SmallMessageCpuSimulated(benchmark::State& state) {
    constexpr std::uint16_t kPipeFrameSize = 0xFFFF;
    vlx::FrameQueue pipe(15);
    runMessages(state,
                std::make_unique<Manager>(std::make_unique<vlx::DemoDeviceSender>(pipe, kPipeFrameSize),
                                          std::make_unique<vlx::DemoDeviceReceiver>(pipe, kPipeFrameSize),
                                          std::make_unique<vlx::PbEncoder<Envelope>>(kMaxMessageSize),
                                          std::make_unique<vlx::PbDecoder<Envelope>>(kMaxMessageSize), kMaxMessageSize,
                                          kRingCapacity, kRingCapacity, vlx::MessageComposer::Streaming));
}
BENCHMARK(BM_SmallMessageCpuSimulated)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
