#pragma once

// One group of the current preset's signal chain as a list: a guitar group, a microphone group,
// the splitter nodes or the mixer nodes. Each row is one block, in signal order, and its only
// role is the block's NodeUiModel, which this model creates, owns and destroys. The signal-chain
// model fills it when a chain arrives and applies the device's node events through the
// operations below; the screens read the rows and `size`.
//
// GUI thread only. Node lookups take the first match in row order.

#include <memory>
#include <vector>

#include "SignalChain/NodeUiModel.h"

#include <QAbstractListModel>

class GroupUiModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)

public:
    enum GroupRoles { NodeModelRole = Qt::UserRole + 1 };
    Q_ENUM(GroupRoles)

    // The service pointers are not owned and are handed to every node model. `groupType` is a
    // GroupType::Type; `parent` is the signal-chain model.
    GroupUiModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo, ISignalChainManager* signalChain,
                 IScenesManager* scenes, int groupType, QObject* parent);
    ~GroupUiModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int size() const { return static_cast<int>(nodes_.size()); }
    int groupType() const { return groupType_; }

    Q_INVOKABLE bool containsNodeWithId(QString nodeId) const;
    Q_INVOKABLE NodeUiModel* nodeModelForIndex(int nodeIndex) const;

    // Appends one node model per node data, in guitar or microphone group `groupIndex` (by the
    // group type). Called once, on a fresh group model.
    void setNodes(const std::vector<vlx::NodeData>& nodes, int groupIndex);
    void setSplitMixNodes(const std::vector<vlx::SplitMixNode>& points);
    // In front of `position`, or at the end when its node name is empty; in front of a node the
    // group does not hold, nothing.
    void insertNode(const vlx::NodeData& nodeData, const NodeId& position);
    void removeNode(const NodeId& node);
    // In front of `inFrontOf`, or to the end when its node name is empty.
    void moveNode(const NodeId& node, const NodeId& inFrontOf);
    int indexOfNode(const NodeId& node) const;
    NodeUiModel* nodeModelForId(const NodeId& node) const;
    bool containsNodeWithVelmarId(const QString& velmarId) const;
    // Row i takes the node name of entry i; the caller gives one entry per row.
    void refreshNodeNames(const std::vector<vlx::NodeData>& nodes);
    std::vector<NodeUiModel*> nodes() const;

Q_SIGNALS:
    void sizeChanged(int);

private:
    std::unique_ptr<NodeUiModel> createNodeModel();

    AssetsProvider* assets_;
    INodeInfoProvider* nodeInfo_;
    ISignalChainManager* signalChain_;
    IScenesManager* scenes_;
    int groupType_;
    std::vector<std::unique_ptr<NodeUiModel>> nodes_;
};
