/*
 * Holds the blocks of one chain group as list rows and keeps the attached views in step with every
 * change. The fill, insert, remove and move operations look up rows by NodeId, change nodes_
 * between the matching begin and end calls, and emit sizeChanged afterwards when the count may
 * have changed. The vector owns the node models; data() and the lookups hand out borrowed
 * pointers, which stay valid only until the row is removed or the group is destroyed.
 */
#include "SignalChain/GroupUiModel.h"

#include <QQmlEngine>

#include "Core/EnumWrappers.h"

GroupUiModel::GroupUiModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo, ISignalChainManager* signalChain,
                           IScenesManager* scenes, int groupType, QObject* parent)
    : QAbstractListModel(parent),
      assets_(assets),
      nodeInfo_(nodeInfo),
      signalChain_(signalChain),
      scenes_(scenes),
      groupType_(groupType) {}

GroupUiModel::~GroupUiModel() = default;

int GroupUiModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : size();
}

QVariant GroupUiModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= size() || role != NodeModelRole) {
        return {};
    }
    return QVariant::fromValue(nodes_[static_cast<std::size_t>(index.row())].get());
}

QHash<int, QByteArray> GroupUiModel::roleNames() const {
    return {{NodeModelRole, "nodeModel"}};
}

bool GroupUiModel::containsNodeWithId(QString nodeId) const {
    for (const auto& node : nodes_) {
        if (node->nodeIdAsString() == nodeId) {
            return true;
        }
    }
    return false;
}

NodeUiModel* GroupUiModel::nodeModelForIndex(int nodeIndex) const {
    return nodeIndex >= 0 && nodeIndex < size() ? nodes_[static_cast<std::size_t>(nodeIndex)].get() : nullptr;
}

std::unique_ptr<NodeUiModel> GroupUiModel::createNodeModel() {
    auto node = std::make_unique<NodeUiModel>(assets_, nodeInfo_, signalChain_, scenes_, this);
    // QML receives these pointers through an invokable and a role, and its engine could otherwise
    // claim such an object and garbage-collect it while nodes_ still owns it.
    QQmlEngine::setObjectOwnership(node.get(), QQmlEngine::CppOwnership);
    return node;
}

void GroupUiModel::setNodes(const std::vector<vlx::NodeData>& nodes, int groupIndex) {
    // Every group type other than Guitar is treated as microphone here, so splitter and mixer
    // groups are filled through setSplitMixNodes instead.
    const NodeGroup group = makeNodeGroup(groupType_ != GroupType::Guitar, groupIndex);
    beginResetModel();
    for (const vlx::NodeData& data : nodes) {
        std::unique_ptr<NodeUiModel> node = createNodeModel();
        node->setNodeData(data, group);
        nodes_.push_back(std::move(node));
    }
    endResetModel();
    Q_EMIT sizeChanged(size());
}

void GroupUiModel::setSplitMixNodes(const std::vector<vlx::SplitMixNode>& points) {
    beginResetModel();
    for (const vlx::SplitMixNode& point : points) {
        std::unique_ptr<NodeUiModel> node = createNodeModel();
        node->setSplitMixData(point, groupType_);
        nodes_.push_back(std::move(node));
    }
    endResetModel();
    Q_EMIT sizeChanged(size());
}

// The position's group is used even when its name is empty, so an append still needs the right
// group. With rows A, B, C and position B, row is 1 and the result is A, new, B, C.
void GroupUiModel::insertNode(const vlx::NodeData& nodeData, const NodeId& position) {
    int row = size();
    if (!position.name.empty()) {
        row = indexOfNode(position);
        if (row < 0) {
            return;
        }
    }
    // The model is created and filled before the insertion is announced, so views never see a row
    // without data.
    std::unique_ptr<NodeUiModel> node = createNodeModel();
    node->setNodeData(nodeData, position.group);
    beginInsertRows(QModelIndex(), row, row);
    nodes_.insert(nodes_.begin() + row, std::move(node));
    endInsertRows();
    Q_EMIT sizeChanged(size());
}

void GroupUiModel::removeNode(const NodeId& node) {
    const int row = indexOfNode(node);
    if (row < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    std::unique_ptr<NodeUiModel> removed = std::move(nodes_[static_cast<std::size_t>(row)]);
    nodes_.erase(nodes_.begin() + row);
    endRemoveRows();
    // The node model is destroyed only after endRemoveRows, so views can still use its pointer
    // while they let go of the row.
    removed.reset();
    Q_EMIT sizeChanged(size());
}

// The destination is counted in rows before the move, as beginMoveRows expects; size() stands for
// the end. Moving the last row to the end gives destination == source + 1 and is therefore dropped
// by the check below, which matters because Qt rejects such a move.
void GroupUiModel::moveNode(const NodeId& node, const NodeId& inFrontOf) {
    const int source = indexOfNode(node);
    if (source < 0) {
        return;
    }
    int destination = size();
    if (!inFrontOf.name.empty()) {
        destination = indexOfNode(inFrontOf);
        if (destination < 0) {
            return;
        }
    }
    // In front of itself or of its successor: the node stays where it is.
    if (destination == source || destination == source + 1) {
        return;
    }
    beginMoveRows(QModelIndex(), source, source, QModelIndex(), destination);
    std::unique_ptr<NodeUiModel> moved = std::move(nodes_[static_cast<std::size_t>(source)]);
    nodes_.erase(nodes_.begin() + source);
    // Erasing the source shifts later rows down by one. In A, B, C, D, moving A in front of D has
    // source 0 and destination 3, so target is 2 and the result is B, C, A, D. Moving D in front
    // of B keeps target 1.
    const int target = destination > source ? destination - 1 : destination;
    nodes_.insert(nodes_.begin() + target, std::move(moved));
    endMoveRows();
}

int GroupUiModel::indexOfNode(const NodeId& node) const {
    for (std::size_t r = 0; r < nodes_.size(); ++r) {
        if (nodes_[r]->nodeId() == node) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

NodeUiModel* GroupUiModel::nodeModelForId(const NodeId& node) const {
    // An unknown node gives index -1, which nodeModelForIndex turns into nullptr.
    return nodeModelForIndex(indexOfNode(node));
}

bool GroupUiModel::containsNodeWithVelmarId(const QString& velmarId) const {
    for (const auto& node : nodes_) {
        if (node->velmarId() == velmarId) {
            return true;
        }
    }
    return false;
}

void GroupUiModel::refreshNodeNames(const std::vector<vlx::NodeData>& nodes) {
    // Matches by position, not by id, and stops at the shorter of the two lists. The node models
    // themselves stay in place, so no row change is announced.
    for (std::size_t r = 0; r < nodes_.size() && r < nodes.size(); ++r) {
        nodes_[r]->setNodeName(nodes[r].nodeId);
    }
}

std::vector<NodeUiModel*> GroupUiModel::nodes() const {
    std::vector<NodeUiModel*> result;
    result.reserve(nodes_.size());
    for (const auto& node : nodes_) {
        result.push_back(node.get());
    }
    return result;
}
