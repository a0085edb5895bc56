// The footswitch row model: the types of the ten footswitches per mode, layout, song and setlist
// state and looper page, the page geometry, the preset-loaded road, the tap and looper reports,
// the index refusals and its QML surface.

#include "FootswitchRowFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "MetaObjectSurface.h"

namespace {

using T = FootswitchType;
using gs = vlx::GlobalSettings::TapLed;

// Turns a readable list of enum names into the number form that types() of the fixture returns, so
// the two compare directly.
std::vector<int> numbers(std::initializer_list<FootswitchType> types) {
    std::vector<int> list;
    for (const FootswitchType type : types) {
        list.push_back(static_cast<int>(type));
    }
    return list;
}

// The fixture is a base class and the spies are members, so the model is complete before they
// attach and is still alive when they are destroyed. Signals emitted while the graph is being
// built are therefore not counted.
struct FootswitchUiModelTest : ::testing::Test, FootswitchRowFixture {
    QSignalSpy data{&model, &FootswitchUiModel::dataChanged};
    QSignalSpy ftswData{&model, &FootswitchUiModel::ftswDataChanged};
};

// The model starts in preset mode but computes no types until something changes.
TEST_F(FootswitchUiModelTest, StartsWithNoTypesAndIgnoresTheModeItAlreadyHas) {
    EXPECT_EQ(types(), std::vector<int>(10, 0));
    EXPECT_EQ(model.presetsPerPage(), 0);
    EXPECT_EQ(model.songPresetsPerPage(), 0);
    // Preset is already the current mode, so the call returns without computing types or
    // notifying.
    model.onModeLayoutChanged(ModeLayout::Preset);
    EXPECT_EQ(types(), std::vector<int>(10, 0));
    EXPECT_EQ(data.count(), 0);
}

// Each case drives the model from a fresh state and names the ten types it must show.
TEST(FootswitchUiModelTypes, FollowModeLayoutsSongsSetlistsAndLooperPage) {
    // The drive function gets a model in its starting state, and expected lists the types by
    // footswitch index. Indexes 1 to 3 are the upper middle places and 6 to 8 the lower ones; 0
    // and 5 are the places that change between banks, songs and effects.
    struct Case {
        const char* name;
        std::function<void(FootswitchUiModel&)> drive;
        std::vector<int> expected;
    };
    // The returned lambda holds the layout by value because it runs long after this call has
    // ended.
    const auto presetLayout = [](PresetModeLayout::Layout layout) {
        return [layout](FootswitchUiModel& m) { m.onPresetModeLayoutChanged(layout); };
    };
    const std::vector<Case> cases{
        {"six presets, via effect mode back to preset",
         [](FootswitchUiModel& m) {
             // The layout set first must survive the trip through effect mode, since nothing sets
             // it again before the types are read.
             m.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
             m.onModeLayoutChanged(ModeLayout::Effect);
             m.onModeLayoutChanged(ModeLayout::Preset);
         },
         numbers({T::BankUp, T::Preset, T::Preset, T::Preset, T::Mode, T::BankDown, T::Preset, T::Preset, T::Preset,
                  T::TapTuner})},
        {"three effects over three presets", presetLayout(PresetModeLayout::ThreeEffectsThreePresets),
         numbers({T::BankUp, T::Effect, T::Effect, T::Effect, T::Mode, T::BankDown, T::Preset, T::Preset, T::Preset,
                  T::TapTuner})},
        {"three presets over three effects", presetLayout(PresetModeLayout::ThreePresetsThreeEffects),
         numbers({T::BankUp, T::Preset, T::Preset, T::Preset, T::Mode, T::BankDown, T::Effect, T::Effect, T::Effect,
                  T::TapTuner})},
        {"eight effects even while a song plays",
         [](FootswitchUiModel& m) {
             // With eight effects, indexes 0 and 5 are effects too, so there is no place for the
             // previous and next song even though songs mode is on.
             m.setSongsModeActive(true);
             m.onEffectsModeLayoutChanged(EffectsModeLayout::EightEffects);
             m.onModeLayoutChanged(ModeLayout::Effect);
         },
         numbers({T::Effect, T::Effect, T::Effect, T::Effect, T::Mode, T::Effect, T::Effect, T::Effect, T::Effect,
                  T::TapTuner})},
        {"six effects with bank footswitches",
         [](FootswitchUiModel& m) {
             // Two effects fewer than above frees indexes 0 and 5, which become the bank
             // footswitches as long as no song or setlist is active.
             m.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
             m.onModeLayoutChanged(ModeLayout::Effect);
         },
         numbers({T::BankUp, T::Effect, T::Effect, T::Effect, T::Mode, T::BankDown, T::Effect, T::Effect, T::Effect,
                  T::TapTuner})},
        {"six effects while a song plays",
         [](FootswitchUiModel& m) {
             // The same layout as before, but the active song turns indexes 0 and 5 from banks
             // into song steps.
             m.setSongsModeActive(true);
             m.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
             m.onModeLayoutChanged(ModeLayout::Effect);
         },
         numbers({T::PrevSong, T::Effect, T::Effect, T::Effect, T::Mode, T::NextSong, T::Effect, T::Effect, T::Effect,
                  T::TapTuner})},
        {"six effects while a setlist song plays",
         [](FootswitchUiModel& m) {
             // A song played from a setlist has its own pair of step types, distinct from those of
             // a plain song.
             m.setSetlistSongsModeActive(true);
             m.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
             m.onModeLayoutChanged(ModeLayout::Effect);
         },
         numbers({T::PrevSetlistSong, T::Effect, T::Effect, T::Effect, T::Mode, T::NextSetlistSong, T::Effect,
                  T::Effect, T::Effect, T::TapTuner})},
        {"six effects with a setlist open",
         [](FootswitchUiModel& m) {
             // An open setlist without a playing song leaves nothing to step through, so indexes 0
             // and 5 go blank while the six effects stay.
             m.setSetlistsModeActive(true);
             m.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
             m.onModeLayoutChanged(ModeLayout::Effect);
         },
         numbers({T::None, T::Effect, T::Effect, T::Effect, T::Mode, T::None, T::Effect, T::Effect, T::Effect,
                  T::TapTuner})},
        {"preset mode with a setlist open",
         [](FootswitchUiModel& m) {
             // In preset mode an open setlist blanks the preset places as well, despite the
             // six-preset layout; just Mode at index 4 and TapTuner at index 9 remain.
             m.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
             m.setSetlistsModeActive(true);
         },
         numbers({T::None, T::None, T::None, T::None, T::Mode, T::None, T::None, T::None, T::None, T::TapTuner})},
        {"song presets, six",
         [](FootswitchUiModel& m) {
             // While a song is active in preset mode the songs layout decides the middle places,
             // and the preset layout is not even set here.
             m.onSongsModeLayoutChanged(SongsModeLayout::SixPresetsUpperLeft);
             m.setSongsModeActive(true);
         },
         numbers({T::PrevSong, T::SongPreset, T::SongPreset, T::SongPreset, T::Mode, T::NextSong, T::SongPreset,
                  T::SongPreset, T::SongPreset, T::TapTuner})},
        {"setlist song presets under three effects",
         [](FootswitchUiModel& m) {
             // Setlist songs share the songs layout; what differs is the pair of step types at 0
             // and 5.
             m.onSongsModeLayoutChanged(SongsModeLayout::ThreeEffectsThreePresetsLowerLeft);
             m.setSetlistSongsModeActive(true);
         },
         numbers({T::PrevSetlistSong, T::Effect, T::Effect, T::Effect, T::Mode, T::NextSetlistSong, T::SongPreset,
                  T::SongPreset, T::SongPreset, T::TapTuner})},
        {"song presets over three effects",
         [](FootswitchUiModel& m) {
             // The mirrored layout: the song presets move to indexes 1 to 3 and the effects to 6
             // to 8.
             m.onSongsModeLayoutChanged(SongsModeLayout::ThreePresetsThreeEffectsOff);
             m.setSongsModeActive(true);
         },
         numbers({T::PrevSong, T::SongPreset, T::SongPreset, T::SongPreset, T::Mode, T::NextSong, T::Effect,
                  T::Effect, T::Effect, T::TapTuner})},
        {"DAW page", [](FootswitchUiModel& m) { m.onModeLayoutChanged(ModeLayout::Daw); },
         numbers({T::DawClick, T::DawPreRoll, T::DawPunchIn, T::DawLoop, T::DawExit, T::DawReturnToZero, T::DawStop,
                  T::DawPlay, T::DawRecord, T::TapTuner})},
        {"looper page over the DAW page",
         [](FootswitchUiModel& m) {
             // The looper page covers the DAW page without a change of mode. It takes nine places,
             // including index 4, where LooperExit stands instead of Mode or DawExit; index 9
             // keeps TapTuner.
             m.onModeLayoutChanged(ModeLayout::Daw);
             m.setLooperActivated(true);
         },
         numbers({T::LooperVolumeUp, T::LooperUndo, T::LooperHalfSpeed, T::LooperReverse, T::LooperExit,
                  T::LooperVolumeDown, T::LooperRecDub, T::LooperPlayStop, T::LooperOneShot, T::TapTuner})},
        {"looper page closed restores the preset page",
         [](FootswitchUiModel& m) {
             // Closing the looper must compute the types from the stored mode and layout again,
             // because the looper page had overwritten them.
             m.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
             m.setLooperActivated(true);
             m.setLooperActivated(false);
         },
         numbers({T::BankUp, T::Preset, T::Preset, T::Preset, T::Mode, T::BankDown, T::Preset, T::Preset, T::Preset,
                  T::TapTuner})},
        {"unknown mode keeps the middle places",
         [](FootswitchUiModel& m) {
             // An unknown mode writes indexes 0, 4, 5 and 9 and leaves the others alone. Coming
             // from the DAW page, index 1 therefore still shows DawPreRoll while index 0 has
             // turned from DawClick into BankUp.
             m.onModeLayoutChanged(ModeLayout::Daw);
             m.onModeLayoutChanged(ModeLayout::Unknown);
         },
         numbers({T::BankUp, T::DawPreRoll, T::DawPunchIn, T::DawLoop, T::Mode, T::BankDown, T::DawStop, T::DawPlay,
                  T::DawRecord, T::TapTuner})},
    };
    // The case name is attached to the comparison because the types print as bare numbers.
    for (const Case& c : cases) {
        // A new graph per case keeps modes, flags and layouts of one case out of the next; this is
        // why the test is a plain TEST and not built on the shared fixture class.
        FootswitchRowFixture row;
        c.drive(row.model);
        EXPECT_EQ(row.types(), c.expected) << c.name;
    }
}

// Checks how a layout maps the ten footswitches to places on a page and how the page of the loaded
// preset follows from it. The page is the list index divided by the presets per page, rounded
// down: for index 7 that is 7 / 6 = 1 with six presets and 7 / 3 = 2 with three. An unknown layout
// has zero presets per page and must give page 0 instead of dividing by zero.
TEST(FootswitchUiModelGeometry, PerPageCountsPositionsAndPageOfTheLoadedPreset) {
    struct Case {
        const char* name;
        std::function<void(FootswitchUiModel&)> layout;
        // Selects the song getters instead of the preset getters below, and switches songs mode
        // on.
        bool songs;
        int perPage;
        std::vector<int> positions;
        int page; // of list index 7
    };
    const auto preset = [](PresetModeLayout::Layout l) {
        return [l](FootswitchUiModel& m) { m.onPresetModeLayoutChanged(l); };
    };
    const auto song = [](SongsModeLayout::Layout l) {
        return [l](FootswitchUiModel& m) { m.onSongsModeLayoutChanged(l); };
    };
    // Positions by footswitch index. The lower row comes first: indexes 6, 7 and 8 hold positions
    // 0, 1 and 2, and indexes 1, 2 and 3 hold 3, 4 and 5. Footswitches without a preset also
    // report 0, so a position has a meaning only together with the type.
    const std::vector<int> six{0, 3, 4, 5, 0, 0, 0, 1, 2, 0};
    // Three presets in the lower row: index 7 is position 1 and index 8 is position 2, while index
    // 6 reports a real 0.
    const std::vector<int> lower{0, 0, 0, 0, 0, 0, 0, 1, 2, 0};
    // Three presets in the upper row, so the real position 0 is at index 1.
    const std::vector<int> upper{0, 0, 1, 2, 0, 0, 0, 0, 0, 0};
    // The songs layouts that differ just in the ending of their name, such as SixPresetsOff and
    // SixPresetsLowerLeft, must give the same geometry.
    const std::vector<Case> cases{
        {"SixPresets", preset(PresetModeLayout::SixPresets), false, 6, six, 1},
        {"ThreeEffectsThreePresets", preset(PresetModeLayout::ThreeEffectsThreePresets), false, 3, lower, 2},
        {"ThreePresetsThreeEffects", preset(PresetModeLayout::ThreePresetsThreeEffects), false, 3, upper, 2},
        {"preset Unknown", preset(PresetModeLayout::Unknown), false, 0, std::vector<int>(10, 0), 0},
        {"SixPresetsOff", song(SongsModeLayout::SixPresetsOff), true, 6, six, 1},
        {"SixPresetsLowerLeft", song(SongsModeLayout::SixPresetsLowerLeft), true, 6, six, 1},
        {"ThreeEffectsThreePresetsOff", song(SongsModeLayout::ThreeEffectsThreePresetsOff), true, 3, lower, 2},
        {"ThreePresetsThreeEffectsUpperLeft", song(SongsModeLayout::ThreePresetsThreeEffectsUpperLeft), true, 3, upper,
         2},
        {"songs Unknown", song(SongsModeLayout::Unknown), true, 0, std::vector<int>(10, 0), 0},
    };
    for (const Case& c : cases) {
        FootswitchRowFixture row;
        // Thirteen presets fill two pages of six and part of a third, so index 7 lies inside the
        // list with either page size.
        row.userPresets(13);
        if (c.songs) {
            row.model.setSongsModeActive(true);
        }
        row.model.onPresetLoaded(FootswitchRowFixture::loaded(vlx::TabType::UserPresets, 8)); // list index 7
        // The layout comes after the load on purpose of the check: the page must be right for a
        // preset that was loaded while the page size was still zero.
        c.layout(row.model);
        std::vector<int> positions;
        for (std::size_t i = 0; i < FootswitchUiModel::kFootswitches; ++i) {
            positions.push_back(c.songs ? row.model.songPresetPosition(i) : row.model.presetPosition(i));
        }
        EXPECT_EQ(c.songs ? row.model.songPresetsPerPage() : row.model.presetsPerPage(), c.perPage) << c.name;
        EXPECT_EQ(positions, c.positions) << c.name;
        // The list index does not depend on the layout, so it stays 7 even where the page falls
        // back to 0.
        EXPECT_EQ(c.songs ? row.model.songPresetListIndex() : row.model.presetListIndex(), 7) << c.name;
        EXPECT_EQ(c.songs ? row.model.songPresetsPageIndex() : row.model.presetsPageIndex(), c.page) << c.name;
    }
}

// Follows one page through a load, a manual move and further loads, with six presets per page.
// Slot 8 is list index 7 and lies on page 1.
TEST_F(FootswitchUiModelTest, PresetLoadPutsThePageBackOnTheLoadedPreset) {
    userPresets(13);
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    model.onPresetLoaded(loaded(vlx::TabType::UserPresets, 8));
    EXPECT_EQ(model.presetsPageIndex(), 1);
    EXPECT_TRUE(model.hasLoadedPreset());

    model.setPresetsPageIndex(2); // a bank footswitch
    // Repeats the value already set; the signals up to here are dropped by the clear below.
    model.setPresetsPageIndex(2);
    data.clear();
    // Slot 9 is list index 8, and 8 / 6 = 1, so the load pulls the page back from 2.
    model.onPresetLoaded(loaded(vlx::TabType::UserPresets, 9));
    EXPECT_EQ(model.presetsPageIndex(), 1);
    // The new list index and the new page are announced together, by one signal.
    EXPECT_EQ(data.count(), 1);

    // A preset the list does not hold.
    model.onPresetLoaded(loaded(vlx::TabType::UserPresets, 40));
    // With thirteen presets in the list, slot 40 is not found. The index becomes -1, but the page
    // falls to 0 and does not turn negative or stay at 1.
    EXPECT_EQ(model.presetListIndex(), -1);
    EXPECT_EQ(model.presetsPageIndex(), 0);
}

// Both pages start at 0, so the first two calls write the value already held and must stay silent.
// The two real changes then give one signal each, one for the preset page and one for the song
// page.
TEST_F(FootswitchUiModelTest, PageWritersAnnounceOnlyChanges) {
    model.setPresetsPageIndex(0);
    model.setSongPresetsPageIndex(0);
    EXPECT_EQ(data.count(), 0);
    model.setPresetsPageIndex(3);
    model.setSongPresetsPageIndex(1);
    EXPECT_EQ(data.count(), 2);
}

// Walks through what a load event changes: first the list type for a range of tab numbers, then
// the mode flags for partial, synchronising and plain events. The flag checks share one model and
// build on each other, so their order matters.
TEST_F(FootswitchUiModelTest, PresetLoadedEventSetsListTypesModesAndFlags) {
    struct Case {
        int tab;
        Selection::Choice expected;
    };
    // Tabs 1 to 4 have a choice each, with 1 giving My; 5, 6 and 0 end at My too.
    for (const Case& c : std::vector<Case>{{1, Selection::My},
                                           {2, Selection::Favorite},
                                           {3, Selection::Cloud},
                                           {4, Selection::Factory},
                                           {5, Selection::My},
                                           {6, Selection::My},
                                           {0, Selection::My}}) {
        FootswitchRowFixture row;
        // Starting from Songs, which no row expects, shows that the load really overwrites the
        // selected type.
        row.model.setSelectedPresetType(Selection::Songs);
        row.model.onPresetLoaded(loaded(static_cast<vlx::TabType>(c.tab), 1));
        EXPECT_EQ(row.model.loadedPresetType(), c.expected) << "tab " << c.tab;
        EXPECT_EQ(row.model.selectedPresetType(), c.expected) << "tab " << c.tab;
    }
    // A lower bound, because the test does not pin which of the tabs reach the logged fallback or
    // how often.
    EXPECT_GE(logFileText().count(QStringLiteral("Unhandled enum: using Selection::Choice::My")), 1);

    // A partial load only stores the event.
    LoadedPresetInfo partial = loaded(vlx::TabType::FactoryPresets, 3);
    // The loop above worked on its own fixtures, so this model has not seen a load yet and its
    // selected type must still be Undefined afterwards.
    partial.partially = true;
    model.onPresetLoaded(partial);
    EXPECT_EQ(model.loadedPresetInfo().presetSlot, 3u);
    EXPECT_FALSE(model.hasLoadedPreset());
    EXPECT_EQ(model.selectedPresetType(), Selection::Undefined);
    EXPECT_EQ(data.count(), 0);

    // A synchronising setlists event without a setlist song opens setlists mode.
    model.setSetlistSongsModeActive(true);
    // The setlist-song flag is on when this event arrives, so the checks below prove both that
    // setlists mode opens and that the other flag is dropped.
    LoadedPresetInfo sync = loaded(vlx::TabType::Setlists, 1);
    sync.sync = true;
    sync.setlistSlot = 0;
    sync.setlistSongSlot = 2;
    model.onPresetLoaded(sync);
    EXPECT_TRUE(model.setlistsModeActive());
    EXPECT_FALSE(model.setlistSongsModeActive());
    EXPECT_FALSE(model.songsModeActive());

    // The same without sync leaves the flags alone unless a setlist song plays.
    LoadedPresetInfo plain = sync;
    // The copy keeps the tab and song slot of the event above and changes the sync mark and the
    // setlist slot.
    plain.sync = false;
    plain.setlistSlot = 1;
    model.onPresetLoaded(plain);
    EXPECT_TRUE(model.setlistsModeActive());
    // Two flags are now raised by hand. The load must settle on the setlist song and clear the
    // songs flag as well as the setlists flag.
    model.setSetlistSongsModeActive(true);
    model.setSongsModeActive(true);
    model.onPresetLoaded(plain);
    EXPECT_TRUE(model.setlistSongsModeActive());
    EXPECT_FALSE(model.setlistsModeActive());
    EXPECT_FALSE(model.songsModeActive());

    // Songs tab while synchronising.
    sync.tabType = vlx::TabType::Songs;
    // The event is the synchronising one from above with another tab. It moves the model from
    // setlist-song mode to songs mode, and again one flag of the three is left on.
    model.onPresetLoaded(sync);
    EXPECT_TRUE(model.songsModeActive());
    EXPECT_FALSE(model.setlistSongsModeActive());
    EXPECT_FALSE(model.setlistsModeActive());
}

// A return to effect mode can be requested ahead of a load, and the load then carries it out.
TEST_F(FootswitchUiModelTest, PresetLoadReturnsToEffectsAndOwesATapPulse) {
    model.onTapLedChanged(TapLed::Momentary);
    // States the starting mode explicitly; the model is already in it, so nothing is recomputed.
    model.onModeLayoutChanged(ModeLayout::Preset);
    model.setReturnToEffectsAfterLoad();
    model.onPresetLoaded(loaded(vlx::TabType::UserPresets, 1));
    EXPECT_EQ(model.modeLayout(), ModeLayout::Effect);
    // The request is used up by the load, so a later load does not switch the mode again unless it
    // is requested anew.
    EXPECT_FALSE(model.returnToEffectsAfterLoad());
    // The pulse is a debt that the model remembers until clearTapLedPulse is called; reading it
    // does not clear it.
    EXPECT_TRUE(model.tapLedPulsePending());
    model.clearTapLedPulse();
    EXPECT_FALSE(model.tapLedPulsePending());
}

// The setters return whether the flag changed. Passing false as the second argument holds back the
// signal but not the new types, which lets a caller make several changes and notify once.
TEST_F(FootswitchUiModelTest, ModeFlagSettersRecomputeAndNotifyOnRequest) {
    model.onPresetModeLayoutChanged(PresetModeLayout::SixPresets);
    data.clear();
    EXPECT_TRUE(model.setSongsModeActive(true, false));
    // The songs layout is not set in this test, so this relies on the one the model starts with
    // having a song preset at index 1.
    EXPECT_EQ(model.footswitchType(1), FootswitchType::SongPreset);
    EXPECT_FALSE(model.setSongsModeActive(true, false));
    EXPECT_TRUE(model.setSongsModeActive(false, false));
    EXPECT_EQ(model.footswitchType(1), FootswitchType::Preset);
    EXPECT_EQ(data.count(), 0);

    // The one-argument form QML calls notifies.
    bool changed = false;
    // Calls by name through the meta-object as QML does, with one argument, so the default of
    // updateDisplay applies. The assertion stops the test if the call cannot be resolved, since
    // changed would then mean nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "setSetlistsModeActive", Q_RETURN_ARG(bool, changed),
                                          Q_ARG(bool, true)));
    EXPECT_TRUE(changed);
    EXPECT_EQ(data.count(), 1);
}

