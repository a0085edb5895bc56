#pragma once

#include <vector>

#include "Core/ConnectionTypes.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Core/NodeId.h"

class IBlockPresetManager;

// Saves, overwrites and renames the block presets of a block of the chain, and keeps per model
// id the block-preset names the device reported, to list them and to enforce the limit on block
// presets in all. The requests change nothing here; the names change when the device reports.
//
// GUI thread only: the device's reports arrive queued. The service is not owned and outlives
// this object.
class BlockPresetCreator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int totalBlockPresetsLimit READ totalBlockPresetsLimit CONSTANT)

public:
    static constexpr int kTotalBlockPresetsLimit = 500;

    explicit BlockPresetCreator(IBlockPresetManager* blockPresets);

    int totalBlockPresetsLimit() const { return kTotalBlockPresetsLimit; }

    Q_INVOKABLE void saveBlockPreset(NodeId nodeId, QString presetName);
    Q_INVOKABLE void updateBlockPreset(NodeId nodeId, uint index);
    Q_INVOKABLE void renameBlockPreset(QString velmarId, int index, QString newName);
    // The device answers with the model's names (blockPresetNamesReceived).
    Q_INVOKABLE void requestPresetsForBlock(QString velmarId);
    Q_INVOKABLE bool blockPresetsLimitReached() const;
    // Empty for a model never reported; asking adds no entry.
    Q_INVOKABLE QStringList getPresetsForBlock(QString velmarId) const;

Q_SIGNALS:
    void blockPresetNamesReceived(QString velmarId, QStringList displayNames);

private:
    void onAllBlockPresetsReceived(const BlockPresetsByModel& presets);
    void onBlockPresetUpdated(const QString& modelId, const std::vector<vlx::BlockPresetData>& presets);

    IBlockPresetManager* const blockPresets_;
    QHash<QString, QStringList> namesByModel_;
};
