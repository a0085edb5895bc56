#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QVector>

#include "Core/NodeId.h"
#include "UiModels/NodesFilter.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// The blocks an assignment screen has picked, in order, up to a maximum; a block that the
// filter rejects is refused with a snackbar message. Created by the screens. GUI thread only.
class NodesContainer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVector<NodeId> nodeIds READ nodeIds NOTIFY nodeIdsChanged)
    Q_PROPERTY(bool multipleSelectionModeEnabled READ multipleSelectionModeEnabled WRITE
                   setMultipleSelectionModeEnabled NOTIFY multipleSelectionModeEnabledChanged)
    Q_PROPERTY(int maxNumOfNodes READ maxNumOfNodes WRITE setMaxNumOfNodes NOTIFY maxNumOfNodesChanged)
    Q_PROPERTY(NodesFilter* filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit NodesContainer(QObject* parent = nullptr,
                            SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    QVector<NodeId> nodeIds() const { return nodeIds_; }
    bool multipleSelectionModeEnabled() const { return multipleSelectionModeEnabled_; }
    void setMultipleSelectionModeEnabled(bool enabled);
    int maxNumOfNodes() const { return maxNumOfNodes_; }
    void setMaxNumOfNodes(int maximum);
    NodesFilter* filter() const { return filter_; }
    void setFilter(NodesFilter* filter);
    bool isEmpty() const { return nodeIds_.isEmpty(); }

    // Takes the list as it is (no size, duplicate or filter check); ignored when unchanged or
    // when it holds a value-initialised node id.
    Q_INVOKABLE void resetNodes(QVector<NodeId> nodeIds);
    Q_INVOKABLE void clear();
    // A rejected node posts the assignment-conflict message; a full container or a node already
    // picked is a caller's mistake, logged as a warning. Either leaves the container unchanged.
    Q_INVOKABLE void addNode(NodeId nodeId);
    // Replaces the first node without a size or duplicate check; logged and ignored when empty.
    Q_INVOKABLE void replaceFirstNode(NodeId nodeId);
    Q_INVOKABLE bool tryRemoveNode(NodeId nodeId);
    Q_INVOKABLE bool canAddNode(NodeId nodeId);
    Q_INVOKABLE bool contains(NodeId nodeId);
    Q_INVOKABLE bool acceptable(NodeId nodeId);
    Q_INVOKABLE void discardCurrentError();

Q_SIGNALS:
    void nodeIdsChanged();
    void multipleSelectionModeEnabledChanged();
    void maxNumOfNodesChanged();
    void filterChanged(NodesFilter* filter);
    void isEmptyChanged();

private:
    QVector<NodeId> nodeIds_;
    bool multipleSelectionModeEnabled_ = true;
    int maxNumOfNodes_ = 2147483647;
    // The screens create the filter and may destroy it first; a guarded pointer reads null then.
    QPointer<NodesFilter> filter_;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};

// A node filter adapted to one screen: nodes listed in `exclude` pass although the wrapped filter
// rejects them, nodes listed in `include` are held back although it accepts them. With no
// wrapped filter every node passes. Created by the screens. GUI thread only.
class NodesFilterWrapper : public NodesFilter {
    Q_OBJECT
    Q_PROPERTY(NodesFilter* filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(std::vector<NodeId> exclude READ exclude WRITE setExclude NOTIFY excludeChanged)
    Q_PROPERTY(std::vector<NodeId> include READ include WRITE setInclude NOTIFY includeChanged)

public:
    explicit NodesFilterWrapper(QObject* parent = nullptr);

    NodesFilter* filter() const { return filter_; }
    void setFilter(NodesFilter* filter);
    std::vector<NodeId> exclude() const { return exclude_; }
    void setExclude(const std::vector<NodeId>& nodes);
    std::vector<NodeId> include() const { return include_; }
    void setInclude(const std::vector<NodeId>& nodes);

    bool acceptsNode(const NodeId& node) const override;

Q_SIGNALS:
    void filterChanged(NodesFilter* filter);
    void excludeChanged(std::vector<NodeId> nodes);
    void includeChanged(std::vector<NodeId> nodes);

private:
    QPointer<NodesFilter> filter_;
    std::vector<NodeId> exclude_;
    std::vector<NodeId> include_;
};
