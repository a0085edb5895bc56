// The songs manager: song loads with and without their first preset, the wait for that preset's
// load (bounded by the wait timer and ended by a disconnect), batch removals and the song shown
// after a removal, and the device's own song changes.

#include "SongsFakes.h"

#include <QSignalSpy>

#include "LogTestSupport.h"
#include "Songs/SongsManager.h"

namespace {

using Layout = vlx::GlobalSettings::SongsFootswitchModeLayoutAuto;
using Calls = std::vector<std::string>;

struct SongsManagerFixture : ::testing::Test {
    FakeSongsService service;
    FootswitchSettingsFixture footswitch;
    FakeUserPresetList presets;
    std::shared_ptr<FakeWaitState> wait = std::make_shared<FakeWaitState>();
    SongsManager manager{&service, &service, &presets, &footswitch.settings,
                         std::make_unique<FakeLoadWaitTimer>(wait)};

    SongsManagerFixture() {
        footswitch.setSongsLayout(Layout::_6PresetsLowerLeft);
        // Rows by name: A (slot 3), B (slot 1), C (slot 4), D (slot 2).
        service.subscribeSongsListReceived_(songList({"B", "D", "A", "C"}));
    }

    // The device answers a song load: the preset list (place 1 holds user preset 7) and the BPM.
    void answerSongLoad(unsigned int slot) {
        service.subscribeSongPresetListReceived_(slot, songPlaces(slot, {7, 0, 0, 0, 0, 0}));
        fire(service.subscribeSongBpmReceived_, slot, 120.0f);
    }

    LoadedPresetInfo songPresetLoaded(unsigned int songSlot, bool sync = false) {
        LoadedPresetInfo info;
        info.tabType = vlx::TabType::Songs;
        info.songSlot = songSlot;
        info.songPresetSlot = 1;
        info.presetSlot = 7;
        info.sync = sync;
        return info;
    }

    unsigned int slotInRow(int row) {
        return static_cast<unsigned int>(manager.songsListModel()->getSongSlotForListIndex(row));
    }
};

TEST_F(SongsManagerFixture, LoadsTheFirstPresetUnlessTheLayoutShowsNoneOrItIsForced) {
    struct Case {
        const char* name;
        Layout layout;
        bool loadFirstPreset;
        bool force;
        bool presetLoaded;
    };
    const Case cases[]{
        {"off layout", Layout::_6PresetsOff, true, false, false},
        {"off layout, forced", Layout::_6PresetsOff, true, true, true},
        {"three effects off layout", Layout::_3Effects3PresetsOff, true, false, false},
        {"lower-left layout", Layout::_6PresetsLowerLeft, true, false, true},
        {"lower-left layout, no first preset", Layout::_6PresetsLowerLeft, false, false, false},
    };
    unsigned int slot = 1;
    for (const Case& c : cases) {
        footswitch.setSongsLayout(c.layout);
        service.takeCalls();
        slot = slot % 4 + 1; // another song every time, so that its first preset is not the loaded one
        ASSERT_TRUE(manager.loadSong(slot, c.loadFirstPreset, c.force)) << c.name;
        EXPECT_FALSE(manager.isSongDataReceived()) << c.name;
        answerSongLoad(slot);
        const Calls expected = c.presetLoaded ? Calls{"getSongPresetList " + std::to_string(slot),
                                                      "getSongBpm " + std::to_string(slot),
                                                      "loadSongPreset " + std::to_string(slot) + " 1 7"}
                                              : Calls{"getSongPresetList " + std::to_string(slot),
                                                      "getSongBpm " + std::to_string(slot)};
        EXPECT_EQ(service.takeCalls(), expected) << c.name;
        EXPECT_EQ(manager.activeSongModel()->slot(), slot) << c.name;
        EXPECT_EQ(manager.songsSelection()->selectedSongSlots(), std::vector<uint>{slot}) << c.name;
        if (manager.isWaitingForPresetLoad()) {
            manager.onPresetLoaded(songPresetLoaded(slot));
        }
    }
    EXPECT_FALSE(manager.loadSong(9)) << "a slot the list does not hold";
    EXPECT_TRUE(service.takeCalls().empty());
}

TEST_F(SongsManagerFixture, NoSongLoadsWhileTheFirstPresetsLoadIsAwaited) {
    QSignalSpy ended(&manager, &SongsManager::waitingForPresetLoadEnded);
    ASSERT_TRUE(manager.loadSongWithFirstPreset(3));
    answerSongLoad(3);
    ASSERT_TRUE(manager.isWaitingForPresetLoad());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(manager.loadSong(1));
    EXPECT_FALSE(manager.loadSongPartially(1));

    manager.onPresetLoaded(songPresetLoaded(3));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(wait->running);

    // A partial load shows the song without asking the device; its preset list arriving after
    // that counts as another song's, so the first preset's load is awaited again.
    service.takeCalls();
    QSignalSpy loaded(&manager, &SongsManager::songLoaded);
    ASSERT_TRUE(manager.loadSongPartially(1));
    EXPECT_TRUE(service.takeCalls().empty());
    EXPECT_TRUE(manager.songPartiallyLoaded());
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0).at(1).toBool(), true);
    ASSERT_TRUE(manager.loadSongWithFirstPreset(1));
    answerSongLoad(1);
    EXPECT_FALSE(manager.songPartiallyLoaded());
    EXPECT_TRUE(manager.isWaitingForPresetLoad());
}

