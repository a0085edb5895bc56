// The footswitch row's display and LED signals per footswitch type, the tap pulse and the looper
// blink with timers the test fires, against the row model and its collaborators over fakes.

#include "FootswitchRowFixture.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Device/DawModeManager.h"
#include "FakeDawModeService.h"
#include "Footswitches/FootswitchDisplayUpdater.h"
#include "LogTestSupport.h"

using namespace FootswitchColors;
using Signals = std::vector<std::string>;

namespace {

using LooperState = vlx::LooperState;

class FakeTimer : public FootswitchDisplayTimer {
public:
    explicit FakeTimer(bool singleShot) : singleShot_(singleShot) {}
    void setAction(std::function<void()> action) override { action_ = std::move(action); }
    void start(int intervalMs) override {
        active_ = true;
        interval_ = intervalMs;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int intervalMs() const override { return interval_; }

    // What the event loop does when the interval has passed.
    void fire() {
        ASSERT_TRUE(active_) << "fired while stopped";
        if (singleShot_) {
            active_ = false;
        }
        action_();
    }

private:
    bool singleShot_;
    bool active_ = false;
    int interval_ = 0;
    std::function<void()> action_;
};


struct UpdaterFixture : FootswitchRowFixture {
    FakeDawModeService dawService;
    DawModeManager daw{&dawService};
    std::vector<FakeTimer*> timers; // tap pulse, looper blink, looper flash-off
    FootswitchDisplayUpdater updater{&model,
                                     &selector,
                                     chain.assignments(),
                                     songs.activeSongModel(),
                                     &chain,
                                     &songsService,
                                     &daw,
                                     [this](bool singleShot) {
                                         auto timer = std::make_unique<FakeTimer>(singleShot);
                                         timers.push_back(timer.get());
                                         return timer;
                                     }};
    Signals emitted;

    UpdaterFixture() {
        QObject::connect(&updater, &FootswitchDisplayUpdater::displayUpdated,
                         [this](int index, const QString& line1, const QString& line2, int format) {
                             emitted.push_back("display " + std::to_string(index) + " " + line1.toStdString() + "|" +
                                               line2.toStdString() + " " + std::to_string(format));
                         });
        QObject::connect(&updater, &FootswitchDisplayUpdater::ledUpdated, [this](int index, int color, int tempoMs) {
            emitted.push_back("led " + std::to_string(index) + " " + std::to_string(color) + " " +
                              std::to_string(tempoMs));
        });
    }

    FakeTimer& tapTimer() { return *timers.at(0); }
    FakeTimer& blinkTimer() { return *timers.at(1); }
    FakeTimer& flashOffTimer() { return *timers.at(2); }

    Signals take() { return std::exchange(emitted, {}); }
    // The display and LED of one footswitch, as a fresh update emits them.
    Signals show(int index) {
        take();
        updater.updateDisplay(index);
        return take();
    }
    void looper(LooperState state, vlx::BVSLooperPosition position = vlx::BVSLooperPosition::InstrumentPost,
                std::uint32_t speed = 0, std::uint32_t direction = 0) {
        vlx::LooperData data;
        data.state = state;
        data.position = position;
        data.speed = speed;
        data.direction = direction;
        looperService.looperData.deliver(data);
    }
    void assign(unsigned address, const vlx::FootswitchFunction& record) {
        vlx::FootswitchAssignments all;
        all.setFunction(vlx::FootswitchAddress{static_cast<int>(address)}, 0, record);
        assignmentsService.reportAll(all);
    }
};

Signals row(int index, const std::string& display, int color, int tempoMs) {
    return {"display " + std::to_string(index) + " " + display, "led " + std::to_string(index) + " " +
                                                                   std::to_string(color) + " " +
                                                                   std::to_string(tempoMs)};
}

} // namespace

TEST(FootswitchDisplayUpdater, RefusesABadIndexAndRefreshesInIndexOrder) {
    UpdaterFixture f;
    EXPECT_EQ(f.show(9), row(9, "| 0", Off, -1));
    EXPECT_EQ(f.show(10), Signals{});
    EXPECT_EQ(f.show(-1), Signals{});
    EXPECT_GE(logFileText().count(QStringLiteral("Unexpected index given to updateDisplay()")), 2);

    f.model.onTapLedChanged(TapLed::Momentary);
    f.settingsService.subscribeTapTempoBpmChanged_(120.0f);
    ASSERT_TRUE(f.model.tapLedPulsePending());
    f.take();
    f.updater.refreshDisplay();
    const Signals all = f.take();
    ASSERT_EQ(all.size(), 20u);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(all[2 * index].rfind("display " + std::to_string(index) + " ", 0), 0u) << all[2 * index];
        EXPECT_EQ(all[2 * index + 1].rfind("led " + std::to_string(index) + " ", 0), 0u) << all[2 * index + 1];
    }
    EXPECT_FALSE(f.model.tapLedPulsePending());
}

