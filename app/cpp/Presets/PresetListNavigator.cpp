/*
 * Keeps track of the loaded preset and of the display indices selected around it. Load requests go
 * to the presets manager, and onPresetLoaded brings the outcome back, updates the stored slots and
 * signals what changed. Selection edits apply to presets of the loaded type; a request for another
 * type loads that preset instead. The moving_ flag links an announced move to the next load
 * report.
 */
#include "Presets/PresetListNavigator.h"

#include <algorithm>

#include "ConnectionManager/ManagerInterfaces.h"

namespace {

// Stores `value` and reports whether it changed.
template <typename T> bool assign(T& held, T value) {
    if (held == value) {
        return false;
    }
    held = value;
    return true;
}

} // namespace

PresetListNavigator::PresetListNavigator(IPresetsManager* presetsManager, QObject* parent)
    : QObject(parent), presetsManager_(presetsManager) {
    registerPresetMetaTypes();
}

// Has to run before the load report that the move causes. The flag lasts until the next
// onPresetLoaded or loadPreset call, both of which clear it.
void PresetListNavigator::presetsAboutToBeMoved() {
    moving_ = true;
}

void PresetListNavigator::loadPreset(Selection::Choice presetType, int displayIndex, bool partially) {
    moving_ = false;
    presetsManager_->loadPreset(presetType, displayIndex, partially);
}

void PresetListNavigator::onPresetLoaded(LoadedPresetInfo info) {
    // Type, song and setlist fields are all stored before the first signal, so a handler of one
    // never sees a mix of old and new among them.
    const bool typeChanged = assign(currentPresetType_, Selection::fromTabType(info.tabType));
    const bool songChanged = assign(songSlot_, info.songSlot);
    const bool songPresetChanged = assign(songPresetSlot_, info.songPresetSlot);
    const bool setlistChanged = assign(setlistSlot_, info.setlistSlot);
    const bool setlistSongChanged = assign(setlistSongSlot_, info.setlistSongSlot);
    if (typeChanged) {
        Q_EMIT currentPresetTypeChanged(currentPresetType_);
    }
    const int loaded = static_cast<int>(info.presetSlot);
    if (loaded != selection_.current) {
        // With current 5 and a report of 7, a normal load passes true and announces the selection
        // too; during a move it passes false and only the current index is announced.
        selection_.setCurrent(loaded, !moving_);
        if (!moving_) {
            Q_EMIT selectedDisplayIndicesChanged(selection_.selected);
        }
        Q_EMIT currentDisplayIndexChanged(loaded);
    }
    moving_ = false;
    if (songChanged) {
        Q_EMIT songSlotChanged(songSlot_);
    }
    if (songPresetChanged) {
        Q_EMIT songPresetSlotChanged(songPresetSlot_);
    }
    if (setlistChanged) {
        Q_EMIT setlistSlotChanged(setlistSlot_);
    }
    if (setlistSongChanged) {
        Q_EMIT setlistSongSlotChanged(setlistSongSlot_);
    }
    Q_EMIT presetLoaded(info.sync, info.partially);
    if (assign(presetPartiallyLoaded_, info.partially)) {
        Q_EMIT presetPartiallyLoadedChanged(presetPartiallyLoaded_);
    }
}

void PresetListNavigator::addPresetToSelection(Selection::Choice presetType, int displayIndex) {
    if (presetType != currentPresetType_) {
        loadPreset(presetType, displayIndex);
        return;
    }
    if (selection_.toggle(displayIndex)) {
        Q_EMIT selectedDisplayIndicesChanged(selection_.selected);
    }
}

void PresetListNavigator::addManyPresetsToSelection(Selection::Choice presetType, int displayIndex,
                                                    QList<PresetListExchangeInfo> presets) {
    // The selection holds display indices while a range runs over rows, so both ends are
    // translated first; -1 marks an index that is not in the list.
    const auto rowOf = [&](int index) {
        const auto found = std::find_if(presets.begin(), presets.end(), [index](const PresetListExchangeInfo& row) {
            return row.displayIndex == index;
        });
        return found == presets.end() ? -1 : static_cast<int>(found - presets.begin());
    };
    const int anchorRow = rowOf(selection_.anchor);
    const int targetRow = rowOf(displayIndex);
    if (presetType != currentPresetType_ || selection_.selected.empty() || anchorRow < 0 || targetRow < 0) {
        loadPreset(presetType, displayIndex);
        return;
    }

    std::vector<int>& selected = selection_.selected;
    // Drop the run of selected rows on either side of the anchor (a former range), keeping the
    // loaded preset.
    const auto dropRun = [&](int row, int step) {
        // Stops at the first unselected row. The loaded preset is stepped over without ending the
        // run.
        for (; row >= 0 && row < presets.size(); row += step) {
            const int index = presets[row].displayIndex;
            const auto found = std::find(selected.begin(), selected.end(), index);
            if (found == selected.end()) {
                return;
            }
            if (index != selection_.current) {
                selected.erase(found);
            }
        }
    };
    dropRun(anchorRow + 1, 1);
    dropRun(anchorRow - 1, -1);

    const int step = targetRow >= anchorRow ? 1 : -1;
    // Walks from the anchor, so when room runs out the rows nearest to it are the ones selected.
    // With rows numbered 0 to 9, anchor and loaded preset 3 and 3, 4, 5 selected, a target of 1
    // first drops 4 and 5, then adds 2 and 1. Both ends are known rows, which keeps the walk
    // inside the list.
    for (int row = anchorRow;; row += step) {
        if (!selection_.contains(presets[row].displayIndex)) {
            if (!selection_.hasRoom()) {
                break;
            }
            selected.push_back(presets[row].displayIndex);
        }
        if (row == targetRow) {
            break;
        }
    }
    Q_EMIT selectedDisplayIndicesChanged(selected);
}

void PresetListNavigator::updateSelectedIndex(int prevIndex, int newIndex) {
    if (selection_.replace(prevIndex, newIndex)) {
        Q_EMIT selectedDisplayIndicesChanged(selection_.selected);
    }
}

void PresetListNavigator::updateSelectedIndicesAfterMovement(int fromIndex, int toIndex) {
    // Signals unconditionally, unlike updateSelectedIndex, which does so only when replace returns
    // true.
    selection_.shiftAfterMove(fromIndex, toIndex);
    Q_EMIT selectedDisplayIndicesChanged(selection_.selected);
}

void PresetListNavigator::resetPresetSelection() {
    selection_.reset();
    Q_EMIT selectedDisplayIndicesChanged(selection_.selected);
}
