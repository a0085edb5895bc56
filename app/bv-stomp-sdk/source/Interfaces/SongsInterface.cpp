#include "source/Interfaces/SongsInterface.h"

#include <utility>

#include "source/Handlers/SongsHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void SongsInterface::getSongList() {
    queueCall(*taskQueue_, handler_, &SongsHandler::getSongList);
}

void SongsInterface::addSong(std::string name) {
    queueCall(*taskQueue_, handler_, &SongsHandler::addSong, std::move(name));
}

void SongsInterface::moveSong(unsigned int oldSongSlot, unsigned int newSongSlot) {
    queueCall(*taskQueue_, handler_, &SongsHandler::moveSong, oldSongSlot, newSongSlot);
}

void SongsInterface::removeSong(unsigned int songSlot) {
    queueCall(*taskQueue_, handler_, &SongsHandler::removeSong, songSlot);
}

void SongsInterface::renameSong(unsigned int songSlot, std::string name) {
    queueCall(*taskQueue_, handler_, &SongsHandler::renameSong, songSlot, std::move(name));
}

void SongsInterface::getSongPresetList(unsigned int songSlot) {
    queueCall(*taskQueue_, handler_, &SongsHandler::getSongPresetList, songSlot);
}

void SongsInterface::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                                      SceneSlot sceneSlot, std::string footswitchLabel, RgbColor activeColor,
                                      RgbColor inactiveColor) {
    taskQueue_->enqueue([this, songSlot, songPresetSlot, userPresetSlot, sceneSlot, label = std::move(footswitchLabel),
                         activeColor, inactiveColor] {
        handler_->assignSongPreset(songSlot, songPresetSlot, userPresetSlot, sceneSlot, label, activeColor,
                                   inactiveColor);
    });
}

void SongsInterface::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                                      std::string footswitchLabel, RgbColor activeColor, RgbColor inactiveColor) {
    taskQueue_->enqueue([this, songSlot, songPresetSlot, userPresetSlot, label = std::move(footswitchLabel),
                         activeColor, inactiveColor] {
        handler_->assignSongPreset(songSlot, songPresetSlot, userPresetSlot, label, activeColor, inactiveColor);
    });
}

void SongsInterface::swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB) {
    queueCall(*taskQueue_, handler_, &SongsHandler::swapSongPreset, songSlot, songPresetSlotA, songPresetSlotB);
}

void SongsInterface::clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) {
    queueCall(*taskQueue_, handler_, &SongsHandler::clearSongPreset, songSlot, songPresetSlot);
}

void SongsInterface::setSongNotes(unsigned int songSlot, std::string notes) {
    queueCall(*taskQueue_, handler_, &SongsHandler::setSongNotes, songSlot, std::move(notes));
}

void SongsInterface::setSongBpmActive(unsigned int songSlot, bool active) {
    queueCall(*taskQueue_, handler_, &SongsHandler::setSongBpmActive, songSlot, active);
}

void SongsInterface::getSongBpm(unsigned int songSlot) {
    queueCall(*taskQueue_, handler_, &SongsHandler::getSongBpm, songSlot);
}

void SongsInterface::setSongPresetFootswitchColorActive(unsigned int songSlot, unsigned int songPresetSlot,
                                                        RgbColor color) {
    queueCall(*taskQueue_, handler_, &SongsHandler::setSongPresetFootswitchColorActive, songSlot, songPresetSlot,
              color);
}

void SongsInterface::setSongPresetFootswitchColorInactive(unsigned int songSlot, unsigned int songPresetSlot,
                                                          RgbColor color) {
    queueCall(*taskQueue_, handler_, &SongsHandler::setSongPresetFootswitchColorInactive, songSlot, songPresetSlot,
              color);
}

} // namespace vlx