TEST(FootswitchDisplayUpdater, FixedRowsPerFootswitchType) {
    struct Case {
        const char* name;
        std::function<void(UpdaterFixture&)> drive;
        int index;
        const char* display; // "<line 1>|<line 2> <format>"
        int led;
    };
    using P = vlx::BVSLooperPosition;
    const auto page = [](LooperState state, P position = P::InstrumentPost, std::uint32_t speed = 0,
                         std::uint32_t direction = 0) {
        return [=](UpdaterFixture& f) {
            f.looper(state, position, speed, direction);
            f.model.setLooperActivated(true);
        };
    };
    const auto presets = [](UpdaterFixture& f) { f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets); };
    const auto dawState = [](const char* state) {
        return [=](UpdaterFixture& f) {
            f.model.onModeLayoutChanged(ModeLayout::Daw);
            if (*state != '\0') {
                f.dawService.reports.at(state)(true);
            }
        };
    };
    const auto songs = [](UpdaterFixture& f) {
        f.model.onSongsModeLayoutChanged(SongsModeLayout::SixPresetsLowerLeft);
        f.model.setSongsModeActive(true);
    };
    const LooperState play = LooperState::S_PLAY;
    const std::vector<Case> cases{
        {"bank up", presets, 0, "BANK UP| 0", Off},
        {"bank down", presets, 5, "BANK DOWN| 0", Off},
        {"mode in preset mode", presets, 4, "FS: PRESETS|HOLD: LOOPER 1", Off},
        {"mode while choosing a block",
         [](UpdaterFixture& f) {
             f.model.setNodeSelectionPopupActive(true);
             f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
         },
         4, "CANCEL| 0", Off},
        {"previous song", songs, 0, "PREV SONG| 0", Off},
        {"next song", songs, 5, "NEXT SONG| 0", Off},
        {"loop volume up", page(play), 0, "LOOP VOLUME|UP 1", Off},
        {"loop undo", page(play), 1, "UNDO| 0", Off},
        {"half speed off", page(play), 2, "1/2 SPEED| 0", Off},
        {"half speed on", page(play, P::InstrumentPost, 1), 2, "1/2 SPEED| 0", PurpleFull},
        {"reverse on", page(play, P::InstrumentPost, 0, 1), 3, "REVERSE| 0", PurpleFull},
        {"exit, post position", page(play), 4, "EXIT|HOLD : POSITION 1", Off},
        {"exit, pre position", page(play, P::MicLinePre), 4, "EXIT|HOLD : POSITION 1", PurpleFull},
        {"loop volume down", page(play), 5, "LOOP VOLUME|DOWN 1", Off},
        {"rec/dub while playing", page(play), 6, "RECORD|OVERDUB 2", Off},
        {"rec/dub while recording", page(LooperState::S_RECORD), 6, "RECORDING|OVERDUB 4", Off},
        {"rec/dub while overdubbing", page(LooperState::S_DUB), 6, "RECORD|OVERDUBBING 5", Off},
        {"play/stop while playing", page(play), 7, "PLAYING|STOP 4", PurpleFull},
        {"play/stop while stopped", page(LooperState::S_STOP), 7, "PLAY|STOPPED 5", Off},
        {"one-shot while one-shot", page(LooperState::S_ONE_SHOT), 8, "1-SHOT| 0", PurpleFull},
        {"daw click off", dawState(""), 0, "CLICK| 0", Off},
        {"daw click on", dawState("click"), 0, "CLICK| 0", BlueFull},
        {"daw pre-roll on", dawState("preRoll"), 1, "PRE-ROLL| 0", RedFull},
        {"daw punch-in on", dawState("punchIn"), 2, "PUNCH IN| 0", RedFull},
        {"daw loop on", dawState("loop"), 3, "LOOP| 0", BlueFull},
        {"daw exit", dawState(""), 4, "EXIT| 0", Off},
        {"daw return to zero on", dawState("returnToZero"), 5, "RETURN ZERO| 0", BlueFull},
        {"daw stop on", dawState("stop"), 6, "STOP| 0", BlueFull},
        {"daw play on", dawState("play"), 7, "PLAY| 0", GreenFull},
        {"daw record on", dawState("record"), 8, "RECORD| 0", RedFull},
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        c.drive(f);
        EXPECT_EQ(f.show(c.index), row(c.index, c.display, c.led, -1)) << c.name;
    }
}

