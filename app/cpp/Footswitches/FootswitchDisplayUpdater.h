#pragma once

// Computes what each of the ten footswitches shows, its two display lines, layout and LED, from
// what the footswitch does now (the footswitch UI model's type) and the state behind it: preset
// lists, the active song's places, the effect functions, tap tempo, tuner, looper and DAW
// transport. It publishes the result only through its two signals and keeps no copy; the LEDs
// blink by its timers (a momentary tap pulse of three beats, the looper's flash while it records
// or overdubs).
//
// One instance, owned by the composition root. GUI thread only: every source it hears lives on
// the GUI thread, the scene subscription is queued there, and its timers run there.

#include "Footswitches/EffectFootswitchDisplay.h"

#include <functional>
#include <limits>
#include <memory>

#include <QObject>
#include <QString>

class DawModeManager;
class FootswitchUiModel;
class IScenesManager;
class PresetFootswitchAssignments;
class PresetsProvider;
class SignalChainUiModel;
class SongUiModel;

// A timer of the updater: a Qt timer in the program, one the test fires in the tests.
class FootswitchDisplayTimer {
public:
    virtual ~FootswitchDisplayTimer() = default;
    // Replaces what a timeout runs; what it ran before is dropped.
    virtual void setAction(std::function<void()> action) = 0;
    // (Re)starts the countdown with this interval.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int intervalMs() const = 0;
};

// Makes a timer that fires once (`singleShot`) or every interval.
using FootswitchDisplayTimerFactory = std::function<std::unique_ptr<FootswitchDisplayTimer>(bool singleShot)>;
// Qt timers of the calling thread.
FootswitchDisplayTimerFactory qtFootswitchDisplayTimers();

class FootswitchDisplayUpdater : public QObject {
    Q_OBJECT

public:
    // The beat period while no tap tempo has been reported (120 BPM).
    static constexpr int kDefaultBeatPeriodMs = 500;
    // The longest beat: the tap pulse's three beats stay within an int.
    static constexpr int kMaxBeatPeriodMs = std::numeric_limits<int>::max() / 3;
    static constexpr int kLooperBlinkIntervalMs = 1000;
    static constexpr int kLooperFlashMs = 50;

    // Nothing is owned; every pointer must outlive the updater. `scenes` may be null (no refresh
    // on scene loads).
    FootswitchDisplayUpdater(FootswitchUiModel* model, PresetsProvider* presets,
                             PresetFootswitchAssignments* assignments, SongUiModel* activeSong,
                             SignalChainUiModel* signalChain, IScenesManager* scenes, DawModeManager* daw,
                             const FootswitchDisplayTimerFactory& timers = qtFootswitchDisplayTimers());
    ~FootswitchDisplayUpdater() override;

    // Every footswitch, 0 to 9, then the pending tap pulse counts as shown.
    Q_INVOKABLE void refreshDisplay();
    // Emits the display and then the LED of one footswitch. An index outside 0 to 9 is logged
    // (critical) and ignored.
    void updateDisplay(int index);
    // The loaded user preset was renamed: the texts of the footswitch that shows it.
    void updatePresetName(const QString& name);

Q_SIGNALS:
    void displayUpdated(int updatedIndex, QString displayString1, QString displayString2, int displayFormat);
    void ledUpdated(int updatedIndex, int ledColor, int ledTempoMs);

private:
    FootswitchDisplayState computeState(int index);
    void presetDisplay(int index, FootswitchDisplayState& state) const;
    void songPresetDisplay(int index, FootswitchDisplayState& state) const;
    void tapDisplay(int index, FootswitchDisplayState& state);
    QString modeText() const;
    // The list position of a preset footswitch.
    int presetListPosition(int index) const;
    // The tap tempo's beat; the default period until a tempo has been reported.
    int beatPeriodMs() const;

    // 0 stops the blink; any other interval (re)starts it unless it already runs with it.
    void setLooperBlinkInterval(int intervalMs);
    void looperBlinkTick();
    void flashLooperLeds(FootswitchColors::Rgb color);
    bool isSingleLooperEffect(int index) const;
    bool looperRecordingOrDubbing() const;

    FootswitchUiModel* model_;
    PresetsProvider* presets_;
    PresetFootswitchAssignments* assignments_;
    SongUiModel* activeSong_;
    SignalChainUiModel* signalChain_;
    DawModeManager* daw_;
    std::unique_ptr<FootswitchDisplayTimer> tapBlinkTimer_;
    std::unique_ptr<FootswitchDisplayTimer> looperBlinkTimer_;
    std::unique_ptr<FootswitchDisplayTimer> looperFlashOffTimer_;
};
