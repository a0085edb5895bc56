/*
 * Computes text, layout and LED colour for each footswitch from the shared model and sends them
 * out as displayUpdated and ledUpdated. Model, song, DAW and scene changes lead to
 * refreshDisplay() or updateDisplay(), which ask computeState() for one footswitch at a time.
 * Three timers add LED changes between redraws: one ends the tap-tempo pulse, and two flash the
 * looper LEDs while recording or dubbing. computeState() also starts and stops timers, so calling
 * it has effects beyond its result. The timers come from a factory, so their source can be
 * exchanged.
 */
#include "Footswitches/FootswitchUiModel.h"

#include "Footswitches/FootswitchDisplayUpdater.h"

#include <algorithm>
#include <cmath>

#include <QTimer>

#include "Device/DawModeManager.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FootswitchLedData.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Logging/AppLogger.h"
#include "Presets/PresetsProvider.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SongUiModel.h"

namespace {

using LooperState = vlx::LooperState;
using Rgb = FootswitchColors::Rgb;

using namespace display_format;
// On the looper page the rec/dub footswitch is number 6.
constexpr int kLooperRecDubFootswitch = 6;

// Wraps a QTimer behind the timer interface and holds at most one action at a time.
class QtDisplayTimer final : public FootswitchDisplayTimer {
public:
    explicit QtDisplayTimer(bool singleShot) { timer_.setSingleShot(singleShot); }