// Plays device reports through the callbacks that the fakes stored, and separates those that
// refresh one footswitch, the whole row or nothing.
TEST_F(FootswitchUiModelTest, DeviceReportsOfTapTempoLedLooperAndEffectsLayout) {
    settingsService.subscribeTapLedChanged_(gs::Momentary);
    EXPECT_EQ(model.tapLed(), TapLed::Momentary);
    // With a momentary tap LED, a tempo report also leaves a pulse pending.
    settingsService.subscribeTapTempoBpmChanged_(96.0f);
    EXPECT_FLOAT_EQ(model.tapTempoBpm(), 96.0f);
    EXPECT_TRUE(model.tapLedPulsePending());
    // One signal for the LED report and one for the tempo. An assertion, because the next line
    // reads the second entry and must not run without it.
    ASSERT_EQ(ftswData.count(), 2);
    // The argument is the footswitch index: 9 is TapTuner, the one place that shows the tempo, so
    // the full-row signal checked next stays silent.
    EXPECT_EQ(ftswData.at(1).at(0).toInt(), 9);
    EXPECT_EQ(data.count(), 0);

    vlx::LooperData looper;
    looper.state = vlx::LooperState::S_PLAY;
    looperService.looperData.deliver(looper);
    EXPECT_EQ(model.looperData().state, vlx::LooperState::S_PLAY);
    EXPECT_EQ(data.count(), 1);

    // The reported effects layout is only stored; the slot recomputes at once.
    model.onModeLayoutChanged(ModeLayout::Effect);
    // After this report index 0 still shows Effect although the stored layout already is
    // SixEffects.
    settingsService.subscribeEffectsModeLayoutChanged_(vlx::GlobalSettings::EffectsFootswitchModeLayout::_6Effects);
    EXPECT_EQ(model.effectsModeLayout(), EffectsModeLayout::SixEffects);
    EXPECT_EQ(model.footswitchType(0), FootswitchType::Effect);
    // The value equals the one just stored, yet the slot must compute the types again. A check for
    // equal values here, like the one for the mode, would leave index 0 on Effect.
    model.onEffectsModeLayoutChanged(EffectsModeLayout::SixEffects);
    EXPECT_EQ(model.footswitchType(0), FootswitchType::BankUp);
}

