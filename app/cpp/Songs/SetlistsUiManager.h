#pragma once

#include "Songs/SetlistModels.h"

#include <memory>

#include <QObject>

class SongsManager;

// The root of setlists mode: the list of setlists with its selection and the one open setlist.
// Decides which setlist is open, keeps the open one and the current index in step with the
// device's setlist events and follows presets the device loads from a setlist.
//
// The setlist models subscribe to the device events before this manager does, so when one of
// its handlers runs the models already show the event.
//
// GUI thread only; the service delivers its events queued to this thread.
class SetlistsUiManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currSetlistIndex READ currSetlistIndex WRITE setCurrSetlistIndex NOTIFY currSetlistIndexChanged)
    Q_PROPERTY(IndicesSelection* selectedSetlists READ selectedSetlists CONSTANT)
    Q_PROPERTY(SetlistModel* currSetlist READ currSetlist NOTIFY currSetlistChanged)
    Q_PROPERTY(SetlistListModel* setlistList READ setlistList CONSTANT)

public:
    // Both pointers must outlive the manager; the subscriptions are made here, once. The wait
    // timer bounds the open setlist's waits (a Qt timer of kLoadWaitTimeout when none is given).
    SetlistsUiManager(ISetlistsManager* setlists, SongsManager* songs,
                      std::unique_ptr<LoadWaitTimer> waitTimer = nullptr);

    int currSetlistIndex() const { return currSetlistIndex_; }
    IndicesSelection* selectedSetlists() { return &selectedSetlists_; }
    // Null while no setlist is open.
    SetlistModel* currSetlist() { return currSetlistIndex_ >= 0 ? &currSetlist_ : nullptr; }
    SetlistModel* openSetlist() { return &currSetlist_; }
    SetlistListModel* setlistList() { return &setlistList_; }

    // Opens the setlist of `index` once its songs arrive; ignored while the open one waits.
    void setCurrSetlistIndex(int index);
    // Connected by the composition root to the device connection state.
    void onDeviceConnectedChanged(bool connected);

    Q_INVOKABLE void loadSetlistAndSong(uint setlistSlot, uint songSlot, bool forceFirstSongPresetLoading = false);
    Q_INVOKABLE void loadSelectedSongAndItsFirstPreset();

public Q_SLOTS:
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);

Q_SIGNALS:
    void currSetlistChanged();
    void currSetlistIndexChanged(int index);
    void setlistMoved(int from, int to);

private:
    void selectSetlist(int row);
    void setIndex(int index);
    void onSetlistRemoved(uint slot);

    ISetlistsManager* setlists_;
    SetlistModel currSetlist_;
    SetlistListModel setlistList_;
    IndicesSelection selectedSetlists_;
    int currSetlistIndex_ = -1;
    int pendingRemovals_ = 0;
    int savedIndex_ = -1;
};
