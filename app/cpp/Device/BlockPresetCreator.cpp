/*
 * Passes the screens' block-preset requests on to the manager and answers their questions from a
 * table of names per model id. Just the two subscriptions made in the constructor fill that table:
 * a full report replaces it whole, a report for one model replaces that entry and is announced by
 * a signal. Lookups and the limit check therefore reflect the last report, not requests still on
 * their way.
 */
#include "Device/BlockPresetCreator.h"

#include "ConnectionManager/ManagerInterfaces.h"

namespace {

// The device's list of a model opens with an entry that is no block preset of its own; only the
// entries after it are listed.
QStringList blockPresetNames(const std::vector<vlx::BlockPresetData>& presets) {
    QStringList names;
    // Position 0 of the result is entry 1 of the report: four entries give three names, and one or
    // none gives an empty list.
    for (std::size_t i = 1; i < presets.size(); ++i) {
        names.append(QString::fromStdString(presets[i].name));
    }
    return names;
}

} // namespace

BlockPresetCreator::BlockPresetCreator(IBlockPresetManager* blockPresets) : blockPresets_(blockPresets) {
    blockPresets_->subscribeBlockPresetUpdated(
        this, [this](const QString& modelId, const std::vector<vlx::BlockPresetData>& presets) {
            onBlockPresetUpdated(modelId, presets);
        });
    blockPresets_->subscribeAllBlockPresetsReceived(
        this, [this](const BlockPresetsByModel& presets) { onAllBlockPresetsReceived(presets); });
}

void BlockPresetCreator::saveBlockPreset(NodeId nodeId, QString presetName) {
    blockPresets_->saveBlockPreset(nodeId, presetName);
}

void BlockPresetCreator::updateBlockPreset(NodeId nodeId, uint index) {
    blockPresets_->updateBlockPreset(nodeId, index);
}

void BlockPresetCreator::renameBlockPreset(QString velmarId, int index, QString newName) {
    blockPresets_->renameBlockPreset(velmarId, static_cast<unsigned int>(index), newName);
}

void BlockPresetCreator::requestPresetsForBlock(QString velmarId) {
    blockPresets_->getNodeDefaultDisplayNames(velmarId);
}

// Counts over every model together, without the skipped opening entries; 499 names are below the
// limit, 500 reach it.
bool BlockPresetCreator::blockPresetsLimitReached() const {
    int total = 0;
    for (const QStringList& names : namesByModel_) {
        total += names.size();
    }
    return total >= kTotalBlockPresetsLimit;
}

QStringList BlockPresetCreator::getPresetsForBlock(QString velmarId) const {
    return namesByModel_.value(velmarId);
}

void BlockPresetCreator::onAllBlockPresetsReceived(const BlockPresetsByModel& presets) {
    // Clearing first drops models that the new report no longer mentions.
    namesByModel_.clear();
    for (const auto& [modelId, list] : presets) {
        namesByModel_.insert(QString::fromStdString(modelId), blockPresetNames(list));
    }
}

void BlockPresetCreator::onBlockPresetUpdated(const QString& modelId,
                                              const std::vector<vlx::BlockPresetData>& presets) {
    QStringList names = blockPresetNames(presets);
    // Stored before the signal, so a handler that calls getPresetsForBlock already gets the new
    // names.
    namesByModel_.insert(modelId, names);
    Q_EMIT blockPresetNamesReceived(modelId, names);
}