// Emits the signals of the two settings models and not the slots of the row model, so it tests the
// connections themselves.
TEST_F(FootswitchUiModelTest, SettingsPageAndTunerReachTheModelQueued) {
    Q_EMIT footswitchSettings.modeLayoutChanged(ModeLayout::Daw);
    Q_EMIT footswitchSettings.defaultPresetColorChanged(FootswitchColors::GreenFull);
    Q_EMIT tuner.activeChanged(true);
    EXPECT_EQ(model.modeLayout(), ModeLayout::Preset); // not yet: the connections are queued
    // Delivers the three queued calls; without a running event loop in the test they would stay
    // posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.modeLayout(), ModeLayout::Daw);
    EXPECT_EQ(model.defaultPresetFootswitchColor(), FootswitchColors::GreenFull);
    EXPECT_TRUE(model.tunerActive());
    // The mode arriving over the queued connection must also compute the types, not just be
    // stored.
    EXPECT_EQ(model.footswitchType(0), FootswitchType::DawClick);
}

// An address counts through the assignment pages in steps of ten. On page 1, footswitch 3 is 1 *
// 10 + 3 = 13 in effect mode; in preset mode the page is ignored and the address is the plain
// index 3.
TEST_F(FootswitchUiModelTest, FootswitchAddressFollowsTheAssignmentPageOutsidePresetMode) {
    chain.assignments()->setPageIndex(1);
    EXPECT_EQ(model.footswitchAddress(3), 3u);
    model.onModeLayoutChanged(ModeLayout::Effect);
    EXPECT_EQ(model.footswitchAddress(3), 13u);
    // The model must hand out the same list object that the signal chain keeps for address 13, not
    // one of its own.
    EXPECT_EQ(model.functionsListForFootswitch(3), chain.assignments()->getFunctionsList(13));
}

