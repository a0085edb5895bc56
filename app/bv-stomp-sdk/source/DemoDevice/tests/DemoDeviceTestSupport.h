#pragma once

// The SDK's end of the in-memory link to a DemoDevice, without threads: deliver() what the SDK
// sends, let the device take its turns, and read back every answer in sending order.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "source/DemoDevice/DemoDevice.h"
#include "source/DemoDevice/DemoPresetDocument.h"

namespace demotest {

using Envelope = linktest::Envelope;
using Manager = linktest::Manager;
using linktest::pipeEnd;

inline Envelope take(std::unique_ptr<Envelope> envelope) {
    return *envelope;
}

// The one-line text of an answer's area message; the preset document, which is binary on
// the wire, reads "demo document" when it decompresses to the built-in one.
inline std::string describe(const Envelope& envelope) {
    std::string text;
    if (envelope.batchstatus() != 0) {
        text = "batchStatus " + std::to_string(envelope.batchstatus()) + ": ";
    }
    switch (envelope.type_case()) {
    case Envelope::kPresetMessage: {
        const PresetMessage& preset = envelope.presetmessage();
        if (preset.has_currentpresetdatachanged()) {
            const CurrentPresetDataChanged& data = preset.currentpresetdatachanged();
            const bool demo = linktest::lz4Text(data.presetjson()) == vlx::demoPresetJson();
            return text + "currentPresetDataChanged { " + (demo ? "demo document" : "other document") +
                   (data.sceneloaded() ? " sceneLoaded" : "") + " }";
        }
        return text + preset.ShortDebugString();
    }
    case Envelope::kConnectionMessage:
        return text + envelope.connectionmessage().ShortDebugString();
    case Envelope::kTestMessage:
        return text + envelope.testmessage().ShortDebugString();
    default:
        return text + envelope.ShortDebugString();
    }
}

struct DeviceLink {
    explicit DeviceLink(const std::string& storagePath = std::string())
        : device(toDevice, fromDevice, &stop, storagePath) {}

    // The SDK sends `envelope`; the device reads it on its next turn.
    void deliver(const Envelope& envelope) {
        sdk->send(std::make_unique<Envelope>(envelope));
        while (sdk->sendNextFrame() == Manager::kFrameSent) {
        }
    }

    // Lets the device take enough turns to handle everything delivered and send every answer
    // (one frame per turn), then returns what reached the SDK, described.
    std::vector<std::string> answers() {
        for (int turn = 0; turn < 32; ++turn) {
            device.runOnce();
        }
        std::vector<std::string> texts;
        while (sdk->pollForFrames() == vlx::IReceiver::kPollReportRead) {
            sdk->receive();
        }
        while (sdk->isMessageWaiting()) {
            texts.push_back(describe(*sdk->popMessage()));
        }
        return texts;
    }

    std::vector<std::string> exchange(const Envelope& request) {
        deliver(request);
        return answers();
    }

    std::atomic<bool> stop{false};
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    std::unique_ptr<Manager> sdk = pipeEnd(toDevice, fromDevice);
    vlx::DemoDevice device;
};

} // namespace demotest
