/*
 * Holds what each of the ten footswitches does now and which preset place it shows. Settings,
 * preset, song and looper events store their input here, and most then go through
 * updateFootswitchTypes, which works out the type table afresh from the stored modes and layouts
 * and emits dataChanged. Page indices are derived from list indices by division, so a change of
 * list or layout updates them before the types. The song and setlist flags must be set before the
 * list index, because they decide whether the song or the preset index is written.
 */
#include "Footswitches/FootswitchUiModel.h"

#include <string>

#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Logging/AppLogger.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "Presets/PresetListSelector.h"
#include "Presets/PresetsModel.h"
#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "SettingsPages/TunerSettingsUiModel.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongUiModel.h"
#include "Songs/SongsManager.h"

namespace {

using Type = FootswitchType;
using Types = std::array<FootswitchType, FootswitchUiModel::kFootswitches>;
using Positions = std::array<int, FootswitchUiModel::kFootswitches>;

// The tab numbers of a preset-loaded event.
constexpr int kSongsTab = 5;
constexpr int kSetlistsTab = 6;

// The array order is the footswitch index: 0 to 4 are the upper row, 5 to 9 the lower. The exit
// sits at index 4, where the other pages have the mode footswitch, and TapTuner stays at 9.
const Types kLooperPage{Type::LooperVolumeUp,  Type::LooperUndo,   Type::LooperHalfSpeed,
                        Type::LooperReverse,   Type::LooperExit,   Type::LooperVolumeDown,
                        Type::LooperRecDub,    Type::LooperPlayStop, Type::LooperOneShot,
                        Type::TapTuner};
const Types kDawPage{Type::DawClick,        Type::DawPreRoll, Type::DawPunchIn, Type::DawLoop,   Type::DawExit,
                     Type::DawReturnToZero, Type::DawStop,    Type::DawPlay,    Type::DawRecord, Type::TapTuner};

// The six places of the middle of both rows, and each row's three.
constexpr std::array<std::size_t, 6> kMiddlePlaces{1, 2, 3, 6, 7, 8};
constexpr std::array<std::size_t, 3> kUpperPlaces{1, 2, 3};
constexpr std::array<std::size_t, 3> kLowerPlaces{6, 7, 8};

// Page geometry: how many presets a page holds and which place of the page each footswitch
// shows. The lower row comes first on a six-preset page.
struct PageGeometry {
    int perPage;
    Positions positions;
};
// Footswitches 6, 7, 8 show places 0, 1, 2 and footswitches 1, 2, 3 show 3, 4, 5. The 0 at indices
// 0, 4, 5 and 9 is a filler, so a position means something only when the type at that index is a
// preset type.
constexpr PageGeometry kSixPresets{6, {0, 3, 4, 5, 0, 0, 0, 1, 2, 0}};
constexpr PageGeometry kLowerThreePresets{3, {0, 0, 0, 0, 0, 0, 0, 1, 2, 0}};
constexpr PageGeometry kUpperThreePresets{3, {0, 0, 1, 2, 0, 0, 0, 0, 0, 0}};

// Returns a pointer to a constant table, or null for a layout it does not know; the caller then
// keeps the geometry it had.
const PageGeometry* presetGeometry(PresetModeLayout::Layout layout) {
    switch (layout) {
    case PresetModeLayout::SixPresets:
        return &kSixPresets;
    case PresetModeLayout::ThreeEffectsThreePresets:
        return &kLowerThreePresets;
    case PresetModeLayout::ThreePresetsThreeEffects:
        return &kUpperThreePresets;
    default:
        return nullptr;
    }
}

// The Off, LowerLeft and UpperLeft variants of a layout place the presets alike, so they share one
// geometry.
const PageGeometry* songPresetGeometry(SongsModeLayout::Layout layout) {
    switch (layout) {
    case SongsModeLayout::SixPresetsOff:
    case SongsModeLayout::SixPresetsLowerLeft:
    case SongsModeLayout::SixPresetsUpperLeft:
        return &kSixPresets;
    case SongsModeLayout::ThreeEffectsThreePresetsOff:
    case SongsModeLayout::ThreeEffectsThreePresetsLowerLeft:
        return &kLowerThreePresets;
    case SongsModeLayout::ThreePresetsThreeEffectsOff:
    case SongsModeLayout::ThreePresetsThreeEffectsUpperLeft:
        return &kUpperThreePresets;
    default:
        return nullptr;
    }
}

template <std::size_t N> void assign(Types& types, const std::array<std::size_t, N>& places, Type type) {
    for (const std::size_t place : places) {
        types[place] = type;
    }
}

// Songs and setlists have no preset list of their own here: their tabs, 5 and 6, use the My list
// like tab 1. An unknown tab is logged and treated the same way.
Selection::Choice choiceOfTab(int tab) {
    switch (tab) {
    case 1:
    case kSongsTab:
    case kSetlistsTab:
        return Selection::My;
    case 2:
        return Selection::Favorite;
    case 3:
        return Selection::Cloud;
    case 4:
        return Selection::Factory;
    default:
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::info,
                                  "Unhandled enum: using Selection::Choice::My");
        return Selection::My;
    }
}

} // namespace