// Preset mode ignores the assignment page, so a page change there has nothing to redraw.
TEST_F(FootswitchUiModelTest, AssignmentPageChangeNotifiesOnlyInEffectMode) {
    model.onFtswAssignmentsPageIndexChanged(1);
    EXPECT_EQ(data.count(), 0);
    model.onModeLayoutChanged(ModeLayout::Effect);
    // Drops the signals of the mode change, so the count below belongs to the page change alone.
    data.clear();
    // The same page number as before still notifies: the slot does not compare it with the last
    // one.
    model.onFtswAssignmentsPageIndexChanged(1);
    EXPECT_EQ(data.count(), 1);
}

// The three numbers are the song slot, the song preset slot and the user preset slot, and must
// reach the service in this order.
TEST_F(FootswitchUiModelTest, SongPresetAssignmentLoadsTheSongPreset) {
    model.onSongPresetAssignmentRequested(2, 3, 17);
    EXPECT_EQ(songsService.takeCalls(), std::vector<std::string>{"loadSongPreset 2 3 17"});

    // A setlist is active but none is open: nothing is sent.
    songs.setProperty("setlistActive", true);
    // The same request as above, so the missing call can come only from the active setlist.
    model.onSongPresetAssignmentRequested(2, 3, 17);
    EXPECT_TRUE(songsService.takeCalls().empty());
}

