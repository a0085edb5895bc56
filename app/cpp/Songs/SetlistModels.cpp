/*
 * Keeps the rows of the setlist list and of the open setlist's songs in step with the setlists
 * manager's reports, and turns the screens' edits into requests to that manager. Add, move and
 * remove requests leave the rows alone; rows change when the matching report arrives. Batches are
 * queued and sent one request at a time, each next one set off by a report. Setlist slots and
 * positions count from 1 while rows count from 0, and a song slot identifies a song rather than
 * its place in the setlist. SetlistModel also ties the current index, the selection and the timed
 * waits together.
 */
#include "Songs/SetlistModels.h"

#include <algorithm>
#include <set>
#include <string>

#include <QQmlEngine>

#include "Core/DisplayIndexSelection.h"
#include "Core/ReportedSlot.h"
#include "Logging/AppLogger.h"
#include "Songs/SongsManager.h"

namespace {

// The destination row of QAbstractItemModel::beginMoveRows for a row moved from `from` to `to`.
int moveDestination(int from, int to) {
    // Qt wants the row in front of which the moved row lands, counted before the move. Moving row
    // 1 to 3 therefore gives 4, while moving row 3 to 1 gives 1. The list's own move() takes the
    // final row and needs no such correction.
    return to > from ? to + 1 : to;
}

void logMoveRefused(const char* what, uint from, uint to, const char* countName, int count) {
    AppLogger::instance().log(LogCategory::Generic, spdlog::level::err,
                              std::string("Failed to move ") + what + " from " + std::to_string(from) + " to " +
                                  std::to_string(to) + ", " + countName + " count: " + std::to_string(count));
}

} // namespace

// ---- SetlistListModel ---------------------------------------------------------------------------

SetlistListModel::SetlistListModel(ISetlistsManager* setlists, QObject* parent)
    : StompListModel(parent), setlists_(setlists) {
    registerSongMetaTypes();
    setListFullMessage(MailboxEventType::SetlistsFull);
    setMaximumListSize(kMaximumSetlists);

    setlists_->subscribeSetlistsReceived(this, [this](const vlx::SetlistList& list) {
        beginListReset();
        names_.clear();
        // The order of the entries becomes the row order, and later reports address these rows by
        // slot.
        for (const vlx::SetlistListEntry& entry : list) {
            names_.append(QString::fromStdString(entry.setlistName));
        }
        endListReset();
        Q_EMIT isEmptyChanged(isEmpty());
    });
    setlists_->subscribeSetlistAdded(this, [this](const QString& name) {
        beginInsertRows(QModelIndex(), names_.size(), names_.size());
        names_.append(name);
        endInsertRows();
        Q_EMIT isEmptyChanged(isEmpty());
    });
    setlists_->subscribeSetlistRemoved(this, [this](SlotNumber slot) {
        // A slot outside the list removes nothing, so it neither goes on with a batch nor tells
        // the setlists manager that a setlist went.
        const std::optional<int> row = rowOfReportedSlot("SetlistRemoved", slot, names_.size());
        if (!row) {
            return;
        }
        beginRemoveRows(QModelIndex(), *row, *row);
        names_.removeAt(*row);
        endRemoveRows();
        announceDisplayIndexes(*row);
        // The next removal is requested only once this one is reported. The queue is sorted
        // ascending and read from the back, so the slots still waiting lie below the removed one
        // and have not shifted.
        if (!removalQueue_.empty()) {
            const int next = removalQueue_.back();
            removalQueue_.pop_back();
            remove(static_cast<uint>(next));
        }
        Q_EMIT setlistRemoved(slot);
        Q_EMIT isEmptyChanged(isEmpty());
    });
    setlists_->subscribeSetlistChanged(this, [this](const vlx::SetlistChangedList& changes) {
        for (const vlx::SetlistChangedListEntry& change : changes) {
            if (const std::optional<int> row = rowOfReportedSlot("SetlistChanged", change.setlistSlot, names_.size())) {
                names_[*row] = QString::fromStdString(change.setlistName);
                Q_EMIT dataChanged(index(*row), index(*row), {static_cast<int>(Roles::NameRole)});
            }
        }
    });
    setlists_->subscribeSetlistMoved(this, [this](SlotNumber fromSlot, SlotNumber toSlot) {
        const std::optional<ReportedMove> move = rowsOfReportedMove("SetlistMoved", fromSlot, toSlot, names_.size());
        // beginMoveRows() refuses a move of a row onto itself, and endMoveRows() must not follow a
        // refused begin, so such a report ends here.
        if (!move || move->from == move->to) {
            return;
        }
        beginMoveRows(QModelIndex(), move->from, move->from, QModelIndex(), moveDestination(move->from, move->to));
        names_.move(move->from, move->to);
        endMoveRows();
        // A move renumbers each row between its two ends, in either direction; announcing from row
        // 0 covers both cases.
        announceDisplayIndexes(0);
    });
}

int SetlistListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

QVariant SetlistListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= names_.size()) {
        return {};
    }
    switch (static_cast<Roles>(role)) {
    case Roles::NameRole:
        return names_.at(index.row());
    case Roles::DisplayIndexRole:
        return index.row() + 1;
    }
    return {};
}

QHash<int, QByteArray> SetlistListModel::roleNames() const {
    return {{static_cast<int>(Roles::NameRole), "name"}, {static_cast<int>(Roles::DisplayIndexRole), "displayIndex"}};
}

// The display index is computed from the row, so views must be told to read it again after rows
// shift. Removing row 1 of four calls this with 1, and rows 1 and 2 are announced. When the last
// row went, firstRow equals the size and there is nothing to announce.
void SetlistListModel::announceDisplayIndexes(int firstRow) {
    if (firstRow < names_.size()) {
        Q_EMIT dataChanged(index(firstRow), index(names_.size() - 1), {static_cast<int>(Roles::DisplayIndexRole)});
    }
}

// At kMaximumSetlists the request is dropped without a log entry or a signal.
void SetlistListModel::add(QString name) {
    if (names_.size() < kMaximumSetlists) {
        setlists_->addSetlist(name);
    }
}

// Both slots count from 1, so 0 is refused along with anything beyond the row count; a refusal is
// logged and nothing is sent.
void SetlistListModel::move(uint fromSlot, uint toSlot) {
    if (fromSlot == toSlot) {
        return;
    }
    const auto rows = static_cast<uint>(names_.size());
    if (fromSlot >= 1 && fromSlot <= rows && toSlot >= 1 && toSlot <= rows) {
        setlists_->moveSetlist(fromSlot, toSlot);
    } else {
        logMoveRefused("setlist", fromSlot, toSlot, "setlists", names_.size());
    }
}

void SetlistListModel::remove(uint setlistSlot) {
    setlists_->removeSetlist(setlistSlot);
}

// Removes from the highest slot down, so that no removal shifts a slot still to come: 2, 5, 3 is
// sorted to 2, 3, 5 and goes out as 5, 3, 2. Only the first request is sent here; the
// SetlistRemoved handler sends the others.
void SetlistListModel::removeSlots(std::vector<int> slotList) {
    std::sort(slotList.begin(), slotList.end());
    // Announced before the first request, with the whole batch in ascending order, and before
    // slotList is moved from. An empty batch is announced too.
    Q_EMIT setlistsAboutToBeRemoved(std::vector<uint>(slotList.cbegin(), slotList.cend()));
    removalQueue_ = std::move(slotList);
    if (!removalQueue_.empty()) {
        const int next = removalQueue_.back();
        removalQueue_.pop_back();
        remove(static_cast<uint>(next));
    }
}

void SetlistListModel::rename(uint setlistSlot, QString name) {
    setlists_->renameSetlist(setlistSlot, name);
}

QString SetlistListModel::getListItemName(int index) const {
    return index >= 0 && index < names_.size() ? names_.at(index) : QString();
}