FootswitchUiModel::FootswitchUiModel(FootswitchUiSettings* footswitchSettings, TunerSettingsUiModel* tunerSettings,
                                     PresetListSelector* presetListSelector, PresetFootswitchAssignments* assignments,
                                     SongUiModel* activeSong, SetlistsUiManager* setlists, const Services& services,
                                     SongsManager* songs, SignalChainUiModel* signalChain, QObject* parent)
    : QObject(parent),
      presetListSelector_(presetListSelector),
      assignments_(assignments),
      setlists_(setlists),
      services_(services),
      songs_(songs),
      signalChain_(signalChain) {
    // Qt must know these enum types before it can copy them as arguments of the queued connections
    // made below.
    qRegisterMetaType<SongsLabelDisplay::Display>();
    qRegisterMetaType<EffectsModeLayout::Layout>();
    qRegisterMetaType<ModeLayout::Layout>();
    qRegisterMetaType<PresetModeLayout::Layout>();
    qRegisterMetaType<SongsModeLayout::Layout>();

    // Queued delivery means a handler runs from the event loop after the emitter has returned, so
    // between a settings change and its handler this model still shows the old state.
    const auto queued = Qt::QueuedConnection;
    using Self = FootswitchUiModel;
    connect(footswitchSettings, &FootswitchUiSettings::presetModeLayoutChanged, this, &Self::onPresetModeLayoutChanged,
            queued);
    connect(footswitchSettings, &FootswitchUiSettings::defaultPresetColorChanged, this,
            &Self::onDefaultPresetFootswitchColorChanged, queued);
    connect(footswitchSettings, &FootswitchUiSettings::defaultPresetColorInactiveChanged, this,
            &Self::onDefaultPresetFootswitchColorInactiveChanged, queued);
    // Connects to the settings model that is current during construction, so the signal chain must
    // already have one.
    connect(signalChain->currentPresetSettingsModel(), &PresetSettingsUiModel::presetFootswitchColorsChanged, this,
            &Self::onPresetFootswitchColorsChanged, queued);
    connect(footswitchSettings, &FootswitchUiSettings::songsModeLayoutChanged, this, &Self::onSongsModeLayoutChanged,
            queued);
    connect(footswitchSettings, &FootswitchUiSettings::songsLabelDisplayChanged, this,
            &Self::onSongsLabelDisplayChanged, queued);
    connect(footswitchSettings, &FootswitchUiSettings::effectsModeLayoutChanged, this,
            &Self::onEffectsModeLayoutChanged, queued);
    connect(footswitchSettings, &FootswitchUiSettings::modeLayoutChanged, this, &Self::onModeLayoutChanged, queued);
    connect(footswitchSettings, &FootswitchUiSettings::closeTunerOnPresetLoadChanged, this,
            &Self::onCloseTunerOnPresetLoadChanged, queued);
    connect(assignments, &PresetFootswitchAssignments::assignmentsChanged, this, &Self::onFtswAssignmentsChanged,
            queued);
    connect(assignments, &PresetFootswitchAssignments::pageIndexChanged, this,
            &Self::onFtswAssignmentsPageIndexChanged, queued);
    connect(tunerSettings, &TunerSettingsUiModel::activeChanged, this, &Self::onTunerActiveChanged, queued);
    connect(activeSong, &SongUiModel::assignmentRequested, this, &Self::onSongPresetAssignmentRequested, queued);
    connect(songs, &SongsManager::songLoaded, this, &Self::onSongLoaded, queued);
    connect(signalChain, &SignalChainUiModel::presetNameChanged, this, &Self::onPresetNameChanged, queued);

    // A device value without a page value leaves the stored setting as it was. The signal is sent
    // in either case and names one footswitch, so the others need no refresh.
    services_.footswitchSettings->subscribeTapLedChanged(this, [this](vlx::GlobalSettings::TapLed deviceValue) {
        if (const auto value =
                settings_pages::pageValueOf(constant_tables::tapLedByDeviceValue, deviceValue, "Tap LED")) {
            tapLed_ = *value;
        }
        Q_EMIT ftswDataChanged(kTapFootswitch);
    });
    services_.tapTempo->subscribeTapTempoBpmChanged(this, [this](float bpm) {
        tapTempoBpm_ = bpm;
        // In momentary mode a new tempo asks for one LED pulse; the flag stays set until something
        // takes it.
        if (tapLed_ == TapLed::Momentary) {
            tapLedPulsePending_ = true;
        }
        Q_EMIT ftswDataChanged(kTapFootswitch);
    });
    services_.looper->subscribeLooperDataChanged(this, [this](vlx::LooperData data) {
        looperData_ = data;
        Q_EMIT dataChanged();
    });
    // Stored only: the types follow at the next recomputation. A device value without a layout
    // keeps the stored one.
    services_.footswitchSettings->subscribeEffectsModeLayoutChanged(
        this, [this](vlx::GlobalSettings::EffectsFootswitchModeLayout deviceValue) {
            if (const auto value = settings_pages::pageValueOf(constant_tables::effectsModeLayoutByDeviceValue,
                                                               deviceValue, "Effects footswitch layout")) {
                effectsModeLayout_ = *value;
            }
        });
}

