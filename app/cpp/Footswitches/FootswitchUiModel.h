#pragma once

// What each of the ten on-screen footswitches does now, and the context it is derived from: the
// device's footswitch mode and layouts, the song and setlist modes, the looper page, the preset
// list the preset footswitches page through, the tap LED, the tuner and the looper state. The
// display updater reads it to fill the footswitch row; the gesture executor reads it to turn a
// press into an action and writes back the mode, the page, the looper page and a few flags.
//
// GUI thread only. Every connection the constructor makes is queued and the service
// subscriptions deliver queued as well, so all slots and callbacks run one at a time from the
// event loop, after the sender's call has returned; nothing is locked.

#include "ConnectionManager/ManagerInterfaces.h"

#include <array>
#include <cstddef>

#include <QObject>
#include <QString>
#include <QVariant>

#include "Core/ConnectionTypes.h"
#include "Core/EnumWrappers.h"
#include "Core/Selection.h"

class FootswitchUiSettings;
class PresetFootswitchAssignments;
class PresetListSelector;
class SetlistsUiManager;
class SignalChainUiModel;
class SongsManager;
class SongUiModel;
class TunerSettingsUiModel;

// What one footswitch does; the model's own enumeration, not shown to QML. The numbering is
// fixed (19 is unused and stays free).
enum class FootswitchType {
    None = 0,
    BankUp = 1,
    BankDown = 2,
    Preset = 3,
    Effect = 4,
    Mode = 5,
    TapTuner = 6,
    LooperVolumeUp = 7,
    LooperVolumeDown = 8,
    LooperUndo = 9,
    LooperHalfSpeed = 10,
    LooperReverse = 11,
    LooperRecDub = 12,
    LooperPlayStop = 13,
    LooperOneShot = 14,
    LooperExit = 15,
    SongPreset = 16,
    NextSong = 17,
    PrevSong = 18,
    NextSetlistSong = 20,
    PrevSetlistSong = 21,
    DawClick = 22,
    DawPreRoll = 23,
    DawPunchIn = 24,
    DawLoop = 25,
    DawExit = 26,
    DawReturnToZero = 27,
    DawStop = 28,
    DawPlay = 29,
    DawRecord = 30,
};