// ---- SetlistSongListModel -----------------------------------------------------------------------

SetlistSongListModel::SetlistSongListModel(QObject* parent) : StompListModel(parent) {
    registerSongMetaTypes();
    setListFullMessage(MailboxEventType::SongsInSetlistFull);
    setMaximumListSize(kMaximumSongs);
}

int SetlistSongListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.size();
}

QVariant SetlistSongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) {
        return {};
    }
    const SetlistSongRow& row = rows_.at(index.row());
    switch (role) {
    case kNameRole:
        return row.name;
    case kNotesRole:
        return row.notes;
    case kDisplayIndexRole:
        return index.row() + 1;
    case kSongSlotRole:
        return row.songSlot;
    default:
        return {};
    }
}

QHash<int, QByteArray> SetlistSongListModel::roleNames() const {
    return {{kNameRole, "name"}, {kNotesRole, "notes"}, {kDisplayIndexRole, "displayIndex"}, {kSongSlotRole, "songSlot"}};
}

// Song slots in row order; a song that stands twice in the setlist appears twice.
QList<int> SetlistSongListModel::getSlots() const {
    QList<int> slotList;
    for (const SetlistSongRow& row : rows_) {
        slotList.append(static_cast<int>(row.songSlot));
    }
    return slotList;
}

QString SetlistSongListModel::getListItemName(int index) const {
    return index >= 0 && index < rows_.size() ? rows_.at(index).name : QString();
}

// Takes a song slot, not a position, and answers the first row holding that song, or -1.
int SetlistSongListModel::getListIndexForSlot(uint slot) const {
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).songSlot == slot) {
            return row;
        }
    }
    return -1;
}

// Refuses each row while a first preset is loading, which keeps a second load from starting before
// the first has ended or been abandoned.
bool SetlistSongListModel::canSelect(int row) const {
    return !presetLoadPending_ && row >= 0 && row < rows_.size();
}

// The result tells whether the row was accepted, not whether a load was sent: it is true even when
// loadSong() answers false.
bool SetlistSongListModel::loadSongAt(SongsManager* songs, int row, bool loadFirstPreset, bool force) {
    if (!canSelect(row) || songs == nullptr || !songs->setlistActive()) {
        return false;
    }
    if (loadFirstPreset) {
        // The flag and the connection are in place before loadSong() runs, so an end announced
        // during that call is not missed. canSelect() above guarantees that no earlier connection
        // is still held.
        presetLoadPending_ = true;
        presetLoadEnded_ = connect(songs, &SongsManager::waitingForPresetLoadEnded, this, [this] {
            clearPresetLoadPending();
        });
    }
    if (!songs->loadSong(rows_.at(row).songSlot, loadFirstPreset, force)) {
        // Nothing was sent, so no end of the load will be announced.
        clearPresetLoadPending();
    }
    return true;
}

// Also called when no load is pending; disconnecting an empty or already broken connection does
// nothing.
void SetlistSongListModel::clearPresetLoadPending() {
    presetLoadPending_ = false;
    disconnect(presetLoadEnded_);
}

void SetlistSongListModel::resetSongs(const QList<SetlistSongRow>& rows) {
    beginListReset();
    rows_ = rows;
    endListReset();
    Q_EMIT isEmptyChanged(isEmpty());
}

void SetlistSongListModel::clearSongs() {
    resetSongs({});
}

void SetlistSongListModel::appendSong(const SetlistSongRow& row) {
    beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
    rows_.append(row);
    endInsertRows();
    Q_EMIT isEmptyChanged(isEmpty());
}

// The slot here is the song's position in the setlist, unlike the song slot that
// getListIndexForSlot() takes.
void SetlistSongListModel::removeSongRow(uint slot) {
    const std::optional<int> row = rowOfSlot(slot, rows_.size());
    if (!row) {
        return;
    }
    beginRemoveRows(QModelIndex(), *row, *row);
    rows_.removeAt(*row);
    endRemoveRows();
    // The rows that moved up have new display indexes. After removal of the last row none did, and
    // the range would be reversed.
    if (*row < rows_.size()) {
        Q_EMIT dataChanged(index(*row), index(rows_.size() - 1), {kDisplayIndexRole});
    }
    Q_EMIT isEmptyChanged(isEmpty());
}