bool FootswitchUiModel::checkIndex(std::size_t index, const char* method) {
    // Must precede array access, since operator[] does not check. The index is unsigned, so a
    // negative number passed in becomes huge and is rejected by this one comparison.
    if (index < kFootswitches) {
        return true;
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                              "Unexpected index (" + std::to_string(index) + ") given to " + method + "()");
    return false;
}

FootswitchType FootswitchUiModel::footswitchType(std::size_t index) const {
    return checkIndex(index, "footswitchType") ? types_[index] : FootswitchType::None;
}

int FootswitchUiModel::presetPosition(std::size_t index) const {
    // The 0 returned for a bad index is also a valid place, so it cannot serve as an error sign.
    return checkIndex(index, "presetPosition") ? presetPositions_[index] : 0;
}

int FootswitchUiModel::songPresetPosition(std::size_t index) const {
    return checkIndex(index, "songPresetPosition") ? songPresetPositions_[index] : 0;
}

FootswitchColors::Rgb FootswitchUiModel::presetFootswitchColorActive() const {
    // Read from the current preset's settings on each call and not cached here;
    // onPresetFootswitchColorsChanged therefore just has to emit dataChanged.
    return signalChain_->currentPresetSettingsModel()->presetFootswitchActiveColor();
}

FootswitchColors::Rgb FootswitchUiModel::presetFootswitchColorInactive() const {
    return signalChain_->currentPresetSettingsModel()->presetFootswitchInactiveColor();
}

