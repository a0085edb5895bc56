#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <optional>

#include <QObject>

#include "Core/SelectionSources.h"

// The node-library category of a model id, from the device's product profile, for the node
// selection rules. A model id in no category, or a lookup without a product profile provider,
// gives Unknown with a log line on the Backend logger: the ids come from the device and the
// screens, so an unknown one is an error to report, never one to throw.
//
// Threading: GUI thread only.
class NodeCategoriesProvider : public QObject, public NodeCategoriesSource {
    Q_OBJECT

public:
    // `nodeInfo` is not owned and must outlive this object.
    NodeCategoriesProvider(INodeInfoProvider* nodeInfo, QObject* parent = nullptr);
    explicit NodeCategoriesProvider(QObject* parent = nullptr);

    // The category number, 0 to 18; Unknown (18) for an id of no category.
    int getNodeCategory(const QString& velmarId) const;

    // Nothing for an id of no category (logged as above).
    std::optional<CategoryId> findNodeCategory(const QString& velmarId) const override;

private:
    INodeInfoProvider* nodeInfo_ = nullptr;
};
