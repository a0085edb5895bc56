// ConnectionManagerSongs: the songs and setlists interfaces. The regular requests and subscriptions
// are rows of ConnectionManagerSongs.table; those here convert their arguments otherwise, call an
// overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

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

// The rows of ConnectionManagerSongs.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerSongsTable.inc"
