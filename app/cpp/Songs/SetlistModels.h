#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Songs/LoadWaitTimer.h"
#include "UiModels/IndicesSelection.h"
#include "UiModels/StompListModel.h"

class SongsManager;

// The device's setlists by name, row = setlist slot - 1. Requests go to the setlist service; rows
// change only on the device's setlist events. A batch removal sends one request per removal
// event, highest slot first, so that the lower slots keep their meaning.
//
// GUI thread only; the service delivers its events queued to this thread.
class SetlistListModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    enum class Roles { NameRole = Qt::UserRole, DisplayIndexRole };
    Q_ENUM(Roles)

    static constexpr int kMaximumSetlists = 50;

    // `setlists` must outlive the model; the subscriptions are made here, once.
    explicit SetlistListModel(ISetlistsManager* setlists, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const { return names_.isEmpty(); }

    Q_INVOKABLE void add(QString name);
    Q_INVOKABLE void move(uint fromSlot, uint toSlot);
    Q_INVOKABLE void remove(uint setlistSlot);
    // The argument stays unnamed here: the meta-object (and QML) knows it without a name.
    Q_INVOKABLE void removeSlots(std::vector<int>);
    Q_INVOKABLE void rename(uint setlistSlot, QString name);
    Q_INVOKABLE QString getListItemName(int index) const override;

Q_SIGNALS:
    // The argument stays unnamed here: the meta-object (and QML) knows it without a name.
    void setlistsAboutToBeRemoved(std::vector<uint> slots);
    void setlistRemoved(uint slot);
    void isEmptyChanged(bool);

private:
    void announceDisplayIndexes(int firstRow);

    ISetlistsManager* setlists_;
    QStringList names_;
    std::vector<int> removalQueue_; // ascending; the last is sent next
};

// One row of a setlist: a song of the song list.
struct SetlistSongRow {
    uint songSlot = 0;
    QString name;
    QString notes;
};

// The songs of the open setlist, row = setlist-song slot - 1. The role numbers run from 0.
//
// GUI thread only.
class SetlistSongListModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    static constexpr int kMaximumSongs = 99;
    static constexpr int kNameRole = 0;
    static constexpr int kNotesRole = 1;
    static constexpr int kDisplayIndexRole = 2;
    static constexpr int kSongSlotRole = 3;

    explicit SetlistSongListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const { return rows_.isEmpty(); }
    const QList<SetlistSongRow>& rows() const { return rows_; }

    Q_INVOKABLE QList<int> getSlots() const;
    Q_INVOKABLE QString getListItemName(int index) const override;
    Q_INVOKABLE int getListIndexForSlot(uint slot) const;

    // A row may be made current while no first-preset load started from this list is pending.
    bool canSelect(int row) const;
    bool isPresetLoadPending() const { return presetLoadPending_; }
    // Loads the song of `row` through the songs manager (only while a setlist is being played).
    bool loadSongAt(SongsManager* songs, int row, bool loadFirstPreset, bool force);
    // Ends a pending first-preset wait without its announcement (time-out, disconnect).
    void clearPresetLoadPending();

    // Row edits; slots from 1.
    void resetSongs(const QList<SetlistSongRow>& rows);
    void appendSong(const SetlistSongRow& row);
    void removeSongRow(uint slot);
    void moveSongRow(uint fromSlot, uint toSlot);
    void replaceSongRow(uint slot, const SetlistSongRow& row);
    void clearSongs();

Q_SIGNALS:
    void isEmptyChanged(bool);

private:
    QList<SetlistSongRow> rows_;
    bool presetLoadPending_ = false;
    QMetaObject::Connection presetLoadEnded_;
};

// The open setlist: its name, slot and songs, the current song and the song requests. The
// current song is loaded through the songs manager.
//
// Waiting (for the song list, then for the chosen song's first preset) blocks opening another
// setlist, so it is bounded by the wait timer and ends when the device disconnects.
//
// GUI thread only; the service delivers its events queued to this thread.
class SetlistModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(uint slotNumber READ slotNumber NOTIFY slotNumberChanged)
    Q_PROPERTY(SetlistSongListModel* songsModel READ songsModel NOTIFY songsModelChanged)
    Q_PROPERTY(IndicesSelection* songsSelection READ songsSelection CONSTANT)
    Q_PROPERTY(int currSongIndex READ currSongIndex WRITE setCurrSongIndex NOTIFY currSongIndexChanged)
    Q_PROPERTY(bool songPartiallyLoaded READ songPartiallyLoaded NOTIFY songPartiallyLoadedChanged)

