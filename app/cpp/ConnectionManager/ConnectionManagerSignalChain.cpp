// ConnectionManager: the signal-chain and node-information interfaces, and the value translation.
// The regular requests and subscriptions are rows of ConnectionManagerSignalChain.table; those here
// convert their arguments otherwise, call an overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

// ISignalChainManager: the node and parameter requests go to their operations adapters,
// which send nothing while no device is connected. An adapter's error (a place outside its group,
// a split or mix group) is logged here and goes no further.

void ConnectionManager::auditionNode(const NodeAuditionData& audition) {
    // The lambda captures its arguments by reference, here and in the calls below, so guarded must
    // run it before the method returns. The string names the operation for the log and should
    // follow the method's name when that changes.
    guarded("auditionNode", [&] { nodesAdapter_.auditionNode(audition); });
}

void ConnectionManager::cancelNodeAudition() {
    // Cancelling and committing take no node: what they end or keep is what an earlier
    // auditionNode began, so the call order matters.
    guarded("cancelNodeAudition", [&] { nodesAdapter_.cancelNodeAudition(); });
}

void ConnectionManager::commitNodeAudition() {
    guarded("commitNodeAudition", [&] { nodesAdapter_.commitNodeAudition(); });
}

void ConnectionManager::removeNode(const NodeId& node) {
    guarded("removeNode", [&] { nodesAdapter_.removeNode(node); });
}

void ConnectionManager::replaceNode(const NodeId& place, const std::string& modelId) {
    // Callers of this method cannot choose the adapter's third argument; it is fixed at -1.
    guarded("replaceNode", [&] { nodesAdapter_.replaceNode(place, modelId, -1); });
}

void ConnectionManager::moveNode(const NodeId& node, const NodeId& newPosition, QVariant extra) {
    guarded("moveNode", [&] {
        // The content of extra picks the form of the move. A variant that converts to NodeDataIR
        // passes its name and irIndex along with the node; an empty QVariant, or one that does not
        // convert, takes the plain two-argument move and raises no error.
        if (extra.canConvert<NodeDataIR>()) {
            const auto ir = extra.value<NodeDataIR>();
            nodesAdapter_.moveNode(node, newPosition, ir.name.toStdString(), ir.irIndex);
        } else {
            nodesAdapter_.moveNode(node, newPosition);
        }
    });
}

void ConnectionManager::changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                                        vlx::DisplayDataVariant value) {
    // This path takes a display value and the application's NodeId. The changeParameterWire
    // overloads below take a wire value with a group and a vlx::NodeId, and call the SDK without
    // the adapter.
    guarded("changeParameter", [&] { parameterAdapter_.changeParameter(node, parameterId, value); });
}

// std::monostate is what a std::variant holds in place of a value, so this overload receives a
// wire value that was never set. It logs at debug level and sends nothing, whether or not a device
// is connected.
void ConnectionManager::changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&,
                                            std::monostate) {
    logBackend(spdlog::level::debug, "Uninitialized wire value.");
}

// The SDK overloads changeParameterWire, so these call it by name rather than through request().
void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, const std::string& value) {
    // The argument's type selects the overload, so pass a real std::string: a string literal would
    // prefer the bool overload, because pointer to bool is a built-in conversion. With no device
    // the change is dropped without a log line.
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, float value) {
    if (stomp_ != nullptr) {
        // The value goes on with its type unchanged, which in turn selects the SDK's overload.
        // Thus 1.0f, 1 and true take three different paths, and a double does not compile because
        // no overload fits it best.
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, int value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

void ConnectionManager::unusedParameterChange(const NodeId&, const vlx::ParameterId&, const std::string&,
                                              vlx::DisplayDataVariant) {}

void ConnectionManager::unusedRequest() {}

std::vector<std::string> ConnectionManager::unusedListQuery() {
    return {};
}

// INodeInfoProvider (getNodeCategory is with the product profile).

const NodeCategoryTable& ConnectionManager::getNodeCategories() const {
    // Returns a reference to the manager's own table, so it works without a device and must not be
    // kept beyond the manager's lifetime.
    return nodeCategories_;
}

NodeDisplayNames ConnectionManager::getNodeInfo(const std::string& modelId) const {
    // Without a device the result is a default-made NodeDisplayNames, which callers must be ready
    // to show or skip. The names are asked for anew on each call and not cached here.
    if (stomp_ == nullptr) {
        return {};
    }
    return stomp_->presetInterface.getNodeDisplayNames(modelId);
}

void ConnectionManager::setFxLoop1Bypass(bool bypassed) {
    // The first member pointer picks the interface on the device object and the second the step to
    // call on it. This form suits steps that are not overloaded, since the address of an
    // overloaded one would be ambiguous.
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setFxLoop1Bypass, bypassed);
}

void ConnectionManager::setFxLoop2Bypass(bool bypassed) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setFxLoop2Bypass, bypassed);
}

vlx::DisplayDataVariant ConnectionManager::translateWireValue(const std::string& modelId,
                                                              const vlx::ParameterId& parameterId,
                                                              vlx::WireValueVariant wireValue) const {
    if (stomp_ == nullptr) {
        return {};
    }
    // The SDK uses the name getDisplayData in both directions. A WireValueVariant as third
    // argument gives the display data, while the plain string, int, float or bool passed by the
    // methods below gives a wire value.
    return stomp_->presetInterface.getDisplayData(modelId, parameterId, wireValue);
}

vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                const std::string& position) const {
    // Without a device the result holds 0 and is not empty, so a caller cannot tell it from a real
    // translation to 0.
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                int position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                float position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                bool position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

float ConnectionManager::getPositionFromDisplayValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                     float displayValue) const {
    // Here too the fallback, 0.0f, may equal a genuine position, so check the connection first
    // where the difference matters.
    return stomp_ == nullptr ? 0.0f
                             : stomp_->presetInterface.getPositionFromDisplayValue(modelId, parameterId, displayValue);
}

// The rows of ConnectionManagerSignalChain.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerSignalChainTable.inc"