void SetlistSongListModel::moveSongRow(uint fromSlot, uint toSlot) {
    const std::optional<int> from = rowOfSlot(fromSlot, rows_.size());
    const std::optional<int> to = rowOfSlot(toSlot, rows_.size());
    if (!from || !to || *from == *to) {
        return;
    }
    beginMoveRows(QModelIndex(), *from, *from, QModelIndex(), moveDestination(*from, *to));
    rows_.move(*from, *to);
    endMoveRows();
    Q_EMIT dataChanged(index(0), index(rows_.size() - 1), {kDisplayIndexRole});
}

void SetlistSongListModel::replaceSongRow(uint slot, const SetlistSongRow& row) {
    const std::optional<int> at = rowOfSlot(slot, rows_.size());
    if (!at) {
        return;
    }
    rows_[*at] = row;
    // Without a role list, dataChanged() covers all roles, as the name, notes and song slot may
    // all differ.
    Q_EMIT dataChanged(index(*at), index(*at));
}

// ---- SetlistModel -------------------------------------------------------------------------------

SetlistModel::SetlistModel(ISetlistsManager* setlists, SongsManager* songs, std::unique_ptr<LoadWaitTimer> waitTimer)
    : setlists_(setlists), songs_(songs),
      waitTimer_(waitTimer != nullptr ? std::move(waitTimer) : makeLoadWaitTimer()) {
    // The songs manager must not be null: its active song model is used at once below. A null
    // timer, by contrast, is replaced by the default one.
    registerSongMetaTypes();
    // Both objects are members of this one. Without this, the QML engine could take ownership of a
    // parentless object handed to it and delete it during garbage collection.
    QQmlEngine::setObjectOwnership(&songsModel_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&songsSelection_, QQmlEngine::CppOwnership);

    connect(songs_->activeSongModel(), &SongUiModel::slotChanged, this,
            [this](uint songSlot) { onActiveSongChanged(songSlot); });
    setlists_->subscribeSetlistSongsReceived(
        this, [this](SlotNumber setlistSlot, const vlx::SetlistSongList& list) { onSongsReceived(setlistSlot, list); });
    setlists_->subscribeSetlistSongAdded(
        this, [this](SlotNumber setlistSlot, SlotNumber songSlot) { onSongAdded(setlistSlot, songSlot); });
    setlists_->subscribeSetlistSongMoved(this, [this](SlotNumber setlistSlot, SlotNumber from, SlotNumber to) {
        onSongMoved(setlistSlot, from, to);
    });
    setlists_->subscribeSetlistSongRemoved(
        this, [this](const vlx::SetlistSongRemovedList& entries) { onSongsRemoved(entries); });
    setlists_->subscribeSetlistSongChanged(
        this, [this](const vlx::SetlistSongChangedList& entries) { onSongsChanged(entries); });
}

SetlistModel::~SetlistModel() {
    // The timer's callback captures this object, so it is dropped while the members it would touch
    // still exist.
    waitTimer_->stop();
}

void SetlistModel::setName(const QString& name) {
    if (name_ != name) {
        name_ = name;
        Q_EMIT nameChanged(name);
    }
}

void SetlistModel::setSlotNumber(uint slotNumber) {
    if (slotNumber_ != slotNumber) {
        slotNumber_ = slotNumber;
        Q_EMIT slotNumberChanged(slotNumber);
    }
}

