/*
 * Decides which setlist is open and keeps that choice in step with the device. Opening goes
 * through selectSetlist, which sets the open setlist's name and slot and requests its songs;
 * currSetlistIndex_ follows when the songs arrive, and its change signal writes the slot number
 * back to the open setlist. Device events for added, moved, renamed, removed and refreshed
 * setlists adjust the index and the selection or reopen a row. Rows count from 0 and device slots
 * from 1, so conversions between them run through all the code.
 */
#include "Songs/SetlistsUiManager.h"

#include <algorithm>
#include <limits>

#include <QQmlEngine>

#include "Core/DisplayIndexSelection.h"
#include "Core/ReportedSlot.h"

SetlistsUiManager::SetlistsUiManager(ISetlistsManager* setlists, SongsManager* songs,
                                     std::unique_ptr<LoadWaitTimer> waitTimer)
    : setlists_(setlists), currSetlist_(setlists, songs, std::move(waitTimer)), setlistList_(setlists) {
    // The three objects are members of this manager and not separate heap objects, so the QML
    // engine must not take ownership and delete them.
    QQmlEngine::setObjectOwnership(&currSetlist_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&setlistList_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&selectedSetlists_, QQmlEngine::CppOwnership);

    setlists_->subscribeSetlistSongsReceived(this, [this](SlotNumber setlistSlot, const vlx::SetlistSongList&) {
        const std::optional<int> row = rowOfReportedSlot("SetlistSongsReceived", setlistSlot, setlistList_.rowCount());
        if (!row) {
            return;
        }
        // The index must be set before the signal: currSetlist() returns null while the index is
        // negative, and a binding that rereads it on currSetlistChanged would still see null. The
        // signal also goes out when the same setlist is received again.
        setIndex(*row);
        Q_EMIT currSetlistChanged();
    });
    setlists_->subscribeSetlistAdded(this, [this](const QString&) {
        currSetlist_.clearSongs();
        selectSetlist(setlistList_.rowCount() - 1);
    });
    setlists_->subscribeSetlistMoved(this, [this](SlotNumber fromSlot, SlotNumber toSlot) {
        // The list model has logged a move outside the list already.
        const std::optional<int> fromRow = rowOfSlot(fromSlot, setlistList_.rowCount());
        const std::optional<int> toRow = rowOfSlot(toSlot, setlistList_.rowCount());
        if (!fromRow || !toRow) {
            return;
        }
        const int from = *fromRow;
        const int to = *toRow;
        selectedSetlists_.followMove(from, to);
        Q_EMIT setlistMoved(from, to);
        setIndex(indexAfterMove(currSetlistIndex_, from, to));
    });
    setlists_->subscribeSetlistChanged(this, [this](const vlx::SetlistChangedList& changes) {
        // Entries carry slots from 1, the index counts from 0: index 2 is matched by the entry for
        // slot 3.
        const auto open = std::find_if(changes.cbegin(), changes.cend(), [this](const vlx::SetlistChangedListEntry& e) {
            return static_cast<int>(e.setlistSlot) == currSetlistIndex_ + 1;
        });
        if (open != changes.cend()) {
            currSetlist_.setName(QString::fromStdString(open->setlistName));
        }
    });
    setlists_->subscribeSetlistsReceived(this, [this](const vlx::SetlistList& list) {
        // After a full refresh the same setlist (or the last one) is reopened without loading its
        // song's first preset again.
        if (currSetlistIndex_ >= 0) {
            // The skip must be noted before selectSetlist, which sends the song request. With
            // index 4 and a refreshed list of 3, row 2 is reopened; an empty list gives row -1,
            // for which no songs are requested.
            currSetlist_.skipNextPresetLoad();
            selectSetlist(std::min(currSetlistIndex_, static_cast<int>(list.size()) - 1));
        }
    });

    // Counts the removals that come before the last one of the batch: three slots give 2, a single
    // slot gives 0.
    connect(&setlistList_, &SetlistListModel::setlistsAboutToBeRemoved, this,
            [this](const std::vector<uint>& slotList) { pendingRemovals_ = static_cast<int>(slotList.size()) - 1; });
    connect(&setlistList_, &SetlistListModel::setlistRemoved, this, [this](uint slot) { onSetlistRemoved(slot); });
    connect(this, &SetlistsUiManager::currSetlistIndexChanged, this, [this](int index) {
        currSetlist_.setSlotNumber(index >= 0 ? static_cast<uint>(index + 1) : SetlistModel::kNoSetlist);
    });
}

void SetlistsUiManager::setIndex(int index) {
    if (currSetlistIndex_ != index) {
        currSetlistIndex_ = index;
        Q_EMIT currSetlistIndexChanged(index);
    }
}

void SetlistsUiManager::setCurrSetlistIndex(int index) {
    if (currSetlist_.isWaiting() || index < 0) {
        return;
    }
    // Compares the open setlist's slot and not currSetlistIndex_, because selectSetlist sets the
    // slot at once while the index waits for the songs. Choosing the setlist already open
    // therefore keeps its songs.
    if (index < setlistList_.rowCount() && currSetlist_.slotNumber() != static_cast<uint>(index + 1)) {
        currSetlist_.clearSongs();
        selectSetlist(index);
    }
}