    void setAction(std::function<void()> action) override {
        // Without this, each new action would be added to the earlier ones and all of them would
        // run on a timeout. On the first call the handle is empty and the disconnect does nothing.
        QObject::disconnect(connection_);
        // The timer is also the context object, so the connection ends with it.
        connection_ = QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(action));
    }
    // Starting a running QTimer restarts it with the new interval.
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int intervalMs() const override { return timer_.interval(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
};

// The two-digit number of a preset on its footswitch ("05", "12").
QString presetNumber(int number) {
    // The width is a minimum: 5 gives "05", while 100 stays "100".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Default is a marker for "no colour chosen" and not a colour to show, so it is replaced before it
// reaches an LED.
Rgb orDefault(Rgb color, Rgb fallback) {
    return color == FootswitchColors::Default ? fallback : color;
}

// Fixed texts and layout of the footswitches whose display depends on nothing but their type.
struct FixedRow {
    FootswitchType type;
    const char* line1;
    const char* line2;
    int format;
};
// computeState() searches this table first, so a type listed here never reaches the DAW table or
// the switch. These rows leave the LED at the initial value of FootswitchDisplayState.
constexpr FixedRow kFixedRows[] = {
    {FootswitchType::BankUp, "BANK UP", "", kBigCentered},
    {FootswitchType::BankDown, "BANK DOWN", "", kBigCentered},
    {FootswitchType::LooperVolumeUp, "LOOP VOLUME", "UP", kBigTopSmallBot},
    {FootswitchType::LooperVolumeDown, "LOOP VOLUME", "DOWN", kBigTopSmallBot},
    {FootswitchType::LooperUndo, "UNDO", "", kBigCentered},
    {FootswitchType::NextSong, "NEXT SONG", "", kBigCentered},
    {FootswitchType::NextSetlistSong, "NEXT SONG", "", kBigCentered},
    {FootswitchType::PrevSong, "PREV SONG", "", kBigCentered},
    {FootswitchType::PrevSetlistSong, "PREV SONG", "", kBigCentered},
    {FootswitchType::DawExit, "EXIT", "", kBigCentered},
};

// The DAW transport footswitches: their text, the colour while their state is on, and the state.
struct DawRow {
    FootswitchType type;
    const char* text;
    Rgb onColor;
    // A pointer to the DawModeManager getter, called on the manager at draw time so that the LED
    // follows the present state.
    bool (DawModeManager::*isOn)() const;
};
constexpr DawRow kDawRows[] = {
    {FootswitchType::DawClick, "CLICK", FootswitchColors::BlueFull, &DawModeManager::clickActive},
    {FootswitchType::DawPreRoll, "PRE-ROLL", FootswitchColors::RedFull, &DawModeManager::preRollActive},
    {FootswitchType::DawPunchIn, "PUNCH IN", FootswitchColors::RedFull, &DawModeManager::punchInActive},
    {FootswitchType::DawLoop, "LOOP", FootswitchColors::BlueFull, &DawModeManager::loopActive},
    {FootswitchType::DawReturnToZero, "RETURN ZERO", FootswitchColors::BlueFull,
     &DawModeManager::returnToZeroActive},
    {FootswitchType::DawStop, "STOP", FootswitchColors::BlueFull, &DawModeManager::stopActive},
    {FootswitchType::DawPlay, "PLAY", FootswitchColors::GreenFull, &DawModeManager::playActive},
    {FootswitchType::DawRecord, "RECORD", FootswitchColors::RedFull, &DawModeManager::recordActive},
};

int litWhen(bool on) {
    return on ? FootswitchColors::PurpleFull : FootswitchColors::Off;
}

} // namespace

// Each call of the returned factory builds a new timer, which the caller owns. The flag selects a
// timer that fires once (true) or repeatedly (false).
FootswitchDisplayTimerFactory qtFootswitchDisplayTimers() {
    return [](bool singleShot) { return std::make_unique<QtDisplayTimer>(singleShot); };
}

// The model is used without a null check and must exist; the song, DAW manager and scenes manager
// may be null, which only leaves out their connections. The scenes manager is not kept: it serves
// for the subscription alone. The tap pulse and flash-off timers fire once, the looper blink
// repeats.
FootswitchDisplayUpdater::FootswitchDisplayUpdater(FootswitchUiModel* model, PresetsProvider* presets,
                                                   PresetFootswitchAssignments* assignments, SongUiModel* activeSong,
                                                   SignalChainUiModel* signalChain, IScenesManager* scenes,
                                                   DawModeManager* daw, const FootswitchDisplayTimerFactory& timers)
    : model_(model), presets_(presets), assignments_(assignments), activeSong_(activeSong),
      signalChain_(signalChain), daw_(daw), tapBlinkTimer_(timers(true)), looperBlinkTimer_(timers(false)),
      looperFlashOffTimer_(timers(true)) {
    connect(model_, &FootswitchUiModel::dataChanged, this, &FootswitchDisplayUpdater::refreshDisplay);
    connect(model_, &FootswitchUiModel::ftswDataChanged, this, &FootswitchDisplayUpdater::updateDisplay);
    connect(model_, &FootswitchUiModel::presetNameChanged, this, &FootswitchDisplayUpdater::updatePresetName);
    if (activeSong_ != nullptr) {
        connect(activeSong_, &SongUiModel::assignmentsUpdated, this, &FootswitchDisplayUpdater::refreshDisplay);
    }
    if (daw_ != nullptr) {
        connect(daw_, &DawModeManager::dawModeStateChanged, this, [this] {
            // DAW state shows only in this layout, so its changes cause no redraw in the others.
            if (model_->modeLayout() == ModeLayout::Daw) {
                refreshDisplay();
            }
        });
    }
    if (scenes != nullptr) {
        scenes->subscribeSceneLoaded(this, [this](vlx::SceneSlot, const QString&) { refreshDisplay(); });
    }
    // Set once because this action never changes; the other two timers get theirs when they are
    // started.
    looperFlashOffTimer_->setAction([this] { flashLooperLeds(FootswitchColors::Off); });
}

FootswitchDisplayUpdater::~FootswitchDisplayUpdater() = default;

void FootswitchDisplayUpdater::refreshDisplay() {
    for (int index = 0; index < static_cast<int>(FootswitchUiModel::kFootswitches); ++index) {
        updateDisplay(index);
    }
    // One tap-tempo change gives one pulse, however many footswitches were drawn.
    model_->clearTapLedPulse();
}

void FootswitchDisplayUpdater::updateDisplay(int index) {
    // Taken as unsigned, so a negative index counts as too large.
    if (static_cast<unsigned>(index) >= FootswitchUiModel::kFootswitches) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                                  "Unexpected index given to updateDisplay()");
        return;
    }
    // The index is within range from here on. computeState() and the methods below it rely on
    // that, among them songPresetDisplay(), which uses the index on a table without a check.
    const FootswitchDisplayState state = computeState(index);
    Q_EMIT displayUpdated(index, state.displayString1, state.displayString2, state.displayFormat);
    Q_EMIT ledUpdated(index, state.ledColor, state.ledTempoMs);
}