// Selects a song and loads it, with its first preset unless a skip was requested. It answers false
// and changes neither index nor selection when the row is out of range or a first preset is still
// loading.
bool SetlistModel::setCurrSongIndex(int index) {
    // Both flags apply to one attempt only. They are taken before the check, so that a refused
    // selection does not leave them behind for a later, unrelated one.
    const bool skip = std::exchange(skipFirstPreset_, false);
    const bool force = std::exchange(forceFirstPreset_, false);
    if (!songsModel_.canSelect(index)) {
        return false;
    }
    currSongIndex_ = index;
    songsSelection_.setCurrentIndex(index);
    Q_EMIT currSongIndexChanged(index);
    setSongPartiallyLoaded(false);
    songsModel_.loadSongAt(songs_, index, !skip, force);
    return true;
}

// Moves the index and the selection as setCurrSongIndex() does, but loads nothing and marks the
// song as partially loaded. The next successful setCurrSongIndex() clears that mark. The skip and
// force flags are left untouched.
bool SetlistModel::setCurrSongIndexPartial(int index) {
    if (!songsModel_.canSelect(index)) {
        return false;
    }
    currSongIndex_ = index;
    songsSelection_.setCurrentIndex(index);
    Q_EMIT currSongIndexChanged(index);
    setSongPartiallyLoaded(true);
    return true;
}

void SetlistModel::add(uint songSlot) {
    // Set before the request goes out, so that onSongAdded() can tell this addition from one made
    // by another party.
    addRequested_ = true;
    setlists_->addSetlistSong(slotNumber_, songSlot);
}

// Turns the wanted set of songs into removals followed by additions; songs present in both stay
// where they are. With songs 4 and 7 in the setlist and 7, 9, 2 wanted, position 1 is removed,
// then 9 and 2 are added in that order.
void SetlistModel::modify(QList<int> modifiedSongSlots) {
    const QList<int> slotList = songsModel_.getSlots();
    const std::set<int> current(slotList.cbegin(), slotList.cend());
    std::vector<int> removals;
    for (const int songSlot : current) {
        if (!modifiedSongSlots.contains(songSlot)) {
            // Removal requests address positions, so the song slot is looked up and its row turned
            // into a slot counted from 1.
            removals.push_back(songsModel_.getListIndexForSlot(static_cast<uint>(songSlot)) + 1);
        }
    }
    additionQueue_.clear();
    // Filled back to front because the queue is read from the back; the songs are thus added in
    // the order asked for.
    for (auto it = modifiedSongSlots.crbegin(); it != modifiedSongSlots.crend(); ++it) {
        if (current.count(*it) == 0) {
            additionQueue_.push_back(*it);
        }
    }
    // With nothing to remove, no removal report will come to start the additions, so the first one
    // is sent here. Otherwise onSongsRemoved() starts them once the removal queue is empty.
    if (removals.empty()) {
        if (!additionQueue_.empty()) {
            const int next = additionQueue_.back();
            additionQueue_.pop_back();
            add(static_cast<uint>(next));
        }
        return;
    }
    removeSlots(std::move(removals));
}

void SetlistModel::move(uint fromSlot, uint toSlot) {
    if (fromSlot == toSlot) {
        return;
    }
    const auto rows = static_cast<uint>(songsModel_.rowCount());
    if (fromSlot >= 1 && fromSlot <= rows && toSlot >= 1 && toSlot <= rows) {
        setlists_->moveSetlistSong(slotNumber_, fromSlot, toSlot);
    } else {
        logMoveRefused("setlist song", fromSlot, toSlot, "songs", songsModel_.rowCount());
    }
}

void SetlistModel::remove(uint slot) {
    removeRequested_ = true;
    setlists_->removeSetlistSong(slotNumber_, slot);
}

// Takes positions in the setlist and sends the highest first, so that the remaining positions stay
// valid; onSongsRemoved() sends the rest one by one.
void SetlistModel::removeSlots(std::vector<int> slotList) {
    std::sort(slotList.begin(), slotList.end());
    removalQueue_ = std::move(slotList);
    if (!removalQueue_.empty()) {
        const int next = removalQueue_.back();
        removalQueue_.pop_back();
        remove(static_cast<uint>(next));
    }
}

