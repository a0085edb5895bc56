#pragma once

#include "NodeLibrary/NodeListModel.h"
#include "UserIRs/UserIRCategoryModel.h"

#include <QPointer>
#include <QString>

// The node library's search results and favourites: every model, block preset and user impulse
// response matching a search text across all categories, or, with no text, the favourites of the
// current category (or of its whole group). Its rows are rebuilt by refresh; between rebuilds
// the inherited edits apply to them. GUI thread only.
//
// The user-IR rows come from the user-IR category model (the IR names in role 258, "nodeName"),
// which the screens hand over as `irSource`.
class NodeListFilterModel : public NodeListModel {
    Q_OBJECT
    Q_PROPERTY(UserIRCategoryModel* irSource READ irSource WRITE setIrSource NOTIFY irSourceChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterUpdated)

public:
    // `source` is the category list whose opened model a search result opens too; not owned.
    NodeListFilterModel(NodeListModel* source, const AssetsProvider* assets, QObject* parent = nullptr);

    UserIRCategoryModel* irSource() const { return irSource_; }
    void setIrSource(UserIRCategoryModel* source);
    QString filter() const { return filter_; }
    // Stores the text only: the screens filter again through refresh.
    void setFilter(const QString& filter);

    // Stores the category whose favourites the favourites view shows; does not refresh.
    void setCategory(const node_library::CategoryId& category) { category_ = category; }
    void setShowFavoritesOnly(bool value);

    Q_INVOKABLE void refresh();
    // Sends the change; in the favourites view an un-favourited row leaves at once, otherwise the
    // rows follow when the device's update has rebuilt the list.
    Q_INVOKABLE void setBlockPresetFavorite(QString velmarId, int index, bool favorite) override;

Q_SIGNALS:
    void irSourceChanged(UserIRCategoryModel* source);
    void filterUpdated(bool);
    void updated();

protected:
    Q_INVOKABLE void filterBlocks();
    Q_INVOKABLE void filterFavoriteBlocks();

private:
    void connectIrSource(UserIRCategoryModel* source);

    QPointer<NodeListModel> source_;
    QPointer<UserIRCategoryModel> irSource_;
    QString filter_;
    bool showFavoritesOnly_ = false;
    node_library::CategoryId category_; // empty name until the loader sets one
};
