#pragma once

// Minimal declaration of the footswitch and expression-pedal assignment adapter: only what the
// node operations adapter and the footswitch assignments validator use of it. The full adapter
// replaces this file.

#include <cstdint>
#include <functional>
#include <string>

#include "ConnectionManager/ConnectionTypes.h" // first: the SDK's headers must precede Qt's
#include "bv-stomp-shared-cpp/source/FootswitchAssignments.h"

#include <QMetaType>
#include <QObject>

// The place of one footswitch function: the footswitch address (0 to 19) and the index of the
// function in that footswitch's list.
struct AssignmentSlot {
    std::uint32_t footswitchAddress = 0;
    std::uint32_t functionIndex = 0;

    bool operator==(const AssignmentSlot& other) const {
        return footswitchAddress == other.footswitchAddress && functionIndex == other.functionIndex;
    }
};

namespace std {
template <>
struct hash<AssignmentSlot> {
    size_t operator()(const AssignmentSlot& slot) const noexcept {
        return hash<std::uint64_t>()((std::uint64_t{slot.footswitchAddress} << 32) | slot.functionIndex);
    }
};
} // namespace std

Q_DECLARE_METATYPE(AssignmentSlot)
Q_DECLARE_METATYPE(vlx::FootswitchAssignments)
Q_DECLARE_METATYPE(vlx::FootswitchFunction)

class ExpFtswAssignmentOperationsAdapter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void refreshFootswitchAssignmentsSilently() {}
    void refreshExpPedalAssignmentsSilently() {}
    void retargetAssignments(const std::string& groupName, const std::string& oldNodeName,
                             const vlx::NodeData& newNode) {
        (void)groupName, (void)oldNodeName, (void)newNode;
    }
    void clearFootswitchAssignment(AssignmentSlot slot) { (void)slot; }
    void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool flag) {
        (void)slot, (void)function, (void)flag;
    }

signals:
    void presetFootswitchAssignmentsChanged(vlx::FootswitchAssignments assignments);
    void presetFootswitchAssignmentChanged(AssignmentSlot slot, vlx::FootswitchFunction function);
    void presetFootswitchAssignmentCleared(AssignmentSlot slot);
};