void SetlistModel::loadSetlistSongPreset(uint assignmentIndex) {
    // The manager side counts positions from 1: current index 2 is sent as 3. With no current
    // song, index -1 is sent as 0.
    songs_->activeSongModel()->loadSetlistSongPreset(slotNumber_, static_cast<uint>(currSongIndex_ + 1),
                                                     assignmentIndex);
}

void SetlistModel::auditionPreset(uint displayIndex) {
    songs_->activeSongModel()->auditionSetlistSongPreset(slotNumber_, static_cast<uint>(currSongIndex_ + 1),
                                                         displayIndex);
}

// The selection and the current index can differ, since setCurrSongIndexQuietly() moves only the
// index. The selected song is then loaded without its first preset; when the two agree nothing
// happens.
void SetlistModel::reloadSelectedSong() {
    if (songsSelection_.currentIndex() != currSongIndex_) {
        skipFirstPreset_ = true;
        setCurrSongIndex(songsSelection_.currentIndex());
    }
}

// Slot 3 selects row 2. Slot 0 becomes -1, which setCurrSongIndex() refuses.
void SetlistModel::selectSongBySlot(int slot) {
    setCurrSongIndex(slot - 1);
}

void SetlistModel::clearSongs() {
    // The rows go first: should clearing the active song's slot signal a change,
    // onActiveSongChanged() finds no rows and returns.
    songsModel_.clearSongs();
    songs_->activeSongModel()->setSlot(0, true);
    currSongIndex_ = -1;
}

// While a wait is running, a further request is ignored. The wait starts before the request is
// sent, so that an answer arriving during the call would end it properly.
void SetlistModel::requestSongs() {
    if (!waiting_) {
        setWaiting(true);
        setlists_->getSetlistSongList(slotNumber_);
    }
}

// Only stores the choice, without a signal or a range check. onSongsReceived() acts on it, so it
// has to be called before the songs arrive.
void SetlistModel::prepareSongSelection(int index, bool force) {
    currSongIndex_ = index;
    forceFirstPreset_ = force;
}

// Takes the name and notes from the songs list as they are now. The row is a copy, so later
// changes there show only once the row is replaced.
SetlistSongRow SetlistModel::rowForSong(uint songSlot) const {
    const SongsListModel* songs = songs_->songsListModel();
    const int row = songs->getListIndexForSlot(songSlot);
    return {songSlot, songs->getListItemName(row), songs->getSongNotes(row)};
}

// 0 and kNoSetlist are ruled out first; otherwise a report carrying one of them would match while
// slotNumber_ holds the same value.
bool SetlistModel::isOpenSetlist(SlotNumber setlistSlot) const {
    return setlistSlot != 0 && setlistSlot != kNoSetlist && setlistSlot == slotNumber_;
}

void SetlistModel::onSongsReceived(SlotNumber setlistSlot, const vlx::SetlistSongList& list) {
    if (!isOpenSetlist(setlistSlot)) {
        return;
    }
    QList<SetlistSongRow> rows;
    for (const vlx::SetlistSongListEntry& entry : list) {
        rows.append(rowForSong(entry.songSlot));
    }
    // Kept in a local because setCurrSongIndex() resets the member, and the decision to wait below
    // still needs it.
    const bool skip = skipFirstPreset_;
    songsModel_.resetSongs(rows);
    endWaiting();
    bool selected = false;
    // An index prepared beforehand or left from the previous rows is used if the new rows reach
    // it; otherwise the first song is taken.
    if (currSongIndex_ >= 0 && currSongIndex_ < rows.size()) {
        selected = setCurrSongIndex(currSongIndex_);
    } else if (!rows.isEmpty()) {
        selected = setCurrSongIndex(0);
    }
    if (!selected && (currSongIndex_ < 0 || currSongIndex_ >= rows.size())) {
        // A song chosen before the songs arrived that they do not hold is no current song.
        setCurrSongIndexQuietly(-1, true);
    }
    // With an empty setlist setCurrSongIndex() was never called, so the flags are cleared here
    // lest they affect a later selection.
    skipFirstPreset_ = false;
    forceFirstPreset_ = false;
    // The chosen song's first preset is loading: keep others from opening a setlist until it is.
    if (selected && !skip && songsModel_.isPresetLoadPending()) {
        // Starts the timer afresh, so the preset load gets the full time, apart from what the song
        // list took. Either the end of the load or the timeout leads to endWaiting(), which drops
        // the connection.
        setWaiting(true);
        waitingEnded_ = connect(songs_, &SongsManager::waitingForPresetLoadEnded, this, [this] { endWaiting(); });
    }
}

