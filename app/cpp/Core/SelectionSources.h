#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "Core/NodeId.h"

// What the node selection rules read of the application's other models, as two small plain
// interfaces: the current signal chain and the node-category lookup. The signal-chain model and
// the node categories provider implement them beside their QObject base, so their meta-object
// surfaces stay those of the classes themselves. GUI thread only.

// The current signal chain as the selection rules see it.
class SignalChainContents {
public:
    // One block of a guitar or microphone group.
    struct ChainNode {
        QString velmarId;
        bool cab2Enabled = false; // its second cabinet is switched on
    };

    virtual ~SignalChainContents() = default;

    virtual bool containsNodeWithVelmarId(const QString& velmarId) const = 0;
    // The FX Loops category's model ids in the device's order; empty without that category.
    virtual QStringList fxLoopVelmarIds() const = 0;
    // The blocks of every guitar group, then of every microphone group, in chain order.
    virtual std::vector<ChainNode> guitarAndMicNodes() const = 0;
};

// The node-library category of a model, from the device's product profile.
class NodeCategoriesSource {
public:
    virtual ~NodeCategoriesSource() = default;

    // Nothing for a model id of no category.
    virtual std::optional<CategoryId> findNodeCategory(const QString& velmarId) const = 0;
};