// Looks the type up in the two tables, then falls to the switch for displays that need live data.
// Fields that a branch doesn't set keep the defaults of FootswitchDisplayState.
FootswitchDisplayState FootswitchDisplayUpdater::computeState(int index) {
    FootswitchDisplayState state;
    const FootswitchType type = model_->footswitchType(static_cast<std::size_t>(index));
    for (const FixedRow& row : kFixedRows) {
        if (row.type == type) {
            state.displayString1 = QString::fromLatin1(row.line1);
            state.displayString2 = QString::fromLatin1(row.line2);
            state.displayFormat = row.format;
            return state;
        }
    }
    for (const DawRow& row : kDawRows) {
        if (row.type == type) {
            state.displayString1 = QString::fromLatin1(row.text);
            // The null test must come first, since the getter is called through the pointer.
            // Without a manager the text still shows and the LED is off.
            state.ledColor = daw_ != nullptr && (daw_->*row.isOn)() ? row.onColor : FootswitchColors::Off;
            return state;
        }
    }
    const vlx::LooperData& looper = model_->looperData();
    switch (type) {
    case FootswitchType::Preset:
        presetDisplay(index, state);
        break;
    case FootswitchType::Effect: {
        EffectDisplayContext context;
        context.signalChain = signalChain_;
        context.tapTempoBpm = model_->tapTempoBpm();
        context.looperData = looper;
        context.singleLooperStopped = model_->singleLooperStopped();
        const EffectDisplay effect = effectFootswitchDisplay(
            model_->functionsListForFootswitch(static_cast<std::size_t>(index)).value<FootswitchFunctionsList*>(),
            context);
        state = effect.state;
        // Only starts the blink. One pass draws many footswitches, so an effect without a looper
        // must not stop the blink that another one asked for; looperBlinkTick() ends it when
        // recording and dubbing are over.
        if (effect.looperBlink) {
            setLooperBlinkInterval(kLooperBlinkIntervalMs);
        }
        break;
    }
    case FootswitchType::Mode:
        if (model_->nodeSelectionPopupActive()) {
            state.displayString1 = QStringLiteral("CANCEL");
        } else {
            state.displayString1 = modeText();
            state.displayString2 = QStringLiteral("HOLD: LOOPER");
            state.displayFormat = kBigTopSmallBot;
        }
        break;
    case FootswitchType::TapTuner:
        tapDisplay(index, state);
        break;
    case FootswitchType::LooperHalfSpeed:
        state.displayString1 = QStringLiteral("1/2 SPEED");
        state.ledColor = litWhen(looper.speed == 1);
        break;
    case FootswitchType::LooperReverse:
        state.displayString1 = QStringLiteral("REVERSE");
        state.ledColor = litWhen(looper.direction == 1);
        break;
    case FootswitchType::LooperRecDub: {
        const bool recording = looper.state == LooperState::S_RECORD;
        const bool dubbing = looper.state == LooperState::S_DUB;
        state.displayString1 = recording ? QStringLiteral("RECORDING") : QStringLiteral("RECORD");
        state.displayString2 = dubbing ? QStringLiteral("OVERDUBBING") : QStringLiteral("OVERDUB");
        state.displayFormat =
            recording ? kBigTopInvertedSmallBot : dubbing ? kSmallTopBigBotInverted : kSmallTopSmallBot;
        // This footswitch both starts and stops the blink. No LED colour is chosen in this case:
        // the flashes come from the timers through flashLooperLeds().
        setLooperBlinkInterval(recording || dubbing ? kLooperBlinkIntervalMs : 0);
        break;
    }
    case FootswitchType::LooperPlayStop: {
        const bool playing = looper.state == LooperState::S_PLAY;
        const bool stopped = looper.state == LooperState::S_STOP;
        // The halves change independently: S_PLAY gives "PLAYING" over "STOP", S_STOP gives "PLAY"
        // over "STOPPED", and S_RECORD gives "PLAY" over "STOP" with neither half inverted.
        state.displayString1 = playing ? QStringLiteral("PLAYING") : QStringLiteral("PLAY");
        state.displayString2 = stopped ? QStringLiteral("STOPPED") : QStringLiteral("STOP");
        state.displayFormat = playing ? kBigTopInvertedSmallBot : stopped ? kSmallTopBigBotInverted : kSmallTopSmallBot;
        state.ledColor = litWhen(playing);
        break;
    }
    case FootswitchType::LooperOneShot:
        state.displayString1 = QStringLiteral("1-SHOT");
        state.ledColor = litWhen(looper.state == LooperState::S_ONE_SHOT);
        break;
    case FootswitchType::LooperExit:
        state.displayString1 = QStringLiteral("EXIT");
        state.displayString2 = QStringLiteral("HOLD : POSITION");
        state.displayFormat = kBigTopSmallBot;
        state.ledColor = litWhen(looper.position == vlx::BVSLooperPosition::InstrumentPre ||
                                 looper.position == vlx::BVSLooperPosition::MicLinePre);
        break;
    case FootswitchType::SongPreset:
        songPresetDisplay(index, state);
        break;
    default:
        break; // None: nothing shown
    }
    return state;
}

