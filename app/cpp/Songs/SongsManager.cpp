/*
 * Turns song requests from the UI into device requests and applies the device's answers to the
 * song list, the selection and the active song. A full load sends requests and returns; the preset
 * list that comes back fills the active song, emits songLoaded and may send the first preset,
 * whose load announcement ends the second wait. A few flags carry the state of a load between
 * these calls, and settleWaitTimer must run after a change to either wait so that the one timer
 * matches them. Batch removals advance by one request per confirmed removal.
 */
#include "Songs/SongsManager.h"

#include <algorithm>
#include <string>

#include <QQmlEngine>

#include "Logging/AppLogger.h"
#include "SettingsPages/FootswitchUiSettings.h"

SongsManager::SongsManager(ISongsManager* songs, IScenesManager* scenes, PresetsProvider* presets,
                           FootswitchUiSettings* footswitchSettings, std::unique_ptr<LoadWaitTimer> waitTimer)
    : songs_(songs), footswitchSettings_(footswitchSettings),
      waitTimer_(waitTimer != nullptr ? std::move(waitTimer) : makeLoadWaitTimer()),
      activeSongModel_(songs, scenes, presets, footswitchSettings) {
    registerSongMetaTypes();
    // These objects are members of the manager, so the QML engine must never delete them.
    QQmlEngine::setObjectOwnership(&songsListModel_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&activeSongModel_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&songsSelection_, QQmlEngine::CppOwnership);

    songs_->subscribeSongPresetListReceived(
        this, [this](uint songSlot, const vlx::SongPresetList& places) { onSongPresetListReceived(songSlot, places); });
    songs_->subscribeSongsListReceived(this,
                                       [this](const vlx::SongList& list) { songsListModel_.setSongs(list); });
    // The list takes the name first, because loadSong refuses a slot that the list does not hold.
    // Slot 1 is then loaded without its first preset.
    songs_->subscribeSongAdded(this, [this](const QString& name) {
        songsListModel_.addSong(name);
        loadSong(1, false, false);
    });
    songs_->subscribeSongRemoved(this, [this](uint slot) { onSongRemoved(slot); });
    songs_->subscribeSongsChanged(this,
                                  [this](const vlx::SongChangedList& changes) { songsListModel_.updateSongs(changes); });
    // A tempo answer also counts as song data, so either answer to loadSong ends the first wait.
    songs_->subscribeSongBpmReceived(this, [this](uint slot, float bpm) {
        isSongDataReceived_ = true;
        settleWaitTimer();
        Q_EMIT songBpmReceived(slot, bpm);
    });
    // Full and partial loads both move the selection, since the slot number is all that is taken
    // from the signal.
    connect(this, &SongsManager::songLoaded, &songsSelection_, [this](uint slot) { songsSelection_.setCurrent(slot); });
}

SongsManager::~SongsManager() {
    // The timer's callback captures this, so it must not fire once the manager is gone.
    waitTimer_->stop();
}

bool SongsManager::canLoadSong(uint slot) const {
    return songsListModel_.containsSlot(slot) && !waitingForPresetLoad_;
}

bool SongsManager::loadFirstSongWithFirstPreset() {
    if (songsListModel_.isEmpty()) {
        return false;
    }
    // Row 0 is turned into its slot through the list, as rows count from 0 and slots are a
    // numbering of their own. Forcing makes the preset load in the "off" layouts too.
    return loadSong(static_cast<uint>(songsListModel_.getSongSlotForListIndex(0)), true, true);
}

// A true result means that the requests were sent, not that the song is loaded; songLoaded follows
// with the preset list. Without footswitch settings the layout is Unknown, which does not hold
// back the first preset.
bool SongsManager::loadSong(uint slot, bool loadFirstSongPreset, bool forceFirstSongPresetLoading) {
    if (!canLoadSong(slot)) {
        return false;
    }
    // The "off" layouts have no preset footswitch lit at song start: nothing is loaded unless forced.
    const SongsModeLayout::Layout layout =
        footswitchSettings_ != nullptr ? footswitchSettings_->songsModeLayout() : SongsModeLayout::Unknown;
    const bool offLayout = layout == SongsModeLayout::SixPresetsOff ||
                           layout == SongsModeLayout::ThreeEffectsThreePresetsOff ||
                           layout == SongsModeLayout::ThreePresetsThreeEffectsOff;
    // In SixPresetsOff, loadSong(3) gives false || (true && false), so no preset is loaded, while
    // loadSongWithFirstPreset(3) forces it to true.
    loadFirstPresetPending_ = forceFirstSongPresetLoading || (loadFirstSongPreset && !offLayout);
    // The flags are set before the requests go out, so that the handlers of the answers find them
    // in place.
    songLoadRequested_ = true;
    isSongDataReceived_ = false;
    songs_->getSongPresetList(slot);
    songs_->getSongBpm(slot);
    settleWaitTimer();
    return true;
}

