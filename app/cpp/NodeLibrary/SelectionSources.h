#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Core/NodeId.h"

// What the node selection rules read of the application's other models, as two small
// interfaces: the current signal chain and the node-category lookup. The signal-chain and
// device models implement them; the rules hold them through guarded pointers. GUI thread only.

// The current signal chain as the selection rules see it.
class SignalChainContents : public QObject {
    Q_OBJECT

public:
    // One block of a guitar or microphone group.
    struct ChainNode {
        QString velmarId;
        bool cab2Enabled = false; // its second cabinet is switched on
    };

    using QObject::QObject;

    virtual bool containsNodeWithVelmarId(const QString& velmarId) const = 0;
    // The FX Loops category's model ids in the device's order; empty without that category.
    virtual QStringList fxLoopVelmarIds() const = 0;
    // The blocks of every guitar group, then of every microphone group, in chain order.
    virtual std::vector<ChainNode> guitarAndMicNodes() const = 0;

Q_SIGNALS:
    void nodeInserted(QString velmarId, QString nodeId);
    void nodeDeleted(QString velmarId, QString nodeId);
    void nodeReplaced(QString oldVelmarId, QString newVelmarId);
    void allNodesReplaced(QStringList velmarIds);
    void cab2EnabledChanged();
};

// The node-library category of a model, from the device's product profile.
class NodeCategoriesSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Nothing for a model id of no category.
    virtual std::optional<CategoryId> findNodeCategory(const QString& velmarId) const = 0;
};