QString FootswitchDisplayUpdater::modeText() const {
    if (model_->modeLayout() == ModeLayout::Preset) {
        return QStringLiteral("FS: PRESETS");
    }
    if (assignments_->pageIndex() != 0) {
        return QStringLiteral("FS: FX PAGE 2");
    }
    // The modulo keeps the page number valid: with two pages it asks about page 1, with a single
    // page about page 0. The page number is shown only if that page holds something; otherwise the
    // plain "FS: EFFECTS" is enough.
    return assignments_->pageIsEmpty(1 % PresetFootswitchAssignments::kPagesCount) ? QStringLiteral("FS: EFFECTS")
                                                                                    : QStringLiteral("FS: FX PAGE 1");
}

// Converts a footswitch to a position in the whole preset list, counted from 0. With page index 1,
// six presets per page and position 2 on the page, the result is 8. It isn't checked against the
// list's length, so callers must do that before using it as an index.
int FootswitchDisplayUpdater::presetListPosition(int index) const {
    const auto footswitch = static_cast<std::size_t>(index);
    if (model_->songsModeActive() || model_->setlistSongsModeActive()) {
        return model_->songPresetPosition(footswitch) + model_->presetsPageIndex() * model_->songPresetsPerPage();
    }
    return model_->presetsPageIndex() * model_->presetsPerPage() + model_->presetPosition(footswitch);
}

