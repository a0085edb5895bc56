// The gesture half of the executor: the entry points, bank and preset places, songs and setlist
// navigation, the looper page, the tuner and tap, the mode footswitch and the DAW page.

#include "Footswitches/FootswitchFunctionExecutor.h"

#include <cmath>
#include <string>

#include "Device/DawModeManager.h"
#include "Footswitches/FootswitchUiModel.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Logging/AppLogger.h"
#include "Looper/LooperManager.h"
#include "Presets/PresetListNavigator.h"
#include "Presets/PresetsProvider.h"
#include "Songs/SetlistModels.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongUiModel.h"
#include "Songs/SongsListModel.h"
#include "Songs/SongsManager.h"

namespace {

using Type = FootswitchType;

// The song-preset place of each footswitch of the song page (footswitches 0, 4, 5 and 9 hold none).
constexpr std::array<int, FootswitchFunctionExecutor::kFootswitches> kSongPresetPlace{0, 0, 1, 2, 0, 0, 3, 4, 5, 0};

} // namespace

// The pointers are stored as given, without a null check. `ui_`, `services_.songs` and the timer
// factory are used in this body already, so they must be valid at construction. The timer
// callbacks capture `this`, and the later ones reach `looper_` through it. A `timing` that lacks
// either of its two functions is replaced as a whole by the real one.
FootswitchFunctionExecutor::FootswitchFunctionExecutor(
    FootswitchUiModel* footswitchUiModel, PresetListNavigator* presetListNavigator, PresetsProvider* presetsProvider,
    PresetFootswitchAssignments* assignments, SignalChainUiModel* signalChain, SongsManager* songs,
    LooperManager* looper, SetlistsUiManager* setlists, Services services, ScenesManager* scenesManager,
    DawModeManager* dawModeManager, GestureTiming timing, QObject* parent)
    : QObject(parent),
      ui_(footswitchUiModel),
      navigator_(presetListNavigator),
      presets_(presetsProvider),
      assignments_(assignments),
      signalChain_(signalChain),
      songs_(songs),
      looper_(looper),
      setlists_(setlists),
      services_(std::move(services)),
      scenesManager_(scenesManager),
      daw_(dawModeManager),
      timing_(timing.makeTimer && timing.now ? std::move(timing) : GestureTiming::real()) {
    // Both timestamps start at construction time, so an elapsed time measured before the first
    // preset load or effect press counts from here.
    lastPresetLoad_ = timing_.now();
    lastEffectPress_ = lastPresetLoad_;

    // Wraps a member function without arguments as a timer action. The bank and volume timers are
    // built directly because their actions need an argument.
    const auto make = [this](bool repeating, void (FootswitchFunctionExecutor::*action)()) {
        return timing_.makeTimer(repeating, [this, action] { (this->*action)(); });
    };
    bankUpRepeat_ = timing_.makeTimer(true, [this] { bank(true); });
    bankDownRepeat_ = timing_.makeTimer(true, [this] { bank(false); });
    volumeUpRepeat_ = timing_.makeTimer(true, [this] { stepVolume(kVolumeStep); });
    volumeDownRepeat_ = timing_.makeTimer(true, [this] { stepVolume(-kVolumeStep); });
    songLoadTimer_ = make(false, &FootswitchFunctionExecutor::onSongLoadTimer);
    setlistSongLoadTimer_ = make(false, &FootswitchFunctionExecutor::onSetlistSongLoadTimer);
    undoAfterHold_ = timing_.makeTimer(false, [this] { looper_->undo(); });
    stopAfterHold_ = timing_.makeTimer(false, [this] {
        ui_->setSingleLooperStopped(true);
        looper_->playStop();
    });

    // Opening or closing the looper page ends every auto-repeat.
    for (GestureTimer* repeat : {bankUpRepeat_.get(), bankDownRepeat_.get(), volumeUpRepeat_.get(),
                                 volumeDownRepeat_.get()}) {
        // Without this a repeat could run on: the release looks up the type the footswitch has by
        // then, and after a layout change that may no longer be the bank or volume type whose case
        // stops the timer. The lambda ignores the new value, so opening and closing both stop it.
        connect(ui_, &FootswitchUiModel::looperActivatedChanged, this, [repeat] { repeat->stop(); });
    }

    // A received song preset list marks the navigation for resync, so the next song step starts
    // from the active song's slot and not from the slot remembered from earlier steps.
    services_.songs->subscribeSongPresetListReceived(this, [this](unsigned int songSlot, const vlx::SongPresetList&) {
        pendingSongSlot_ = songSlot;
        songResync_ = true;
    });
}

