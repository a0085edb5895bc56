#pragma once

#include <vector>

#include "Core/ConnectionTypes.h"

#include <QList>
#include <QObject>

#include "Core/DisplayIndexSelection.h"
#include "Presets/PresetListExchangeInfo.h"
#include "Core/Selection.h"

class IPresetsManager;

// The position in the preset lists: the list and row of the loaded preset, the song and setlist
// places of the loaded preset, and the rows selected with it (click, ctrl-click, shift-click),
// which it turns into preset loads. The selection follows the device: a load request changes
// nothing here until the device's load event arrives.
//
// GUI thread only: the load events arrive queued, and the presets manager must be called there.
class PresetListNavigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentDisplayIndex READ currentDisplayIndex NOTIFY currentDisplayIndexChanged)
    Q_PROPERTY(std::vector<int> selectedDisplayIndices READ selectedDisplayIndices NOTIFY selectedDisplayIndicesChanged)
    Q_PROPERTY(Selection::Choice currentPresetType READ currentPresetType NOTIFY currentPresetTypeChanged)
    Q_PROPERTY(uint songSlot READ songSlot NOTIFY songSlotChanged)
    Q_PROPERTY(uint songPresetSlot READ songPresetSlot NOTIFY songPresetSlotChanged)
    Q_PROPERTY(uint setlistSlot READ setlistSlot NOTIFY setlistSlotChanged)
    Q_PROPERTY(uint setlistSongSlot READ setlistSongSlot NOTIFY setlistSongSlotChanged)
    Q_PROPERTY(bool presetPartiallyLoaded READ presetPartiallyLoaded NOTIFY presetPartiallyLoadedChanged)

public:
    static constexpr std::size_t kSelectionLimit = 50;

    // `presetsManager` is not owned and must outlive the navigator.
    explicit PresetListNavigator(IPresetsManager* presetsManager, QObject* parent = nullptr);

    int currentDisplayIndex() const { return selection_.current; }
    std::vector<int> selectedDisplayIndices() const { return selection_.selected; }
    Selection::Choice currentPresetType() const { return currentPresetType_; }
    uint songSlot() const { return songSlot_; }
    uint songPresetSlot() const { return songPresetSlot_; }
    uint setlistSlot() const { return setlistSlot_; }
    uint setlistSongSlot() const { return setlistSongSlot_; }
    bool presetPartiallyLoaded() const { return presetPartiallyLoaded_; }

    // The next load event keeps the selection (the screens renumber it themselves after a move).
    Q_INVOKABLE void presetsAboutToBeMoved();
    Q_INVOKABLE void loadPreset(Selection::Choice presetType, int displayIndex, bool partially = false);
    // Ctrl-click: toggles the row (the first selected row stays); another list loads the preset.
    Q_INVOKABLE void addPresetToSelection(Selection::Choice presetType, int displayIndex);
    // Shift-click: selects the rows from the anchor to the clicked one, `presets` being the list's
    // rows in display order; another list, or a row not in `presets`, loads the preset instead.
    Q_INVOKABLE void addManyPresetsToSelection(Selection::Choice presetType, int displayIndex,
                                               QList<PresetListExchangeInfo> presets);
    Q_INVOKABLE void updateSelectedIndex(int prevIndex, int newIndex);
    Q_INVOKABLE void updateSelectedIndicesAfterMovement(int fromIndex, int toIndex);
    Q_INVOKABLE void resetPresetSelection();

Q_SIGNALS:
    void presetLoaded(bool sync, bool partially);
    void presetPartiallyLoadedChanged(bool);
    void currentDisplayIndexChanged(int);
    void selectedDisplayIndicesChanged(std::vector<int>);
    void currentPresetTypeChanged(Selection::Choice presetType);
    void songSlotChanged(uint);
    void songPresetSlotChanged(uint);
    void setlistSlotChanged(uint);
    void setlistSongSlotChanged(uint);

public Q_SLOTS:
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);

private:
    IPresetsManager* presetsManager_;
    Selection::Choice currentPresetType_ = Selection::Undefined;
    uint songSlot_ = 0;
    uint songPresetSlot_ = 0;
    uint setlistSlot_ = 0;
    uint setlistSongSlot_ = 0;
    bool moving_ = false;
    bool presetPartiallyLoaded_ = false;
    DisplayIndexSelection selection_{-1, -1, {}, kSelectionLimit};
};