void FootswitchDisplayUpdater::presetDisplay(int index, FootswitchDisplayState& state) const {
    if (!model_->hasLoadedPreset()) {
        return;
    }
    const int position = presetListPosition(index);
    const Selection::Choice list = model_->selectedPresetType();
    const QList<PresetListExchangeInfo> records = presets_->getPresets(list);
    // The last page may be only partly filled; footswitches beyond the end of the list keep the
    // default state.
    if (position < 0 || position >= records.size()) {
        return;
    }
    const PresetListExchangeInfo& record = records[position];
    if (list == Selection::My || list == Selection::Cloud || list == Selection::Favorite) {
        // Positions count from 0 and shown numbers from 1, so position 4 reads "05". Favourites
        // carry their own number, which need not follow their place in the list.
        state.displayString1 = presetNumber(list == Selection::Favorite ? record.displayIndex : position + 1);
        state.displayString2 = record.name.toUpper();
        state.displayFormat = kBigTopSmallBot;
    } else {
        state.displayString1 = record.name.toUpper();
        state.displayFormat = kSmallCentered;
    }
    // The loaded preset's colours may have been edited since the list was read.
    const bool current = position == model_->presetListIndex();
    const Rgb active = current ? model_->presetFootswitchColorActive() : static_cast<Rgb>(record.activeColor);
    const Rgb inactive = current ? model_->presetFootswitchColorInactive() : static_cast<Rgb>(record.inactiveColor);
    // Default markers are replaced first, separately for the active and inactive colour, and only
    // then is one of the two picked by whether this preset is the current one.
    state.ledColor = footswitchLedColor(orDefault(active, model_->defaultPresetFootswitchColor()),
                                        orDefault(inactive, model_->defaultPresetFootswitchColorInactive()), current);
}

// Redraws only the text of the loaded user preset, with the name passed in and not the one in the
// presets list. LEDs are left alone. Any other preset type returns at once, because the number and
// layout used here are those of the user list.
void FootswitchDisplayUpdater::updatePresetName(const QString& name) {
    if (!model_->hasLoadedPreset() || model_->loadedPresetType() != Selection::My) {
        return;
    }
    for (int index = 0; index < static_cast<int>(FootswitchUiModel::kFootswitches); ++index) {
        if (model_->footswitchType(static_cast<std::size_t>(index)) != FootswitchType::Preset) {
            continue;
        }
        const int position = presetListPosition(index);
        if (position == model_->presetListIndex()) {
            Q_EMIT displayUpdated(index, presetNumber(position + 1), name.toUpper(), kBigTopSmallBot);
        }
    }
}

void FootswitchDisplayUpdater::songPresetDisplay(int index, FootswitchDisplayState& state) const {
    // Footswitches 1, 2, 3, 6, 7, 8 hold the song's places 0 to 5.
    static constexpr int kPlaceOfFootswitch[] = {-1, 0, 1, 2, -1, -1, 3, 4, 5, -1};
    // The table has ten entries, so the footswitch count must not grow beyond ten without
    // extending it. A -1 marks a footswitch that holds no song place.
    const int place = kPlaceOfFootswitch[index];
    if (place < 0 || activeSong_ == nullptr) {
        return;
    }
    const SongFootswitchAssignmentModel* assignment = activeSong_->getAssignment(place);
    if (assignment == nullptr) {
        return;
    }
    // An empty assignment gets no text, but the code goes on to the LED colour below.
    if (!assignment->isEmpty()) {
        if (!assignment->footswitchLabel().isEmpty()) {
            state.displayString1 = assignment->footswitchLabel().toUpper();
            // The preset name joins the label only in this setting; otherwise the label stands
            // alone in the default layout.
            if (model_->songsLabelDisplay() == SongsLabelDisplay::LabelAndPreset) {
                state.displayString2 = assignment->presetName().toUpper();
                state.displayFormat = kBigTopSmallBot;
            }
        } else {
            state.displayString1 = assignment->presetName().toUpper();
        }
    }
    // User presets are numbered from 1.
    const uint slot = assignment->presetSlot();
    const QList<PresetListExchangeInfo> userPresets = presets_->getPresets(Selection::My);
    // The test for 0 also protects the subtraction below: slot is unsigned, so 0 - 1 would wrap
    // around. Slot 3 reads list entry 2, and a slot past the end leaves the LED at its default.
    if (slot < 1 || slot > static_cast<uint>(userPresets.size())) {
        return;
    }
    const LoadedPresetInfo& loaded = model_->loadedPresetInfo();
    // The slot number alone is not enough, since a loaded favourite or cloud preset can have the
    // same number as a user preset.
    const bool isLoaded = loaded.presetSlot == slot && loaded.tabType != vlx::TabType::FavoritePresets &&
                          loaded.tabType != vlx::TabType::CloudPresets;
    const PresetListExchangeInfo& record = userPresets[static_cast<int>(slot) - 1];
    const Rgb presetActive = isLoaded ? model_->presetFootswitchColorActive() : static_cast<Rgb>(record.activeColor);
    const Rgb presetInactive =
        isLoaded ? model_->presetFootswitchColorInactive() : static_cast<Rgb>(record.inactiveColor);
    // Hands over three layers of colours: those of the song's assignment, those of the preset, and
    // the model's defaults.
    state.ledColor = resolveDefaultColors(assignment->activeFootswitchColor(), assignment->inactiveFootswitchColor(),
                                          presetActive, presetInactive, model_->defaultPresetFootswitchColor(),
                                          model_->defaultPresetFootswitchColorInactive(), assignment->isActive());
}

