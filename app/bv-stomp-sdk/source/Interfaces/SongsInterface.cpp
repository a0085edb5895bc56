/*
 * Turns the base-scene preset assignment into a task on the worker queue, which later calls the
 * handler overload that takes no scene.
 */
#include "source/Interfaces/SongsInterface.h"

#include <utility>

#include "source/Handlers/SongsHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

SongsInterface::SongsInterface(SongsHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
SongsInterface::~SongsInterface() = default;

// The requests other than the base-scene assignSongPreset are in SongsInterfaceSteps.cpp.

void SongsInterface::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                                      std::string footswitchLabel, RgbColor activeColor, RgbColor inactiveColor) {
    // Capturing this means handler_ is read when the task runs, so this object must outlive its
    // queued tasks.
    taskQueue_->enqueue([this, songSlot, songPresetSlot, userPresetSlot, label = std::move(footswitchLabel),
                         activeColor, inactiveColor] {
        // The lambda is not mutable, so label is const here and cannot be moved onward.
        handler_->assignSongPreset(songSlot, songPresetSlot, userPresetSlot, label, activeColor, inactiveColor);
    });
}

} // namespace vlx
