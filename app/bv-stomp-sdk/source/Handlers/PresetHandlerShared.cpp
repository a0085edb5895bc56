#include "source/Handlers/PresetHandlerShared.h"

#include <array>
#include <cstdint>
#include <utility>

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/compression/Lz4.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"

namespace vlx {
namespace {

constexpr const char* kTag = "PresetHandler";

// Index = GroupId value.
constexpr std::array<const char*, 12> kGroupWireIds = {"SplitMix", "G1", "G2", "G3", "G4", "G5",
                                                       "G6",       "G7", "M1", "M2", "M3", "M4"};

template <typename Entry> void appendBounded(std::deque<Entry>& pending, Entry entry) {
    if (pending.size() >= PresetEchoes::kMaxPendingEchoes) {
        pending.pop_front();
    }
    pending.push_back(std::move(entry));
}

} // namespace

void PresetEchoes::addParameterChange(PendingParameterChange change) {
    appendBounded(parameterChanges, std::move(change));
}

void PresetEchoes::addPresetLevel(float level) {
    appendBounded(presetLevels, level);
}

DocumentBuffer::DocumentBuffer() : buffer_(kSize, '\0') {}

std::optional<std::string> DocumentBuffer::decompress(const std::string& compressed) {
    if (compressed.size() > static_cast<std::size_t>(Lz4::compressBound(static_cast<int>(kSize)))) {
        return std::nullopt; // more than any text that fits the buffer compresses to
    }
    const int size = Lz4::decompress(compressed.data(), static_cast<int>(compressed.size()), buffer_.data(),
                                     static_cast<int>(buffer_.size()));
    if (size <= 0) {
        return std::nullopt;
    }
    return buffer_.substr(0, static_cast<std::size_t>(size));
}

bool PresetSender::send(std::unique_ptr<VelmarMessageBVS> message) {
    logSending(kTag, message ? message->presetmessage() : PresetMessage::default_instance());
    return serverComm_.send(std::move(message));
}

std::optional<std::string> wireGroupId(GroupId groupId) {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(groupId));
    if (index >= kGroupWireIds.size()) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Invalid group ID.");
        return std::nullopt;
    }
    return std::string(kGroupWireIds[index]);
}

std::optional<GroupId> knownGroupId(const std::string& text) {
    for (std::size_t index = 0; index < kGroupWireIds.size(); ++index) {
        if (text == kGroupWireIds[index]) {
            return static_cast<GroupId>(index);
        }
    }
    return std::nullopt;
}

const char* fallbackWireGroupId() {
    return kGroupWireIds[1];
}

} // namespace vlx