TEST(FootswitchDisplayUpdater, DawStatesRefreshTheRowOnlyInDawMode) {
    UpdaterFixture f;
    f.dawService.reports.at("play")(true);
    EXPECT_EQ(f.take().size(), 0u);
    f.model.onModeLayoutChanged(ModeLayout::Daw);
    f.take();
    f.dawService.reports.at("play")(false);
    EXPECT_EQ(f.take().size(), 20u);
}

TEST(FootswitchDisplayUpdater, ModeFootswitchNamesTheEffectPage) {
    UpdaterFixture f;
    f.model.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
    f.model.onModeLayoutChanged(ModeLayout::Effect);
    EXPECT_EQ(f.show(4), row(4, "FS: EFFECTS|HOLD: LOOPER 1", Off, -1));
    f.assign(13, vlx::FtswMidiFunction{});
    EXPECT_EQ(f.show(4), row(4, "FS: FX PAGE 1|HOLD: LOOPER 1", Off, -1));
    f.chain.assignments()->setPageIndex(1);
    EXPECT_EQ(f.show(4), row(4, "FS: FX PAGE 2|HOLD: LOOPER 1", Off, -1));
}

TEST(FootswitchDisplayUpdater, PresetFootswitchesShowTheirPlaceInTheSelectedList) {
    UpdaterFixture f;
    f.userPresets(12); // stored colours RedFull over RedDimmed
    f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    EXPECT_EQ(f.show(2), row(2, "| 0", Off, -1)) << "nothing before a preset is loaded";

    f.model.onPresetLoaded(FootswitchRowFixture::loaded(vlx::TabType::UserPresets, 5));
    // Footswitch 2 holds place 4 of the page: the loaded preset, lit in the preset's own colours,
    // whose Default falls back to the default preset colour.
    f.settingsService.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::NotSet);
    EXPECT_EQ(f.show(2), row(2, "05|P5 1", BlueFull, -1));
    f.settingsService.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::YellowFull);
    EXPECT_EQ(f.show(2), row(2, "05|P5 1", YellowFull, -1));
    EXPECT_EQ(f.show(6), row(6, "01|P1 1", RedDimmed, -1));

    // The second page: footswitch 3 holds list position 11; the third page is beyond the list.
    f.model.setPresetsPageIndex(1);
    EXPECT_EQ(f.show(3), row(3, "12|P12 1", RedDimmed, -1));
    f.model.setPresetsPageIndex(2);
    EXPECT_EQ(f.show(6), row(6, "| 0", Off, -1));

    // A rename of the loaded user preset redraws only its footswitch's texts.
    f.model.setPresetsPageIndex(0);
    f.take();
    Q_EMIT f.model.presetNameChanged(QStringLiteral("Heavy"));
    EXPECT_EQ(f.take(), Signals{"display 2 05|HEAVY 1"});

    f.selector.onFactoryPresetsListUpdated({{"header", 0, 0}, {"Factory Clean", 9, 0}});
    f.model.onPresetLoaded(FootswitchRowFixture::loaded(vlx::TabType::FactoryPresets, 1));
    EXPECT_EQ(f.show(6), row(6, "FACTORY CLEAN| 6", YellowFull, -1));
}

