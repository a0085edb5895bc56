// The LED colour of a song's preset footswitch button: the place's colours, the user preset's and
// the default preset colours in that order where one says Default, and the loaded preset's edited
// colours; against real settings, list and place models over fake services.

#include "FootswitchTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FakePresetsManager.h"
#include "FakeSettingsServices.h"
#include "Footswitches/SongPresetFootswitchLedData.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "Presets/PresetListNavigator.h"
#include "Presets/PresetListSelector.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "Songs/SongUiModel.h"

using namespace FootswitchColors;

namespace {

// The led is declared after everything it points to, so it is destroyed first; keep that order
// when adding members.
struct SongLedFixture {
    FakeSettingsServices services;
    FakePresetsManager presetsService;
    FakeScenes scenes;
    FootswitchUiSettings footswitchSettings{&services}; // default preset colours BlueFull and Off
    PresetSettingsUiModel presetSettings{&services};
    PresetListNavigator navigator{&presetsService};
    PresetListSelector selector{&presetsService, &scenes};
    SongFootswitchAssignmentModel place{&selector, 1};
    SongPresetFootswitchLedData led;

    // User presets 1 to 3: RedFull over Dim, Default over Default, GreenFull over Off.
    SongLedFixture() {
        // The header entry takes index 0, so a list index equals a preset slot: Lead is 1, Clean
        // 2, Crunch 3, and slot 4 already lies beyond the list.
        selector.onUserPresetListUpdated({{"header", 0, 0}, {"Lead", RedFull, Dim}, {"Clean", Default, Default},
                                          {"Crunch", GreenFull, Off}});
        // These two calls play the loaded preset's edited colours. They need presetSettings to
        // have subscribed, which holds because members are constructed before this body runs. No
        // stored preset colour is yellow, so a yellow result shows that the edited colours were
        // used.
        services.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::YellowFull);
        services.subscribePresetFootswitchColorInactiveChanged_(vlx::RgbColor::Dim);
    }

    // Builds a fresh entry each time, so a call replaces the whole place. The entry is marked as
    // assigned even for slot 0, so that case tests the preset lookup and not an empty place. The
    // casts need both colour types to use the same numbers.
    void assignPlace(unsigned presetSlot, Rgb active, Rgb inactive) {
        vlx::SongPresetListEntry entry;
        entry.empty = false;
        entry.userPresetSlot = presetSlot;
        entry.footswitchColor = static_cast<vlx::RgbColor>(active);
        entry.footswitchColorInactive = static_cast<vlx::RgbColor>(inactive);
        place.setEntry(entry);
    }
    void load(vlx::TabType list, unsigned presetSlot) {
        LoadedPresetInfo info;
        info.tabType = list;
        info.presetSlot = presetSlot;
        navigator.onPresetLoaded(info);
    }
    // Sets all five inputs the led needs before it shows a colour. A test that counts later
    // notifications creates its spy after this call, so the set-up is not counted.
    void connectAll() {
        led.setAssignment(&place);
        led.setFootswitchSettings(&footswitchSettings);
        led.setPresetSettings(&presetSettings);
        led.setPresetDataProvider(&navigator);
        led.setPresetListProvider(&selector);
    }
};

} // namespace

TEST(SongPresetFootswitchLedData, StaysOffUntilEveryInputIsSet) {
    SongLedFixture f;
    f.assignPlace(1, Default, Default);
    QSignalSpy colour(&f.led, &FootswitchLedData::colorChanged);
    QSignalSpy assignment(&f.led, &SongPresetFootswitchLedData::assignmentChanged);
    f.led.setAssignment(&f.place);
    ASSERT_EQ(colour.count(), 1); // the place's own notification, whatever the other inputs
    EXPECT_EQ(colour.at(0).at(0).value<Rgb>(), Off);
    EXPECT_EQ(assignment.count(), 1);
    f.led.setFootswitchSettings(&f.footswitchSettings);
    f.led.setPresetSettings(&f.presetSettings);
    f.led.setPresetDataProvider(&f.navigator);
    // With the list provider still missing, even an explicit update sends nothing, so the count
    // stays at 1.
    f.led.updateColor();
    EXPECT_EQ(colour.count(), 1);
    EXPECT_FALSE(f.led.hasFunction());

    f.led.setPresetListProvider(&f.selector);
    ASSERT_EQ(colour.count(), 2);
    // The led is inactive, so the place's Default leads to preset 1's inactive colour Dim, and Dim
    // stands for the dimmed form of the active colour: RedFull gives RedDimmed.
    EXPECT_EQ(colour.at(1).at(0).value<Rgb>(), RedDimmed);
    // Setting an input to the object it already holds must not notify again.
    f.led.setPresetListProvider(&f.selector);
    f.led.setAssignment(&f.place);
    EXPECT_EQ(colour.count(), 2);
}