int FootswitchDisplayUpdater::beatPeriodMs() const {
    const float bpm = model_->tapTempoBpm();
    // No tempo reported yet (the model starts at 0): no division by zero, the default beat.
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return kDefaultBeatPeriodMs;
    }
    // A tempo far below any the device keeps gives a beat longer than an int holds; the tap pulse
    // runs three beats, so the beat is capped where three of them still fit.
    const double beatMs = 60000.0 / static_cast<double>(bpm);
    // At 120 BPM the beat is 60000 / 120 = 500 ms. The cap is applied while the value is still a
    // double, since converting one too large for an int is undefined.
    return static_cast<int>(std::min(beatMs, static_cast<double>(kMaxBeatPeriodMs)));
}

void FootswitchDisplayUpdater::tapDisplay(int index, FootswitchDisplayState& state) {
    // The tuner takes over the footswitch entirely: steady red, no tempo, and no tap pulse is
    // started.
    if (model_->tunerActive()) {
        state.displayString1 = QStringLiteral("EXIT TUNER");
        state.ledColor = FootswitchColors::RedFull;
        state.ledTempoMs = 0;
        return;
    }
    // Rounded to a whole number for display, so 119.6 reads "TAP 120 BPM"; the beat length still
    // uses the exact tempo.
    state.displayString1 = QStringLiteral("TAP %1 BPM").arg(static_cast<double>(model_->tapTempoBpm()), 0, 'f', 0);
    state.displayString2 = QStringLiteral("HOLD: TUNER");
    state.displayFormat = kBigTopSmallBot;
    const int beatMs = beatPeriodMs();
    switch (model_->tapLed()) {
    case TapLed::On:
        state.ledColor = FootswitchColors::BlueFull;
        state.ledTempoMs = beatMs;
        break;
    case TapLed::Momentary:
        // The pending flag stays set until refreshDisplay() has drawn all footswitches, so the tap
        // footswitch sees it wherever it stands in the order.
        if (model_->tapLedPulsePending()) {
            state.ledColor = FootswitchColors::BlueFull;
            state.ledTempoMs = beatMs;
            // The pulse lasts three beats, then the LED goes dark unless the tuner took over.
            tapBlinkTimer_->stop();
            // The index is captured by value because the action runs long after this call has
            // returned. The tuner is tested when the timer fires, since it may have been opened
            // during the pulse.
            tapBlinkTimer_->setAction([this, index] {
                if (!model_->tunerActive()) {
                    Q_EMIT ledUpdated(index, FootswitchColors::Off, 0);
                }
            });
            // At 120 BPM this is 3 * 500 = 1500 ms.
            tapBlinkTimer_->start(3 * beatMs);
        } else if (tapBlinkTimer_->isActive()) {
            // A redraw in the middle of a pulse keeps the LED blue and doesn't restart the timer,
            // so the pulse still ends at the time first set.
            state.ledColor = FootswitchColors::BlueFull;
        }
        break;
    case TapLed::Off:
        state.ledTempoMs = 0;
        break;
    }
}