TEST(FootswitchDisplayUpdater, SongPresetFootswitchesShowLabelPresetAndResolvedColours) {
    UpdaterFixture f;
    f.userPresets(3); // stored colours RedFull over RedDimmed
    f.model.onSongsModeLayoutChanged(SongsModeLayout::SixPresetsLowerLeft);
    f.model.setSongsModeActive(true);
    vlx::SongPresetList places;
    places[0].empty = false; // footswitch 1
    places[0].userPresetSlot = 2;
    places[0].footswitchLabel = "intro";
    places[0].footswitchColor = vlx::RgbColor::NotSet;
    places[0].footswitchColorInactive = vlx::RgbColor::NotSet;
    places[3].empty = false; // footswitch 6
    places[3].userPresetSlot = 3;
    places[3].footswitchColor = vlx::RgbColor::GreenFull;
    places[3].footswitchColorInactive = vlx::RgbColor::Off;
    f.songs.activeSongModel()->setSongData(1, places, QString(), false, 120.0f);

    EXPECT_EQ(f.show(1), row(1, "INTRO|P2 1", RedDimmed, -1));
    EXPECT_EQ(f.show(6), row(6, "P3| 0", Off, -1));
    EXPECT_EQ(f.show(2), row(2, "| 0", Off, -1)) << "an empty place";
    f.model.onSongsLabelDisplayChanged(SongsLabelDisplay::LabelOnly);
    EXPECT_EQ(f.show(1), row(1, "INTRO| 0", RedDimmed, -1));
}

TEST(FootswitchDisplayUpdater, TapLedByItsSettingWithTheMomentaryPulse) {
    struct Case {
        const char* name;
        TapLed::Value led;
        float bpm; // 0: no tempo reported yet
        Signals expected;
    };
    const std::vector<Case> cases{
        {"on", TapLed::On, 120.0f, row(9, "TAP 120 BPM|HOLD: TUNER 1", BlueFull, 500)},
        {"on, 90 BPM", TapLed::On, 90.0f, row(9, "TAP 90 BPM|HOLD: TUNER 1", BlueFull, 666)},
        {"on, before any tempo report", TapLed::On, 0.0f, row(9, "TAP 0 BPM|HOLD: TUNER 1", BlueFull, 500)},
        {"off", TapLed::Off, 120.0f, row(9, "TAP 120 BPM|HOLD: TUNER 1", Off, 0)},
        {"momentary, nothing pending", TapLed::Momentary, 0.0f, row(9, "TAP 0 BPM|HOLD: TUNER 1", Off, -1)},
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
        f.model.onTapLedChanged(c.led);
        if (c.bpm > 0.0f) {
            f.settingsService.subscribeTapTempoBpmChanged_(c.bpm);
        }
        f.model.clearTapLedPulse();
        EXPECT_EQ(f.show(9), c.expected) << c.name;
    }

    UpdaterFixture f;
    f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    f.model.onTapLedChanged(TapLed::Momentary);
    f.take();
    f.settingsService.subscribeTapTempoBpmChanged_(120.0f); // the row model asks for footswitch 9
    EXPECT_EQ(f.take(), row(9, "TAP 120 BPM|HOLD: TUNER 1", BlueFull, 500));
    EXPECT_TRUE(f.tapTimer().isActive());
    EXPECT_EQ(f.tapTimer().intervalMs(), 1500) << "three beats";
    f.updater.refreshDisplay(); // still pending here; consumed afterwards
    f.tapTimer().fire();
    f.take();
    EXPECT_EQ(f.show(9), row(9, "TAP 120 BPM|HOLD: TUNER 1", Off, -1)) << "the pulse is over";

    // A pulse under way keeps the LED lit without a period; the tuner taking over suppresses the
    // end of the pulse.
    f.settingsService.subscribeTapTempoBpmChanged_(100.0f);
    f.model.clearTapLedPulse();
    EXPECT_EQ(f.show(9), row(9, "TAP 100 BPM|HOLD: TUNER 1", BlueFull, -1));
    f.model.onTunerActiveChanged(true);
    EXPECT_EQ(f.show(9), row(9, "EXIT TUNER| 0", RedFull, 0));
    f.take();
    f.tapTimer().fire();
    EXPECT_EQ(f.take(), Signals{});
}