FootswitchFunctionExecutor::~FootswitchFunctionExecutor() = default;

// Guards the arrays indexed by footswitch, such as `held_`, before any use. The index is unsigned,
// so a negative value passed by a caller wraps to a huge one and is refused here too.
bool FootswitchFunctionExecutor::checkIndex(uint index, const char* method) {
    if (index < kFootswitches) {
        return true;
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                              "Unexpected index (" + std::to_string(index) + ") given to " + method + "()");
    return false;
}

// Runs the action that belongs to the press itself. Hold and release look the type up again, so a
// press that changes the layout also changes what its own release means.
void FootswitchFunctionExecutor::footswitchPressed(uint index) {
    if (!checkIndex(index, "footswitchPressed")) {
        return;
    }
    switch (ui_->footswitchType(index)) {
    case Type::BankUp:
        // The press turns one page at once. A hold adds the repeat timer on top, and the release
        // only stops it.
        bank(true);
        break;
    case Type::BankDown:
        bank(false);
        break;
    case Type::Preset:
        loadPresetOfPlace(index);
        break;
    case Type::Effect:
        executeEffectFootswitch(ui_->footswitchAddress(index));
        break;
    case Type::LooperVolumeUp:
        stepVolume(kVolumeStep);
        break;
    case Type::LooperVolumeDown:
        stepVolume(-kVolumeStep);
        break;
    case Type::LooperUndo:
        looper_->undo();
        tunerCheck();
        break;
    case Type::LooperHalfSpeed:
        looper_->halfSpeedToggle();
        tunerCheck();
        break;
    case Type::LooperReverse:
        looper_->fwdRwdToggle();
        tunerCheck();
        break;
    case Type::LooperRecDub:
        looper_->recDub();
        tunerCheck();
        break;
    case Type::LooperPlayStop:
        looper_->playStop();
        tunerCheck();
        break;
    case Type::LooperOneShot:
        looper_->oneShot();
        tunerCheck();
        break;
    case Type::SongPreset:
        loadSongPresetOfPlace(index);
        break;
    case Type::NextSong:
    case Type::PrevSong:
        navigateSongs(ui_->footswitchType(index) == Type::NextSong);
        break;
    case Type::NextSetlistSong:
    case Type::PrevSetlistSong:
        navigateSetlist(ui_->footswitchType(index) == Type::NextSetlistSong);
        break;
    case Type::DawClick:
        daw_->sendDawClick();
        break;
    case Type::DawPreRoll:
        daw_->sendDawPreRoll();
        break;
    case Type::DawPunchIn:
        daw_->sendDawPunchIn();
        break;
    case Type::DawLoop:
        daw_->sendDawLoop();
        break;
    case Type::DawReturnToZero:
        // Unlike the other DAW functions here this one has two halves: true on press, and false
        // from `footswitchReleased`.
        daw_->sendDawReturnToZero(true);
        break;
    case Type::DawStop:
        daw_->sendDawStop();
        break;
    case Type::DawPlay:
        daw_->sendDawPlay();
        break;
    case Type::DawRecord:
        daw_->sendDawRecord();
        break;
    case Type::DawExit:
        // The release of this footswitch arrives as the mode footswitch of the preset page and is
        // swallowed by the ignore flag.
        ui_->onModeLayoutChanged(ModeLayout::Preset);
        ui_->setIgnoreFSMode(true);
        break;
    default: // mode, tap-tuner and looper exit act on hold and release only
        break;
    }
}

// Handles the long press, which comes on top of whatever the press did. Cases that must keep the
// following release from acting leave a mark, either `held_[index]` or `exitHoldConsumed_`.
void FootswitchFunctionExecutor::footswitchHeld(uint index) {
    if (!checkIndex(index, "footswitchHeld")) {
        return;
    }
    switch (ui_->footswitchType(index)) {
    case Type::BankUp:
        bankUpRepeat_->start(kRepeatIntervalMs);
        break;
    case Type::BankDown:
        bankDownRepeat_->start(kRepeatIntervalMs);
        break;
    case Type::Effect:
        Q_EMIT effectFootswitchHeld(index);
        looperHold(index);
        break;
    case Type::Mode:
        // Opening the looper changes the page under the foot. `held_` makes the release a no-op
        // whatever type this footswitch has by then, so it cannot switch the mode or close the
        // looper again.
        ui_->setLooperActivated(true);
        looper_->setActive(true);
        held_[index] = true;
        break;
    case Type::TapTuner:
        // With the tuner closed, the hold opens it and the release is swallowed, otherwise that
        // release would close it straight away. With the tuner already open, the hold does nothing
        // and leaves `held_` unset, so the release closes it.
        if (!ui_->tunerActive()) {
            Q_EMIT tunerFunctionTriggered();
            held_[index] = true;
        }
        break;
    case Type::LooperVolumeUp:
        volumeUpRepeat_->start(kRepeatIntervalMs);
        break;
    case Type::LooperVolumeDown:
        volumeDownRepeat_->start(kRepeatIntervalMs);
        break;
    case Type::LooperExit:
        // A hold swaps the looper between the pre and post positions. The flag then tells the
        // release to keep the looper page open.
        looper_->setPosition(looper_->isPrePosition() ? vlx::BVSLooperPosition::InstrumentPost
                                                      : vlx::BVSLooperPosition::InstrumentPre);
        exitHoldConsumed_ = true;
        break;
    case Type::SongPreset:
        Q_EMIT songPresetFootswitchHeld(index);
        break;
    default:
        break;
    }
}

