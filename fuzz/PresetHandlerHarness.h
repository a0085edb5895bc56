#pragma once

// The preset handler as the core object wires it, without the worker and without a device: its
// sends go over an in-memory pipe that nobody reads, its interface's signals are connected to
// nothing, and the current-preset model knows the built-in models and the split, mix and
// FX-loop blocks. Every input is one received preset message.

#include <chrono>
#include <memory>
#include <string>

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-utility/compression/Lz4.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/BuiltInModels.h"
#include "source/Shared/Clock.h"
#include "source/Shared/ModelRefs.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/TaskQueue.h"

namespace fuzzing {

// Time stands still: nothing the handler does on receipt waits for it.
class StillClock : public vlx::Clock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::hours(1)); }
    void sleepUntil(TimePoint) override {}
    void waitUntil(std::condition_variable&, std::unique_lock<std::mutex>&, TimePoint) override {}
};

// `text` as one LZ4 block, the form in which the device sends preset documents.
inline std::string lz4Block(const std::string& text) {
    std::string block(static_cast<std::size_t>(vlx::Lz4::compressBound(static_cast<int>(text.size()))), '\0');
    const int size = vlx::Lz4::compress(text.data(), static_cast<int>(text.size()), block.data(),
                                        static_cast<int>(block.size()));
    block.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    return block;
}

struct PresetHandlerHarness {
    using Envelope = VelmarMessageBVS;
    using Manager = vlx::MessageManager<Envelope>;

    PresetHandlerHarness() = default;

    // Hands the device's message to the handler, as the router does. The link never connects,
    // so whatever the handler would send in reply is refused and nothing piles up.
    void receive(const PresetMessage& message) { handler.handleMessage(message); }

    StillClock clock;
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    vlx::ServerComm comm{pipeEnd(toDevice, fromDevice), nullptr, nullptr, clock};
    CddAcdTranslator& translator = sharedTranslator();
    vlx::CurrentPresetModel model{translator};
    vlx::PresetLists presetLists;
    vlx::StartTime startTime{0, clock.now()};
    vlx::ModelRefs refs{&presetLists, &model, &startTime};
    vlx::TaskQueue queue{15};
    vlx::PresetInterface interface{&handler, &queue, &refs};
    vlx::PresetHandler handler{comm, translator, interface, refs};

private:
    // Reading the built-in descriptions is the costly part of a harness; every harness of the
    // process translates with the same one (all run on the fuzzer's one thread).
    static CddAcdTranslator& sharedTranslator() {
        static CddAcdTranslator* const translator = [] {
            static CddAcdTranslator built{vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors()};
            vlx::addNodeDescriptions(built);
            return &built;
        }();
        return *translator;
    }

    static std::unique_ptr<Manager> pipeEnd(vlx::FrameQueue& out, vlx::FrameQueue& in) {
        return std::make_unique<Manager>(std::make_unique<vlx::DemoDeviceSender>(out, 0xFFFF),
                                         std::make_unique<vlx::DemoDeviceReceiver>(in, 0xFFFF),
                                         std::make_unique<vlx::PbEncoder<Envelope>>(),
                                         std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, 1000, 1000,
                                         vlx::MessageComposer::Streaming);
    }
};

} // namespace fuzzing
