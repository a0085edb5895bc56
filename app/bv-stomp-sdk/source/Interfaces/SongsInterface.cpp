#include "source/Interfaces/SongsInterface.h"

#include <utility>

#include "source/Handlers/SongsHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void SongsInterface::getSongList() {
    taskQueue_->enqueue([this] { handler_->getSongList(); });
}

void SongsInterface::addSong(std::string name) {
    taskQueue_->enqueue([this, name = std::move(name)] { handler_->addSong(name); });
}

void SongsInterface::moveSong(unsigned int oldSongSlot, unsigned int newSongSlot) {
    taskQueue_->enqueue([this, oldSongSlot, newSongSlot] { handler_->moveSong(oldSongSlot, newSongSlot); });
}

void SongsInterface::removeSong(unsigned int songSlot) {
    taskQueue_->enqueue([this, songSlot] { handler_->removeSong(songSlot); });
}

void SongsInterface::renameSong(unsigned int songSlot, std::string name) {
    taskQueue_->enqueue([this, songSlot, name = std::move(name)] { handler_->renameSong(songSlot, name); });
}

void SongsInterface::getSongPresetList(unsigned int songSlot) {
    taskQueue_->enqueue([this, songSlot] { handler_->getSongPresetList(songSlot); });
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

void SongsInterface::swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA,
                                    unsigned int songPresetSlotB) {
    taskQueue_->enqueue([this, songSlot, songPresetSlotA, songPresetSlotB] {
        handler_->swapSongPreset(songSlot, songPresetSlotA, songPresetSlotB);
    });
}

void SongsInterface::clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) {
    taskQueue_->enqueue([this, songSlot, songPresetSlot] { handler_->clearSongPreset(songSlot, songPresetSlot); });
}

void SongsInterface::setSongNotes(unsigned int songSlot, std::string notes) {
    taskQueue_->enqueue([this, songSlot, notes = std::move(notes)] { handler_->setSongNotes(songSlot, notes); });
}

void SongsInterface::setSongBpmActive(unsigned int songSlot, bool active) {
    taskQueue_->enqueue([this, songSlot, active] { handler_->setSongBpmActive(songSlot, active); });
}

void SongsInterface::getSongBpm(unsigned int songSlot) {
    taskQueue_->enqueue([this, songSlot] { handler_->getSongBpm(songSlot); });
}

void SongsInterface::setSongPresetFootswitchColorActive(unsigned int songSlot, unsigned int songPresetSlot,
                                                        RgbColor color) {
    taskQueue_->enqueue([this, songSlot, songPresetSlot, color] {
        handler_->setSongPresetFootswitchColorActive(songSlot, songPresetSlot, color);
    });
}

void SongsInterface::setSongPresetFootswitchColorInactive(unsigned int songSlot, unsigned int songPresetSlot,
                                                          RgbColor color) {
    taskQueue_->enqueue([this, songSlot, songPresetSlot, color] {
        handler_->setSongPresetFootswitchColorInactive(songSlot, songPresetSlot, color);
    });
}

} // namespace vlx
