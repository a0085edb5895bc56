/*
 * Keeps an ordered list of picked node ids and, separately, adapts a node filter with two lists of
 * exceptions. Adding and replacing ask the container's filter first and post to the mailbox when
 * it refuses; loading a whole list and removing do not ask it. Property setters signal only real
 * changes, while clear() signals even when there was nothing to clear.
 */
#include "NodeLibrary/NodesContainer.h"

#include <algorithm>

#include "Logging/AppLogger.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

namespace {

void warn(const char* text) { AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, text); }

} // namespace

NodesContainer::NodesContainer(QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent), mailbox_(mailbox) {}

// Only stored and signalled: no method of the container acts on it, so the choice between
// addNode() and replaceFirstNode() is the caller's.
void NodesContainer::setMultipleSelectionModeEnabled(bool enabled) {
    if (enabled != multipleSelectionModeEnabled_) {
        multipleSelectionModeEnabled_ = enabled;
        Q_EMIT multipleSelectionModeEnabledChanged();
    }
}

// Lowering the maximum removes nothing. With three nodes and a new maximum of 2, all three stay
// and additions are refused until only one is left.
void NodesContainer::setMaxNumOfNodes(int maximum) {
    if (maximum != maxNumOfNodes_) {
        maxNumOfNodes_ = maximum;
        Q_EMIT maxNumOfNodesChanged();
    }
}

// Nodes already picked are not tested against the new filter.
void NodesContainer::setFilter(NodesFilter* filter) {
    if (filter != filter_) {
        filter_ = filter;
        Q_EMIT filterChanged(filter);
    }
}

bool NodesContainer::acceptable(NodeId nodeId) { return filter_.isNull() || filter_->acceptsNode(nodeId); }

bool NodesContainer::contains(NodeId nodeId) { return nodeIds_.contains(nodeId); }

bool NodesContainer::canAddNode(NodeId nodeId) {
    return nodeIds_.size() < maxNumOfNodes_ && !contains(nodeId) && acceptable(nodeId);
}

void NodesContainer::addNode(NodeId nodeId) {
    if (!acceptable(nodeId)) {
        mailbox_.post(MailboxEventType::BlockAssignmentConflict);
        return;
    }
    // The filter has accepted the node by now, so a refusal here means a full container or a
    // duplicate.
    if (!canAddNode(nodeId)) {
        warn("NodesContainer::cannot add node to container");
        return;
    }
    nodeIds_.append(nodeId);
    Q_EMIT nodeIdsChanged();
    Q_EMIT isEmptyChanged();
}

void NodesContainer::replaceFirstNode(NodeId nodeId) {
    if (!acceptable(nodeId)) {
        mailbox_.post(MailboxEventType::BlockAssignmentConflict);
        return;
    }
    if (nodeIds_.isEmpty()) {
        warn("NodesContainer::cannot replace first node, container is empty");
        return;
    }
    // The number of nodes stays the same, so isEmptyChanged is not needed.
    nodeIds_.first() = nodeId;
    Q_EMIT nodeIdsChanged();
}

bool NodesContainer::tryRemoveNode(NodeId nodeId) {
    // resetNodes() can bring in duplicates; of those only the first is removed.
    const int position = nodeIds_.indexOf(nodeId);
    if (position < 0) {
        return false;
    }
    nodeIds_.remove(position);
    Q_EMIT nodeIdsChanged();
    Q_EMIT isEmptyChanged();
    return true;
}

void NodesContainer::clear() {
    nodeIds_.clear();
    Q_EMIT nodeIdsChanged();
    Q_EMIT isEmptyChanged();
}

void NodesContainer::resetNodes(QVector<NodeId> nodeIds) {
    if (nodeIds == nodeIds_ || nodeIds.contains(NodeId())) {
        return;
    }
    nodeIds_ = nodeIds;
    Q_EMIT nodeIdsChanged();
    Q_EMIT isEmptyChanged();
}

void NodesContainer::discardCurrentError() {
    mailbox_.discard(MailboxEventType::BlockAssignmentConflict);
}

NodesFilterWrapper::NodesFilterWrapper(QObject* parent) : NodesFilter(parent) {
    // The type of the two lists and their change signals, by the name the screens use.
    qRegisterMetaType<std::vector<NodeId>>("std::vector<NodeId>");
}

void NodesFilterWrapper::setFilter(NodesFilter* filter) {
    if (filter != filter_) {
        filter_ = filter;
        Q_EMIT filterChanged(filter);
    }
}

void NodesFilterWrapper::setExclude(const std::vector<NodeId>& nodes) {
    if (nodes != exclude_) {
        exclude_ = nodes;
        Q_EMIT excludeChanged(exclude_);
    }
}

void NodesFilterWrapper::setInclude(const std::vector<NodeId>& nodes) {
    if (nodes != include_) {
        include_ = nodes;
        Q_EMIT includeChanged(include_);
    }
}

// The lists only overturn the wrapped filter's verdict: an accepted node is looked up in include_
// alone, a rejected one in exclude_ alone, so an entry in the other list has no effect.
bool NodesFilterWrapper::acceptsNode(const NodeId& node) const {
    if (filter_.isNull()) {
        return true;
    }
    const auto listed = [&node](const std::vector<NodeId>& nodes) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    };
    return filter_->acceptsNode(node) ? !listed(include_) : listed(exclude_);
}