// Name and slot come before requestSongs, which takes no argument and so relies on the slot set
// here. A row outside the list requests nothing but still becomes the selection's current index.
void SetlistsUiManager::selectSetlist(int row) {
    if (currSetlist_.isWaiting()) {
        return;
    }
    if (row >= 0 && row < setlistList_.rowCount()) {
        currSetlist_.setName(setlistList_.getListItemName(row));
        currSetlist_.setSlotNumber(static_cast<uint>(row + 1));
        currSetlist_.requestSongs();
    }
    selectedSetlists_.setCurrentIndex(row);
}

void SetlistsUiManager::loadSetlistAndSong(uint setlistSlot, uint songSlot, bool forceFirstSongPresetLoading) {
    if (currSetlist_.isWaiting()) {
        return;
    }
    // Rows of slots computed without overflow; a row outside its list selects nothing. A setlist
    // outside the list opens nothing, so no songs arrive to choose from: the open setlist keeps its
    // current song. A song place of 0, or one beyond an int's range, chooses none.
    if (rowOfSlot(setlistSlot, setlistList_.rowCount())) {
        // The song choice is recorded before the request goes out. The new setlist's length is not
        // known yet, so the song slot is checked only against the range of int: slot 3 gives row
        // 2, slot 0 gives -1.
        currSetlist_.prepareSongSelection(rowOfSlot(songSlot, std::numeric_limits<int>::max()).value_or(-1),
                                          forceFirstSongPresetLoading);
    }
    // The unsigned subtraction wraps for slot 0, and the conversion to int turns that into row -1,
    // which requests no songs.
    selectSetlist(static_cast<int>(setlistSlot - 1u));
}

// Reopens the open setlist with its selected song and forces the first preset to load. Index and
// slot are read first, because clearSongs comes before the reopening. Slot 3 reopens row 2;
// kNoSetlist converts to a negative row and opens nothing.
void SetlistsUiManager::loadSelectedSongAndItsFirstPreset() {
    const int index = currSetlist_.songsSelection()->currentIndex();
    const uint slotNumber = currSetlist_.slotNumber();
    currSetlist_.clearSongs();
    currSetlist_.prepareSongSelection(index, true);
    selectSetlist(static_cast<int>(slotNumber) - 1);
}

// Runs once per removed setlist, but only the last removal of a batch reopens anything.
// savedIndex_ keeps the selection's current row from before the first removal, since the removals
// themselves change it.
void SetlistsUiManager::onSetlistRemoved(uint slot) {
    const int row = static_cast<int>(slot) - 1;
    if (savedIndex_ < 0) {
        savedIndex_ = selectedSetlists_.currentIndex();
    }
    if (pendingRemovals_ >= 1) {
        --pendingRemovals_;
        selectedSetlists_.removeIndex(row);
        return;
    }
    // Copied before removeIndex, which takes the row out of the selection and would hide whether
    // it had been selected.
    const std::vector<int> selected = selectedSetlists_.selectedIndices();
    selectedSetlists_.removeIndex(row);
    setIndex(selectedSetlists_.currentIndex());
    const bool wasSelected = std::find(selected.cbegin(), selected.cend(), row) != selected.cend();
    if (!wasSelected) {
        if (row < currSetlistIndex_) {
            setIndex(currSetlistIndex_ - 1);
        }
    } else {
        currSetlist_.clearSongs();
        // The row that was current before the batch is reopened, or the last one left. With five
        // setlists, row 4 current and slots 5 and 4 removed, min(4, 2) opens row 2.
        selectSetlist(std::min(savedIndex_, setlistList_.rowCount() - 1));
    }
    Q_EMIT currSetlistChanged();
    savedIndex_ = -1;
}

void SetlistsUiManager::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    if (loadedPresetInfo.tabType != vlx::TabType::Setlists || !loadedPresetInfo.sync) {
        return;
    }
    const uint setlistSlot = loadedPresetInfo.setlistSlot;
    const uint setlistSongSlot = loadedPresetInfo.setlistSongSlot;
    // Setlist 0 names none and closes the selection; a setlist beyond the list is nothing to do.
    if (setlistSlot != 0 && !rowOfReportedSlot("PresetLoaded", setlistSlot, setlistList_.rowCount())) {
        return;
    }
    const bool inOpenSetlist = setlistSlot == currSetlist_.slotNumber();
    // Song slot 4 is row 3, so slot 4 matches current index 3 and nothing is left to do. Returning
    // before skipNextPresetLoad matters: with no song load following, the skip would swallow a
    // later, wanted one.
    if (inOpenSetlist && static_cast<int>(setlistSongSlot) == currSetlist_.currSongIndex() + 1) {
        return;
    }
    // A song of the open setlist that it does not hold: nothing to select, and no song load to skip.
    if (inOpenSetlist && !rowOfReportedSlot("PresetLoaded", setlistSongSlot, currSetlist_.songsModel()->rowCount())) {
        return;
    }
    if (setlistSlot != 0) {
        // The device has loaded the preset already.
        currSetlist_.skipNextPresetLoad();
    }
    if (inOpenSetlist) {
        currSetlist_.selectSongBySlot(static_cast<int>(setlistSongSlot));
    } else {
        // Setlist 0 also ends here: it becomes row -1, so only the selection changes and no songs
        // are requested.
        loadSetlistAndSong(setlistSlot, setlistSongSlot, false);
    }
}

void SetlistsUiManager::onDeviceConnectedChanged(bool connected) {
    currSetlist_.onDeviceConnectedChanged(connected);
}
