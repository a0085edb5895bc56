#pragma once

#include <memory>

#include "ConnectionManager/ManagerInterfaces.h"
#include "NodeLibrary/NodeListFilterModel.h"

#include <QObject>
#include <QString>
#include <QStringList>

// What the node-library screens bind to: it owns the repository (rebuilt on every product
// profile), the current category's list (`model`) and the search and favourites list
// (`filterModel`); it loads a category into `model`, publishes where that category starts and
// how long it is inside its group's combined list, keeps the favourites-only mode in step with
// the device and feeds the device's block-preset lists into the repository.
//
// GUI thread only. The block-preset subscriptions are queued to the GUI thread by the
// connection manager; the connections to `model` are direct.
class CategoryNodesLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(NodeListModel* model READ model CONSTANT)
    Q_PROPERTY(NodeListFilterModel* filterModel READ filterModel CONSTANT)
    Q_PROPERTY(int offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(uint length READ length NOTIFY lengthChanged)
    Q_PROPERTY(bool showFavoritesOnly READ showFavoritesOnly WRITE setShowFavoritesOnly NOTIFY showFavoritesOnlyChanged)

public:
    enum LoadOption { IfChanged = 0, Reload = 1 };

    // Neither service is owned; both must outlive the loader.
    CategoryNodesLoader(IBlockPresetManager* blockPresetManager, const AssetsProvider* assets,
                        QObject* parent = nullptr);
    ~CategoryNodesLoader() override;

    NodeListModel* model() { return &model_; }
    NodeListFilterModel* filterModel() { return &filterModel_; }
    int offset() const { return offset_; }
    uint length() const { return length_; }
    bool showFavoritesOnly() const { return showFavoritesOnly_; }
    void setShowFavoritesOnly(bool value);

    // Builds a new repository from the product profile, requests every block preset and loads
    // "Combo Amps". A failed build is logged and leaves everything as it was; returns whether it
    // succeeded.
    bool rebuildRepository(const INodeInfoProvider* nodeInfo);
    const CategoryRepository* repository() const { return repository_.get(); }

    Q_INVOKABLE bool isCategoryLoaded(QString categoryDisplayName) const;
    Q_INVOKABLE bool isLastCategoryInGroup(QString categoryDisplayName) const;
    Q_INVOKABLE bool loadCategory(QString categoryDisplayName, LoadOption loadOption = IfChanged);
    Q_INVOKABLE QString getNodeCategoryName(QString velmarId) const;
    Q_INVOKABLE uint getPresetsCount(QString velmarId) const;
    // A new list of the category's models (without the dual-cab entry), owned by the QML engine;
    // null for a name that is no category or a category without entries.
    Q_INVOKABLE NodeListModel* getNodesListModelForCategory(QString categoryDisplayName) const;
    Q_INVOKABLE QStringList getNodesForCategory(QString categoryDisplayName) const;

Q_SIGNALS:
    void offsetChanged(uint);
    void lengthChanged(uint length);
    void showFavoritesOnlyChanged(bool);

private:
    void onCategoryContentChanged(const node_library::CategoryId& id);
    void onBlockPresetsUpdated(const QString& velmarId, const std::vector<vlx::BlockPresetData>& list);
    void onAllBlockPresetsReceived(const BlockPresetsByModel& presets);
    void onShowOnlyFavoriteBlocksChanged(bool value);
    void setLength(uint length);
    void setOffset(int offset);

    IBlockPresetManager* blockPresetManager_;
    const AssetsProvider* assets_;
    std::unique_ptr<CategoryRepository> repository_;
    NodeListModel model_;
    NodeListFilterModel filterModel_;
    node_library::CategoryId current_; // empty name: no category loaded yet
    int offset_ = 0;
    uint length_ = 0;
    bool showFavoritesOnly_ = false;
};
