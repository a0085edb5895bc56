/*
 * Moves block-related footswitch records between the device's form and the one QML edits. Blocks
 * are held in the record as group and node texts and converted to NodeId when read, so comparison
 * works on texts while screens get typed values. The on/off function emits its signals directly.
 * The parameter function funnels edits and device updates through the same setters, which store
 * first, then call announce to send the record at once and post the NOTIFY signal for later.
 * Parameter values cross between variant types through the two conversion functions, and
 * parameterValuesDiffer decides whether a store counts as a change.
 */
#include "FootswitchFunctions/BlockFootswitchFunctions.h"

#include <cmath>
#include <stdexcept>

#include <QTimer>

namespace {

constexpr const char* kUninitialized = "Uninitialized Variant";

std::vector<vlx::FtswOnOffNode> toReferences(const std::vector<NodeId>& nodes) {
    std::vector<vlx::FtswOnOffNode> references;
    references.reserve(nodes.size());
    for (const NodeId& node : nodes) {
        references.push_back({nodeGroupName(node.group), node.name});
    }
    return references;
}

// Position matters: the same two blocks in swapped order count as different, so reordering a list
// is an edit. The size check must come first, since the loop indexes b by a's length.
bool sameReferences(const std::vector<vlx::FtswOnOffNode>& a, const std::vector<vlx::FtswOnOffNode>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].groupId != b[i].groupId || a[i].nodeId != b[i].nodeId) {
            return false;
        }
    }
    return true;
}

} // namespace

FootswitchOnOffFunction::FootswitchOnOffFunction(QObject* parent)
    : FootswitchOnOffFunction(vlx::FtswOnOffFunction{}, parent) {}

FootswitchOnOffFunction::FootswitchOnOffFunction(const vlx::FtswOnOffFunction& record, QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

std::vector<NodeId> FootswitchOnOffFunction::nodes() const {
    std::vector<NodeId> nodes;
    for (const auto& reference : recordAs<vlx::FtswOnOffFunction>().nodes) {
        // The name goes first and the group second, the reverse of the order in the record's
        // reference. A failed conversion drops only that entry, so with three references and one
        // unknown group the result has two, and an index into it need not match the record's.
        if (auto node = NodeId::tryMake(reference.nodeId, reference.groupId)) {
            nodes.push_back(std::move(*node));
        } else {
            logWarning("On/off footswitch function names a node of an unknown group");
        }
    }
    return nodes;
}

void FootswitchOnOffFunction::setNodes(const std::vector<NodeId>& nodes) {
    auto references = toReferences(nodes);
    auto& stored = recordAs<vlx::FtswOnOffFunction>().nodes;
    if (sameReferences(stored, references)) {
        return;
    }
    // The record is updated before either signal goes out, so a slot that calls nodes() already
    // sees the new list.
    stored = std::move(references);
    Q_EMIT nodesChanged(nodes);
    Q_EMIT dataChanged(record());
}

void FootswitchOnOffFunction::updateFrom(const vlx::FootswitchFunction& record) {
    if (const auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&record)) {
        auto& stored = recordAs<vlx::FtswOnOffFunction>().nodes;
        // The comparison has to precede the assignment below, which would make both lists equal
        // and silence nodesChanged.
        const bool changed = !sameReferences(stored, onOff->nodes);
        // The texts are copied unconverted, so a reference with an unknown group stays in the
        // record although nodes() leaves it out.
        stored = onOff->nodes;
        if (changed) {
            Q_EMIT nodesChanged(nodes());
        }
    }
    // Runs for a record of another kind too, which skips the block above; the base then reports
    // the mismatch.
    AbstractFootswitchFunction::updateFrom(record);
}

QVariant parameterValueToVariant(const vlx::FtswParameterValue& value) {
    struct Visitor {
        QVariant operator()(std::monostate) const { return QString::fromLatin1(kUninitialized); }
        QVariant operator()(int v) const { return v; }
        QVariant operator()(float v) const { return QVariant::fromValue(v); }
        QVariant operator()(bool v) const { return v; }
        QVariant operator()(const std::string& v) const { return QString::fromStdString(v); }
    };
    return std::visit(Visitor{}, value);
}

vlx::FtswParameterValue parameterValueFromVariant(const QVariant& value) {
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    // Both widths end up as float, the one floating type the record holds, so a double such as 0.1
    // is rounded to the nearest float.
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toFloat();
    case QMetaType::QString:
        return value.toString().toStdString();
    // An invalid QVariant lands here as well, as its type matches none of the cases.
    default:
        throw std::runtime_error("An unsupported QVariant type was provided");
    }
}

// The index check guards the std::get below, which would throw if b held another alternative. It
// also makes int 1 and float 1.0 different. A stored NaN differs even from another NaN, so setting
// it again is announced again.
bool parameterValuesDiffer(const vlx::FtswParameterValue& a, const vlx::FtswParameterValue& b) {
    if (a.index() != b.index()) {
        return true;
    }
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::isnan(*fa) || std::isnan(fb) || *fa != fb;
    }
    return a != b;
}

FootswitchParamChangeFunction::FootswitchParamChangeFunction(QObject* parent)
    : FootswitchParamChangeFunction(vlx::FtswParameterChangeFunction{}, parent) {}

