// ConnectionManager: the songs and setlists interfaces. Requests follow the common contract of
// ManagerInterfaces.h: while no device is connected they do nothing; subscriptions are queued
// connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::addSong(const QString& songName) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::addSong, songName.toStdString());
}

void ConnectionManager::removeSong(unsigned int songSlot) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::removeSong, songSlot);
}

void ConnectionManager::renameSong(unsigned int songSlot, const QString& songName) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::renameSong, songSlot, songName.toStdString());
}

void ConnectionManager::setSongNotes(unsigned int songSlot, const QString& songNotes) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::setSongNotes, songSlot, songNotes.toStdString());
}

void ConnectionManager::setSongBpmActive(unsigned int songSlot, bool active) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::setSongBpmActive, songSlot, active);
}

void ConnectionManager::getSongPresetList(unsigned int songSlot) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::getSongPresetList, songSlot);
}

void ConnectionManager::getSongBpm(unsigned int songSlot) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::getSongBpm, songSlot);
}

void ConnectionManager::clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::clearSongPreset, songSlot, songPresetSlot);
}

void ConnectionManager::swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA,
                                       unsigned int songPresetSlotB) {
    request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::swapSongPreset, songSlot, songPresetSlotA,
            songPresetSlotB);
}

void ConnectionManager::loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                       vlx::UserPresetSlotIndex userPresetSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadSongPreset, songSlot, songPresetSlot,
            userPresetSlot);
}

void ConnectionManager::loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot,
                                              vlx::SetlistSongSlotIndex setlistSongSlot, vlx::SongSlotIndex songSlot,
                                              vlx::SongPresetSlotIndex songPresetSlot,
                                              vlx::UserPresetSlotIndex userPresetSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadSetlistSongPreset, setlistSlot,
            setlistSongSlot, songSlot, songPresetSlot, userPresetSlot);
}

QMetaObject::Connection ConnectionManager::subscribeSongsListReceived(QObject* receiver,
                                                                      std::function<void(vlx::SongList)> callback) {
    return subscribe(&ConnectionManager::songsListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongAdded(QObject* receiver,
                                                              std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::songAdded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongRemoved(QObject* receiver,
                                                                std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::songRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongsChanged(QObject* receiver,
                                                                 std::function<void(vlx::SongChangedList)> callback) {
    return subscribe(&ConnectionManager::songsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSongPresetListReceived(QObject* receiver,
                                                   std::function<void(unsigned int, vlx::SongPresetList)> callback) {
    return subscribe(&ConnectionManager::songPresetListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongBpmReceived(QObject* receiver,
                                                                    std::function<void(unsigned int, float)> callback) {
    return subscribe(&ConnectionManager::songBpmReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongPresetAssigned(
    QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString, QString,
                                          vlx::RgbColor, vlx::RgbColor)>
                           callback) {
    return subscribe(&ConnectionManager::songPresetAssigned, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSongPresetsChanged(QObject* receiver,
                                               std::function<void(vlx::SongPresetChangedList)> callback) {
    return subscribe(&ConnectionManager::songPresetsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSongPresetSwapped(QObject* receiver,
                                              std::function<void(unsigned int, unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::songPresetSwapped, receiver, std::move(callback));
}

void ConnectionManager::getSetlistList() {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::getSetlistList);
}

void ConnectionManager::addSetlist(const QString& setlistName) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::addSetlist, setlistName.toStdString());
}

void ConnectionManager::moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::moveSetlist, oldSetlistSlot, newSetlistSlot);
}

void ConnectionManager::removeSetlist(unsigned int setlistSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::removeSetlist, setlistSlot);
}

void ConnectionManager::renameSetlist(unsigned int setlistSlot, const QString& setlistName) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::renameSetlist, setlistSlot,
            setlistName.toStdString());
}

void ConnectionManager::getSetlistSongList(unsigned int setlistSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::getSetlistSongList, setlistSlot);
}

void ConnectionManager::addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::addSetlistSong, setlistSlot, songSlot);
}

void ConnectionManager::moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                        unsigned int newSetlistSongSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::moveSetlistSong, setlistSlot,
            oldSetlistSongSlot, newSetlistSongSlot);
}

void ConnectionManager::removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) {
    request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::removeSetlistSong, setlistSlot,
            setlistSongSlot);
}

QMetaObject::Connection ConnectionManager::subscribeSetlistsReceived(QObject* receiver,
                                                                     std::function<void(vlx::SetlistList)> callback) {
    return subscribe(&ConnectionManager::setlistsReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSetlistAdded(QObject* receiver,
                                                                 std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::setlistAdded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSetlistMoved(QObject* receiver,
                                                                 std::function<void(SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSetlistRemoved(QObject* receiver,
                                                                   std::function<void(SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistRemoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistChanged(QObject* receiver, std::function<void(vlx::SetlistChangedList)> callback) {
    return subscribe(&ConnectionManager::setlistChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongsReceived(QObject* receiver,
                                                 std::function<void(SlotNumber, vlx::SetlistSongList)> callback) {
    return subscribe(&ConnectionManager::setlistSongsReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongAdded(QObject* receiver, std::function<void(SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistSongAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongMoved(QObject* receiver,
                                             std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistSongMoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongChanged(QObject* receiver,
                                               std::function<void(vlx::SetlistSongChangedList)> callback) {
    return subscribe(&ConnectionManager::setlistSongChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongRemoved(QObject* receiver,
                                               std::function<void(vlx::SetlistSongRemovedList)> callback) {
    return subscribe(&ConnectionManager::setlistSongRemoved, receiver, std::move(callback));
}

void ConnectionManager::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot,
                                         unsigned int userPresetSlot, vlx::SceneSlot presetSceneSlot,
                                         const QString& footswitchLabel, vlx::RgbColor footswitchColor,
                                         vlx::RgbColor footswitchColorInactive) {
    // The SDK overloads this step, so it is called by name rather than through request().
    if (stomp_ != nullptr) {
        stomp_->songsInterface.assignSongPreset(songSlot, songPresetSlot, userPresetSlot, presetSceneSlot,
                                                footswitchLabel.toStdString(), footswitchColor,
                                                footswitchColorInactive);
    }
}

QMetaObject::Connection ConnectionManager::subscribeLoadNextSongReceived(QObject* receiver,
                                                                         std::function<void()> callback) {
    return subscribe(&ConnectionManager::loadNextSongReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLoadPrevSongReceived(QObject* receiver,
                                                                         std::function<void()> callback) {
    return subscribe(&ConnectionManager::loadPrevSongReceived, receiver, std::move(callback));
}
