// The active song and its six preset places: place edits become songs-service requests, the
// places follow the device's song events, the footswitch order of the songs layouts and the
// preset loads of a place.

#include "SongsFakes.h"

#include <QSignalSpy>

#include "Songs/SongUiModel.h"

namespace {

using Layout = vlx::GlobalSettings::SongsFootswitchModeLayoutAuto;
using Calls = std::vector<std::string>;

// The song is declared last because it holds pointers to the other members; it is constructed
// after them and destroyed before them.
struct SongUiModelFixture : ::testing::Test {
    FakeSongsService service;
    FootswitchSettingsFixture footswitch;
    FakeUserPresetList presets;
    // The service is passed twice because the one fake plays both the songs service and the scenes
    // service.
    SongUiModel song{&service, &service, &presets, &footswitch.settings};

    SongUiModelFixture() { footswitch.setSongsLayout(Layout::_6PresetsLowerLeft); }

    // Song 5 with the user presets given per place (0: empty).
    void showSong(std::array<unsigned int, 6> userPresets) {
        song.setSongData(5, songPlaces(5, userPresets), QStringLiteral("notes"), false, 100.0f);
    }

    // Takes an index from 0 to 5. Outside that range getAssignment returns null, which must not be
    // dereferenced here.
    SongFootswitchAssignmentModel& place(int index) { return *song.getAssignment(index); }
};

// No device event is played in this test, so the places keep the state from showSong however many
// requests are sent; the later expectations depend on that.
TEST_F(SongUiModelFixture, PlaceEditsBecomeRequestsForTheActiveSong) {
    showSong({3, 0, 4, 0, 0, 0});
    QSignalSpy requested(&song, &SongUiModel::assignmentRequested);

    place(0).assignPresetToSong(3, PresetSceneSlot::BaseScene); // what it holds already
    EXPECT_EQ(service.takeCalls(), Calls{});
    place(1).assignPresetToSong(8, PresetSceneSlot::Scene2); // an empty place gets the default colours
    place(0).assignPresetToSong(3, PresetSceneSlot::Scene1); // an assigned one keeps its colours
    // Indexes count from 0 and requests from 1, so place(1) is sent as place 2. The fields are
    // song, place, preset, scene, label, active and inactive colour: song 5, place 2, preset 8,
    // Scene2 as 1, no label, then colour 20 twice for the default.
    EXPECT_EQ(service.takeCalls(), (Calls{"assignSongPreset 5 2 8 1 \"\" 20 20", "assignSongPreset 5 1 3 0 \"\" 0 0"}));
    ASSERT_EQ(requested.count(), 2);
    EXPECT_EQ(requested.at(0), (QList<QVariant>{5u, 2u, 8u}));

    place(2).setFootswitchColors(FootswitchColors::RedFull, FootswitchColors::Off);
    // The first request has not altered the place, so the same colours still count as a change and
    // are sent again.
    place(2).setFootswitchColors(FootswitchColors::RedFull, FootswitchColors::Off); // place unchanged: again
    place(2).setFootswitchLabel(QStringLiteral("Solo"));
    place(2).setFootswitchLabel(QString()); // the label it holds
    // The label request carries colours 0 0 and not the 3 0 just asked for, because unchanged
    // fields are taken from the place as the device last reported it.
    EXPECT_EQ(service.takeCalls(), (Calls{"assignSongPreset 5 3 4 8 \"\" 3 0", "assignSongPreset 5 3 4 8 \"\" 3 0",
                                          "assignSongPreset 5 3 4 8 \"Solo\" 0 0"}));
    EXPECT_EQ(requested.count(), 2) << "colour and label edits are no new assignment";

    place(1).clear(); // empty: nothing
    place(2).clear();
    EXPECT_EQ(service.takeCalls(), Calls{"clearSongPreset 5 3"});

    // Drops from the screens: a swap, a replace from an empty place (clears the target), a
    // replace of an assigned place (swap, then the source is cleared).
    Q_EMIT place(0).swappedWith(&place(2));
    // place(1) is still empty, since its assignment was never confirmed, so the replace only
    // clears place 1.
    Q_EMIT place(0).replacedWith(&place(1));
    // The swap puts the source's preset into place 3 and the old one into place 1, which is then
    // cleared. Clearing first would lose the preset being moved.
    Q_EMIT place(2).replacedWith(&place(0));
    // A swap without a partner sends nothing.
    Q_EMIT place(2).swappedWith(nullptr);
    EXPECT_EQ(service.takeCalls(),
              (Calls{"swapSongPreset 5 1 3", "clearSongPreset 5 1", "swapSongPreset 5 3 1", "clearSongPreset 5 1"}));

    song.changeNotes(QStringLiteral("n"));
    song.setSongBpmActive(true);
    EXPECT_FALSE(song.songBpmActive()) << "turning it on waits for the device";
    EXPECT_EQ(service.takeCalls(), (Calls{"setSongNotes 5 \"n\"", "setSongBpmActive 5 true"}));
}

TEST_F(SongUiModelFixture, PlacesFollowTheDevicesEventsForTheActiveSongOnly) {
    showSong({3, 0, 0, 0, 0, 0});
    QSignalSpy updated(&song, &SongUiModel::assignmentsUpdated);

    service.subscribeSongPresetAssigned_(6, 2, 9, vlx::SceneSlot{8}, {}, {}, vlx::RgbColor{}, vlx::RgbColor{});
    // The song matches here, so only the range check on place 7 can reject the event.
    service.subscribeSongPresetAssigned_(5, 7, 9, vlx::SceneSlot{8}, {}, {}, vlx::RgbColor{}, vlx::RgbColor{});
    EXPECT_EQ(updated.count(), 0) << "another song, or a place outside 1 to 6";
    // Place 2 of the event is index 1. The first text is the scene name, shown as the preset name
    // because the place is on a scene; the second is the footswitch label.
    service.subscribeSongPresetAssigned_(5, 2, 9, vlx::SceneSlot{1}, QStringLiteral("Chorus"), QStringLiteral("Ch"),
                                         vlx::RgbColor{3}, vlx::RgbColor{4});
    EXPECT_FALSE(place(1).isEmpty());
    EXPECT_EQ(place(1).presetName(), QStringLiteral("Chorus"));
    EXPECT_EQ(place(1).footswitchLabel(), QStringLiteral("Ch"));
    EXPECT_EQ(place(1).activeFootswitchColor(), FootswitchColors::RedFull);

    service.subscribeSongPresetSwapped_(5, 1, 2);
    EXPECT_EQ(place(0).presetSlot(), 9u);
    EXPECT_EQ(place(0).presetName(), QStringLiteral("Chorus"));
    EXPECT_EQ(place(1).presetSlot(), 3u);
    // This place is on the base scene, so it shows the name from the user preset list.
    EXPECT_EQ(place(1).presetName(), QStringLiteral("User 3"));

    vlx::SongPresetChangedList changes(1);
    changes[0].songSlot = 5;
    changes[0].songPresetSlot = 1;
    changes[0].empty = true;
    service.subscribeSongPresetsChanged_(changes);
    EXPECT_TRUE(place(0).isEmpty());
    // One signal each for the assignment, the swap and the change list; the two rejected events
    // added none.
    EXPECT_EQ(updated.count(), 3);

    // The entry for song 4 comes first, so the model has to search the list for its own slot 5 and
    // not just take the first entry.
    vlx::SongChangedList songChanges(2);
    songChanges[0].songSlot = 4;
    songChanges[0].songNotes = "other";
    songChanges[1].songSlot = 5;
    songChanges[1].songNotes = "mine";
    songChanges[1].songBpmActive = true;
    songChanges[1].songBpm = 90.0f;
    fire(service.subscribeSongsChanged_, songChanges);
    EXPECT_EQ(song.notes(), QStringLiteral("mine"));
    EXPECT_TRUE(song.songBpmActive());
    EXPECT_EQ(song.songBpm(), 90.0f);
}

TEST_F(SongUiModelFixture, TheFirstAssignedPlaceFollowsTheLayoutsFootswitchOrder) {
    struct Case {
        const char* name;
        Layout layout;
        std::array<unsigned int, 6> userPresets;
        // An index from 0, or -1 when no place is assigned.
        int expected;
    };
    // With the lower row first, indexes 3 to 5 are searched before 0 to 2. For presets at 1 and 4
    // that finds 4, while the upper row first finds 1; with only index 1 assigned the search goes
    // on into the upper row.
    const Case cases[]{
        {"lower row first, only place 1", Layout::_6PresetsLowerLeft, {0, 2, 0, 0, 0, 0}, 1},
        {"lower row first, places 1 and 4", Layout::_6PresetsLowerLeft, {0, 2, 0, 0, 3, 0}, 4},
        {"upper row first, places 1 and 4", Layout::_6PresetsUpperLeft, {0, 2, 0, 0, 3, 0}, 1},
        {"three presets first", Layout::_3Presets3EffectsOff, {0, 2, 0, 0, 3, 0}, 1},
        {"all empty", Layout::_6PresetsOff, {0, 0, 0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        footswitch.setSongsLayout(c.layout);
        showSong(c.userPresets);
        EXPECT_EQ(song.firstInitializedFootswitchIndex(), c.expected) << c.name;
    }
}

TEST_F(SongUiModelFixture, LoadsAPlaceUnlessItIsTheLoadedOne) {
    showSong({3, 0, 0, 0, 0, 0});
    EXPECT_TRUE(song.loadSongPreset(1)) << "an empty place answers true";
    // An index outside the six places answers false, unlike an empty place, and neither sends a
    // request.
    EXPECT_FALSE(song.loadSongPreset(6));
    EXPECT_EQ(song.getAssignment(6), nullptr);
    EXPECT_EQ(song.getAssignment(-1), nullptr);
    EXPECT_EQ(service.takeCalls(), Calls{});

    EXPECT_TRUE(song.loadSongPreset(0));
    EXPECT_TRUE(song.loadSetlistSongPreset(2, 4, 0));
    EXPECT_TRUE(song.loadSetlistSongPreset(0, 4, 0)) << "no setlist: nothing sent";
    // An audition names a user preset and no place, so the request carries 0 as its place: setlist
    // 2, setlist song 4, song 5, place 0, preset 8.
    song.auditionSetlistSongPreset(2, 4, 8);
    // Setlist song 0 means none, so this is not sent; of the five calls above three leave a
    // request.
    song.auditionSetlistSongPreset(2, 0, 8);
    EXPECT_EQ(service.takeCalls(), (Calls{"loadSongPreset 5 1 3", "loadSetlistSongPreset 2 4 5 1 3",
                                          "loadSetlistSongPreset 2 4 5 0 8"}));

    // Describes place 1 of song 5 exactly as reached through setlist 2, setlist song 4. The scene
    // keeps its default, matching the place's base scene.
    LoadedPresetInfo loaded;
    loaded.tabType = vlx::TabType::Setlists;
    loaded.setlistSlot = 2;
    loaded.setlistSongSlot = 4;
    loaded.songSlot = 5;
    loaded.songPresetSlot = 1;
    loaded.presetSlot = 3;
    song.onPresetLoaded(loaded);
    EXPECT_TRUE(place(0).isActive());
    EXPECT_FALSE(song.loadSongPreset(0));
    EXPECT_FALSE(song.loadSetlistSongPreset(2, 4, 0));
    // Place 1 is the only assigned one, so the first available place is the one already loaded.
    EXPECT_FALSE(song.loadFirstAvailableSongPreset());
    EXPECT_TRUE(song.loadSetlistSongPreset(3, 1, 0)) << "the same place of another setlist song";
    EXPECT_EQ(service.takeCalls(), Calls{"loadSetlistSongPreset 3 1 5 1 3"});

    // Another scene of the loaded preset makes the place inactive.
    service.sceneLoaded(vlx::SceneSlot{2}, {});
    EXPECT_FALSE(place(0).isActive());
}

TEST_F(SongUiModelFixture, SceneRenamesShowUntilTheNextPresetLoad) {
    // Places 1 and 2 share user preset 3 and place 3 holds preset 4, all on the same scene, so
    // only the preset tells them apart.
    vlx::SongPresetList places = songPlaces(5, {3, 3, 4, 0, 0, 0});
    for (auto& entry : places) {
        entry.presetSceneSlot = vlx::SceneSlot{2};
        entry.presetSceneName = "Verse";
    }
    song.setSongData(5, places, {}, false, 120.0f);
    LoadedPresetInfo loaded;
    loaded.presetSlot = 3;
    song.onPresetLoaded(loaded);

    // The event names a scene but no preset, so it applies to the preset loaded last, number 3,
    // and reaches both places that hold it.
    service.sceneNameChanged(vlx::SceneSlot{2}, QStringLiteral("Bridge"));
    EXPECT_EQ(place(0).presetName(), QStringLiteral("Bridge"));
    EXPECT_EQ(place(1).presetName(), QStringLiteral("Bridge"));
    EXPECT_EQ(place(2).presetName(), QStringLiteral("Verse")) << "another preset";
    // Loading even the same preset again drops the rename, and the name stored in the place
    // returns.
    song.onPresetLoaded(loaded);
    EXPECT_EQ(place(0).presetName(), QStringLiteral("Verse"));
}

TEST_F(SongUiModelFixture, NoSongEmptiesEveryPlace) {
    showSong({3, 4, 5, 6, 7, 8});
    QSignalSpy initialized(&song, &SongUiModel::initializedChanged);
    QSignalSpy updated(&song, &SongUiModel::assignmentsUpdated);
    // Slot 0 stands for no song.
    song.setSlot(0, true);
    for (int index = 0; index < SongUiModel::kPlaces; ++index) {
        EXPECT_TRUE(place(index).isEmpty()) << index;
        EXPECT_EQ(place(index).presetName(), QStringLiteral("Undefined")) << index;
        EXPECT_EQ(place(index).presetSlot(), 0u) << index;
    }
    ASSERT_EQ(initialized.count(), 1);
    EXPECT_FALSE(initialized.at(0).at(0).toBool());
    // The six places are emptied under a single notification.
    EXPECT_EQ(updated.count(), 1);
}

} // namespace