void FootswitchFunctionExecutor::footswitchReleased(uint index) {
    if (!checkIndex(index, "footswitchReleased")) {
        return;
    }
    // This check must come before the type lookup, since the hold that set the mark may have
    // changed the layout. The mark is cleared here, so it swallows exactly one release.
    if (held_[index]) {
        held_[index] = false;
        return;
    }
    switch (ui_->footswitchType(index)) {
    case Type::BankUp:
        bankUpRepeat_->stop();
        break;
    case Type::BankDown:
        bankDownRepeat_->stop();
        break;
    case Type::Effect:
        effectReleased(index);
        break;
    case Type::Mode:
        switchMode();
        break;
    case Type::TapTuner:
        // Tap tempo acts on release because only then is it known that the gesture was not a hold
        // for the tuner. While the tuner is open the same release closes it and no tap is counted.
        if (ui_->tunerActive()) {
            Q_EMIT tunerFunctionTriggered();
        } else {
            services_.tapTempo->tempoButtonTap();
        }
        break;
    case Type::LooperVolumeUp:
        volumeUpRepeat_->stop();
        break;
    case Type::LooperVolumeDown:
        volumeDownRepeat_->stop();
        break;
    case Type::LooperExit:
        if (exitHoldConsumed_) {
            exitHoldConsumed_ = false;
        } else {
            ui_->setLooperActivated(false);
            looper_->setActive(false);
        }
        break;
    case Type::DawReturnToZero:
        daw_->sendDawReturnToZero(false);
        break;
    default:
        break;
    }
}

void FootswitchFunctionExecutor::footswitchTurned(uint index, int) {
    // Only the index is checked, so a bad one gets logged. Turning triggers no function.
    checkIndex(index, "footswitchTurned");
}

// Only effect footswitches react to a dual press, the first index before the second. One invalid
// index cancels the whole gesture, so a pair never runs by half because of a bad index.
void FootswitchFunctionExecutor::dualFootswitchPressed(uint index1, uint index2) {
    if (!checkIndex(index1, "dualFootswitchPressed") || !checkIndex(index2, "dualFootswitchPressed")) {
        return;
    }
    for (const uint index : {index1, index2}) {
        if (ui_->footswitchType(index) == Type::Effect) {
            executeEffectFootswitch(ui_->footswitchAddress(index));
        }
    }
}

void FootswitchFunctionExecutor::dualFootswitchHeld(uint index1, uint index2) {
    if (!checkIndex(index1, "dualFootswitchHeld") || !checkIndex(index2, "dualFootswitchHeld")) {
        return;
    }
    const Type first = ui_->footswitchType(index1);
    const Type second = ui_->footswitchType(index2);
    // The two indexes may arrive in either order, so both combinations count. If the DAW layout is
    // already shown, the gesture changes nothing.
    const bool modeAndTap =
        (first == Type::TapTuner && second == Type::Mode) || (first == Type::Mode && second == Type::TapTuner);
    if (modeAndTap && ui_->modeLayout() != ModeLayout::Daw) {
        ui_->onModeLayoutChanged(ModeLayout::Daw);
    }
}

// The song mode decides which list is stepped through. With neither mode active the request is
// dropped.
void FootswitchFunctionExecutor::onLoadNextSongReceived() {
    if (ui_->songsModeActive()) {
        navigateSongs(true);
    } else if (ui_->setlistSongsModeActive()) {
        navigateSetlist(true);
    }
}

void FootswitchFunctionExecutor::onLoadPrevSongReceived() {
    if (ui_->songsModeActive()) {
        navigateSongs(false);
    } else if (ui_->setlistSongsModeActive()) {
        navigateSetlist(false);
    }
}

