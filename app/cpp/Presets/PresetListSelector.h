#pragma once

#include <string>
#include <vector>

#include "Core/ConnectionTypes.h"

#include <QObject>

#include "Presets/PresetsModel.h"
#include "Presets/PresetsProvider.h"

class IPresetsManager;
class IScenesManager;

// Owns the four preset lists of the browser (user, favourites, factory, downloaded cloud
// presets), keeps them in step with the device's list and scene events, and hands them to other
// models through PresetsProvider. Scene events apply to the last loaded preset's row: in the
// cloud or factory list, or, for a user preset, in both the user list and the favourites.
//
// GUI thread only: the device model's signals and the manager subscriptions arrive queued.
class PresetListSelector : public QObject, public PresetsProvider {
    Q_OBJECT
    Q_INTERFACES(PresetsProvider)
    Q_PROPERTY(PresetsModel* myDownloadsList READ myDownloadsList CONSTANT)
    Q_PROPERTY(bool revealScenesOnPresetLoad READ revealScenesOnPresetLoad WRITE setRevealScenesOnPresetLoad)

public:
    static constexpr int kCloudListSize = 100;
    // How often a favourites list that arrives before the user list asks for both lists again.
    static constexpr int kFavoriteRetries = 2;

    // Neither manager is owned; both must outlive the selector.
    PresetListSelector(IPresetsManager* presetsManager, IScenesManager* scenesManager, QObject* parent = nullptr);

    QList<PresetListExchangeInfo> getPresets(Selection::Choice choice) override;
    PresetsModel* myDownloadsList() override { return &cloud_; }

    bool revealScenesOnPresetLoad() const { return revealScenesOnPresetLoad_; }
    void setRevealScenesOnPresetLoad(bool reveal) { revealScenesOnPresetLoad_ = reveal; }

    // Answered through nextEmptySlotReceived.
    Q_INVOKABLE void getNextEmptySlot(uint afterSlot = 0);
    // The factory, user, favourite or cloud list; null for every other choice.
    Q_INVOKABLE PresetsModel* getPresetsModel(Selection::Choice selection);
    Q_INVOKABLE bool containsDisplayIndex(Selection::Choice presetType, int displayIndex);

Q_SIGNALS:
    void listEntriesChanged(Selection::Choice listType);
    void nextEmptySlotReceived(int presetSlot);

public Q_SLOTS:
    void onUserPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets);
    void onFactoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets);
    void onPresetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries);
    void onPresetMoved(uint oldSlot, uint newSlot);
    void onFavoritePresetMoved(uint oldSlot, uint newSlot);
    void onFavoritePresetListUpdated(std::vector<uint> favoritePresets);
    void onFavoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData);
    void onFavoritePresetRemoved(uint favoriteSlot, uint userSlot);
    void onFavoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries);
    void onCloudPresetListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets);
    void onCloudPresetRemoved(uint presetSlot);
    void onCloudPresetAdded(vlx::PresetDisplayData displayData);
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);

private:
    // The lists that show the last loaded preset.
    std::vector<PresetsModel*> modelsOfLastLoadedPreset();
    int lastLoadedSlot() const { return static_cast<int>(lastLoaded_.presetSlot); }
    void onSceneList(const std::vector<std::string>& names);

    IPresetsManager* presetsManager_;
    IScenesManager* scenesManager_;
    PresetsModel my_;
    PresetsModel favorite_;
    PresetsModel factory_;
    PresetsModel cloud_;
    LoadedPresetInfo lastLoaded_;
    bool revealScenesOnPresetLoad_ = true;
    int favoriteRetries_ = 0;
};
