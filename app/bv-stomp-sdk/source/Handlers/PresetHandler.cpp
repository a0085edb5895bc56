#include "source/Handlers/PresetHandler.h"

#include <array>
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
    if (pending.size() >= PresetHandler::kMaxPendingEchoes) {
        pending.pop_front();
    }
    pending.push_back(std::move(entry));
}

} // namespace

PresetHandler::PresetHandler(ServerComm& serverComm, CddAcdTranslator& translator, PresetInterface& presetInterface,
                             ModelRefs modelRefs)
    : serverComm_(serverComm),
      presetInterface_(presetInterface),
      modelRefs_(modelRefs),
      translator_(translator),
      decompressionBuffer_(kDecompressionBufferSize, '\0') {}

bool PresetHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    logSending(kTag, message ? message->presetmessage() : PresetMessage::default_instance());
    return serverComm_.send(std::move(message));
}

std::string PresetHandler::groupIdToString(GroupId groupId) {
    if (auto wire = wireGroupId(groupId)) {
        return *wire;
    }
    return kGroupWireIds[1];
}

std::optional<std::string> PresetHandler::wireGroupId(GroupId groupId) {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(groupId));
    if (index >= kGroupWireIds.size()) {
        VLX_LOG_ERROR("Invalid group ID.");
        return std::nullopt;
    }
    return std::string(kGroupWireIds[index]);
}

std::optional<GroupId> PresetHandler::knownGroupId(const std::string& text) {
    for (std::size_t index = 0; index < kGroupWireIds.size(); ++index) {
        if (text == kGroupWireIds[index]) {
            return static_cast<GroupId>(index);
        }
    }
    return std::nullopt;
}

GroupId PresetHandler::groupIdFromString(const std::string& text) {
    if (auto groupId = knownGroupId(text)) {
        return *groupId;
    }
    VLX_LOG_ERROR("Invalid group ID string: %s", text.c_str());
    return GroupId::G1;
}

void PresetHandler::addPendingParameterChange(PendingParameterChange change) {
    appendBounded(pendingParameterChanges_, std::move(change));
}

void PresetHandler::addPendingPresetLevel(float level) {
    appendBounded(pendingPresetLevels_, level);
}

std::optional<std::string> PresetHandler::decompress(const std::string& compressed) {
    if (compressed.size() > static_cast<std::size_t>(Lz4::compressBound(static_cast<int>(kDecompressionBufferSize)))) {
        return std::nullopt; // more than any text that fits the buffer compresses to
    }
    const int size = Lz4::decompress(compressed.data(), static_cast<int>(compressed.size()),
                                     decompressionBuffer_.data(), static_cast<int>(decompressionBuffer_.size()));
    if (size <= 0) {
        return std::nullopt;
    }
    return decompressionBuffer_.substr(0, static_cast<std::size_t>(size));
}

} // namespace vlx
