/*
 * Lets callers edit and load songs and setlists by slot number and receive the results through
 * callbacks. The requests return nothing, even those named get, so a caller subscribes first, then
 * asks, and reads the answer in the callback. Most definitions come from the table included at the
 * end of ConnectionManagerSongs.cpp; assignSongPreset is written out there by hand. The class
 * holds no data of its own and works on the state of the ConnectionManager it is part of.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

// Declared by name because the manager derives from the class below and so can be defined only
// after it.
class ConnectionManager;

// The connection manager's implementation of the songs and setlists interfaces. It is
// a base of ConnectionManager only and reaches the manager's request and subscription forms
// through manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerSongs : public virtual ISongsManager, public virtual ISetlistsManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSongs.table.
    // ISongsManager
    void addSong(const QString& songName) override;
    void removeSong(unsigned int songSlot) override;
    void renameSong(unsigned int songSlot, const QString& songName) override;
    void setSongNotes(unsigned int songSlot, const QString& songNotes) override;
    void setSongBpmActive(unsigned int songSlot, bool active) override;
    // The list arrives through subscribeSongPresetListReceived, whose callback also gets an
    // unsigned int, so that replies for different songs can be told apart.
    void getSongPresetList(unsigned int songSlot) override;
    void getSongBpm(unsigned int songSlot) override;
    void clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) override;
    // The three slots share the type unsigned int, so the compiler accepts them in any order. The
    // song comes first, then the two preset places within it.
    void swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB) override;
    void loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot, vlx::UserPresetSlotIndex userPresetSlot) override;
    // A song has two numbers here: its place in the setlist and its own slot in the song list. If
    // entry 0 of setlist 2 is song 7, the call starts with 2, 0, 7.
    void loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot, vlx::SetlistSongSlotIndex setlistSongSlot, vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot, vlx::UserPresetSlotIndex userPresetSlot) override;
    QMetaObject::Connection subscribeSongsListReceived(QObject* receiver, std::function<void(vlx::SongList)> callback) override;
    // The callback gets a QString and no slot, while subscribeSongRemoved gives a number. A
    // listener that needs the new song's slot has to take it from a song list.
    QMetaObject::Connection subscribeSongAdded(QObject* receiver, std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeSongRemoved(QObject* receiver, std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeSongsChanged(QObject* receiver, std::function<void(vlx::SongChangedList)> callback) override;
    QMetaObject::Connection subscribeSongPresetListReceived(QObject* receiver, std::function<void(unsigned int, vlx::SongPresetList)> callback) override;
    QMetaObject::Connection subscribeSongBpmReceived(QObject* receiver, std::function<void(unsigned int, float)> callback) override;
    // The callback has eight arguments against the seven of assignSongPreset: it carries two
    // strings where the request passes one label, so the two lists do not line up one to one.
    QMetaObject::Connection subscribeSongPresetAssigned(QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString, QString, vlx::RgbColor, vlx::RgbColor)> callback) override;
    QMetaObject::Connection subscribeSongPresetsChanged(QObject* receiver, std::function<void(vlx::SongPresetChangedList)> callback) override;
    QMetaObject::Connection subscribeSongPresetSwapped(QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int)> callback) override;
    // ISetlistsManager
    void getSetlistList() override;
    void addSetlist(const QString& setlistName) override;
    void moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) override;
    void removeSetlist(unsigned int setlistSlot) override;
    void renameSetlist(unsigned int setlistSlot, const QString& setlistName) override;
    void getSetlistSongList(unsigned int setlistSlot) override;
    // Adding names the song by its slot in the song list, whereas moving and removing below use
    // its place within the setlist. Passing one kind of number for the other compiles but
    // addresses a different entry.
    void addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) override;
    void moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot, unsigned int newSetlistSongSlot) override;
    void removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) override;
    QMetaObject::Connection subscribeSetlistsReceived(QObject* receiver, std::function<void(vlx::SetlistList)> callback) override;
    QMetaObject::Connection subscribeSetlistAdded(QObject* receiver, std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeSetlistMoved(QObject* receiver, std::function<void(SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistRemoved(QObject* receiver, std::function<void(SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistChanged(QObject* receiver, std::function<void(vlx::SetlistChangedList)> callback) override;
    QMetaObject::Connection subscribeSetlistSongsReceived(QObject* receiver, std::function<void(SlotNumber, vlx::SetlistSongList)> callback) override;
    QMetaObject::Connection subscribeSetlistSongAdded(QObject* receiver, std::function<void(SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistSongMoved(QObject* receiver, std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistSongChanged(QObject* receiver, std::function<void(vlx::SetlistSongChangedList)> callback) override;
    // Removal of songs from a setlist is reported as a list, so one callback may cover several
    // entries; subscribeSetlistRemoved reports a single slot.
    QMetaObject::Connection subscribeSetlistSongRemoved(QObject* receiver, std::function<void(vlx::SetlistSongRemovedList)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerSongs.table.
    // clang-format on

    // ISongsManager: the SDK overloads this step.
    void assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          vlx::SceneSlot presetSceneSlot, const QString& footswitchLabel, vlx::RgbColor footswitchColor,
                          vlx::RgbColor footswitchColorInactive) override;

private:
    // An unchecked downcast, valid because this object is a base part of a ConnectionManager. It
    // is defined in the source file, where the manager's full type is known.
    ConnectionManager& manager();
    const ConnectionManager& manager() const;
};