TEST(FootswitchDisplayUpdater, TheBeatOfAnyPositiveTempoFitsTheTapPulse) {
    // 60000 / bpm ms overflows an int below about 2.8e-5 BPM, three beats below about 8.4e-5.
    constexpr int kMaxBeat = FootswitchDisplayUpdater::kMaxBeatPeriodMs;
    for (const float bpm : {1e-40f, 1e-5f, 8e-5f}) {
        UpdaterFixture f;
        f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
        f.model.onTapLedChanged(TapLed::Momentary);
        f.take();
        f.settingsService.subscribeTapTempoBpmChanged_(bpm);
        EXPECT_EQ(f.take(), row(9, "TAP 0 BPM|HOLD: TUNER 1", BlueFull, kMaxBeat)) << bpm;
        EXPECT_EQ(f.tapTimer().intervalMs(), 3 * kMaxBeat) << bpm;
    }
    // Just above the cap the beat is still the tempo's own.
    UpdaterFixture f;
    f.model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    f.model.onTapLedChanged(TapLed::On);
    f.settingsService.subscribeTapTempoBpmChanged_(0.0009765625f); // 2^-10
    EXPECT_EQ(f.show(9), row(9, "TAP 0 BPM|HOLD: TUNER 1", BlueFull, 61440000)) << "60000 * 1024";
}

TEST(FootswitchDisplayUpdater, LooperBlinkOnTheLooperPage) {
    UpdaterFixture f;
    f.model.setLooperActivated(true);
    f.looper(LooperState::S_RECORD);
    ASSERT_TRUE(f.blinkTimer().isActive());
    EXPECT_EQ(f.blinkTimer().intervalMs(), 1000);
    f.take();
    f.blinkTimer().fire();
    EXPECT_EQ(f.take(), Signals{"led 6 15 0"});
    ASSERT_TRUE(f.flashOffTimer().isActive());
    EXPECT_EQ(f.flashOffTimer().intervalMs(), 50);
    f.flashOffTimer().fire();
    EXPECT_EQ(f.take(), Signals{"led 6 0 0"});

    // Playing: the rec/dub footswitch's update ends the blink.
    f.looper(LooperState::S_PLAY);
    EXPECT_FALSE(f.blinkTimer().isActive());
}

TEST(FootswitchDisplayUpdater, SingleLooperEffectsBlinkInTheStateColour) {
    UpdaterFixture f;
    f.model.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
    f.model.onModeLayoutChanged(ModeLayout::Effect);
    vlx::FtswLooperFunction single;
    vlx::FootswitchAssignments all;
    all.setFunction(vlx::FootswitchAddress{1}, 0, single);
    all.setFunction(vlx::FootswitchAddress{7}, 0, single);
    f.assignmentsService.reportAll(all);
    f.looper(LooperState::S_RECORD);
    ASSERT_TRUE(f.blinkTimer().isActive());
    f.take();
    f.blinkTimer().fire();
    EXPECT_EQ(f.take(), (Signals{"led 1 3 0", "led 7 3 0"}));

    // An effect footswitch's update does not end the blink; the next tick that finds the looper
    // neither recording nor overdubbing ends it and the flash.
    f.looper(LooperState::S_INIT);
    ASSERT_TRUE(f.blinkTimer().isActive());
    ASSERT_TRUE(f.flashOffTimer().isActive());
    f.take();
    f.blinkTimer().fire();
    EXPECT_FALSE(f.blinkTimer().isActive());
    EXPECT_FALSE(f.flashOffTimer().isActive());
    EXPECT_EQ(f.take(), Signals{});
}