// Closes the tuner if it is open and does nothing otherwise. The signal is the same one that opens
// the tuner, so emitting it without this check would open the tuner on every looper action.
void FootswitchFunctionExecutor::tunerCheck() {
    if (ui_->tunerActive()) {
        Q_EMIT tunerFunctionTriggered();
    }
}

void FootswitchFunctionExecutor::stepVolume(float step) {
    // The step is added to the volume read at this moment, so each repeat tick continues from the
    // current value.
    looper_->setVolume(looper_->volume() + step);
    tunerCheck();
}

void FootswitchFunctionExecutor::bank(bool up) {
    if (ui_->modeLayout() == ModeLayout::Effect) {
        // The first bank press in effect mode only shows the presets; the next load returns.
        ui_->onModeLayoutChanged(ModeLayout::Preset);
        ui_->setReturnToEffectsAfterLoad();
        return;
    }
    const int count = presets_->getPresets(ui_->selectedPresetType()).size();
    const int perPage = ui_->presetsPerPage();
    // Before the first preset layout arrives there is no page geometry: nothing to turn.
    if (count == 0 || perPage == 0) {
        return;
    }
    // Pages count from 0 and wrap at both ends. With 23 presets and 5 per page, `pages` is
    // ceil(4.6) = 5: up from page 4 tests 5 > 5 and goes to 0, down from page 0 goes to 4. The
    // cast to double matters, as integer division would give 4 and hide the last, partly filled
    // page.
    const int page = ui_->presetsPageIndex();
    const double pages = std::ceil(static_cast<double>(count) / perPage);
    int next = 0;
    if (up) {
        next = pages > page + 1 ? page + 1 : 0;
    } else {
        next = page > 0 ? page - 1 : static_cast<int>(pages) - 1;
    }
    ui_->setPresetsPageIndex(next);
}

void FootswitchFunctionExecutor::loadPresetOfPlace(uint index) {
    const Selection::Choice type = ui_->selectedPresetType();
    // The place on the page plus all the places on the pages before it: position 2 on page 3 with
    // 5 per page gives 17. On a partly filled last page the sum can pass the end of the list. With
    // 23 presets, position 4 on page 4 gives 24, and the press is ignored.
    const int listIndex = ui_->presetPosition(index) + ui_->presetsPerPage() * ui_->presetsPageIndex();
    const QList<PresetListExchangeInfo> list = presets_->getPresets(type);
    if (listIndex < 0 || listIndex >= list.size()) {
        return;
    }
    // The navigator gets the entry's own `displayIndex`, not its position in the list. The load
    // time is noted only when a load was really requested.
    navigator_->loadPreset(type, list.at(listIndex).displayIndex, false);
    lastPresetLoad_ = timing_.now();
    if (ui_->closeTunerOnPresetLoad()) {
        tunerCheck();
    }
}

void FootswitchFunctionExecutor::loadSongPresetOfPlace(uint index) {
    // While a setlist step waits for its timer, the full song change has not been made yet, so a
    // press now could pick a preset of the song being left. Footswitches 0 and 5 hold no preset,
    // and their 0 in the table would otherwise be read as place 0.
    if (setlistSongLoadTimer_->isActive() || index == 0 || index == 5 || !songs_->isSongDataReceived()) {
        return;
    }
    const int place = kSongPresetPlace[index];
    SongUiModel* song = songs_->activeSongModel();
    SongFootswitchAssignmentModel* assignment = song->getAssignment(place);
    if (assignment == nullptr || assignment->isEmpty()) {
        return;
    }
    const vlx::SongSlotIndex songSlot{song->slot()};
    // Places count from 0 and song preset slots from 1: footswitch 6 has place 3 and so slot 4.
    // The setlist and setlist song indexes below are shifted by one in the same way.
    const vlx::SongPresetSlotIndex songPresetSlot{static_cast<std::uint32_t>(place + 1)};
    const vlx::UserPresetSlotIndex userPresetSlot{assignment->presetSlot()};
    // In setlist mode the load must also name the setlist and the song's position in it. Without a
    // current setlist nothing is loaded; there is no fallback to the plain song load.
    if (ui_->setlistSongsModeActive()) {
        if (SetlistModel* setlist = setlists_->currSetlist()) {
            services_.songs->loadSetlistSongPreset(
                vlx::SetlistSlotIndex{static_cast<std::uint32_t>(setlists_->currSetlistIndex() + 1)},
                vlx::SetlistSongSlotIndex{static_cast<std::uint32_t>(setlist->currSongIndex() + 1)}, songSlot,
                songPresetSlot, userPresetSlot);
        }
        return;
    }
    services_.songs->loadSongPreset(songSlot, songPresetSlot, userPresetSlot);
}