public:
    static constexpr uint kNoSetlist = ~0u;

    // Both pointers must outlive the model; the subscriptions are made here, once. Without a wait
    // timer a Qt timer of kLoadWaitTimeout bounds the waits.
    SetlistModel(ISetlistsManager* setlists, SongsManager* songs, std::unique_ptr<LoadWaitTimer> waitTimer = nullptr);
    ~SetlistModel() override;

    QString name() const { return name_; }
    uint slotNumber() const { return slotNumber_; }
    SetlistSongListModel* songsModel() { return &songsModel_; }
    IndicesSelection* songsSelection() { return &songsSelection_; }
    int currSongIndex() const { return currSongIndex_; }
    bool songPartiallyLoaded() const { return songPartiallyLoaded_; }
    bool isWaiting() const { return waiting_; }

    void setName(const QString& name);
    void setSlotNumber(uint slotNumber);
    // Makes a row current and loads its song; false while a first preset is loading or for no row.
    bool setCurrSongIndex(int index);

    Q_INVOKABLE bool setCurrSongIndexPartial(int index);
    Q_INVOKABLE void add(uint songSlot);
    // Brings the setlist to the songs of `modifiedSongSlots`: removals first, then additions.
    Q_INVOKABLE void modify(QList<int> modifiedSongSlots);
    Q_INVOKABLE void move(uint fromSlot, uint toSlot);
    Q_INVOKABLE void remove(uint slot);
    // The argument stays unnamed here: the meta-object (and QML) knows it without a name.
    Q_INVOKABLE void removeSlots(std::vector<int>);
    Q_INVOKABLE void loadSetlistSongPreset(uint assignmentIndex);
    Q_INVOKABLE void auditionPreset(uint displayIndex);
    Q_INVOKABLE void reloadSelectedSong();

    void selectSongBySlot(int slot);
    void clearSongs();
    void requestSongs();
    // The song of `index` is chosen when the songs arrive.
    void prepareSongSelection(int index, bool force);
    void skipNextPresetLoad() { skipFirstPreset_ = true; }
    // A disconnect ends every wait: the device can no longer answer.
    void onDeviceConnectedChanged(bool connected);

Q_SIGNALS:
    void nameChanged(QString name);
    void slotNumberChanged(uint slotNumber);
    void songsModelChanged(SetlistSongListModel* songsModel);
    void currSongIndexChanged(int currSongIndex);
    void songMoved(int from, int to);
    void songPartiallyLoadedChanged(bool value);

private:
    SetlistSongRow rowForSong(uint songSlot) const;
    // Whether a song event names the open setlist (never so while none is open).
    bool isOpenSetlist(SlotNumber setlistSlot) const;
    void onSongsReceived(SlotNumber setlistSlot, const vlx::SetlistSongList& songs);
    void onSongAdded(SlotNumber setlistSlot, SlotNumber songSlot);
    void onSongMoved(SlotNumber setlistSlot, SlotNumber fromSlot, SlotNumber toSlot);
    void onSongsRemoved(const vlx::SetlistSongRemovedList& entries);
    void onSongsChanged(const vlx::SetlistSongChangedList& entries);
    void onActiveSongChanged(uint songSlot);
    void setCurrSongIndexQuietly(int index, bool signal);
    void setSongPartiallyLoaded(bool value);
    void setWaiting(bool waiting);
    void endWaiting();
    void abandonWaits(const char* reason);

    ISetlistsManager* setlists_;
    SongsManager* songs_;
    std::unique_ptr<LoadWaitTimer> waitTimer_;
    SetlistSongListModel songsModel_;
    IndicesSelection songsSelection_;
    QString name_;
    uint slotNumber_ = kNoSetlist;
    int currSongIndex_ = -1;
    std::vector<int> removalQueue_; // setlist-song slots, ascending; the last is sent next
    std::vector<int> additionQueue_; // song slots; the last is sent next
    bool addRequested_ = false;
    bool removeRequested_ = false;
    bool waiting_ = false;
    bool skipFirstPreset_ = false;
    bool forceFirstPreset_ = false;
    bool songPartiallyLoaded_ = false;
    QMetaObject::Connection waitingEnded_;
};
