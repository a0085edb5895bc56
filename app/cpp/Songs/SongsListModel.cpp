/*
 * Holds the songs in rows while identifying each one by its device slot, and keeps a separate
 * selection of slots. Device data enters through setSongs, updateSongs, addSong and removeSong,
 * which change songs_ inside the base model's reset or row notifications and emit updated. Other
 * lookups build on getListIndexForSlot (slot to row) and getSongSlotForListIndex (row to slot),
 * which both answer -1 when nothing matches. SongsSelection stores slots rather than rows, so
 * sorting does not disturb it, and it borrows the list model only to walk a range. Removing a song
 * from the list does not touch the selection; removeSlot has to be called for that.
 */
#include "Songs/SongsListModel.h"

#include <algorithm>

#include <QRegularExpression>

#include "Presets/PresetListExchangeInfo.h"

void registerSongMetaTypes() {
    registerConnectionMetaTypes();
    registerPresetMetaTypes();
    qRegisterMetaType<SongDisplayInfo>("SongDisplayInfo");
    qRegisterMetaType<QList<SongDisplayInfo>>("QList<SongDisplayInfo>");
    qRegisterMetaType<vlx::SongPresetListEntry>("vlx::SongPresetListEntry");
    qRegisterMetaType<std::vector<uint>>("std::vector<uint>");
    qRegisterMetaType<std::vector<int>>("std::vector<int>");
    qRegisterMetaType<QList<int>>("QList<int>");
}

namespace {

// The initialisers follow the field order of SongDisplayInfo. Name and notes are both strings, so
// swapping them would still compile.
SongDisplayInfo toDisplayInfo(const vlx::SongListEntry& entry, unsigned int slot) {
    return {QString::fromStdString(entry.songName), QString::fromStdString(entry.songNotes), slot,
            entry.songBpmActive, entry.songBpm};
}

} // namespace

SongsListModel::SongsListModel(QObject* parent) : StompListModel(parent) {
    registerSongMetaTypes();
    setMaximumListSize(kMaximumSongs);
    setListFullMessage(MailboxEventType::SongsFull);
}

// A valid parent means a child level, which a flat list does not have, hence 0.
int SongsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : songs_.size();
}

QVariant SongsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= songs_.size()) {
        return {};
    }
    const SongDisplayInfo& song = songs_.at(index.row());
    switch (role) {
    case NameRole:
        return song.name;
    case SlotRole:
        return song.songSlot;
    case NotesRole:
        return song.notes;
    default:
        return {};
    }
}

QHash<int, QByteArray> SongsListModel::roleNames() const {
    return {{NameRole, "name"}, {SlotRole, "songSlot"}, {NotesRole, "notes"}};
}