TEST(SongPresetFootswitchLedData, DefaultColoursResolveThroughThePresetAndTheSettings) {
    struct Case {
        const char* name;
        unsigned presetSlot;
        Rgb placeActive;
        Rgb placeInactive;
        vlx::TabType loadedList;
        unsigned loadedSlot;
        Rgb whenActive;
        Rgb whenInactive;
    };
    const auto user = vlx::TabType::UserPresets;
    // Active and inactive colours resolve separately: PinkFull over Default on preset 3 gives
    // PinkFull and that preset's Off. The factory and cloud rows share only slot number 1 with the
    // place's preset, so the edited yellow must not show there.
    const std::vector<Case> cases{
        {"the place's own colours", 1, PurpleFull, CyanFull, user, 3, PurpleFull, CyanFull},
        {"the preset's stored colours", 1, Default, Default, user, 3, RedFull, RedDimmed},
        {"only the inactive colour from the preset", 3, PinkFull, Default, user, 1, PinkFull, Off},
        {"preset Default too: the settings' defaults", 2, Default, Default, user, 3, BlueFull, Off},
        {"the loaded preset's edited colours", 1, Default, Default, user, 1, YellowFull, YellowDimmed},
        {"loaded from the factory list: stored colours", 1, Default, Default, vlx::TabType::FactoryPresets, 1,
         RedFull, RedDimmed},
        {"loaded from the cloud list: stored colours", 1, Default, Default, vlx::TabType::CloudPresets, 1, RedFull,
         RedDimmed},
        {"no preset 0", 0, RedFull, RedFull, user, 3, Off, Off},
        {"beyond the user list", 4, RedFull, RedFull, user, 3, Off, Off},
    };
    for (const Case& c : cases) {
        SongLedFixture f;
        f.assignPlace(c.presetSlot, c.placeActive, c.placeInactive);
        f.load(c.loadedList, c.loadedSlot);
        // The place and the loaded preset are set before connecting, so the colour has to come
        // from the inputs' current state and not from a change event.
        f.connectAll();
        EXPECT_EQ(f.led.color(), c.whenInactive) << c.name;
        f.led.setActive(true);
        EXPECT_EQ(f.led.color(), c.whenActive) << c.name;
        // The led is active by now, yet the false argument asks for the inactive colour: the
        // result follows the argument, not the led's state.
        EXPECT_EQ(f.led.ledColor(c.placeActive, c.placeInactive, false), c.whenInactive) << c.name;
    }
}

TEST(SongPresetFootswitchLedData, FollowsEditsOfEveryColourSource) {
    SongLedFixture f;
    f.assignPlace(1, Default, Default);
    f.load(vlx::TabType::UserPresets, 1);
    f.connectAll();
    f.led.setActive(true);
    QSignalSpy colour(&f.led, &FootswitchLedData::colorChanged);

    f.services.subscribePresetFootswitchColorActiveChanged_(vlx::RgbColor::OrangeFull);
    ASSERT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.last().at(0).value<Rgb>(), OrangeFull);

    f.load(vlx::TabType::UserPresets, 3); // another preset loaded: slot 1's stored colours
    ASSERT_EQ(colour.count(), 2);
    EXPECT_EQ(colour.last().at(0).value<Rgb>(), RedFull);

    // The place's own colour outranks preset 1's RedFull. The inactive side stays Default, which
    // does not matter while the led is active.
    f.assignPlace(1, WhiteFull, Default);
    ASSERT_EQ(colour.count(), 3);
    EXPECT_EQ(colour.last().at(0).value<Rgb>(), WhiteFull);

    // A destroyed input reads as unset: no more notifications, the colour Off.
    {
        // The inner scope destroys this selector while it is still the led's list provider.
        PresetListSelector transient{&f.presetsService, &f.scenes};
        f.led.setPresetListProvider(&transient);
    }
    f.led.updateColor();
    EXPECT_FALSE(f.led.hasFunction());
    EXPECT_EQ(f.led.color(), Off);
}
