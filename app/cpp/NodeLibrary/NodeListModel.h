#pragma once

#include <vector>

#include "NodeLibrary/CategoryRepository.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class AssetsProvider;
class IBlockPresetManager;

// One row of a node list: an entry of the library, and whether it is a block preset shown under
// its model's row (nested) or a model whose block presets are shown under it (opened).
struct NodeListElement {
    Q_GADGET
    Q_PROPERTY(QString velmarId READ velmarId)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(bool dualCabinetEnabled READ dualCabinetEnabled)
    Q_PROPERTY(bool isDualCabinet READ isDualCabinet)
    Q_PROPERTY(bool isDualCabinetBaseBlock READ isDualCabinetBaseBlock)
    Q_PROPERTY(int blockPresetCount READ blockPresetCount)
    Q_PROPERTY(int presetIndex READ presetIndex)
    Q_PROPERTY(int irFileIndex READ irFileIndex)
    Q_PROPERTY(bool nested MEMBER nested)
    Q_PROPERTY(bool opened MEMBER opened)

public:
    CategoryNode node;
    bool nested = false;
    bool opened = false;

    QString velmarId() const { return node.velmarId; }
    QString name() const { return node.name; }
    bool dualCabinetEnabled() const { return node.dualCabEnabled; }
    bool isDualCabinet() const { return isDualCabNode(node); }
    bool isDualCabinetBaseBlock() const { return isDualCabinet() && node.presetIndex < 1; }
    int blockPresetCount() const { return static_cast<int>(node.blockPresets.size()); }
    int presetIndex() const { return node.presetIndex; }
    int irFileIndex() const { return node.irFileIndex; }
};

Q_DECLARE_METATYPE(NodeListElement)

// The list a node-library screen shows: one row per model, and under the model whose block
// presets are opened one nested row per preset (its rows follow the model's row in preset order,
// numbered from 1). Edits of block presets change the rows at once and send the request to the
// device. GUI thread only.
class NodeListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum BlockType { Nested = 0, Standalone = 1, All = 2 };
    Q_ENUM(BlockType)

    enum Roles {
        VelmarIdRole = Qt::UserRole + 1,
        NodeNameRole,
        ThumbnailRole,
        CabinetRole,
        PresetsCountRole,
        PresetIndexRole,
        NestedRole,
        NextNestedRole,
        PrevNestedRole,
        OpenedRole,
        DualCabEnabledRole,
        IsDualCabRole,
        IsFavoriteRole,
        IsFxLoopsRole,
    };

    // The assets provider is not owned and must outlive the model.
    explicit NodeListModel(const AssetsProvider* assets, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the model rows, keeping the opened row open where the number of models is unchanged.
    void setNodes(const std::vector<CategoryNode>& entries);
    // Not owned; edits are sent only while one is set.
    void setBlockPresetManager(IBlockPresetManager* manager) { blockPresetManager_ = manager; }
    void setRepository(CategoryRepository* repository) { repository_ = repository; }
    // The model id of the first opened row, else empty.
    QString openedNodeId() const;
    void clear();
    const std::vector<NodeListElement>& rows() const { return rows_; }

    Q_INVOKABLE QVariant at(uint index) const;
    Q_INVOKABLE int blockListIndex(QString velmarId) const;
    Q_INVOKABLE int baseBlockListIndex(QString velmarId) const;
    Q_INVOKABLE int nestedPresetListIndex(QString velmarId, int index) const;
    Q_INVOKABLE int standalonePresetListIndex(QString velmarId, int index) const;
    Q_INVOKABLE int presetListIndex(QString velmarId, int index, BlockType type = All) const;
    Q_INVOKABLE int irListIndex(QString name, int irFileIndex) const;
    Q_INVOKABLE int blockPresetIndex(int listIndex) const;
    Q_INVOKABLE bool contains(QString velmarId) const;
    Q_INVOKABLE bool disclose(QString velmarId);
    Q_INVOKABLE bool disclose(int index);
    Q_INVOKABLE bool close(int index);
    Q_INVOKABLE void closeAll();
    Q_INVOKABLE void removePreset(int index);
    Q_INVOKABLE void moveBlockPreset(QString velmarId, int oldIndex, int newIndex);
    Q_INVOKABLE QStringList getNodes() const;
    Q_INVOKABLE virtual void setBlockPresetFavorite(QString velmarId, int index, bool favorite);

protected:
    // A row for block preset `number` (1-based) of `node`.
    CategoryNode makeNestedNode(CategoryNode node, const vlx::BlockPresetData& preset, int number) const;
    bool isRow(int index) const { return index >= 0 && index < static_cast<int>(rows_.size()); }
    int findPresetRow(const QString& velmarId, int index) const;
    void removeRowAt(int row);
    // Device block index of a row's preset number: 0 is the model itself.
    static unsigned deviceBlockIndex(int presetIndex) { return presetIndex >= 1 ? unsigned(presetIndex) : 0u; }

    const AssetsProvider* assets_;
    IBlockPresetManager* blockPresetManager_ = nullptr;
    std::vector<NodeListElement> rows_;
    QPointer<CategoryRepository> repository_;

private:
    void syncNestedRows();
    void rewriteNestedRow(int row, const CategoryNode& model, int number);
    void emitRowChanged(int row);
};
