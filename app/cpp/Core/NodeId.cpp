#include "Core/NodeId.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

#include <QStringList>

#include "Logging/AppLogger.h"

namespace {

// The text of a failed table lookup, the same for every table here.
[[noreturn]] void throwUnknownKey() {
    throw std::out_of_range("invalid unordered_map<K, T> key");
}

constexpr int kGuitarGroups = 7;
constexpr int kMicGroups = 4;

// The twelve groups in SDK order: SplitMix, G1..G7, M1..M4.
const std::array<std::string, 12>& groupNames() {
    static const std::array<std::string, 12> names{"SplitMix", "G1", "G2", "G3", "G4", "G5",
                                                   "G6",       "G7", "M1", "M2", "M3", "M4"};
    return names;
}

// Position of the group in groupNames() and the SDK's group number alike; -1 when the group
// is none of the twelve.
int groupSlot(const NodeGroup& group) {
    switch (group.kind) {
    case NodeGroup::Kind::SplitMix:
        return group.index == 0 ? 0 : -1;
    case NodeGroup::Kind::Guitar:
        return group.index >= 0 && group.index < kGuitarGroups ? 1 + group.index : -1;
    case NodeGroup::Kind::Mic:
        return group.index >= 0 && group.index < kMicGroups ? 1 + kGuitarGroups + group.index : -1;
    }
    return -1;
}

const NodeGroup& groupByName(const std::string& name) {
    static const std::unordered_map<std::string, NodeGroup> groups = [] {
        std::unordered_map<std::string, NodeGroup> table{{"SplitMix", NodeGroup{}}};
        for (int index = 0; index < kGuitarGroups; ++index) {
            table.emplace("G" + std::to_string(index + 1), makeNodeGroup(false, index));
        }
        for (int index = 0; index < kMicGroups; ++index) {
            table.emplace("M" + std::to_string(index + 1), makeNodeGroup(true, index));
        }
        return table;
    }();
    const auto found = groups.find(name);
    if (found == groups.end()) {
        throwUnknownKey();
    }
    return found->second;
}

} // namespace

NodeId::NodeId(std::string nodeName, const std::string& groupName)
    : name(std::move(nodeName)), group(groupByName(groupName)) {}

std::optional<NodeId> NodeId::tryMake(const std::string& nodeName, const std::string& groupName) {
    try {
        return NodeId(nodeName, groupName);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

NodeId NodeId::fromString(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('$'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2) {
        throw std::runtime_error("malformed node id: " + text.toStdString());
    }
    return NodeId(parts.last().toStdString(), parts.first().toStdString());
}

QString NodeId::toString() const {
    return QStringLiteral("%1$%2").arg(QString::fromStdString(nodeGroupName(group)), QString::fromStdString(name));
}

NodeGroup makeNodeGroup(bool isMic, int index) {
    return NodeGroup{isMic ? NodeGroup::Kind::Mic : NodeGroup::Kind::Guitar, index};
}

const std::string& nodeGroupName(const NodeGroup& group) {
    const int slot = groupSlot(group);
    if (slot < 0) {
        throwUnknownKey();
    }
    return groupNames()[static_cast<std::size_t>(slot)];
}

vlx::GroupId toSdkGroupId(const NodeGroup& group) {
    const int slot = groupSlot(group);
    if (slot < 0) {
        throwUnknownKey();
    }
    return static_cast<vlx::GroupId>(slot);
}

CategoryId categoryIdFromSdkName(const std::string& name) {
    static const std::unordered_map<std::string, CategoryId> categories{
        {"combos", CategoryId::Combos},
        {"halfstacks", CategoryId::HalfStacks},
        {"bassAmps", CategoryId::BassAmps},
        {"head", CategoryId::Heads},
        {"stompbox", CategoryId::Stompbox},
        {"modulation", CategoryId::Modulation},
        {"delay", CategoryId::Delay},
        {"reverb", CategoryId::Reverb},
        {"dynamicRange", CategoryId::DynamicRange},
        {"eq", CategoryId::Eq},
        {"filter", CategoryId::Filter},
        {"pitch", CategoryId::Pitch},
        {"synth", CategoryId::Synth},
        {"cabinets", CategoryId::Cabinets},
        {"IR", CategoryId::ImpulseResponse},
        {"fxLoops", CategoryId::FxLoops},
    };
    const auto found = categories.find(name);
    if (found == categories.end()) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                                  "Unknown SDK node category: " + name);
        return CategoryId::Unknown;
    }
    return found->second;
}

const QString& nodeCategoryDisplayName(CategoryId category) {
    static const std::array<QString, 19> names{
        QStringLiteral("Combo Amps"), QStringLiteral("Half Stacks"),    QStringLiteral("Bass Amps"),
        QStringLiteral("Amp Heads"),  QStringLiteral("Stompbox"),       QStringLiteral("Modulation"),
        QStringLiteral("Delay"),      QStringLiteral("Reverb"),         QStringLiteral("Dynamics"),
        QStringLiteral("EQ"),         QStringLiteral("Filter"),         QStringLiteral("Pitch"),
        QStringLiteral("Synth"),      QStringLiteral("Cabinets"),       QStringLiteral("Impulse Response"),
        QStringLiteral("FX Loops"),   QStringLiteral("2 IN 1 OUT"),     QStringLiteral("1 IN 2 OUT"),
        QStringLiteral("Unknown"),
    };
    const auto index = static_cast<std::int32_t>(category);
    if (index < 0 || index >= static_cast<std::int32_t>(names.size())) {
        throwUnknownKey();
    }
    return names[static_cast<std::size_t>(index)];
}

bool isUserIrNode(const std::string& nodeName) {
    return QString::fromStdString(nodeName).contains(USER_IR_VELMAR_ID, Qt::CaseSensitive);
}
