#pragma once

// What the parts of the preset handler share. The handler owns one of each and hands it by
// reference to the parts that need it; every part runs on the SDK worker thread only, so none
// of these takes a lock.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "source/Shared/CurrentPresetStructs.h"

class VelmarMessageBVS;

namespace vlx {

class ServerComm;

// The source that the records and exceptions of the preset handler name, whichever of its
// parts' files emits them.
inline constexpr char kPresetHandlerSource[] = "app/bv-stomp-sdk/source/Handlers/PresetHandler";

// A parameter change this client sent whose echo has not come back yet.
struct PendingParameterChange {
    std::string groupId; // wire string
    std::string nodeId;
    std::string parameterId;

    bool operator==(const PendingParameterChange& other) const {
        return groupId == other.groupId && nodeId == other.nodeId && parameterId == other.parameterId;
    }
};

// The changes this client applied at once and whose report from the device is to be dropped
// as its own echo. Both lists are bounded: a peer that never echoes makes the oldest entries
// fall out instead of growing them for the whole session.
struct PresetEchoes {
    static constexpr std::size_t kMaxPendingEchoes = 256;

    std::deque<PendingParameterChange> parameterChanges;
    std::deque<float> presetLevels; // oldest first

    void addParameterChange(PendingParameterChange change);
    void addPresetLevel(float level);
};

// The one working area into which every compressed document the device sends is decompressed.
class DocumentBuffer {
public:
    // A longer text counts as a decompression failure.
    static constexpr std::size_t kSize = 300000;

    DocumentBuffer();
    DocumentBuffer(const DocumentBuffer&) = delete;
    DocumentBuffer& operator=(const DocumentBuffer&) = delete;

    // The text, or nothing when it does not decompress into the buffer.
    std::optional<std::string> decompress(const std::string& compressed);

private:
    std::string buffer_;
};

// The preset area's one way out to the device.
class PresetSender {
public:
    explicit PresetSender(ServerComm& serverComm) : serverComm_(serverComm) {}

    // Logs "Sending %s" and hands the envelope to the connection; true when it accepted it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

private:
    ServerComm& serverComm_;
};

// The wire string of a group, or nothing (with an Error record) outside 0 to 11.
std::optional<std::string> wireGroupId(GroupId groupId);
// The group of a wire string, exactly; nothing (and no record) for any other text.
std::optional<GroupId> knownGroupId(const std::string& text);
// The wire string of group 1, the fallback of the text conversions.
const char* fallbackWireGroupId();

} // namespace vlx