void SetlistModel::onSongAdded(SlotNumber setlistSlot, SlotNumber songSlot) {
    if (!isOpenSetlist(setlistSlot)) {
        return;
    }
    // The new song is appended as the last row, which is why the selection below takes rowCount()
    // - 1.
    songsModel_.appendSong(rowForSong(songSlot));
    if (additionQueue_.empty()) {
        // A song added by another party is shown without loading its first preset.
        skipFirstPreset_ = !addRequested_;
        addRequested_ = false;
        setCurrSongIndex(songsModel_.rowCount() - 1);
    } else {
        // While additions are queued, the song just added is not selected; only the last of the
        // batch is, so the songs in between are not loaded.
        const int next = additionQueue_.back();
        additionQueue_.pop_back();
        add(static_cast<uint>(next));
    }
}

void SetlistModel::onSongMoved(SlotNumber setlistSlot, SlotNumber fromSlot, SlotNumber toSlot) {
    if (!isOpenSetlist(setlistSlot)) {
        return;
    }
    const std::optional<ReportedMove> move =
        rowsOfReportedMove("SetlistSongMoved", fromSlot, toSlot, songsModel_.rowCount());
    if (!move) {
        return;
    }
    // Takes the reported slots, while the selection and the signal take the rows worked out from
    // them. The current index follows last, and no song is loaded by a move.
    songsModel_.moveSongRow(fromSlot, toSlot);
    songsSelection_.followMove(move->from, move->to);
    Q_EMIT songMoved(move->from, move->to);
    setCurrSongIndexQuietly(indexAfterMove(currSongIndex_, move->from, move->to), true);
}

// Applies the reported removals in turn, then sends the next queued removal. Once that queue is
// empty, it goes on with the additions left by modify() or selects the song now at the current
// index.
void SetlistModel::onSongsRemoved(const vlx::SetlistSongRemovedList& entries) {
    for (const vlx::SetlistSongRemovedListEntry& entry : entries) {
        if (!isOpenSetlist(entry.setlistSlot)) {
            continue;
        }
        const std::optional<int> removed =
            rowOfReportedSlot("SetlistSongRemoved", entry.setlistSongSlot, songsModel_.rowCount());
        if (!removed) {
            continue;
        }
        const int removedRow = *removed;
        songsModel_.removeSongRow(entry.setlistSongSlot);
        songsSelection_.removeIndex(removedRow);
        int current = currSongIndex_;
        const int rows = songsModel_.rowCount();
        // With current row 3, removing row 1 gives 2, as the same song moved up. Removing the
        // current row itself keeps the index, which now names the following song. If it was the
        // last of four, the index falls from 3 to 2; if it was the only one, to -1, and the active
        // song is cleared.
        if (removedRow < current) {
            current -= 1;
        } else if (removedRow == current && removedRow >= rows) {
            if (rows == 0) {
                current = -1;
                songs_->activeSongModel()->setSlot(0, true);
            } else {
                current = rows - 1;
            }
        }
        setCurrSongIndexQuietly(current, true);
        // More removals of this batch are to come, so loading a song now would be wasted on one
        // that may go next.
        if (!removalQueue_.empty()) {
            continue;
        }
        if (additionQueue_.empty()) {
            // A removal requested here loads the first preset of the song now current; one made
            // elsewhere only shows the song.
            skipFirstPreset_ = !removeRequested_;
            if (!setCurrSongIndex(currSongIndex_)) {
                // Selection is refused when no song is left or a first preset is still loading.
                // The selection is nevertheless aligned with the index, though nothing is loaded.
                songsSelection_.setCurrentIndex(currSongIndex_);
            }
        } else {
            const int next = additionQueue_.back();
            additionQueue_.pop_back();
            add(static_cast<uint>(next));
        }
        // Reset only once the removal queue is empty, so the flag holds through a whole batch.
        removeRequested_ = false;
    }
    if (!removalQueue_.empty()) {
        const int next = removalQueue_.back();
        removalQueue_.pop_back();
        remove(static_cast<uint>(next));
    }
}

