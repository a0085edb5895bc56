#pragma once

#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class SetlistsHandler;
class TaskQueue;

// The application's entry to the device's setlists: lists, adds, renames, moves and removes
// setlists and the songs placed in them. A setlist is named by its slot, a place in a setlist
// by its setlist song slot and a song by its song slot; the SDK tests none of them, the device
// refuses what it cannot do with one of the failure signals.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// SetlistsHandler step of the same name. The signals are raised on the worker thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class SetlistsInterface {
public:
    Signal<void(const SetlistList&)> setlistListReceived;
    Signal<void(const std::string&)> setlistAdded;
    Signal<void(unsigned int, unsigned int)> setlistMoved; // old slot, new slot
    Signal<void(unsigned int)> setlistRemoved;
    Signal<void(const SetlistChangedList&)> setlistChanged;
    Signal<void(unsigned int, const SetlistSongList&)> setlistSongListReceived; // setlist slot, its songs
    Signal<void(unsigned int, unsigned int)> setlistSongAdded;                  // setlist slot, song slot
    // Setlist slot, old setlist song slot, new setlist song slot.
    Signal<void(unsigned int, unsigned int, unsigned int)> setlistSongMoved;
    Signal<void(const SetlistSongChangedList&)> setlistSongChanged;
    Signal<void(const SetlistSongRemovedList&)> setlistSongRemoved;
    // The device's setlist error codes 1 to 7, in code order.
    Signal<void()> addSetlistFailed;
    Signal<void()> moveSetlistFailed;
    Signal<void()> removeSetlistFailed;
    Signal<void()> renameSetlistFailed;
    Signal<void()> addSetlistSongFailed;
    Signal<void()> moveSetlistSongFailed;
    Signal<void()> removeSetlistSongFailed;

    SetlistsInterface(SetlistsHandler* handler, TaskQueue* taskQueue);
    ~SetlistsInterface();

    SetlistsInterface(const SetlistsInterface&) = delete;
    SetlistsInterface& operator=(const SetlistsInterface&) = delete;

    void getSetlistList();
    void addSetlist(std::string name);
    void moveSetlist(unsigned int oldSlot, unsigned int newSlot);
    void removeSetlist(unsigned int slot);
    void renameSetlist(unsigned int slot, std::string name);
    void getSetlistSongList(unsigned int setlistSlot);
    void addSetlistSong(unsigned int setlistSlot, unsigned int songSlot);
    void moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot, unsigned int newSetlistSongSlot);
    void removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot);

private:
    SetlistsHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
