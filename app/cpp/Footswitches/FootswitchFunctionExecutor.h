#pragma once

// Turns the gestures on the on-screen footswitch row (press, hold, release, two footswitches at
// once) into actions, by what the footswitch row model says each footswitch does now: pages
// through and loads presets, steps through songs and setlist songs with a delayed full load,
// drives the looper with auto-repeat on its volume, taps the tempo, opens and closes the tuner,
// the looper page and the DAW page, switches between preset mode and the effect pages, sends DAW
// notes, and executes the functions assigned to effect footswitches with their link groups.
//
// The gesture half lives in FootswitchFunctionExecutor.cpp, the effect-footswitch half in
// FootswitchFunctionExecutorEffects.cpp.
//
// GUI thread only: QML calls, timer callbacks and the connection manager's queued events all run
// from the event loop; nothing is locked. No exception leaves an entry point.

#include "ConnectionManager/ManagerInterfaces.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QObject>

#include "Footswitches/GestureTimer.h"

class DawModeManager;
class FootswitchUiModel;
class LooperManager;
class PresetFootswitchAssignments;
class PresetListNavigator;
class PresetsProvider;
class ScenesManager;
class SetlistsUiManager;
class SignalChainUiModel;
class SongsManager;

class FootswitchFunctionExecutor : public QObject {
    Q_OBJECT

public:
    static constexpr unsigned int kFootswitches = 10;
    static constexpr unsigned int kAddresses = 20;
    static constexpr int kRepeatIntervalMs = 250;
    static constexpr int kSongNavigationDelayMs = 250;
    static constexpr int kLooperHoldMs = 750;
    static constexpr float kVolumeStep = 0.02f;
    static constexpr auto kPresetLoadGuard = std::chrono::milliseconds(500);
    static constexpr auto kLinkDebounce = std::chrono::milliseconds(50);
    static constexpr auto kDoubleTapWindow = std::chrono::milliseconds(200);

    // The device requests the executor makes; every pointer must outlive it. The two FX-loop
    // bypass setters are the connection manager's own requests.
    struct Services {
        IPresetFootswitchAssignmentsManager* assignments = nullptr;
        IPresetSettingsManager* presetSettings = nullptr;
        IScenesManager* scenes = nullptr;
        ISignalChainManager* signalChain = nullptr;
        ITapTempoManager* tapTempo = nullptr;
        ISongsManager* songs = nullptr;
        std::function<void(bool)> setFxLoop1Bypass;
        std::function<void(bool)> setFxLoop2Bypass;
    };

    // Nothing is owned. Without `timing` the executor uses Qt timers and the steady clock. The
    // composition root connects the connection manager's footswitch-state and next/previous-song
    // events to the three handlers below, queued.
    FootswitchFunctionExecutor(FootswitchUiModel* footswitchUiModel, PresetListNavigator* presetListNavigator,
                               PresetsProvider* presetsProvider, PresetFootswitchAssignments* assignments,
                               SignalChainUiModel* signalChain, SongsManager* songs, LooperManager* looper,
                               SetlistsUiManager* setlists, Services services, ScenesManager* scenesManager,
                               DawModeManager* dawModeManager, GestureTiming timing = {}, QObject* parent = nullptr);
    ~FootswitchFunctionExecutor() override;

    Q_INVOKABLE void footswitchPressed(uint index);
    Q_INVOKABLE void footswitchHeld(uint index);
    Q_INVOKABLE void footswitchReleased(uint index);
    Q_INVOKABLE void footswitchTurned(uint index, int encoderAngle);
    Q_INVOKABLE void dualFootswitchPressed(uint index1, uint index2);
    Q_INVOKABLE void dualFootswitchHeld(uint index1, uint index2);

    // The device reports that a footswitch address changed state on its own: unless the first
    // function already has that state, the footswitch is executed as if pressed.
    void onFootswitchEffectsStateChanged(vlx::FootswitchAddress address, bool newIsActive);
    // The device asks for the next or previous song (in songs or setlist-songs mode).
    void onLoadNextSongReceived();
    void onLoadPrevSongReceived();

    // The press of an effect footswitch at assignment address 0 to 19.
    void executeEffectFootswitch(unsigned int address);
    // Switches off the active functions of `address` that belong to `group`.
    void deactivateLinkGroup(unsigned int address, vlx::LinkGroup group);
    // Performs one function as its kind and its (already updated) active state say.
    void executeFunction(const vlx::FootswitchFunction& record);
    // The active state of a function; false for no list or an empty place.
    bool isFunctionActive(unsigned int address, std::size_t functionIndex) const;

Q_SIGNALS:
    void tunerFunctionTriggered();
    void effectFootswitchHeld(uint index);
    void songPresetFootswitchHeld(uint index);

private:
    using TimePoint = GestureTiming::Clock::time_point;

    // True for 0 to 9; otherwise logs "Unexpected index (<index>) given to <method>()" critical.
    static bool checkIndex(uint index, const char* method);

    void bank(bool up);
    void loadPresetOfPlace(uint index);
    void loadSongPresetOfPlace(uint index);
    void navigateSongs(bool forward);
    void navigateSetlist(bool forward);
    void stepVolume(float step);
    void switchMode();
    void tunerCheck();
    void onSongLoadTimer();
    void onSetlistSongLoadTimer();

    void looperHold(uint index);
    void effectReleased(uint index);
    void executeSingleLooper();
    void switchNode(const std::string& groupId, const std::string& nodeId);
    void countNodes(const vlx::FootswitchFunction& record);

    FootswitchUiModel* ui_;
    PresetListNavigator* navigator_;
    PresetsProvider* presets_;
    PresetFootswitchAssignments* assignments_;
    SignalChainUiModel* signalChain_;
    SongsManager* songs_;
    LooperManager* looper_;
    SetlistsUiManager* setlists_;
    Services services_;
    ScenesManager* scenesManager_;
    DawModeManager* daw_;
    GestureTiming timing_;

    // On/off node entries ("<group>$<node>") switched by more than one function of one press.
    std::unordered_map<std::string, int> nodeUseCounts_;
    std::array<bool, kFootswitches> held_{};
    TimePoint lastPresetLoad_;
    TimePoint lastEffectPress_;
    bool exitHoldConsumed_ = false;
    int lastLinkGroup_ = 0;
    uint pendingSongSlot_ = 0;
    bool songResync_ = true;
    int pendingSetlistPosition_ = 0;
    bool setlistResync_ = true;
    std::optional<TimePoint> doubleTapStart_;
    bool doubleTapArmed_ = false;
    bool pressedInOverdub_ = false;

    std::unique_ptr<GestureTimer> bankUpRepeat_;
    std::unique_ptr<GestureTimer> bankDownRepeat_;
    std::unique_ptr<GestureTimer> volumeUpRepeat_;
    std::unique_ptr<GestureTimer> volumeDownRepeat_;
    std::unique_ptr<GestureTimer> songLoadTimer_;
    std::unique_ptr<GestureTimer> setlistSongLoadTimer_;
    std::unique_ptr<GestureTimer> undoAfterHold_;
    std::unique_ptr<GestureTimer> stopAfterHold_;
};