void SetlistModel::onSongsChanged(const vlx::SetlistSongChangedList& entries) {
    for (const vlx::SetlistSongChangedListEntry& entry : entries) {
        if (isOpenSetlist(entry.setlistSlot) &&
            rowOfReportedSlot("SetlistSongChanged", entry.setlistSongSlot, songsModel_.rowCount())) {
            songsModel_.replaceSongRow(entry.setlistSongSlot, rowForSong(entry.songSlot));
        }
    }
}

// Follows a song activated elsewhere without loading it again. With no rows the index is left
// alone, so one prepared before the songs arrive survives.
void SetlistModel::onActiveSongChanged(uint songSlot) {
    const int rows = songsModel_.rowCount();
    if (rows == 0) {
        return;
    }
    // A song may stand in several rows, and a lookup finds only the first. With songs 5, 8, 5 and
    // current row 2, activating song 5 stays on row 2 instead of jumping to 0. A song not in the
    // setlist gives -1.
    const bool currentHoldsIt = currSongIndex_ >= 0 && currSongIndex_ < rows &&
                                songsModel_.rows().at(currSongIndex_).songSlot == songSlot;
    if (!currentHoldsIt) {
        setCurrSongIndexQuietly(songsModel_.getListIndexForSlot(songSlot), true);
    }
}

// Quiet in that it neither loads a song nor moves songsSelection_. The change signal is still sent
// if asked for, but only when the index really changes.
void SetlistModel::setCurrSongIndexQuietly(int index, bool signal) {
    if (currSongIndex_ != index) {
        currSongIndex_ = index;
        if (signal) {
            Q_EMIT currSongIndexChanged(index);
        }
    }
}

void SetlistModel::setSongPartiallyLoaded(bool value) {
    if (songPartiallyLoaded_ != value) {
        songPartiallyLoaded_ = value;
        Q_EMIT songPartiallyLoadedChanged(value);
    }
}

// Starting while already waiting restarts the timer with its full length; ending the wait drops
// the callback with it.
void SetlistModel::setWaiting(bool waiting) {
    waiting_ = waiting;
    if (waiting) {
        waitTimer_->start([this] { abandonWaits("no answer in time"); });
    } else {
        waitTimer_->stop();
    }
}

// The connection may be empty when the wait was for the song list only; disconnecting it is then
// harmless.
void SetlistModel::endWaiting() {
    disconnect(waitingEnded_);
    setWaiting(false);
}

void SetlistModel::onDeviceConnectedChanged(bool connected) {
    if (!connected) {
        abandonWaits("the device disconnected");
    }
}

// Shared by the timeout and the disconnect. The early return keeps a disconnect with nothing
// outstanding from being logged as an abandoned wait.
void SetlistModel::abandonWaits(const char* reason) {
    if (!waiting_ && !songsModel_.isPresetLoadPending()) {
        return;
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                              std::string("Setlists: stopped waiting for the device (") + reason + ") for setlist " +
                                  std::to_string(slotNumber_));
    endWaiting();
    // Without this, canSelect() would go on refusing each row, as the end of the load may never be
    // announced.
    songsModel_.clearPresetLoadPending();
}