FootswitchParamChangeFunction::FootswitchParamChangeFunction(const vlx::FtswParameterChangeFunction& record,
                                                             QObject* parent)
    : AbstractFootswitchFunction(record, parent) {
    // The property is a bare MEMBER with no setter of its own, so the object listens to its own
    // signal to catch the switch back to true. Edits held back meanwhile are already in the
    // record, hence one send covers them. The explicit this-> is needed because the constructor's
    // parameter hides the record() method.
    connect(this, &FootswitchParamChangeFunction::synchronizedChanged, this, [this](bool synchronized) {
        if (synchronized) {
            Q_EMIT dataChanged(this->record());
        }
    });
}

NodeId FootswitchParamChangeFunction::node() const {
    const auto& r = recordAs<vlx::FtswParameterChangeFunction>();
    if (r.nodeId.empty() || r.groupId.empty()) {
        return {};
    }
    return NodeId::tryMake(r.nodeId, r.groupId).value_or(NodeId{});
}

vlx::ParameterId FootswitchParamChangeFunction::parameter() const {
    return recordAs<vlx::FtswParameterChangeFunction>().parameterId;
}

QVariant FootswitchParamChangeFunction::activeValue() const {
    return parameterValueToVariant(recordAs<vlx::FtswParameterChangeFunction>().valueA);
}

QVariant FootswitchParamChangeFunction::inactiveValue() const {
    return parameterValueToVariant(recordAs<vlx::FtswParameterChangeFunction>().valueB);
}

// Sending is immediate but notifying is deferred: three synchronized edits in one handler emit
// dataChanged three times, and their NOTIFY signals follow once control is back in the event loop.
// Passing this as the timer's context ties the posted call to the object's lifetime.
template <typename Notify> void FootswitchParamChangeFunction::announce(bool emitDataChanged, Notify notify) {
    if (emitDataChanged && synchronized_) {
        Q_EMIT dataChanged(record());
    }
    QTimer::singleShot(0, this, std::move(notify));
}

void FootswitchParamChangeFunction::setNode(const NodeId& node, bool emitDataChanged) {
    applyNode(node.name, nodeGroupName(node.group), emitDataChanged);
}

void FootswitchParamChangeFunction::applyNode(const std::string& nodeName, const std::string& groupName,
                                              bool emitDataChanged) {
    auto& r = recordAs<vlx::FtswParameterChangeFunction>();
    // Both texts are compared before either is written, so changing name and group together gives
    // one announcement.
    const bool changed = r.nodeId != nodeName || r.groupId != groupName;
    r.nodeId = nodeName;
    r.groupId = groupName;
    if (changed) {
        // node() is evaluated now, after the store, and captured; the posted signal therefore
        // carries the node of this edit even if another edit follows before it is delivered.
        announce(emitDataChanged, [this, current = node()] { Q_EMIT nodeChanged(current); });
    }
}

void FootswitchParamChangeFunction::setParameter(const vlx::ParameterId& parameter, bool emitDataChanged) {
    auto& stored = recordAs<vlx::FtswParameterChangeFunction>().parameterId;
    const bool changed = stored != parameter;
    stored = parameter;
    if (changed) {
        announce(emitDataChanged, [this, parameter] { Q_EMIT parameterChanged(parameter); });
    }
}

// Shared by both values: the caller picks the record field and the matching signal through member
// pointers, which must be passed as a pair.
void FootswitchParamChangeFunction::applyValue(vlx::FtswParameterValue vlx::FtswParameterChangeFunction::*field,
                                               const QVariant& value, bool emitDataChanged,
                                               void (FootswitchParamChangeFunction::*notify)(QVariant)) {
    // Conversion goes into a local first, so a refused type leaves the record untouched.
    vlx::FtswParameterValue converted;
    try {
        converted = parameterValueFromVariant(value);
    } catch (const std::runtime_error& error) {
        logWarning(error.what());
        return;
    }
    auto& stored = recordAs<vlx::FtswParameterChangeFunction>().*field;
    const bool changed = parameterValuesDiffer(stored, converted);
    stored = std::move(converted);
    if (changed) {
        // The signal carries the caller's QVariant, not the stored form: a double arrives in the
        // slot as a double, while the getter returns a float.
        announce(emitDataChanged, [this, notify, value] { (this->*notify)(value); });
    }
}

void FootswitchParamChangeFunction::setActiveValue(const QVariant& value, bool emitDataChanged) {
    applyValue(&vlx::FtswParameterChangeFunction::valueA, value, emitDataChanged,
               &FootswitchParamChangeFunction::activeValueChanged);
}

void FootswitchParamChangeFunction::setInactiveValue(const QVariant& value, bool emitDataChanged) {
    applyValue(&vlx::FtswParameterChangeFunction::valueB, value, emitDataChanged,
               &FootswitchParamChangeFunction::inactiveValueChanged);
}

// Reuses the setters with sending turned off, so only fields that differ are announced. If valueA
// goes from 0.2 to 0.5 and the rest is equal, activeValueChanged alone is posted. The kind is
// checked before anything is stored, so a mismatch cannot leave a half-applied record.
void FootswitchParamChangeFunction::updateFrom(const vlx::FootswitchFunction& update) {
    const auto* param = std::get_if<vlx::FtswParameterChangeFunction>(&update);
    if (param == nullptr) {
        logWarning("FootswitchParamChangeFunction update type mismatch");
        return;
    }
    // The texts are taken as they come: a group this application does not know stays in the
    // record (and reads as an empty node) instead of being lost.
    applyNode(param->nodeId, param->groupId, false);
    setParameter(param->parameterId, false);
    setActiveValue(parameterValueToVariant(param->valueA), false);
    setInactiveValue(parameterValueToVariant(param->valueB), false);
    // The four signals above are still queued at this point, so their slots run after the common
    // fields have been applied too.
    AbstractFootswitchFunction::updateFrom(update);
}
