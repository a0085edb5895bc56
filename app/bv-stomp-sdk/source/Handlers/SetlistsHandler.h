#pragma once

#include <memory>
#include <string>

#include "source/Shared/ModelRefs.h"

class SetlistMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class SetlistsInterface;

// The worker-side half of the setlists area: sends the requests of SetlistsInterface and turns
// the device's SetlistMessage into its signals. It keeps no setlist state: lists and changes
// pass straight through. Worker thread only, so it needs no lock.
class SetlistsHandler {
public:
    SetlistsHandler(ServerComm& serverComm, SetlistsInterface& setlistsInterface, ModelRefs modelRefs);

    SetlistsHandler(const SetlistsHandler&) = delete;
    SetlistsHandler& operator=(const SetlistsHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const SetlistMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Request steps; each returns the send result, which the interface's task drops.
    bool getSetlistList();
    bool addSetlist(const std::string& name);
    bool moveSetlist(unsigned int oldSlot, unsigned int newSlot);
    bool removeSetlist(unsigned int slot);
    bool renameSetlist(unsigned int slot, const std::string& name);
    bool getSetlistSongList(unsigned int setlistSlot);
    bool addSetlistSong(unsigned int setlistSlot, unsigned int songSlot);
    bool moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot, unsigned int newSetlistSongSlot);
    bool removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot);

private:
    ServerComm& serverComm_;
    SetlistsInterface& setlistsInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
};

} // namespace vlx
