#pragma once

#include "Core/ConnectionTypes.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include "UiModels/StompListModel.h"

// One song as the song list shows it.
struct SongDisplayInfo {
    QString name;
    QString notes;
    unsigned int songSlot = 0; // the song's slot on the device, from 1
    bool bpmActive = false;
    float bpm = 120.0f; // 120 when not known

    bool operator==(const SongDisplayInfo& other) const {
        return name == other.name && notes == other.notes && songSlot == other.songSlot &&
               bpmActive == other.bpmActive && bpm == other.bpm;
    }
};

Q_DECLARE_METATYPE(SongDisplayInfo)
Q_DECLARE_METATYPE(vlx::SongPresetListEntry)

// Registers the song and setlist value types under the names their signals and invokables spell.
// Idempotent; the song and setlist objects call it on construction, on the GUI thread.
void registerSongMetaTypes();

// The device's songs, sorted by name, keyed by song slot. The device numbers its songs in its
// own order (a new song takes slot 1 and pushes the others up; a removal closes the gap), so the
// slots are renumbered here exactly as the device does before its next list arrives.
//
// GUI thread only; fed by the songs manager from the device's song events.
class SongsListModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    enum SongRole { NameRole = Qt::DisplayRole, SlotRole = Qt::UserRole + 1, NotesRole };
    Q_ENUM(SongRole)

    static constexpr int kMaximumSongs = 200;

    explicit SongsListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const { return songs_.isEmpty(); }
    const QList<SongDisplayInfo>& songs() const { return songs_; }

    // Replaces the rows by `songs` in the given order (no sorting).
    Q_INVOKABLE void reset(QList<SongDisplayInfo> songs);
    Q_INVOKABLE bool getSongBpmActive(uint slot) const;
    Q_INVOKABLE int getListIndexForSlot(uint slot) const;
    // The neighbours by row, not cyclic; -1 when the slot is unknown or at that end.
    Q_INVOKABLE int getSongSlotAfter(uint slot) const;
    Q_INVOKABLE int getSongSlotBefore(uint slot) const;
    Q_INVOKABLE int getSongSlotForListIndex(int index) const;
    Q_INVOKABLE QString getListItemName(int index) const override;
    Q_INVOKABLE QString getSongNotes(int index) const;
    // The songs whose name holds every white-space separated word of the filter, case ignored.
    Q_INVOKABLE QList<SongDisplayInfo> getSongsForFilter(QString filterText) const;

    // The device's whole list, in device order: slots 1, 2, 3 ... by position.
    void setSongs(const std::vector<vlx::SongListEntry>& songs);
    void updateSongs(const std::vector<vlx::SongChangedListEntry>& changes);
    // A new song: the device gives it slot 1.
    void addSong(const QString& name);
    // Also renumbers when no row has the slot: the device closed the gap all the same.
    void removeSong(uint slot);
    bool containsSlot(uint slot) const { return getListIndexForSlot(slot) >= 0; }

Q_SIGNALS:
    void updated();
    void isEmptyChanged(bool);

private:
    void sortByName();
    void announceAllSlotsChanged();

    QList<SongDisplayInfo> songs_;
};

// The songs selected on the song list screen, by song slot: the current (loaded) song first, then
// single toggles and a range from the anchor.
//
// GUI thread only.
class SongsSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<uint> selectedSongSlots READ selectedSongSlots NOTIFY selectedSongSlotsChanged)

public:
    explicit SongsSelection(QObject* parent = nullptr);

    std::vector<uint> selectedSongSlots() const { return selected_; }
    uint current() const { return current_; }
    uint anchor() const { return anchor_; }

    Q_INVOKABLE void addSongToSelection(uint songSlot);
    // Selects the rows of `songsModel` from the anchor to toSlot, replacing the previous range.
    Q_INVOKABLE void addManySongsToSelection(uint toSlot, SongsListModel* songsModel);
    Q_INVOKABLE void resetSelection();

    void setCurrent(uint slot);
    // A removed song: the slots above it move down by one, as the device renumbers them.
    void removeSlot(uint slot);

Q_SIGNALS:
    void selectedSongSlotsChanged(std::vector<uint> selectedSongSlots);

private:
    bool isSelected(uint slot) const;

    uint current_ = 0;
    uint anchor_ = 0;
    std::vector<uint> selected_;
};
