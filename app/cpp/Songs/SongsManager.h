#pragma once

#include "Songs/SongUiModel.h"

#include <memory>
#include <vector>

#include <QObject>

#include "Songs/LoadWaitTimer.h"
#include "Songs/SongsListModel.h"

class FootswitchUiSettings;
class PresetsProvider;

// Songs mode: the song list, its selection and the active song; loads songs (optionally with
// their first preset), keeps the list in step with the device's song events and removes songs
// one device confirmation at a time.
//
// A load waits for the device twice: for the song's preset list and, when a first preset was
// sent, for its load announcement. While the second wait lasts no song can be loaded, so both
// are bounded by the wait timer and both end when the device disconnects.
//
// GUI thread only; the services deliver their events queued to this thread.
class SongsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(SongsListModel* songsListModel READ songsListModel CONSTANT)
    Q_PROPERTY(SongUiModel* activeSongModel READ activeSongModel CONSTANT)
    Q_PROPERTY(SongsSelection* songsSelection READ songsSelection CONSTANT)
    Q_PROPERTY(bool songPartiallyLoaded READ songPartiallyLoaded NOTIFY songPartiallyLoadedChanged)
    Q_PROPERTY(bool setlistActive MEMBER setlistActive_ NOTIFY setlistActiveChanged)

public:
    // Every pointer must outlive the manager; the subscriptions are made here, once. Without a
    // wait timer a Qt timer of kLoadWaitTimeout bounds the waits.
    SongsManager(ISongsManager* songs, IScenesManager* scenes, PresetsProvider* presets,
                 FootswitchUiSettings* footswitchSettings, std::unique_ptr<LoadWaitTimer> waitTimer = nullptr);
    ~SongsManager() override;

    SongsListModel* songsListModel() { return &songsListModel_; }
    SongUiModel* activeSongModel() { return &activeSongModel_; }
    SongsSelection* songsSelection() { return &songsSelection_; }
    bool songPartiallyLoaded() const { return songPartiallyLoaded_; }
    bool setlistActive() const { return setlistActive_; }
    // The footswitch executor acts on song-mode footswitches only while no song data is awaited.
    bool isSongDataReceived() const { return isSongDataReceived_; }
    bool isWaitingForPresetLoad() const { return waitingForPresetLoad_; }

    // Connected by the composition root to the device connection state: a disconnect ends every
    // wait for the device, which can no longer answer.
    void onDeviceConnectedChanged(bool connected);

    Q_INVOKABLE bool loadFirstSongWithFirstPreset();
    Q_INVOKABLE bool loadSong(uint slot, bool loadFirstSongPreset = true, bool forceFirstSongPresetLoading = false);
    Q_INVOKABLE bool loadSongPartially(uint slot);
    Q_INVOKABLE bool loadSongWithFirstPreset(uint slot);
    Q_INVOKABLE void addSong(QString name);
    Q_INVOKABLE void removeSong(uint slot);
    // One removal request at a time, lowest row first, each after the device confirmed the last.
    // The argument stays unnamed here: the meta-object (and QML) knows it without a name.
    Q_INVOKABLE void removeSongs(std::vector<uint>);
    Q_INVOKABLE void renameSong(uint slot, QString name);
    Q_INVOKABLE void deselectActiveSong();

public Q_SLOTS:
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);
    void onCurrSetlistIndexChanged(int index);
    void onCurrSetlistSongIndexChanged(int index);

Q_SIGNALS:
    void songRemoved(uint slot);
    void songLoaded(uint slot, bool partially = false);
    void songBpmReceived(uint slot, float bpm);
    void setlistActiveChanged(bool setlistActive);
    void songPartiallyLoadedChanged(bool partiallyLoaded);
    void waitingForPresetLoadEnded();

private:
    bool canLoadSong(uint slot) const;
    void onSongPresetListReceived(uint songSlot, const vlx::SongPresetList& places);
    void onSongRemoved(uint slot);
    void setSongPartiallyLoaded(bool partially);
    // Starts the wait timer while anything is awaited from the device and stops it otherwise.
    void settleWaitTimer();
    void abandonWaits(const char* reason);

    ISongsManager* songs_;
    FootswitchUiSettings* footswitchSettings_;
    std::unique_ptr<LoadWaitTimer> waitTimer_;
    SongsListModel songsListModel_;
    SongUiModel activeSongModel_;
    SongsSelection songsSelection_;
    bool setlistActive_ = false;
    bool songPartiallyLoaded_ = false;
    bool isSongDataReceived_ = true;
    bool loadFirstPresetPending_ = false;
    bool songLoadRequested_ = false;
    bool waitingForPresetLoad_ = false;
    bool waitTimerRunning_ = false;
    uint setlistSlot_ = 1;
    uint setlistSongSlot_ = 1;
    std::vector<int> pendingRemovals_; // list rows, descending
    int savedActiveRow_ = -1;
};
