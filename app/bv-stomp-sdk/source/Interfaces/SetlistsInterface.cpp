#include "source/Interfaces/SetlistsInterface.h"

#include <utility>

#include "source/Handlers/SetlistsHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void SetlistsInterface::getSetlistList() {
    taskQueue_->enqueue([this] { handler_->getSetlistList(); });
}

void SetlistsInterface::addSetlist(std::string name) {
    taskQueue_->enqueue([this, name = std::move(name)] { handler_->addSetlist(name); });
}

void SetlistsInterface::moveSetlist(unsigned int oldSlot, unsigned int newSlot) {
    taskQueue_->enqueue([this, oldSlot, newSlot] { handler_->moveSetlist(oldSlot, newSlot); });
}

void SetlistsInterface::removeSetlist(unsigned int slot) {
    taskQueue_->enqueue([this, slot] { handler_->removeSetlist(slot); });
}

void SetlistsInterface::renameSetlist(unsigned int slot, std::string name) {
    taskQueue_->enqueue([this, slot, name = std::move(name)] { handler_->renameSetlist(slot, name); });
}

void SetlistsInterface::getSetlistSongList(unsigned int setlistSlot) {
    taskQueue_->enqueue([this, setlistSlot] { handler_->getSetlistSongList(setlistSlot); });
}

void SetlistsInterface::addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) {
    taskQueue_->enqueue([this, setlistSlot, songSlot] { handler_->addSetlistSong(setlistSlot, songSlot); });
}

void SetlistsInterface::moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                        unsigned int newSetlistSongSlot) {
    taskQueue_->enqueue([this, setlistSlot, oldSetlistSongSlot, newSetlistSongSlot] {
        handler_->moveSetlistSong(setlistSlot, oldSetlistSongSlot, newSetlistSongSlot);
    });
}

void SetlistsInterface::removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) {
    taskQueue_->enqueue(
        [this, setlistSlot, setlistSongSlot] { handler_->removeSetlistSong(setlistSlot, setlistSongSlot); });
}

} // namespace vlx