unsigned int FootswitchUiModel::footswitchAddress(std::size_t index) const {
    const auto hardware = static_cast<unsigned int>(index);
    // In preset mode the assignment page is ignored and footswitch 3 is address 3. In the other
    // modes the page is added: on page 1 it is 3 + kListsPerPage. The index is not checked here.
    if (modeLayout_ == ModeLayout::Preset) {
        return hardware;
    }
    return hardware + static_cast<unsigned int>(PresetFootswitchAssignments::kListsPerPage) * assignments_->pageIndex();
}

QVariant FootswitchUiModel::functionsListForFootswitch(std::size_t index) const {
    return assignments_->getFunctionsList(footswitchAddress(index));
}

void FootswitchUiModel::setPresetsPageIndex(int pageIndex) {
    if (pageIndex != presetsPageIndex_) {
        // Taken as given, without a range check, so the caller has to keep it within the list. The
        // next full preset load or layout change derives it again from the list index.
        presetsPageIndex_ = pageIndex;
        Q_EMIT dataChanged();
    }
}

void FootswitchUiModel::setSongPresetsPageIndex(int pageIndex) {
    if (pageIndex != songPresetsPageIndex_) {
        songPresetsPageIndex_ = pageIndex;
        Q_EMIT dataChanged();
    }
}

void FootswitchUiModel::setLooperActivated(bool activated) {
    // There is no test for an unchanged value, so both signals go out on every call.
    // looperActivatedChanged comes before the types are recomputed: a directly connected listener
    // still reads the old types and should wait for dataChanged.
    looperActivated_ = activated;
    Q_EMIT looperActivatedChanged();
    updateFootswitchTypes(true);
}

void FootswitchUiModel::setSingleLooperStopped(bool stopped) {
    singleLooperStopped_ = stopped;
    // Clearing the flag is silent; the executor does that on the tap that starts recording again,
    // where the looper's own data change brings the refresh.
    if (stopped) {
        Q_EMIT dataChanged();
    }
}

// Returns whether the flag changed. With updateDisplay false the types are recomputed but no
// signal is sent, which lets a caller change several flags and notify once. The other two mode
// flags are not touched, so the caller has to clear them.
bool FootswitchUiModel::setSongsModeActive(bool active, bool updateDisplay) {
    if (active == songsModeActive_) {
        return false;
    }
    songsModeActive_ = active;
    updateFootswitchTypes(updateDisplay);
    return true;
}

bool FootswitchUiModel::setSetlistSongsModeActive(bool active, bool updateDisplay) {
    if (active == setlistSongsModeActive_) {
        return false;
    }
    setlistSongsModeActive_ = active;
    updateFootswitchTypes(updateDisplay);
    return true;
}

// With this flag set in preset mode, eight of the ten footswitches become None, leaving the mode
// and tap-tuner ones.
bool FootswitchUiModel::setSetlistsModeActive(bool active, bool updateDisplay) {
    if (active == setlistsModeActive_) {
        return false;
    }
    setlistsModeActive_ = active;
    updateFootswitchTypes(updateDisplay);
    return true;
}

