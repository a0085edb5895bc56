#pragma once

#include <QObject>

#include "Core/NodeId.h"

// A rule of the node library about which blocks of the current chain it offers. GUI thread only.
class NodesFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True when the node is offered.
    virtual bool acceptsNode(const NodeId& node) const = 0;
};