bool FootswitchDisplayUpdater::looperRecordingOrDubbing() const {
    const LooperState state = model_->looperData().state;
    return state == LooperState::S_RECORD || state == LooperState::S_DUB;
}

void FootswitchDisplayUpdater::setLooperBlinkInterval(int intervalMs) {
    // Stopping ends the blink only: a flash under way still goes dark, and a tap pulse is the
    // tap footswitch's own.
    if (intervalMs == 0) {
        looperBlinkTimer_->stop();
        return;
    }
    // Redraws can come at any moment while recording. Restarting the timer on each one would put
    // off the next tick, and with frequent redraws the LED might never flash.
    if (looperBlinkTimer_->isActive() && looperBlinkTimer_->intervalMs() == intervalMs) {
        return;
    }
    looperBlinkTimer_->stop();
    looperBlinkTimer_->setAction([this] { looperBlinkTick(); });
    looperBlinkTimer_->start(intervalMs);
}

// Runs once per blink interval: lights the looper LEDs and arms the timer that darkens them. It
// also stops the blink itself, since a display with only effect footswitches never asks for
// interval 0.
void FootswitchDisplayUpdater::looperBlinkTick() {
    if (!looperRecordingOrDubbing()) {
        looperBlinkTimer_->stop();
        looperFlashOffTimer_->stop();
        return;
    }
    // Each tick restarts this timer, so the flash must be shorter than the blink interval;
    // otherwise the LED would never go dark.
    looperFlashOffTimer_->start(kLooperFlashMs);
    // The looper page flashes purple, while effect footswitches take the colour that belongs to
    // the looper's state.
    flashLooperLeds(model_->looperActivated() ? FootswitchColors::PurpleFull
                                              : looperStateLabel(model_->looperData().state).color);
}

// Serves both halves of the blink, with a colour to light and Off to darken.
void FootswitchDisplayUpdater::flashLooperLeds(FootswitchColors::Rgb color) {
    // The dark half arrives later from its own timer. If recording ended in between, nothing is
    // sent, so the Off cannot overwrite a colour that a redraw has set meanwhile.
    if (!looperRecordingOrDubbing()) {
        return;
    }
    if (model_->looperActivated()) {
        Q_EMIT ledUpdated(kLooperRecDubFootswitch, color, 0);
        return;
    }
    // Outside the looper page the looper can sit on any effect footswitch, and on several at once,
    // so all of them are tested.
    for (int index = 0; index < static_cast<int>(FootswitchUiModel::kFootswitches); ++index) {
        if (isSingleLooperEffect(index)) {
            Q_EMIT ledUpdated(index, color, 0);
        }
    }
}

// Tells whether the footswitch is an effect footswitch whose first function is the Single looper;
// later functions in the list are not considered.
bool FootswitchDisplayUpdater::isSingleLooperEffect(int index) const {
    const auto footswitch = static_cast<std::size_t>(index);
    if (model_->footswitchType(footswitch) != FootswitchType::Effect) {
        return false;
    }
    const auto* list = model_->functionsListForFootswitch(footswitch).value<FootswitchFunctionsList*>();
    if (list == nullptr || list->firstFunction() == nullptr) {
        return false;
    }
    const std::optional<vlx::FootswitchFunction> record = list->firstFunction()->toFootswitchFunction();
    // An empty optional must not be dereferenced, hence the test before get_if, which itself gives
    // null for any other kind of function. The pointer refers into the local record and is valid
    // only within this method.
    const auto* looper = record ? std::get_if<vlx::FtswLooperFunction>(&*record) : nullptr;
    return looper != nullptr && looper->looperType == vlx::LooperFunctionType::Single;
}