class FootswitchUiModel : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kFootswitches = 10;
    // The tap footswitch, the one `ftswDataChanged` names.
    static constexpr int kTapFootswitch = 9;

    // The device services the model subscribes to and sends song-preset loads through; all must
    // outlive the model.
    struct Services {
        IFootswitchSettingsManager* footswitchSettings = nullptr;
        ITapTempoManager* tapTempo = nullptr;
        ILooperManager* looper = nullptr;
        ISongsManager* songs = nullptr;
    };

    // Nothing is owned; every pointer must outlive the model. The connection manager's
    // preset-loaded, song-preset-assigned and setlist-songs events are wired to the slots by the
    // composition root, like the device model's favourite events.
    FootswitchUiModel(FootswitchUiSettings* footswitchSettings, TunerSettingsUiModel* tunerSettings,
                      PresetListSelector* presetListSelector, PresetFootswitchAssignments* assignments,
                      SongUiModel* activeSong, SetlistsUiManager* setlists, const Services& services,
                      SongsManager* songs, SignalChainUiModel* signalChain, QObject* parent = nullptr);

    // Per-footswitch readers. An index of 10 or more is refused with a critical log line and
    // answers None or 0, so a bad index never throws out of the model.
    FootswitchType footswitchType(std::size_t index) const;
    int presetPosition(std::size_t index) const;
    int songPresetPosition(std::size_t index) const;

    int presetsPerPage() const { return presetsPerPage_; }
    int songPresetsPerPage() const { return songPresetsPerPage_; }
    int presetsPageIndex() const { return presetsPageIndex_; }
    int songPresetsPageIndex() const { return songPresetsPageIndex_; }
    int presetListIndex() const { return presetListIndex_; }
    int songPresetListIndex() const { return songPresetListIndex_; }
    Selection::Choice loadedPresetType() const { return loadedPresetType_; }
    Selection::Choice selectedPresetType() const { return selectedPresetType_; }
    ModeLayout::Layout modeLayout() const { return modeLayout_; }
    PresetModeLayout::Layout presetModeLayout() const { return presetModeLayout_; }
    SongsModeLayout::Layout songsModeLayout() const { return songsModeLayout_; }
    EffectsModeLayout::Layout effectsModeLayout() const { return effectsModeLayout_; }
    SongsLabelDisplay::Display songsLabelDisplay() const { return songsLabelDisplay_; }
    FootswitchColors::Rgb defaultPresetFootswitchColor() const { return defaultPresetFootswitchColor_; }
    FootswitchColors::Rgb defaultPresetFootswitchColorInactive() const { return defaultPresetFootswitchColorInactive_; }
    TapLed::Value tapLed() const { return tapLed_; }
    float tapTempoBpm() const { return tapTempoBpm_; }
    bool tapLedPulsePending() const { return tapLedPulsePending_; }
    bool tunerActive() const { return tunerActive_; }
    bool closeTunerOnPresetLoad() const { return closeTunerOnPresetLoad_; }
    bool looperActivated() const { return looperActivated_; }
    const vlx::LooperData& looperData() const { return looperData_; }
    bool songsModeActive() const { return songsModeActive_; }
    bool setlistSongsModeActive() const { return setlistSongsModeActive_; }
    bool setlistsModeActive() const { return setlistsModeActive_; }
    bool nodeSelectionPopupActive() const { return nodeSelectionPopupActive_; }
    bool ignoreFSMode() const { return ignoreFSMode_; }
    bool hasLoadedPreset() const { return hasLoadedPreset_; }
    const LoadedPresetInfo& loadedPresetInfo() const { return loadedPresetInfo_; }
    bool singleLooperStopped() const { return singleLooperStopped_; }
    bool returnToEffectsAfterLoad() const { return returnToEffectsAfterLoad_; }

    // The current preset's own footswitch colours.
    FootswitchColors::Rgb presetFootswitchColorActive() const;
    FootswitchColors::Rgb presetFootswitchColorInactive() const;

    // The assignment address (0 to 19) of hardware footswitch `index`: the index itself in
    // preset mode, otherwise on the assignment page shown.
    unsigned int footswitchAddress(std::size_t index) const;
    // The functions list of that address, as a QVariant holding a FootswitchFunctionsList*.
    QVariant functionsListForFootswitch(std::size_t index) const;

    // Writers for the gesture executor; the page writers emit dataChanged only on a change.
    void setPresetsPageIndex(int pageIndex);
    void setSongPresetsPageIndex(int pageIndex);
    void setLooperActivated(bool activated);
    void setSingleLooperStopped(bool stopped);
    void setReturnToEffectsAfterLoad() { returnToEffectsAfterLoad_ = true; }
    // The display updater calls it once it has shown the pending tap pulse.
    void clearTapLedPulse() { tapLedPulsePending_ = false; }

    // Each returns false when the flag already had that value; otherwise stores it, recomputes
    // the types and emits dataChanged only when `updateDisplay` is set.
    Q_INVOKABLE bool setSongsModeActive(bool active, bool updateDisplay = true);
    Q_INVOKABLE bool setSetlistSongsModeActive(bool active, bool updateDisplay = true);
    Q_INVOKABLE bool setSetlistsModeActive(bool active, bool updateDisplay = true);
    Q_INVOKABLE void setSelectedPresetType(Selection::Choice type);
    Q_INVOKABLE void setNodeSelectionPopupActive(bool active) { nodeSelectionPopupActive_ = active; }
    Q_INVOKABLE void setIgnoreFSMode(bool active) { ignoreFSMode_ = active; }

Q_SIGNALS:
    void dataChanged();
    void ftswDataChanged(int indx);
    void looperActivatedChanged();
    void presetNameChanged(QString presetName);