// The row has ten footswitches, so 10 is the first index outside it. A refused call returns a
// neutral value and writes one log line with the index and the getter's name.
TEST_F(FootswitchUiModelTest, IndexOfTenOrMoreIsRefusedWithALogLine) {
    // The DAW page gives each of the ten places a type other than None, so None below cannot be
    // the type of a real footswitch.
    model.onModeLayoutChanged(ModeLayout::Daw);
    EXPECT_EQ(model.footswitchType(10), FootswitchType::None);
    // 0 is also the position of a real preset, so the log line is what tells a refusal from a
    // valid answer.
    EXPECT_EQ(model.presetPosition(12), 0);
    EXPECT_EQ(model.songPresetPosition(99), 0);
    const QString log = logFileText();
    EXPECT_EQ(log.count(QStringLiteral("Unexpected index (10) given to footswitchType()")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Unexpected index (12) given to presetPosition()")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Unexpected index (99) given to songPresetPosition()")), 1);
}

// Holds the row model to its published signals, slots and invokables in the same way as the
// surface table of the function objects, for a single class.
TEST(FootswitchUiModelSurface, MatchesItsPublishedTable) {
    // A method with a default argument is listed twice, once in full and once without that
    // argument, because the meta-object publishes both forms; the mode flag setters appear as such
    // pairs. Removing a default would drop the short form that QML calls.
    const char* golden =
        "signal dataChanged()\n"
        "signal ftswDataChanged(int indx)\n"
        "signal looperActivatedChanged()\n"
        "signal presetNameChanged(QString presetName)\n"
        "slot onPresetModeLayoutChanged(PresetModeLayout::Layout layout)\n"
        "slot onSongsModeLayoutChanged(SongsModeLayout::Layout layout)\n"
        "slot onSongsLabelDisplayChanged(SongsLabelDisplay::Display display)\n"
        "slot onEffectsModeLayoutChanged(EffectsModeLayout::Layout layout)\n"
        "slot onModeLayoutChanged(ModeLayout::Layout layout)\n"
        "slot onTapLedChanged(TapLed::Value value)\n"
        "slot onSongPresetAssignmentRequested(uint songSlot, uint songPresetSlot, uint userPresetSlot)\n"
        "slot onSongPresetAssigned()\n"
        "slot onSetlistsSongsReceived()\n"
        "slot onDefaultPresetFootswitchColorChanged(FootswitchColors::Rgb color)\n"
        "slot onDefaultPresetFootswitchColorInactiveChanged(FootswitchColors::Rgb color)\n"
        "slot onCloseTunerOnPresetLoadChanged(bool close)\n"
        "slot onFtswAssignmentsChanged()\n"
        "slot onFtswAssignmentsPageIndexChanged(uint pageIndex)\n"
        "slot onTunerActiveChanged(bool active)\n"
        "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
        "slot onFavoritePresetsListChanged()\n"
        "slot onSongLoaded(uint slot, bool partially)\n"
        "slot onPresetNameChanged(QString presetName)\n"
        "slot onPresetFootswitchColorsChanged()\n"
        "invokable bool setSongsModeActive(bool active, bool updateDisplay)\n"
        "invokable bool setSongsModeActive(bool active)\n"
        "invokable bool setSetlistSongsModeActive(bool active, bool updateDisplay)\n"
        "invokable bool setSetlistSongsModeActive(bool active)\n"
        "invokable bool setSetlistsModeActive(bool active, bool updateDisplay)\n"
        "invokable bool setSetlistsModeActive(bool active)\n"
        "invokable void setSelectedPresetType(Selection::Choice type)\n"
        "invokable void setNodeSelectionPopupActive(bool active)\n"
        "invokable void setIgnoreFSMode(bool active)\n";
    // An empty result means a match; otherwise the text of the difference appears in the failure
    // message.
    EXPECT_EQ(surfaceMismatch(FootswitchUiModel::staticMetaObject, "QObject", QString::fromUtf8(golden)).toStdString(),
              "");
}

} // namespace