TEST_F(SongsManagerFixture, AnUnansweredWaitEndsOnTimeOutOrDisconnectWithALogLine) {
    const auto logged = [] { return logFileText().count(QStringLiteral("[Backend] [warning] Songs: stopped waiting")); };
    for (const bool byDisconnect : {false, true}) {
        const int linesBefore = logged();
        QSignalSpy ended(&manager, &SongsManager::waitingForPresetLoadEnded);
        ASSERT_TRUE(manager.loadSongWithFirstPreset(byDisconnect ? 4 : 3));
        EXPECT_TRUE(wait->running);
        const int starts = wait->starts;
        answerSongLoad(byDisconnect ? 4 : 3);
        ASSERT_TRUE(manager.isWaitingForPresetLoad());
        EXPECT_TRUE(wait->running) << "the first preset's load is awaited";
        EXPECT_EQ(wait->starts, starts + 1) << "and timed from its own start";

        if (byDisconnect) {
            manager.onDeviceConnectedChanged(false);
        } else {
            wait->expire();
        }
        EXPECT_FALSE(manager.isWaitingForPresetLoad());
        EXPECT_FALSE(wait->running);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(logged(), linesBefore + 1);
        EXPECT_TRUE(manager.loadSong(1, false)) << "songs load again";
        answerSongLoad(1);
    }

    // A song whose data never arrives: the footswitches come back after the time-out.
    ASSERT_TRUE(manager.loadSong(2, false));
    EXPECT_FALSE(manager.isSongDataReceived());
    wait->expire();
    EXPECT_TRUE(manager.isSongDataReceived());
    // Nothing awaited: a disconnect logs nothing.
    const int linesBefore = logged();
    manager.onDeviceConnectedChanged(false);
    EXPECT_EQ(logged(), linesBefore);
}

TEST_F(SongsManagerFixture, RemovesABatchLowestRowFirstOneConfirmationAtATime) {
    ASSERT_TRUE(manager.loadSong(3, false)); // row 0, A
    answerSongLoad(3);
    service.takeCalls();
    // Rows: A:3, B:1, C:4, D:2. Remove rows 1 (B) and 3 (D).
    manager.removeSongs({2, 1});
    EXPECT_EQ(service.takeCalls(), Calls{"removeSong 1"});
    service.subscribeSongRemoved_(1); // rows now A:2, C:3, D:1
    EXPECT_EQ(service.takeCalls(), Calls{"removeSong 1"}) << "D moved to row 2 and to slot 1";
    QSignalSpy removed(&manager, &SongsManager::songRemoved);
    service.subscribeSongRemoved_(1); // rows now A:1, C:2
    EXPECT_EQ(removed.count(), 1);
    // The active song (row 0) stays shown, loaded with its first preset as the user removed songs.
    EXPECT_EQ(service.takeCalls(), (Calls{"getSongPresetList 1", "getSongBpm 1"}));
    EXPECT_EQ(manager.songsListModel()->rowCount(), 2);
}

TEST_F(SongsManagerFixture, AfterRemovingTheActiveSongTheSongThatTakesItsRowIsShown) {
    struct Case {
        const char* name;
        int activeRow;
        const char* expected; // the request, or "" when the song is deselected
    };
    // Rows: A:3, B:1, C:4, D:2.
    const Case cases[]{
        {"a middle row", 1, "getSongPresetList 3"}, // C (slot 4, now 3) takes row 1
        {"the last row", 3, "getSongPresetList 3"}, // C becomes the last row
    };
    for (const Case& c : cases) {
        service.subscribeSongsListReceived_(songList({"B", "D", "A", "C"}));
        const unsigned int slot = slotInRow(c.activeRow);
        ASSERT_TRUE(manager.loadSong(slot, false)) << c.name;
        answerSongLoad(slot);
        service.takeCalls();
        manager.removeSong(slot);
        EXPECT_EQ(service.takeCalls(), Calls{"removeSong " + std::to_string(slot)}) << c.name;
        service.subscribeSongRemoved_(slot);
        const Calls calls = service.takeCalls();
        ASSERT_FALSE(calls.empty()) << c.name;
        EXPECT_EQ(calls.front(), c.expected) << c.name;
    }

    // The only song: the active song is deselected.
    service.subscribeSongsListReceived_(songList({"Solo"}));
    ASSERT_TRUE(manager.loadSong(1, false));
    answerSongLoad(1);
    service.takeCalls();
    manager.removeSong(1);
    service.subscribeSongRemoved_(1);
    EXPECT_EQ(service.takeCalls(), Calls{"removeSong 1"});
    EXPECT_EQ(manager.activeSongModel()->slot(), 0u);
    EXPECT_FALSE(manager.activeSongModel()->initialized());
}

TEST_F(SongsManagerFixture, FollowsSongsTheDeviceAddsOrLoadsWithoutLoadingAPreset) {
    service.subscribeSongAdded_(QStringLiteral("New"));
    EXPECT_EQ(service.takeCalls(), (Calls{"getSongPresetList 1", "getSongBpm 1"}));
    answerSongLoad(1);
    EXPECT_EQ(service.takeCalls(), Calls{}) << "no preset is loaded for an added song";

    // Another song's preset loaded on the device in the Songs tab makes that song active.
    manager.onPresetLoaded(songPresetLoaded(3, true));
    EXPECT_EQ(service.takeCalls(), (Calls{"getSongPresetList 3", "getSongBpm 3"}));
    // Not from the device (no sync), or the active song: nothing.
    manager.onPresetLoaded(songPresetLoaded(4, false));
    manager.onPresetLoaded(songPresetLoaded(1, true));
    EXPECT_EQ(service.takeCalls(), Calls{});
}

TEST_F(SongsManagerFixture, SetlistActiveSignalsOnlyARealChange) {
    QSignalSpy changes(&manager, &SongsManager::setlistActiveChanged);
    EXPECT_TRUE(manager.setProperty("setlistActive", false));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(manager.setProperty("setlistActive", true));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(manager.setlistActive());
}

} // namespace
