#pragma once

#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class SongsHandler;
class TaskQueue;

// The application's entry to the device's songs: the song list, a song's notes and tempo, and
// its six preset places, each of which may hold a user preset with one of its scenes, a
// footswitch label and an active and an inactive footswitch colour. A song is named by its
// slot in the song list, a preset place by its song preset slot; the SDK tests none of them.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// SongsHandler step of the same name. The signals are raised on the worker thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class SongsInterface {
public:
    Signal<void(const SongList&)> songListReceived;
    Signal<void(const std::string&)> songAdded;
    Signal<void(unsigned int, unsigned int)> songMoved; // old song slot, new song slot
    Signal<void(unsigned int)> songRemoved;
    Signal<void(const SongChangedList&)> songChanged;
    Signal<void(unsigned int, const SongPresetList&)> songPresetListReceived; // song slot, its six places
    // Song slot, song preset slot, user preset slot, scene, scene name, footswitch label,
    // active colour, inactive colour.
    Signal<void(unsigned int, unsigned int, unsigned int, SceneSlot, const std::string&, const std::string&,
                const RgbColor&, const RgbColor&)>
        songPresetAssigned;
    // Song slot, old song preset slot, new song preset slot.
    Signal<void(unsigned int, unsigned int, unsigned int)> songPresetMoved;
    // Song slot, song preset slot A, song preset slot B.
    Signal<void(unsigned int, unsigned int, unsigned int)> songPresetSwapped;
    Signal<void(const SongPresetChangedList&)> songPresetChanged;
    Signal<void(unsigned int, float)> songBpmReceived; // song slot, tempo
    Signal<void()> loadNextSongReceived;
    Signal<void()> loadPrevSongReceived;
    // Song slot, song preset slot, colour.
    Signal<void(unsigned int, unsigned int, const RgbColor&)> songPresetFootswitchColorActiveChanged;
    Signal<void(unsigned int, unsigned int, const RgbColor&)> songPresetFootswitchColorInactiveChanged;
    // The device's song error codes; code 6 has no signal.
    Signal<void()> addSongFailed;          // 1
    Signal<void()> moveSongFailed;         // 2
    Signal<void()> removeSongFailed;       // 3
    Signal<void()> renameSongFailed;       // 4
    Signal<void()> setSongNotesFailed;     // 9
    Signal<void()> assignSongPresetFailed; // 5
    Signal<void()> swapSongPresetFailed;   // 7
    Signal<void()> clearSongPresetFailed;  // 8
    Signal<void()> setSongBpmFailed;       // 10
    Signal<void()> setSongBpmActiveFailed; // 11
    // Failures the device reports with codes 12 to 14, without a request of their own.
    Signal<void()> songError12;
    Signal<void()> songError13;
    Signal<void()> songError14;

    SongsInterface(SongsHandler* handler, TaskQueue* taskQueue);
    ~SongsInterface();

    SongsInterface(const SongsInterface&) = delete;
    SongsInterface& operator=(const SongsInterface&) = delete;

    void getSongList();
    void addSong(std::string name);
    void moveSong(unsigned int oldSongSlot, unsigned int newSongSlot);
    void removeSong(unsigned int songSlot);
    void renameSong(unsigned int songSlot, std::string name);
    void getSongPresetList(unsigned int songSlot);
    void assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          SceneSlot sceneSlot, std::string footswitchLabel, RgbColor activeColor,
                          RgbColor inactiveColor);
    // The same with the preset's base scene.
    void assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          std::string footswitchLabel, RgbColor activeColor, RgbColor inactiveColor);
    void swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB);
    void clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot);
    void setSongNotes(unsigned int songSlot, std::string notes);
    void setSongBpmActive(unsigned int songSlot, bool active);
    void getSongBpm(unsigned int songSlot);
    void setSongPresetFootswitchColorActive(unsigned int songSlot, unsigned int songPresetSlot, RgbColor color);
    void setSongPresetFootswitchColorInactive(unsigned int songSlot, unsigned int songPresetSlot, RgbColor color);

private:
    SongsHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
