#include "source/Interfaces/SetlistsInterface.h"

#include <utility>

#include "source/Handlers/SetlistsHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void SetlistsInterface::getSetlistList() {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::getSetlistList);
}

void SetlistsInterface::addSetlist(std::string name) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::addSetlist, std::move(name));
}

void SetlistsInterface::moveSetlist(unsigned int oldSlot, unsigned int newSlot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::moveSetlist, oldSlot, newSlot);
}

void SetlistsInterface::removeSetlist(unsigned int slot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::removeSetlist, slot);
}

void SetlistsInterface::renameSetlist(unsigned int slot, std::string name) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::renameSetlist, slot, std::move(name));
}

void SetlistsInterface::getSetlistSongList(unsigned int setlistSlot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::getSetlistSongList, setlistSlot);
}

void SetlistsInterface::addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::addSetlistSong, setlistSlot, songSlot);
}

void SetlistsInterface::moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                        unsigned int newSetlistSongSlot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::moveSetlistSong, setlistSlot, oldSetlistSongSlot,
              newSetlistSongSlot);
}

void SetlistsInterface::removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) {
    queueCall(*taskQueue_, handler_, &SetlistsHandler::removeSetlistSong, setlistSlot, setlistSongSlot);
}

} // namespace vlx