public Q_SLOTS:
    void onPresetModeLayoutChanged(PresetModeLayout::Layout layout);
    void onSongsModeLayoutChanged(SongsModeLayout::Layout layout);
    void onSongsLabelDisplayChanged(SongsLabelDisplay::Display display);
    void onEffectsModeLayoutChanged(EffectsModeLayout::Layout layout);
    void onModeLayoutChanged(ModeLayout::Layout layout);
    void onTapLedChanged(TapLed::Value value);
    void onSongPresetAssignmentRequested(uint songSlot, uint songPresetSlot, uint userPresetSlot);
    void onSongPresetAssigned();
    void onSetlistsSongsReceived();
    void onDefaultPresetFootswitchColorChanged(FootswitchColors::Rgb color);
    void onDefaultPresetFootswitchColorInactiveChanged(FootswitchColors::Rgb color);
    void onCloseTunerOnPresetLoadChanged(bool close);
    void onFtswAssignmentsChanged();
    void onFtswAssignmentsPageIndexChanged(uint pageIndex);
    void onTunerActiveChanged(bool active);
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);
    void onFavoritePresetsListChanged();
    void onSongLoaded(uint slot, bool partially);
    void onPresetNameChanged(QString presetName);
    void onPresetFootswitchColorsChanged();

private:
    // True for 0 to 9; otherwise logs "Unexpected index (<index>) given to <method>()" critical.
    static bool checkIndex(std::size_t index, const char* method);
    // Nothing reported yet: all zero but the position, post-instrument.
    static vlx::LooperData initialLooperData() {
        vlx::LooperData data;
        data.volume = 0.0f;
        data.position = vlx::BVSLooperPosition::InstrumentPost;
        return data;
    }

    void updateFootswitchTypes(bool notify);
    void updatePageIndices();
    void updateListIndex(Selection::Choice listType, int displayIndex);
    bool songListActive() const { return songsModeActive_ || setlistSongsModeActive_; }

    PresetListSelector* presetListSelector_;
    PresetFootswitchAssignments* assignments_;
    SetlistsUiManager* setlists_;
    Services services_;
    SongsManager* songs_;
    SignalChainUiModel* signalChain_;

    std::array<FootswitchType, kFootswitches> types_{};
    std::array<int, kFootswitches> presetPositions_{};
    std::array<int, kFootswitches> songPresetPositions_{};
    ModeLayout::Layout modeLayout_ = ModeLayout::Preset;
    LoadedPresetInfo loadedPresetInfo_;
    PresetModeLayout::Layout presetModeLayout_ = PresetModeLayout::SixPresets;
    SongsModeLayout::Layout songsModeLayout_ = SongsModeLayout::SixPresetsLowerLeft;
    SongsLabelDisplay::Display songsLabelDisplay_ = SongsLabelDisplay::LabelAndPreset;
    EffectsModeLayout::Layout effectsModeLayout_ = EffectsModeLayout::EightEffects;
    FootswitchColors::Rgb defaultPresetFootswitchColor_ = FootswitchColors::BlueFull;
    FootswitchColors::Rgb defaultPresetFootswitchColorInactive_ = FootswitchColors::Off;
    int presetsPerPage_ = 0;
    int songPresetsPerPage_ = 0;
    int presetListIndex_ = 0;
    int songPresetListIndex_ = 0;
    int presetsPageIndex_ = 0;
    int songPresetsPageIndex_ = 0;
    Selection::Choice loadedPresetType_ = Selection::My;
    Selection::Choice selectedPresetType_ = Selection::Undefined;
    TapLed::Value tapLed_ = TapLed::Off;
    float tapTempoBpm_ = 0.0f;
    bool tapLedPulsePending_ = false;
    bool tunerActive_ = false;
    bool looperActivated_ = false;
    bool songsModeActive_ = false;
    bool setlistSongsModeActive_ = false;
    bool setlistsModeActive_ = false;
    vlx::LooperData looperData_ = initialLooperData();
    bool returnToEffectsAfterLoad_ = false;
    bool hasLoadedPreset_ = false;
    bool nodeSelectionPopupActive_ = false;
    bool ignoreFSMode_ = false;
    bool singleLooperStopped_ = false;
    bool closeTunerOnPresetLoad_ = true;
};
