// ConnectionManagerSongs: the songs and setlists interfaces. Requests follow the common contract of
// ManagerInterfaces.h: while no device is connected they do nothing; subscriptions are queued
// connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerSongs::addSong(const QString& songName) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::addSong, songName.toStdString());
}

void ConnectionManagerSongs::removeSong(unsigned int songSlot) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::removeSong, songSlot);
}

void ConnectionManagerSongs::renameSong(unsigned int songSlot, const QString& songName) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::renameSong, songSlot,
                      songName.toStdString());
}

void ConnectionManagerSongs::setSongNotes(unsigned int songSlot, const QString& songNotes) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::setSongNotes, songSlot,
                      songNotes.toStdString());
}

void ConnectionManagerSongs::setSongBpmActive(unsigned int songSlot, bool active) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::setSongBpmActive, songSlot, active);
}

void ConnectionManagerSongs::getSongPresetList(unsigned int songSlot) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::getSongPresetList, songSlot);
}

void ConnectionManagerSongs::getSongBpm(unsigned int songSlot) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::getSongBpm, songSlot);
}

void ConnectionManagerSongs::clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::clearSongPreset, songSlot,
                      songPresetSlot);
}

void ConnectionManagerSongs::swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA,
                                            unsigned int songPresetSlotB) {
    manager().request(&vlx::BrevikStomp::songsInterface, &vlx::SongsInterface::swapSongPreset, songSlot,
                      songPresetSlotA, songPresetSlotB);
}

void ConnectionManagerSongs::loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                            vlx::UserPresetSlotIndex userPresetSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadSongPreset, songSlot,
                      songPresetSlot, userPresetSlot);
}

void ConnectionManagerSongs::loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot,
                                                   vlx::SetlistSongSlotIndex setlistSongSlot,
                                                   vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                                   vlx::UserPresetSlotIndex userPresetSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadSetlistSongPreset, setlistSlot,
                      setlistSongSlot, songSlot, songPresetSlot, userPresetSlot);
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSongsListReceived(QObject* receiver, std::function<void(vlx::SongList)> callback) {
    return manager().subscribe(&ConnectionManager::songsListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSongAdded(QObject* receiver,
                                                                   std::function<void(QString)> callback) {
    return manager().subscribe(&ConnectionManager::songAdded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSongRemoved(QObject* receiver,
                                                                     std::function<void(unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::songRemoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSongsChanged(QObject* receiver, std::function<void(vlx::SongChangedList)> callback) {
    return manager().subscribe(&ConnectionManager::songsChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSongPresetListReceived(
    QObject* receiver, std::function<void(unsigned int, vlx::SongPresetList)> callback) {
    return manager().subscribe(&ConnectionManager::songPresetListReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSongBpmReceived(QObject* receiver, std::function<void(unsigned int, float)> callback) {
    return manager().subscribe(&ConnectionManager::songBpmReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSongPresetAssigned(
    QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString, QString,
                                          vlx::RgbColor, vlx::RgbColor)>
                           callback) {
    return manager().subscribe(&ConnectionManager::songPresetAssigned, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSongPresetsChanged(QObject* receiver,
                                                    std::function<void(vlx::SongPresetChangedList)> callback) {
    return manager().subscribe(&ConnectionManager::songPresetsChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSongPresetSwapped(
    QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::songPresetSwapped, receiver, std::move(callback));
}

void ConnectionManagerSongs::getSetlistList() {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::getSetlistList);
}

void ConnectionManagerSongs::addSetlist(const QString& setlistName) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::addSetlist,
                      setlistName.toStdString());
}

void ConnectionManagerSongs::moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::moveSetlist, oldSetlistSlot,
                      newSetlistSlot);
}

void ConnectionManagerSongs::removeSetlist(unsigned int setlistSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::removeSetlist, setlistSlot);
}

void ConnectionManagerSongs::renameSetlist(unsigned int setlistSlot, const QString& setlistName) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::renameSetlist, setlistSlot,
                      setlistName.toStdString());
}

void ConnectionManagerSongs::getSetlistSongList(unsigned int setlistSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::getSetlistSongList, setlistSlot);
}

void ConnectionManagerSongs::addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::addSetlistSong, setlistSlot,
                      songSlot);
}

void ConnectionManagerSongs::moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                             unsigned int newSetlistSongSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::moveSetlistSong, setlistSlot,
                      oldSetlistSongSlot, newSetlistSongSlot);
}

void ConnectionManagerSongs::removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) {
    manager().request(&vlx::BrevikStomp::setlistsInterface, &vlx::SetlistsInterface::removeSetlistSong, setlistSlot,
                      setlistSongSlot);
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistsReceived(QObject* receiver, std::function<void(vlx::SetlistList)> callback) {
    return manager().subscribe(&ConnectionManager::setlistsReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSetlistAdded(QObject* receiver,
                                                                      std::function<void(QString)> callback) {
    return manager().subscribe(&ConnectionManager::setlistAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistMoved(QObject* receiver, std::function<void(SlotNumber, SlotNumber)> callback) {
    return manager().subscribe(&ConnectionManager::setlistMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSongs::subscribeSetlistRemoved(QObject* receiver,
                                                                        std::function<void(SlotNumber)> callback) {
    return manager().subscribe(&ConnectionManager::setlistRemoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistChanged(QObject* receiver,
                                                std::function<void(vlx::SetlistChangedList)> callback) {
    return manager().subscribe(&ConnectionManager::setlistChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistSongsReceived(QObject* receiver,
                                                      std::function<void(SlotNumber, vlx::SetlistSongList)> callback) {
    return manager().subscribe(&ConnectionManager::setlistSongsReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistSongAdded(QObject* receiver,
                                                  std::function<void(SlotNumber, SlotNumber)> callback) {
    return manager().subscribe(&ConnectionManager::setlistSongAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistSongMoved(QObject* receiver,
                                                  std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) {
    return manager().subscribe(&ConnectionManager::setlistSongMoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistSongChanged(QObject* receiver,
                                                    std::function<void(vlx::SetlistSongChangedList)> callback) {
    return manager().subscribe(&ConnectionManager::setlistSongChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSongs::subscribeSetlistSongRemoved(QObject* receiver,
                                                    std::function<void(vlx::SetlistSongRemovedList)> callback) {
    return manager().subscribe(&ConnectionManager::setlistSongRemoved, receiver, std::move(callback));
}

void ConnectionManagerSongs::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot,
                                              unsigned int userPresetSlot, vlx::SceneSlot presetSceneSlot,
                                              const QString& footswitchLabel, vlx::RgbColor footswitchColor,
                                              vlx::RgbColor footswitchColorInactive) {
    // The SDK overloads this step, so it is called by name rather than through manager().request().
    if (manager().stomp_ != nullptr) {
        manager().stomp_->songsInterface.assignSongPreset(songSlot, songPresetSlot, userPresetSlot, presetSceneSlot,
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

ConnectionManager& ConnectionManagerSongs::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerSongs::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