// Asks the device for nothing, so songLoaded is emitted before this returns and no wait begins.
// The partial flag makes a later full load of the same slot count as a load of another song.
bool SongsManager::loadSongPartially(uint slot) {
    if (!canLoadSong(slot)) {
        return false;
    }
    activeSongModel_.setSlot(slot, false);
    setSongPartiallyLoaded(true);
    Q_EMIT songLoaded(slot, true);
    return true;
}

bool SongsManager::loadSongWithFirstPreset(uint slot) {
    return loadSong(slot, true, true);
}

void SongsManager::addSong(QString name) {
    // The list is left alone here; it gains the song when the device reports the addition.
    songs_->addSong(name);
}

void SongsManager::renameSong(uint slot, QString name) {
    songs_->renameSong(slot, name);
}

void SongsManager::deselectActiveSong() {
    // Slot 0 stands for no song. No songLoaded is emitted on this path, so the selection has to be
    // cleared directly.
    activeSongModel_.setSlot(0, true);
    songsSelection_.setCurrent(0);
}

void SongsManager::onSongPresetListReceived(uint songSlot, const vlx::SongPresetList& places) {
    QString notes;
    bool bpmActive = false;
    // These defaults stay in use when the list has no row for the slot.
    float bpm = 120.0f;
    const int row = songsListModel_.getListIndexForSlot(songSlot);
    if (row >= 0) {
        const SongDisplayInfo& song = songsListModel_.songs().at(row);
        notes = song.notes;
        bpmActive = song.bpmActive;
        bpm = song.bpm;
    }
    // Must be worked out before the next lines, which give the model the new slot and clear the
    // partial flag.
    const bool otherSong = songSlot != activeSongModel_.slot() || songPartiallyLoaded_;
    activeSongModel_.setSongData(songSlot, places, notes, bpmActive, bpm);
    isSongDataReceived_ = true;
    setSongPartiallyLoaded(false);
    Q_EMIT songLoaded(songSlot, false);

    if (loadFirstPresetPending_) {
        loadFirstPresetPending_ = false;
        const bool sent = setlistActive_
                              ? activeSongModel_.loadFirstAvailableSetlistSongPreset(setlistSlot_, setlistSongSlot_)
                              : activeSongModel_.loadFirstAvailableSongPreset();
        // Further loads are blocked only if this answers a loadSong call for a song not yet fully
        // shown and a preset was really sent. Reloading the current song, or a list that arrives
        // unasked, starts no wait.
        waitingForPresetLoad_ = otherSong && songLoadRequested_ && sent;
        if (waitingForPresetLoad_ && waitTimerRunning_) {
            // A new wait: the preset's load gets the whole time-out of its own.
            waitTimerRunning_ = false;
            waitTimer_->stop();
        }
        if (!waitingForPresetLoad_) {
            Q_EMIT waitingForPresetLoadEnded();
        }
    } else {
        Q_EMIT waitingForPresetLoadEnded();
    }
    // Cleared so that a later list which nobody asked for is not taken for the answer to this
    // load.
    songLoadRequested_ = false;
    settleWaitTimer();
}

void SongsManager::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    // Any preset announcement ends the wait, whichever preset it names. The flag has to fall
    // before the loadSong call below, which would otherwise be refused.
    if (waitingForPresetLoad_) {
        waitingForPresetLoad_ = false;
        settleWaitTimer();
        Q_EMIT waitingForPresetLoadEnded();
    }
    // The device changed song by itself: follow it without loading a preset.
    if (loadedPresetInfo.sync && loadedPresetInfo.songSlot != 0 &&
        loadedPresetInfo.songSlot != activeSongModel_.slot() && loadedPresetInfo.tabType == vlx::TabType::Songs) {
        loadSong(loadedPresetInfo.songSlot, false, false);
    }
}

void SongsManager::onCurrSetlistIndexChanged(int index) {
    // Indices count from 0 and slots from 1, so index 2 becomes slot 3 and an index of -1 becomes
    // slot 0.
    setlistSlot_ = static_cast<uint>(index + 1);
}

void SongsManager::onCurrSetlistSongIndexChanged(int index) {
    setlistSongSlot_ = static_cast<uint>(index + 1);
}

void SongsManager::removeSong(uint slot) {
    // The pending row also tells onSongRemoved that the user asked for this removal. The list
    // changes only when the device confirms.
    pendingRemovals_ = {songsListModel_.getListIndexForSlot(slot)};
    songs_->removeSong(slot);
}