// Steps through the songs in two stages. Each press loads the target only partially and restarts a
// short countdown, and the full load follows in `onSongLoadTimer` once the presses pause. Stepping
// quickly past several songs thus fully loads only the last one.
void FootswitchFunctionExecutor::navigateSongs(bool forward) {
    if (ui_->modeLayout() == ModeLayout::Effect) {
        ui_->onModeLayoutChanged(ModeLayout::Preset);
        ui_->setReturnToEffectsAfterLoad();
        return;
    }
    // Within a run of presses the step starts from the slot the last press reached, because the
    // active song may not have caught up yet. After a full load the active song's slot is the
    // starting point again.
    uint start = pendingSongSlot_;
    if (songResync_) {
        start = songs_->activeSongModel()->slot();
        songResync_ = false;
    }
    SongsListModel* list = songs_->songsListModel();
    const int target = forward ? list->getSongSlotAfter(start) : list->getSongSlotBefore(start);
    // -1 means there is no song in that direction. The countdown is left alone, so a load already
    // waiting still goes ahead.
    if (target == -1) {
        return;
    }
    pendingSongSlot_ = static_cast<uint>(target);
    songLoadTimer_->stop();
    songs_->loadSongPartially(pendingSongSlot_);
    songLoadTimer_->start(kSongNavigationDelayMs);
}

void FootswitchFunctionExecutor::onSongLoadTimer() {
    // Loads the song the run of presses ended on and closes the run, so the next step reads its
    // start from the active song.
    songs_->loadSong(pendingSongSlot_, true, false);
    songResync_ = true;
}

// The setlist counterpart of `navigateSongs`, with the same partial load and delayed full load,
// but it counts positions in the current setlist instead of song slots.
void FootswitchFunctionExecutor::navigateSetlist(bool forward) {
    if (ui_->modeLayout() == ModeLayout::Effect) {
        ui_->onModeLayoutChanged(ModeLayout::Preset);
        ui_->setReturnToEffectsAfterLoad();
        return;
    }
    SetlistModel* setlist = setlists_->currSetlist();
    if (setlist == nullptr || setlist->songsModel() == nullptr) {
        return;
    }
    int position = 0; // 1-based
    if (setlistResync_) {
        // `currSongIndex()` counts from 0 and `position` from 1, so the offset is 2 or 0 and not 1
        // or -1. At index 3, which is position 4, forward gives 5 and back gives 3.
        position = setlist->currSongIndex() + (forward ? 2 : 0);
        setlistResync_ = false;
    } else {
        position = pendingSetlistPosition_ + (forward ? 1 : -1);
    }
    // The setlist does not wrap: a step past either end is dropped. The resync flag makes the next
    // press start from the setlist's current index again, while the pending position and its
    // countdown stay as they are.
    if (position - 1 < 0 || position - 1 >= setlist->songsModel()->rowCount()) {
        setlistResync_ = true;
        return;
    }
    pendingSetlistPosition_ = position;
    setlistSongLoadTimer_->stop();
    setlist->setCurrSongIndexPartial(position - 1);
    setlistSongLoadTimer_->start(kSongNavigationDelayMs);
}

void FootswitchFunctionExecutor::onSetlistSongLoadTimer() {
    if (SetlistModel* setlist = setlists_->currSetlist()) {
        // The pending position counts from 1, the setlist index from 0.
        setlist->setCurrSongIndex(pendingSetlistPosition_ - 1);
        setlistResync_ = true;
    }
}

// Each release moves on one step: from the presets to effect page 0, through the following effect
// pages, and back to the presets.
void FootswitchFunctionExecutor::switchMode() {
    // Swallows the one release that follows leaving the DAW page, which would otherwise move
    // straight on from the preset layout just shown.
    if (ui_->ignoreFSMode()) {
        ui_->setIgnoreFSMode(false);
        return;
    }
    if (ui_->modeLayout() == ModeLayout::Preset) {
        // The page is reset before the layout changes, so whatever reacts to the change already
        // finds page 0.
        assignments_->setPageIndex(0);
        ui_->onModeLayoutChanged(ModeLayout::Effect);
        return;
    }
    // The modulo turns the step after the last page into 0, which stands for the end of the cycle:
    // with 3 pages, page 2 gives 0 and the presets return. An empty page ends the cycle too, even
    // if a later page is filled. `pagesCount()` must not be 0.
    const uint next = (assignments_->pageIndex() + 1) % assignments_->pagesCount();
    if (next == 0 || assignments_->pageIsEmpty(next)) {
        ui_->onModeLayoutChanged(ModeLayout::Preset);
    } else {
        assignments_->setPageIndex(next);
    }
}