// Changes the list being browsed; loadedPresetType_ keeps naming the list of the loaded preset.
// The loaded slot is looked up in the new list, and the index, the pages and the types follow in
// that order because each depends on the one before.
void FootswitchUiModel::setSelectedPresetType(Selection::Choice type) {
    if (type == selectedPresetType_) {
        return;
    }
    selectedPresetType_ = type;
    updateListIndex(type, static_cast<int>(loadedPresetInfo_.presetSlot));
    updatePageIndices();
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onPresetModeLayoutChanged(PresetModeLayout::Layout layout) {
    presetModeLayout_ = layout;
    // A layout without geometry keeps the previous page size and positions.
    if (const PageGeometry* geometry = presetGeometry(layout)) {
        presetsPerPage_ = geometry->perPage;
        presetPositions_ = geometry->positions;
    }
    if (presetsPerPage_ != 0) {
        // Keeps the current preset on the visible page when the page size changes: list index 8 is
        // on page 8 / 6 = 1 with six presets and on page 8 / 3 = 2 with three.
        presetsPageIndex_ = presetListIndex_ / presetsPerPage_;
    }
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onSongsModeLayoutChanged(SongsModeLayout::Layout layout) {
    songsModeLayout_ = layout;
    if (const PageGeometry* geometry = songPresetGeometry(layout)) {
        songPresetsPerPage_ = geometry->perPage;
        songPresetPositions_ = geometry->positions;
    }
    // The page size can still be 0 when no layout with a geometry has arrived, and the division
    // needs this guard.
    if (songPresetsPerPage_ != 0) {
        songPresetsPageIndex_ = songPresetListIndex_ / songPresetsPerPage_;
    }
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onSongsLabelDisplayChanged(SongsLabelDisplay::Display display) {
    songsLabelDisplay_ = display;
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onEffectsModeLayoutChanged(EffectsModeLayout::Layout layout) {
    effectsModeLayout_ = layout;
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onModeLayoutChanged(ModeLayout::Layout layout) {
    if (layout == modeLayout_) {
        return;
    }
    modeLayout_ = layout;
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onTapLedChanged(TapLed::Value value) {
    tapLed_ = value;
    Q_EMIT ftswDataChanged(kTapFootswitch);
}

void FootswitchUiModel::onSongPresetAssignmentRequested(uint songSlot, uint songPresetSlot, uint userPresetSlot) {
    // With a setlist active the device also needs to know which setlist and which song of it is
    // meant; otherwise the song slot is enough.
    if (songs_->setlistActive()) {
        SetlistModel* setlist = setlists_->currSetlist();
        if (setlist == nullptr) {
            return;
        }
        // The list indices count from 0 and the device slots from 1, so index 0 is sent as slot 1.
        // The song, song preset and user preset slots arrive as device slots and go out unchanged.
        services_.songs->loadSetlistSongPreset(
            vlx::SetlistSlotIndex{static_cast<std::uint32_t>(setlists_->currSetlistIndex() + 1)},
            vlx::SetlistSongSlotIndex{static_cast<std::uint32_t>(setlist->currSongIndex() + 1)},
            vlx::SongSlotIndex{songSlot}, vlx::SongPresetSlotIndex{songPresetSlot},
            vlx::UserPresetSlotIndex{userPresetSlot});
        return;
    }
    services_.songs->loadSongPreset(vlx::SongSlotIndex{songSlot}, vlx::SongPresetSlotIndex{songPresetSlot},
                                    vlx::UserPresetSlotIndex{userPresetSlot});
}

void FootswitchUiModel::onSongPresetAssigned() {
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onSetlistsSongsReceived() {
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onDefaultPresetFootswitchColorChanged(FootswitchColors::Rgb color) {
    defaultPresetFootswitchColor_ = color;
    Q_EMIT dataChanged();
}

void FootswitchUiModel::onDefaultPresetFootswitchColorInactiveChanged(FootswitchColors::Rgb color) {
    defaultPresetFootswitchColorInactive_ = color;
    Q_EMIT dataChanged();
}

void FootswitchUiModel::onCloseTunerOnPresetLoadChanged(bool close) {
    closeTunerOnPresetLoad_ = close;
}

void FootswitchUiModel::onFtswAssignmentsChanged() {
    Q_EMIT dataChanged();
}

// The argument is unused because footswitchAddress reads the page from the assignments itself. In
// preset mode addresses do not depend on the page, so no refresh is needed.
void FootswitchUiModel::onFtswAssignmentsPageIndexChanged(uint) {
    if (modeLayout_ == ModeLayout::Effect) {
        Q_EMIT dataChanged();
    }
}

void FootswitchUiModel::onTunerActiveChanged(bool active) {
    tunerActive_ = active;
    Q_EMIT dataChanged();
}

void FootswitchUiModel::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    // Kept for partial loads too, although nothing else follows from them: modes, pages and types
    // wait for the full load.
    loadedPresetInfo_ = loadedPresetInfo;
    if (loadedPresetInfo.partially) {
        return;
    }
    const int tab = static_cast<int>(loadedPresetInfo.tabType);
    // Slot 0 means none. On the setlists tab, setlist slot 2 with song slot 3 is a song within a
    // setlist, while setlist slot 2 with song slot 0 is the setlist itself.
    const bool inSetlistSong = loadedPresetInfo.setlistSlot > 0 && loadedPresetInfo.setlistSongSlot > 0;
    // A sync event sets all three flags from the tab, so at most one of them ends up true.
    if (loadedPresetInfo.sync) {
        songsModeActive_ = tab == kSongsTab;
        setlistSongsModeActive_ = tab == kSetlistsTab && inSetlistSong;
        setlistsModeActive_ = tab == kSetlistsTab && !inSetlistSong;
    } else if (tab == kSetlistsTab && setlistSongsModeActive_) {
        songsModeActive_ = false;
        setlistSongsModeActive_ = inSetlistSong;
        setlistsModeActive_ = !inSetlistSong;
    }

    const Selection::Choice choice = choiceOfTab(tab);
    loadedPresetType_ = choice;
    selectedPresetType_ = choice;
    // Has to follow the flags above, since they select whether the song or the preset index is
    // written. The page indices are then derived from the result.
    updateListIndex(choice, static_cast<int>(loadedPresetInfo.presetSlot));
    updatePageIndices();

    if (tapLed_ == TapLed::Momentary) {
        tapLedPulsePending_ = true;
    }
    // A one-time request: the load was made from preset mode on the way back to the effects page.
    // The mode is changed before the types are computed, so one refresh shows both.
    if (returnToEffectsAfterLoad_) {
        modeLayout_ = ModeLayout::Effect;
        returnToEffectsAfterLoad_ = false;
    }
    hasLoadedPreset_ = true;
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onFavoritePresetsListChanged() {
    // Editing the favourites can move the loaded preset within that list, which changes its index
    // and page. Other lists keep their order, so there is nothing to do while one of them is
    // selected.
    if (selectedPresetType_ != Selection::Favorite) {
        return;
    }
    updateListIndex(Selection::Favorite, static_cast<int>(loadedPresetInfo_.presetSlot));
    updatePageIndices();
    updateFootswitchTypes(true);
}

void FootswitchUiModel::onSongLoaded(uint, bool partially) {
    // A partial load is followed by a full one when song stepping pauses, and the types are
    // recomputed then.
    if (!partially) {
        updateFootswitchTypes(true);
    }
}

void FootswitchUiModel::onPresetNameChanged(QString presetName) {
    Q_EMIT presetNameChanged(presetName);
}

void FootswitchUiModel::onPresetFootswitchColorsChanged() {
    Q_EMIT dataChanged();
}

void FootswitchUiModel::updatePageIndices() {
    if (presetsPerPage_ != 0) {
        presetsPageIndex_ = presetListIndex_ / presetsPerPage_;
    }
    // Preset and song pages are kept apart, since their layouts may differ. Integer division gives
    // the page: index 7 with six per page is page 1, and 7 % 6 = 1 is its place there.
    if (songPresetsPerPage_ != 0) {
        songPresetsPageIndex_ = songPresetListIndex_ / songPresetsPerPage_;
    }
}

// The display index is the preset slot, which can differ from the row in a list. One of two
// indices receives the row, so leaving songs mode finds the preset list where it was. Without a
// list both stay unchanged.
void FootswitchUiModel::updateListIndex(Selection::Choice listType, int displayIndex) {
    PresetsModel* list = presetListSelector_->getPresetsModel(listType);
    if (list == nullptr) {
        return;
    }
    const int listIndex = list->getListIndexByDisplayIndex(displayIndex);
    (songListActive() ? songPresetListIndex_ : presetListIndex_) = listIndex;
}

void FootswitchUiModel::updateFootswitchTypes(bool notify) {
    Types& t = types_;
    // The order of these tests is the priority: the looper page covers everything, then the bare
    // setlist in preset mode, then the DAW page, then the normal pages.
    if (looperActivated_) {
        t = kLooperPage;
    } else if (setlistsModeActive_ && modeLayout_ == ModeLayout::Preset) {
        t.fill(Type::None);
        t[4] = Type::Mode;
        t[9] = Type::TapTuner;
    } else if (modeLayout_ == ModeLayout::Daw) {
        t = kDawPage;
    } else {
        // Starting values for the corners. The modes below may replace 0 and 5, but 4 and 9 keep
        // Mode and TapTuner on all the normal pages.
        t[0] = Type::BankUp;
        t[4] = Type::Mode;
        t[5] = Type::BankDown;
        t[9] = Type::TapTuner;
        switch (modeLayout_) {
        case ModeLayout::Effect:
            assign(t, kMiddlePlaces, Type::Effect);
            // Eight effects take the two left footswitches as well, so this layout comes before
            // the song modes and leaves no song navigation on the page.
            if (effectsModeLayout_ == EffectsModeLayout::EightEffects) {
                t[0] = t[5] = Type::Effect;
            } else if (songsModeActive_) {
                t[0] = Type::PrevSong;
                t[5] = Type::NextSong;
            } else if (setlistSongsModeActive_) {
                t[0] = Type::PrevSetlistSong;
                t[5] = Type::NextSetlistSong;
            } else if (setlistsModeActive_) {
                t[0] = t[5] = Type::None;
            }
            break;
        case ModeLayout::Preset:
            if (!songListActive()) {
                // All six middle places become presets first; a mixed layout then overwrites one
                // row, so these two steps cannot be swapped.
                assign(t, kMiddlePlaces, Type::Preset);
                if (presetModeLayout_ == PresetModeLayout::ThreeEffectsThreePresets) {
                    assign(t, kUpperPlaces, Type::Effect);
                } else if (presetModeLayout_ == PresetModeLayout::ThreePresetsThreeEffects) {
                    assign(t, kLowerPlaces, Type::Effect);
                }
            } else {
                // The upper left steps back and the lower left forward, as on the effects page.
                // The setlist flag is tested alone, so it wins if the songs flag is set too.
                t[0] = setlistSongsModeActive_ ? Type::PrevSetlistSong : Type::PrevSong;
                t[5] = setlistSongsModeActive_ ? Type::NextSetlistSong : Type::NextSong;
                assign(t, kMiddlePlaces, Type::SongPreset);
                // The Off, LowerLeft and UpperLeft variants give the same types; the six-preset
                // layouts fall to the default and keep all six song presets.
                switch (songsModeLayout_) {
                case SongsModeLayout::ThreeEffectsThreePresetsOff:
                case SongsModeLayout::ThreeEffectsThreePresetsLowerLeft:
                    assign(t, kUpperPlaces, Type::Effect);
                    break;
                case SongsModeLayout::ThreePresetsThreeEffectsOff:
                case SongsModeLayout::ThreePresetsThreeEffectsUpperLeft:
                    assign(t, kLowerPlaces, Type::Effect);
                    break;
                default:
                    break;
                }
            }
            break;
        default: // Unknown: the middle places keep their types
            break;
        }
    }
    // Emitted after the table is complete, so a directly connected listener does not see a
    // half-built page.
    if (notify) {
        Q_EMIT dataChanged();
    }
}