void SongsManager::removeSongs(std::vector<uint> slotList) {
    pendingRemovals_.clear();
    for (const uint slot : slotList) {
        pendingRemovals_.push_back(songsListModel_.getListIndexForSlot(slot));
    }
    // Descending order puts the lowest row at the back, where it is cheap to pop. Rows 1, 3 and 4
    // are stored as 4, 3, 1 and row 1 is requested first.
    std::sort(pendingRemovals_.begin(), pendingRemovals_.end(), std::greater<>());
    if (!pendingRemovals_.empty()) {
        songs_->removeSong(static_cast<uint>(songsListModel_.getSongSlotForListIndex(pendingRemovals_.back())));
    }
}

void SongsManager::onSongRemoved(uint slot) {
    const int removedRow = songsListModel_.getListIndexForSlot(slot);
    // Remembered at the first removal of a batch and kept until the last, because the selection
    // may lose its slot on the way.
    if (savedActiveRow_ < 0) {
        savedActiveRow_ = songsListModel_.getListIndexForSlot(songsSelection_.current());
    }
    songsListModel_.removeSong(slot);
    songsSelection_.removeSlot(slot);

    if (pendingRemovals_.size() <= 1) {
        // The last removal of a batch, or one the device made by itself: pick the song to show.
        const int activeRow = savedActiveRow_;
        const int slotInActiveRow = songsListModel_.getSongSlotForListIndex(activeRow);
        const bool userInitiated = !pendingRemovals_.empty();
        const int rows = songsListModel_.rowCount();
        // For a single removal from five songs with row 3 active: removing row 1 loads row 2,
        // where the active song now is; removing row 3 loads the song that moved up into it. If
        // the active row was the last and is removed, the new last row is loaded.
        if (removedRow < activeRow && slotInActiveRow > 0) {
            loadSong(static_cast<uint>(songsListModel_.getSongSlotForListIndex(activeRow - 1)), userInitiated, false);
        } else if (activeRow < rows) {
            loadSong(static_cast<uint>(slotInActiveRow), userInitiated, false);
        } else if (rows == 0) {
            deselectActiveSong();
        } else {
            loadSong(static_cast<uint>(songsListModel_.getSongSlotForListIndex(rows - 1)), userInitiated, false);
        }
        savedActiveRow_ = -1;
    }

    if (!pendingRemovals_.empty()) {
        pendingRemovals_.pop_back();
        // The rows still pending lie below the removed one and have moved up by one: after row 1
        // goes, 4 and 3 become 3 and 2. This must precede the next request, which looks up its
        // slot by row.
        for (int& row : pendingRemovals_) {
            --row;
        }
    }
    if (!pendingRemovals_.empty()) {
        songs_->removeSong(static_cast<uint>(songsListModel_.getSongSlotForListIndex(pendingRemovals_.back())));
    }
    Q_EMIT songRemoved(slot);
}

void SongsManager::setSongPartiallyLoaded(bool partially) {
    if (songPartiallyLoaded_ != partially) {
        songPartiallyLoaded_ = partially;
        Q_EMIT songPartiallyLoadedChanged(partially);
    }
}

// Both waits share one timer. A timer that is already running is not restarted, so another
// loadSong during the data wait does not extend the time-out.
void SongsManager::settleWaitTimer() {
    const bool waiting = waitingForPresetLoad_ || !isSongDataReceived_;
    if (waiting && !waitTimerRunning_) {
        waitTimerRunning_ = true;
        waitTimer_->start([this] {
            // The timer has already fired, so the flag is cleared first and settleWaitTimer has
            // nothing to stop.
            waitTimerRunning_ = false;
            abandonWaits("no answer in time");
        });
    } else if (!waiting && waitTimerRunning_) {
        waitTimerRunning_ = false;
        waitTimer_->stop();
    }
}

void SongsManager::onDeviceConnectedChanged(bool connected) {
    if (!connected) {
        abandonWaits("the device disconnected");
    }
}

void SongsManager::abandonWaits(const char* reason) {
    const bool wasWaitingForPreset = waitingForPresetLoad_;
    // With nothing awaited, a disconnect neither logs nor emits.
    if (!wasWaitingForPreset && isSongDataReceived_) {
        return;
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                              std::string("Songs: stopped waiting for the device (") + reason + ") for " +
                                  (wasWaitingForPreset ? "the first preset's load" : "the song's data") +
                                  " of song " + std::to_string(activeSongModel_.slot()));
    waitingForPresetLoad_ = false;
    loadFirstPresetPending_ = false;
    songLoadRequested_ = false;
    // Set although no data came, because this flag is what holds the data wait open. A preset list
    // that arrives late is still shown, but loads no preset since the pending flag is gone.
    isSongDataReceived_ = true;
    settleWaitTimer();
    // Whoever waits for the load to end (the open setlist) must not wait any longer either.
    Q_EMIT waitingForPresetLoadEnded();
}