// An equal list skips the model reset, so views keep their state, but both signals go out
// regardless.
void SongsListModel::reset(QList<SongDisplayInfo> songs) {
    if (songs != songs_) {
        beginListReset();
        songs_ = std::move(songs);
        endListReset();
    }
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

bool SongsListModel::getSongBpmActive(uint slot) const {
    const int row = getListIndexForSlot(slot);
    return row >= 0 && songs_.at(row).bpmActive;
}

int SongsListModel::getListIndexForSlot(uint slot) const {
    for (int row = 0; row < songs_.size(); ++row) {
        if (songs_.at(row).songSlot == slot) {
            return row;
        }
    }
    return -1;
}

// The row check matters: an unknown slot gives row -1, and -1 + 1 would wrongly return the slot of
// the first row. Past the last row, the range check in getSongSlotForListIndex yields -1.
int SongsListModel::getSongSlotAfter(uint slot) const {
    const int row = getListIndexForSlot(slot);
    return row < 0 ? -1 : getSongSlotForListIndex(row + 1);
}

int SongsListModel::getSongSlotBefore(uint slot) const {
    const int row = getListIndexForSlot(slot);
    return row <= 0 ? -1 : getSongSlotForListIndex(row - 1);
}

int SongsListModel::getSongSlotForListIndex(int index) const {
    return index >= 0 && index < songs_.size() ? static_cast<int>(songs_.at(index).songSlot) : -1;
}

QString SongsListModel::getListItemName(int index) const {
    return index >= 0 && index < songs_.size() ? songs_.at(index).name : QString();
}

QString SongsListModel::getSongNotes(int index) const {
    return index >= 0 && index < songs_.size() ? songs_.at(index).notes : QString();
}

// A blank filter splits into no words, and all_of over nothing is true, so it returns every song.
// The words may match in any order: "blue mo" finds "Moody Blues".
QList<SongDisplayInfo> SongsListModel::getSongsForFilter(QString filterText) const {
    static const QRegularExpression kWhiteSpace(QStringLiteral("\\s+"));
    const QStringList words = filterText.split(kWhiteSpace, Qt::SkipEmptyParts);
    QList<SongDisplayInfo> matches;
    for (const SongDisplayInfo& song : songs_) {
        const bool all = std::all_of(words.cbegin(), words.cend(), [&song](const QString& word) {
            return song.name.contains(word, Qt::CaseInsensitive);
        });
        if (all) {
            // Only name, notes and slot are carried over; bpmActive and bpm keep their defaults,
            // false and 120.
            SongDisplayInfo copy;
            copy.name = song.name;
            copy.notes = song.notes;
            copy.songSlot = song.songSlot;
            matches.append(copy);
        }
    }
    return matches;
}

void SongsListModel::setSongs(const std::vector<vlx::SongListEntry>& songs) {
    beginListReset();
    songs_.clear();
    // Slots come from the device order, so they must be assigned before sorting. "B", "A" become
    // slots 1 and 2, and the rows then read A (2), B (1).
    unsigned int slot = 1;
    for (const vlx::SongListEntry& entry : songs) {
        songs_.append(toDisplayInfo(entry, slot++));
    }
    sortByName();
    endListReset();
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

// Changes are matched by slot, and entries for unknown slots are skipped. A full reset is used
// because a new name can move a row. Sorting waits until all changes are in.
void SongsListModel::updateSongs(const std::vector<vlx::SongChangedListEntry>& changes) {
    beginListReset();
    for (const vlx::SongChangedListEntry& change : changes) {
        const int row = getListIndexForSlot(change.songSlot);
        if (row < 0) {
            continue;
        }
        SongDisplayInfo& song = songs_[row];
        song.name = QString::fromStdString(change.songName);
        song.notes = QString::fromStdString(change.songNotes);
        song.bpmActive = change.songBpmActive;
        song.bpm = change.songBpm;
    }
    sortByName();
    // The screens re-read the list on `updated` while isResetActive still tells them a reset runs.
    Q_EMIT updated();
    endListReset();
}

void SongsListModel::addSong(const QString& name) {
    // Existing songs move up first, so slot 1 is free when the new row arrives. With A=2 and C=1,
    // adding "B" gives A=3, B=1, C=2.
    for (SongDisplayInfo& song : songs_) {
        ++song.songSlot;
    }
    announceAllSlotsChanged();
    // The binary search needs the rows already sorted by the same comparison as sortByName. Among
    // equal names the new song lands first.
    const auto position = std::lower_bound(songs_.cbegin(), songs_.cend(), name,
                                           [](const SongDisplayInfo& song, const QString& key) { return song.name < key; });
    const int row = static_cast<int>(position - songs_.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    SongDisplayInfo song;
    song.name = name;
    song.songSlot = 1;
    songs_.insert(row, song);
    endInsertRows();
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

void SongsListModel::removeSong(uint slot) {
    const int row = getListIndexForSlot(slot);
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        songs_.removeAt(row);
        endRemoveRows();
    }
    // Runs after the row is gone, so slots stay unique: removing 2 from 1, 2, 3 leaves 1 and 2.
    for (SongDisplayInfo& song : songs_) {
        if (song.songSlot > slot) {
            --song.songSlot;
        }
    }
    announceAllSlotsChanged();
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT updated();
}

// Stable, so songs with equal names keep their previous relative order. The comparison is
// case-sensitive, unlike the filter.
void SongsListModel::sortByName() {
    std::stable_sort(songs_.begin(), songs_.end(),
                     [](const SongDisplayInfo& a, const SongDisplayInfo& b) { return a.name < b.name; });
}

void SongsListModel::announceAllSlotsChanged() {
    // An empty list has no first or last index to report.
    if (!songs_.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(songs_.size() - 1), {SlotRole});
    }
}

SongsSelection::SongsSelection(QObject* parent) : QObject(parent) {
    registerSongMetaTypes();
}

bool SongsSelection::isSelected(uint slot) const {
    return std::find(selected_.cbegin(), selected_.cend(), slot) != selected_.cend();
}

// Toggles a slot, except that the first entry in the selection cannot be toggled off. The anchor
// moves to the last remaining entry: from {5}, toggling 7 gives {5, 7} with anchor 7, and toggling
// 7 again gives {5} with anchor 5.
void SongsSelection::addSongToSelection(uint songSlot) {
    bool changed = false;
    const auto found = std::find(selected_.begin(), selected_.end(), songSlot);
    if (found == selected_.end()) {
        selected_.push_back(songSlot);
        changed = true;
    } else if (found != selected_.begin()) {
        selected_.erase(found);
        changed = true;
    }
    anchor_ = selected_.empty() ? 0 : selected_.back();
    if (changed) {
        Q_EMIT selectedSongSlotsChanged(selected_);
    }
}

void SongsSelection::addManySongsToSelection(uint toSlot, SongsListModel* songsModel) {
    const int start = songsModel != nullptr ? songsModel->getListIndexForSlot(anchor_) : -1;
    const int target = songsModel != nullptr ? songsModel->getListIndexForSlot(toSlot) : -1;
    if (start >= 0 && target >= 0) {
        const auto slotAt = [songsModel](int row) { return static_cast<uint>(songsModel->getSongSlotForListIndex(row)); };
        // Clears the unbroken run of selected rows beside the anchor, stopping at the first
        // unselected row. The current song stays selected but does not end the run. The walk goes
        // over model rows, so erasing from selected_ does not shift it.
        const auto deselectRun = [&](int row, int step) {
            for (; row >= 0 && row < songsModel->rowCount() && isSelected(slotAt(row)); row += step) {
                if (slotAt(row) != current_) {
                    selected_.erase(std::find(selected_.begin(), selected_.end(), slotAt(row)));
                }
            }
        };
        deselectRun(start + 1, 1);
        deselectRun(start - 1, -1);
        const auto add = [&](int row) {
            if (!isSelected(slotAt(row))) {
                selected_.push_back(slotAt(row));
            }
        };
        // The anchor is left unchanged, so repeated range picks pivot on the same row. With anchor
        // row 3 and rows 3 to 6 selected, picking row 1 drops 4 to 6 and then adds 2 and 1,
        // provided none of them is the current song.
        if (target < start) {
            for (int row = start - 1; row >= target; --row) {
                add(row);
            }
        } else {
            for (int row = start; row <= target; ++row) {
                add(row);
            }
        }
    }
    Q_EMIT selectedSongSlotsChanged(selected_);
}

void SongsSelection::resetSelection() {
    anchor_ = current_;
    selected_ = {current_};
    Q_EMIT selectedSongSlotsChanged(selected_);
}

void SongsSelection::setCurrent(uint slot) {
    // Must precede resetSelection, which builds the new selection and anchor from current_.
    current_ = slot;
    resetSelection();
}

void SongsSelection::removeSlot(uint slot) {
    const auto found = std::find(selected_.begin(), selected_.end(), slot);
    if (found == selected_.end()) {
        return;
    }
    selected_.erase(found);
    for (uint& selected : selected_) {
        if (selected > slot) {
            --selected;
        }
    }
    // Read after the renumbering, so the fallback is a new slot number: removing 5 from {2, 5, 7}
    // leaves {2, 6}, and an anchor or current song on 5 becomes 6. An emptied selection gives 0.
    const uint last = selected_.empty() ? 0 : selected_.back();
    if (anchor_ == slot) {
        anchor_ = last;
    }
    if (current_ == slot) {
        current_ = last;
    }
    Q_EMIT selectedSongSlotsChanged(selected_);
}
