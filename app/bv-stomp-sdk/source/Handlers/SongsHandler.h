#pragma once

#include <memory>
#include <string>

#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/ModelRefs.h"

class SongMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class SongsInterface;

// The worker-side half of the songs area: sends the requests of SongsInterface and turns the
// device's SongMessage into its signals, converting records into the SDK's song value types.
// It keeps no song state. Worker thread only, so it needs no lock.
class SongsHandler {
public:
    SongsHandler(ServerComm& serverComm, SongsInterface& songsInterface, ModelRefs modelRefs);

    SongsHandler(const SongsHandler&) = delete;
    SongsHandler& operator=(const SongsHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const SongMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Request steps; each returns the send result, which the interface's task drops.
    bool getSongList();
    bool addSong(const std::string& name);
    bool moveSong(unsigned int oldSongSlot, unsigned int newSongSlot);
    bool removeSong(unsigned int songSlot);
    bool renameSong(unsigned int songSlot, const std::string& name);
    bool getSongPresetList(unsigned int songSlot);
    bool assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          SceneSlot sceneSlot, const std::string& footswitchLabel, RgbColor activeColor,
                          RgbColor inactiveColor);
    // The base scene.
    bool assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          const std::string& footswitchLabel, RgbColor activeColor, RgbColor inactiveColor);
    bool swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB);
    bool clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot);
    bool setSongNotes(unsigned int songSlot, const std::string& notes);
    bool setSongBpmActive(unsigned int songSlot, bool active);
    bool getSongBpm(unsigned int songSlot);
    bool setSongPresetFootswitchColorActive(unsigned int songSlot, unsigned int songPresetSlot, RgbColor color);
    bool setSongPresetFootswitchColorInactive(unsigned int songSlot, unsigned int songPresetSlot, RgbColor color);

private:
    void handleSongPresetListResponse(const SongMessage& message);

    ServerComm& serverComm_;
    SongsInterface& songsInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
};

} // namespace vlx
