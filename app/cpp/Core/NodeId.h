#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QMetaType>
#include <QString>

#include "source/Shared/CurrentPresetStructs.h"

// The application's address of a block in the current signal chain: the node's name inside its
// group and the group itself. The SDK carries the two halves apart (vlx::GroupId beside the
// node name); the application keeps them together and gives the pair one text form, the group
// name, "$" and the node name ("G3$ACD_ExternalCab", "SplitMix$mix2"), used by the screens and
// as the key of node lookups. Everything here is a value type or a function over constant
// tables, safe on any thread.

// One signal-chain group: the split-and-mix level (index always 0), a guitar group (index 0 to 6
// for G1 to G7) or a microphone group (index 0 to 3 for M1 to M4). A default group is
// split-and-mix.
struct NodeGroup {
    enum class Kind : std::int32_t { SplitMix = 0, Guitar = 1, Mic = 2 };

    Kind kind = Kind::SplitMix;
    std::int32_t index = 0;

    bool operator==(const NodeGroup& other) const { return kind == other.kind && index == other.index; }
    bool operator!=(const NodeGroup& other) const { return !(*this == other); }
};

struct NodeId {
    std::string name; // "split1".."split3", "mix1".."mix3" or the block's model id
    NodeGroup group;

    NodeId() = default;
    NodeId(std::string nodeName, NodeGroup nodeGroup) : name(std::move(nodeName)), group(nodeGroup) {}
    // Throws std::out_of_range for a group name other than "SplitMix", "G1".."G7", "M1".."M4".
    NodeId(std::string nodeName, const std::string& groupName);
    // The same for a reference from outside (the device's records): none for an unknown group name.
    static std::optional<NodeId> tryMake(const std::string& nodeName, const std::string& groupName);

    // Parses the text form. Throws std::runtime_error "malformed node id: <text>" unless the text
    // holds exactly one "$", and std::out_of_range for an unknown group name (case-sensitive).
    static NodeId fromString(const QString& text);
    QString toString() const;

    bool operator==(const NodeId& other) const { return name == other.name && group == other.group; }
    bool operator!=(const NodeId& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(NodeId)

namespace std {
// The group's kind does not enter the hash (only equality): a guitar and a microphone group of
// one index hash alike.
template <>
struct hash<NodeId> {
    size_t operator()(const NodeId& id) const noexcept {
        return hash<string>()(id.name) ^ (hash<int32_t>()(id.group.index) << 1);
    }
};
} // namespace std

// A microphone group when `isMic`, else a guitar group, with that index.
NodeGroup makeNodeGroup(bool isMic, int index);

// "SplitMix", "G1".."G7" or "M1".."M4"; std::out_of_range for a group outside those.
const std::string& nodeGroupName(const NodeGroup& group);

// The SDK's number of the group (0, 1..7, 8..11); std::out_of_range for a group outside those.
vlx::GroupId toSdkGroupId(const NodeGroup& group);

// The node-library category of a model. 0 to 15 come from the category names of the device's
// product profile, 16 and 17 are the split and mix blocks, 18 anything else.
enum class CategoryId : std::int32_t {
    Combos = 0,
    HalfStacks = 1,
    BassAmps = 2,
    Heads = 3,
    Stompbox = 4,
    Modulation = 5,
    Delay = 6,
    Reverb = 7,
    DynamicRange = 8,
    Eq = 9,
    Filter = 10,
    Pitch = 11,
    Synth = 12,
    Cabinets = 13,
    ImpulseResponse = 14,
    FxLoops = 15,
    Split = 16,
    Mix = 17,
    Unknown = 18,
};

// Exact, case-sensitive. An unknown name is logged at critical level and gives Unknown; never
// throws, since the names come from the device.
CategoryId categoryIdFromSdkName(const std::string& name);

// "Combo Amps" ... "Unknown"; std::out_of_range for a value outside 0 to 18.
const QString& nodeCategoryDisplayName(CategoryId category);

// Model id of the user impulse-response block. isUserIrNode looks for it inside a model id;
// every other reader compares whole ids.
inline const QString USER_IR_VELMAR_ID = QStringLiteral("ACD_UserIRBVS");
// The same id under its second name.
inline const QString& userIRVelmarId = USER_IR_VELMAR_ID;

// Whether the node is a user impulse-response block: its name contains the user-IR model id
// anywhere (case-sensitive).
bool isUserIrNode(const std::string& nodeName);
