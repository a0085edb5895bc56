// The setlist list, the open setlist and the setlists manager: batch removal orders, moves and
// removals followed by the current song and the current setlist, additions by this editor and by
// another party, `modify`, the device's own setlist loads, and the bounded wait for a setlist's
// songs.

#include "SongsFakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "GenericLogCapture.h"
#include "LogTestSupport.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongsManager.h"

namespace {

using Calls = std::vector<std::string>;

vlx::SetlistList setlistNames(int count) {
    vlx::SetlistList list;
    for (int index = 1; index <= count; ++index) {
        vlx::SetlistListEntry entry;
        entry.setlistSlot = static_cast<uint32_t>(index);
        entry.setlistName = "L" + std::to_string(index);
        list.push_back(entry);
    }
    return list;
}

vlx::SetlistSongList setlistSongs(std::initializer_list<uint32_t> songSlots) {
    vlx::SetlistSongList list;
    for (const uint32_t slot : songSlots) {
        vlx::SetlistSongListEntry entry;
        entry.songSlot = slot;
        list.push_back(entry);
    }
    return list;
}

vlx::SetlistSongRemovedList removedSong(uint32_t setlistSlot, uint32_t setlistSongSlot) {
    vlx::SetlistSongRemovedListEntry entry;
    entry.setlistSlot = setlistSlot;
    entry.setlistSongSlot = setlistSongSlot;
    return {entry};
}

// What the device reports when it loads a song's preset from a setlist.
LoadedPresetInfo loadedFromSetlist(uint32_t setlistSlot, uint32_t setlistSongSlot) {
    LoadedPresetInfo loaded;
    loaded.tabType = vlx::TabType::Setlists;
    loaded.sync = true;
    loaded.setlistSlot = setlistSlot;
    loaded.setlistSongSlot = setlistSongSlot;
    return loaded;
}

struct SetlistsFixture : ::testing::Test {
    FakeSongsService songsService;
    FootswitchSettingsFixture footswitch;
    FakeUserPresetList presets;
    std::shared_ptr<FakeWaitState> songsWait = std::make_shared<FakeWaitState>();
    SongsManager songs{&songsService, &songsService, &presets, &footswitch.settings,
                       std::make_unique<FakeLoadWaitTimer>(songsWait)};
    FakeSetlistsService service;
    std::shared_ptr<FakeWaitState> wait = std::make_shared<FakeWaitState>();
    SetlistsUiManager manager{&service, &songs, std::make_unique<FakeLoadWaitTimer>(wait)};
    SetlistModel& setlist = *manager.openSetlist();
    QAbstractItemModelTester listTester{manager.setlistList(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester songsTester{setlist.songsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    SetlistsFixture() {
        footswitch.setSongsLayout(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto::_6PresetsLowerLeft);
        // As the composition root wires them.
        QObject::connect(&manager, &SetlistsUiManager::currSetlistIndexChanged, &songs,
                         &SongsManager::onCurrSetlistIndexChanged);
        QObject::connect(&setlist, &SetlistModel::currSongIndexChanged, &songs,
                         &SongsManager::onCurrSetlistSongIndexChanged);
        // Songs S1 ... S6 in slots 1 ... 6; four setlists.
        songsService.subscribeSongsListReceived_(songList({"S1", "S2", "S3", "S4", "S5", "S6"}));
        fire(service.subscribeSetlistsReceived_, setlistNames(4));
    }

    // Opens a setlist through the screens and plays the device's answer.
    void open(uint32_t setlistSlot, std::initializer_list<uint32_t> songSlots) {
        manager.setCurrSetlistIndex(static_cast<int>(setlistSlot) - 1);
        ASSERT_EQ(service.takeCalls(), Calls{"getSetlistSongList " + std::to_string(setlistSlot)});
        fire(service.subscribeSetlistSongsReceived_, setlistSlot, setlistSongs(songSlots));
    }

    // The songs service answers the song loads asked for; a first preset it loads is announced.
    // Answers the requests the answers caused.
    Calls answerSongLoad() {
        const Calls calls = songsService.takeCalls();
        for (const std::string& call : calls) {
            if (call.rfind("getSongPresetList ", 0) == 0) {
                const unsigned int slot = static_cast<unsigned int>(std::stoul(call.substr(18)));
                songsService.subscribeSongPresetListReceived_(slot, songPlaces(slot, {2, 0, 0, 0, 0, 0}));
                fire(songsService.subscribeSongBpmReceived_, slot, 120.0f);
            }
        }
        if (songs.isWaitingForPresetLoad()) {
            songs.onPresetLoaded({});
        }
        return songsService.takeCalls();
    }

    std::string songRows() {
        std::string text;
        for (const SetlistSongRow& row : setlist.songsModel()->rows()) {
            text += (text.empty() ? "" : " ") + row.name.toStdString();
        }
        return text;
    }
};

TEST_F(SetlistsFixture, TheSetlistListFollowsTheDeviceAndRemovesABatchHighestSlotFirst) {
    SetlistListModel& list = *manager.setlistList();
    EXPECT_EQ(list.getListItemName(3), QStringLiteral("L4"));
    EXPECT_EQ(list.getListItemName(-1), QString());
    EXPECT_EQ(list.data(list.index(2), 257).toInt(), 3);

    QSignalSpy aboutToBeRemoved(&list, &SetlistListModel::setlistsAboutToBeRemoved);
    list.removeSlots({2, 4, 3});
    ASSERT_EQ(aboutToBeRemoved.count(), 1);
    EXPECT_EQ(aboutToBeRemoved.at(0).at(0).value<std::vector<uint>>(), (std::vector<uint>{2, 3, 4}));
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlist 4"});
    fire(service.subscribeSetlistRemoved_, 4u);
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlist 3"});
    fire(service.subscribeSetlistRemoved_, 3u);
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlist 2"});
    fire(service.subscribeSetlistRemoved_, 2u);
    EXPECT_EQ(service.takeCalls(), Calls{});
    EXPECT_EQ(list.rowCount(), 1);

    fire(service.subscribeSetlistAdded_, QStringLiteral("New"));
    vlx::SetlistChangedListEntry renamed;
    renamed.setlistSlot = 1;
    renamed.setlistName = "First";
    fire(service.subscribeSetlistChanged_, vlx::SetlistChangedList{renamed});
    fire(service.subscribeSetlistMoved_, 1u, 2u);
    EXPECT_EQ(list.getListItemName(0), QStringLiteral("New"));
    EXPECT_EQ(list.getListItemName(1), QStringLiteral("First"));

    // Fifty setlists: the 51st is not asked for.
    fire(service.subscribeSetlistsReceived_, setlistNames(50));
    service.takeCalls();
    list.add(QStringLiteral("Too many"));
    EXPECT_EQ(service.takeCalls(), Calls{});
}

TEST_F(SetlistsFixture, MovesOutsideTheListAreRefusedWithALogRecord) {
    open(2, {1, 2, 3});
    GenericLogCapture log;
    ASSERT_TRUE(log.attached());
    manager.setlistList()->move(0, 3);
    manager.setlistList()->move(2, 5);
    setlist.move(2, 4);
    setlist.move(2, 2);
    EXPECT_EQ(service.takeCalls(), Calls{});
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Failed to move setlist from 0 to 3, setlists count: 4",
                                                    "Failed to move setlist from 2 to 5, setlists count: 4",
                                                    "Failed to move setlist song from 2 to 4, songs count: 3"}));
    manager.setlistList()->move(4, 1);
    setlist.move(3, 1);
    EXPECT_EQ(service.takeCalls(), (Calls{"moveSetlist 4 1", "moveSetlistSong 2 3 1"}));
}

// A slot the device reports outside its list changes nothing: not the list of setlists, not the
// open setlist, its songs or its current song, and not either selection. Each is logged once.
TEST_F(SetlistsFixture, ReportedSlotsOutsideTheirListChangeNothing) {
    open(2, {1, 2, 3});
    ASSERT_TRUE(setlist.setCurrSongIndex(1));
    setlist.songsSelection()->addIndexToSelection(2);
    manager.selectedSetlists()->addIndexToSelection(3);
    service.takeCalls();
    const auto state = [this] {
        std::string text;
        for (int row = 0; row < manager.setlistList()->rowCount(); ++row) {
            text += manager.setlistList()->getListItemName(row).toStdString() + " ";
        }
        text += "| open " + std::to_string(manager.currSetlistIndex()) + " " + std::to_string(setlist.slotNumber()) +
                " " + setlist.name().toStdString() + " | " + songRows() + " | current " +
                std::to_string(setlist.currSongIndex());
        for (const int row : setlist.songsSelection()->selectedIndices()) {
            text += " s" + std::to_string(row);
        }
        for (const int row : manager.selectedSetlists()->selectedIndices()) {
            text += " l" + std::to_string(row);
        }
        return text;
    };
    const std::string before = state();
    ASSERT_EQ(before, "L1 L2 L3 L4 | open 1 2 L2 | S1 S2 S3 | current 1 s1 s2 l1 l3");

    struct Report {
        const char* name;
        int listSize; // the list the slot is a place of
        std::function<void(uint32_t)> send;
    };
    const Report reports[]{
        {"SetlistMoved from", 4, [this](uint32_t slot) { fire(service.subscribeSetlistMoved_, slot, 1u); }},
        {"SetlistMoved to", 4, [this](uint32_t slot) { fire(service.subscribeSetlistMoved_, 1u, slot); }},
        {"SetlistSongMoved from", 3, [this](uint32_t slot) { fire(service.subscribeSetlistSongMoved_, 2u, slot, 1u); }},
        {"SetlistSongMoved to", 3, [this](uint32_t slot) { fire(service.subscribeSetlistSongMoved_, 2u, 1u, slot); }},
        {"SetlistRemoved", 4, [this](uint32_t slot) { fire(service.subscribeSetlistRemoved_, slot); }},
        {"SetlistSongRemoved", 3,
         [this](uint32_t slot) { fire(service.subscribeSetlistSongRemoved_, removedSong(2, slot)); }},
        {"PresetLoaded from the open setlist", 3,
         [this](uint32_t slot) {
             manager.onPresetLoaded(loadedFromSetlist(2, slot));
         }},
        {"SetlistSongsReceived", 4,
         [this](uint32_t slot) {
             fire(service.subscribeSetlistSongsReceived_, slot, setlistSongs({4, 5}));
         }},
    };
    for (const Report& report : reports) {
        const uint32_t slots[]{0u, static_cast<uint32_t>(report.listSize + 1), 0x80000000u, 0xFFFFFFFFu};
        for (const uint32_t slot : slots) {
            const std::string name = std::string(report.name) + " " + std::to_string(slot);
            GenericLogCapture log;
            ASSERT_TRUE(log.attached());
            report.send(slot);
            EXPECT_EQ(state(), before) << name;
            EXPECT_EQ(log.take().size(), 1u) << name;
            EXPECT_EQ(service.takeCalls(), Calls{}) << name;
            EXPECT_FALSE(setlist.isWaiting()) << name;
        }
    }
}

// A preset the device loads from a setlist beyond the list is nothing to do, logged once: the
// open setlist keeps its current song, the selection stays and no song load is skipped later.
// Setlist 0 moves the selection off the list, as a row the screens give outside it does, and
// leaves the current song too.
TEST_F(SetlistsFixture, APresetLoadedFromASetlistTheListDoesNotHoldLeavesTheOpenSetlist) {
    songs.setProperty("setlistActive", true);
    open(2, {1, 2, 3});
    answerSongLoad();
    ASSERT_TRUE(setlist.setCurrSongIndex(1));
    answerSongLoad();
    service.takeCalls();
    const auto state = [this] {
        return "open " + std::to_string(manager.currSetlistIndex()) + " slot " + std::to_string(setlist.slotNumber()) +
               " current " + std::to_string(setlist.currSongIndex()) + " selection " +
               std::to_string(manager.selectedSetlists()->currentIndex());
    };
    ASSERT_EQ(state(), "open 1 slot 2 current 1 selection 1");

    const struct {
        uint32_t setlistSlot;
        uint32_t songSlot;
        std::size_t logLines;
        const char* after;
    } cases[] = {
        {5, 6, 1, "open 1 slot 2 current 1 selection 1"},
        {99, 2, 1, "open 1 slot 2 current 1 selection 1"},
        {0x80000000u, 7, 1, "open 1 slot 2 current 1 selection 1"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, "open 1 slot 2 current 1 selection 1"},
        {0, 7, 0, "open 1 slot 2 current 1 selection -1"},
        {0, 0xFFFFFFFFu, 0, "open 1 slot 2 current 1 selection -1"},
    };
    for (const auto& c : cases) {
        const std::string name = "setlist " + std::to_string(c.setlistSlot) + " song " + std::to_string(c.songSlot);
        GenericLogCapture log;
        ASSERT_TRUE(log.attached());
        manager.onPresetLoaded(loadedFromSetlist(c.setlistSlot, c.songSlot));
        EXPECT_EQ(state(), c.after) << name;
        EXPECT_EQ(log.take().size(), c.logLines) << name;
        EXPECT_EQ(service.takeCalls(), Calls{}) << name;
        EXPECT_FALSE(setlist.isWaiting()) << name;
        // The next song-preset press names the current song of the open setlist.
        setlist.loadSetlistSongPreset(0);
        EXPECT_EQ(songsService.takeCalls(), Calls{"loadSetlistSongPreset 2 2 2 1 2"}) << name;
    }

    // No skipped load was left behind: the next setlist opened loads its song's first preset.
    open(3, {4, 5});
    EXPECT_NE(answerSongLoad(), Calls{});
}

// A preset loaded from a setlist of the list opens it; when its songs do not hold the song place,
// the first song becomes current, or none when it has no songs.
TEST_F(SetlistsFixture, APresetLoadedFromASongPlaceTheSetlistLacksMakesNoSongOutsideItsRowsCurrent) {
    songs.setProperty("setlistActive", true);
    open(2, {1, 2, 3});
    answerSongLoad();
    const struct {
        uint32_t setlistSlot;
        uint32_t songSlot;
        vlx::SetlistSongList songs;
        int current;
    } cases[] = {
        {3, 7, setlistSongs({4, 5}), 0},
        {1, 0xFFFFFFFFu, setlistSongs({4, 5}), 0},
        {4, 7, {}, -1},
        {3, 0x80000000u, {}, -1},
    };
    for (const auto& c : cases) {
        const std::string name = "setlist " + std::to_string(c.setlistSlot) + " song " + std::to_string(c.songSlot);
        manager.onPresetLoaded(loadedFromSetlist(c.setlistSlot, c.songSlot));
        ASSERT_EQ(service.takeCalls(), Calls{"getSetlistSongList " + std::to_string(c.setlistSlot)}) << name;
        fire(service.subscribeSetlistSongsReceived_, c.setlistSlot, c.songs);
        EXPECT_EQ(setlist.currSongIndex(), c.current) << name;
        EXPECT_EQ(manager.currSetlistIndex(), static_cast<int>(c.setlistSlot) - 1) << name;
        answerSongLoad();
    }
}

// With no setlist open the open setlist's "no setlist" number is no slot the device's events can name.
TEST_F(SetlistsFixture, SongEventsReachNoSetlistWhileNoneIsOpen) {
    ASSERT_EQ(setlist.slotNumber(), SetlistModel::kNoSetlist);
    fire(service.subscribeSetlistSongsReceived_, SetlistModel::kNoSetlist, setlistSongs({1, 2}));
    fire(service.subscribeSetlistSongAdded_, SetlistModel::kNoSetlist, 3u);
    EXPECT_EQ(setlist.songsModel()->rowCount(), 0);
    EXPECT_EQ(setlist.currSongIndex(), -1);
    EXPECT_EQ(manager.currSetlistIndex(), -1);
    EXPECT_EQ(manager.currSetlist(), nullptr);
}

TEST_F(SetlistsFixture, TheCurrentSongFollowsMovesAndRemovals) {
    open(2, {1, 2, 3, 4, 5});
    EXPECT_EQ(songRows(), "S1 S2 S3 S4 S5");
    EXPECT_EQ(setlist.currSongIndex(), 0);
    ASSERT_TRUE(setlist.setCurrSongIndex(1));

    struct Case {
        const char* name;
        uint32_t from;
        uint32_t to;
        int current;
    };
    const Case moves[]{
        {"a song from below to above the current", 4, 2, 2},
        {"the current song itself", 3, 5, 4},
        {"a song from above to below the current", 1, 5, 3},
        {"a song of another setlist", 0, 0, 3},
    };
    for (const Case& c : moves) {
        if (c.from == 0) {
            fire(service.subscribeSetlistSongMoved_, 3u, 1u, 2u);
        } else {
            fire(service.subscribeSetlistSongMoved_, 2u, c.from, c.to);
        }
        EXPECT_EQ(setlist.currSongIndex(), c.current) << c.name;
        EXPECT_EQ(setlist.songsSelection()->selectedIndices(), std::vector<int>{c.current}) << c.name;
    }

    // Removing the current song in the last row makes the new last row current.
    ASSERT_TRUE(setlist.setCurrSongIndex(4));
    fire(service.subscribeSetlistSongRemoved_, removedSong(2, 5));
    EXPECT_EQ(setlist.currSongIndex(), 3);
    // A removal above the current moves it up.
    fire(service.subscribeSetlistSongRemoved_, removedSong(2, 1));
    EXPECT_EQ(setlist.currSongIndex(), 2);

    // The only song: no current song, and the active song is cleared.
    open(3, {6});
    songs.activeSongModel()->setSlot(6, true);
    fire(service.subscribeSetlistSongRemoved_, removedSong(3, 1));
    EXPECT_EQ(setlist.currSongIndex(), -1);
    EXPECT_EQ(songs.activeSongModel()->slot(), 0u);
}

TEST_F(SetlistsFixture, SongsAddedHereLoadTheirFirstPresetAndSongsAddedElsewhereDoNot) {
    songs.setProperty("setlistActive", true);
    open(2, {1});
    answerSongLoad();
    ASSERT_FALSE(setlist.isWaiting());

    fire(service.subscribeSetlistSongAdded_, 2u, 4u); // by another party
    EXPECT_EQ(setlist.currSongIndex(), 1);
    EXPECT_EQ(songsService.takeCalls(), (Calls{"getSongPresetList 4", "getSongBpm 4"}));
    songsService.subscribeSongPresetListReceived_(4, songPlaces(4, {2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(songsService.takeCalls(), Calls{}) << "no first preset";

    setlist.add(5);
    EXPECT_EQ(service.takeCalls(), Calls{"addSetlistSong 2 5"});
    fire(service.subscribeSetlistSongAdded_, 2u, 5u);
    EXPECT_EQ(setlist.currSongIndex(), 2);
    songsService.takeCalls();
    songsService.subscribeSongPresetListReceived_(5, songPlaces(5, {2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(songsService.takeCalls(), Calls{"loadSetlistSongPreset 2 3 5 1 2"});

    // While that first preset loads no other song can be made current.
    EXPECT_FALSE(setlist.setCurrSongIndex(0));
    EXPECT_EQ(setlist.currSongIndex(), 2);
    songs.onPresetLoaded({});
    EXPECT_TRUE(setlist.setCurrSongIndex(0));
}

TEST_F(SetlistsFixture, ModifySendsRemovalsFirstThenAdditionsInListOrderOneEventAtATime) {
    open(2, {1, 2, 3});
    setlist.modify({3, 1, 2});
    EXPECT_EQ(service.takeCalls(), Calls{}) << "the same songs in another order";

    setlist.modify({1, 3, 5, 4});
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlistSong 2 2"});
    fire(service.subscribeSetlistSongRemoved_, removedSong(2, 2));
    EXPECT_EQ(service.takeCalls(), Calls{"addSetlistSong 2 5"});
    fire(service.subscribeSetlistSongAdded_, 2u, 5u);
    EXPECT_EQ(service.takeCalls(), Calls{"addSetlistSong 2 4"});
    fire(service.subscribeSetlistSongAdded_, 2u, 4u);
    EXPECT_EQ(service.takeCalls(), Calls{});
    EXPECT_EQ(songRows(), "S1 S3 S5 S4");

    // A batch removal: highest slot first.
    setlist.removeSlots({1, 3});
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlistSong 2 3"});
    fire(service.subscribeSetlistSongRemoved_, removedSong(2, 3));
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlistSong 2 1"});
}

TEST_F(SetlistsFixture, TheOpenSetlistAndItsIndexFollowTheDevicesSetlistEvents) {
    EXPECT_EQ(manager.currSetlist(), nullptr);
    open(3, {1, 2});
    EXPECT_EQ(manager.currSetlistIndex(), 2);
    EXPECT_EQ(manager.currSetlist(), &setlist);
    EXPECT_EQ(setlist.name(), QStringLiteral("L3"));

    manager.setCurrSetlistIndex(2); // already open
    EXPECT_EQ(service.takeCalls(), Calls{});

    // A removal below the open setlist that is not selected.
    fire(service.subscribeSetlistRemoved_, 1u);
    EXPECT_EQ(manager.currSetlistIndex(), 1);
    EXPECT_EQ(setlist.slotNumber(), 2u);
    EXPECT_EQ(service.takeCalls(), Calls{});

    // A setlist moved over the open one.
    QSignalSpy moved(&manager, &SetlistsUiManager::setlistMoved);
    fire(service.subscribeSetlistMoved_, 3u, 1u);
    EXPECT_EQ(manager.currSetlistIndex(), 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0), (QList<QVariant>{2, 0}));

    // A setlist added on the device is opened at once.
    fire(service.subscribeSetlistAdded_, QStringLiteral("New"));
    EXPECT_EQ(service.takeCalls(), Calls{"getSetlistSongList 4"});
    fire(service.subscribeSetlistSongsReceived_, 4u, setlistSongs({}));
    EXPECT_EQ(manager.currSetlistIndex(), 3);
    EXPECT_EQ(setlist.name(), QStringLiteral("New"));

    // A full refresh with fewer setlists opens the last one.
    fire(service.subscribeSetlistsReceived_, setlistNames(2));
    EXPECT_EQ(service.takeCalls(), Calls{"getSetlistSongList 2"});
}

TEST_F(SetlistsFixture, RemovingSelectedSetlistsReopensThePreviouslyCurrentRow) {
    fire(service.subscribeSetlistsReceived_, setlistNames(6));
    open(2, {1});
    IndicesSelection& selection = *manager.selectedSetlists();
    selection.addIndexToSelection(3);
    selection.addIndexToSelection(4);
    ASSERT_EQ(selection.selectedIndices(), (std::vector<int>{1, 3, 4}));

    manager.setlistList()->removeSlots({2, 4, 5});
    EXPECT_EQ(service.takeCalls(), Calls{"removeSetlist 5"});
    fire(service.subscribeSetlistRemoved_, 5u);
    EXPECT_EQ(selection.selectedIndices(), (std::vector<int>{1, 3}));
    fire(service.subscribeSetlistRemoved_, 4u);
    EXPECT_EQ(selection.selectedIndices(), (std::vector<int>{1}));
    EXPECT_EQ(service.takeCalls(), (Calls{"removeSetlist 4", "removeSetlist 2"}));
    fire(service.subscribeSetlistRemoved_, 2u);
    // The previously current row (1) is reopened.
    EXPECT_EQ(service.takeCalls(), Calls{"getSetlistSongList 2"});
    EXPECT_EQ(setlist.name(), QStringLiteral("L3")); // L1, L3, L6 are left
}

TEST_F(SetlistsFixture, FollowsAPresetTheDeviceLoadsFromASetlistWithoutLoadingItAgain) {
    songs.setProperty("setlistActive", true);
    open(3, {1, 2});
    answerSongLoad();

    manager.onPresetLoaded(loadedFromSetlist(3, 2));
    EXPECT_EQ(setlist.currSongIndex(), 1);
    // The song is shown; its first preset is not asked for.
    EXPECT_EQ(answerSongLoad(), Calls{});

    // Another setlist: opened with that song.
    manager.onPresetLoaded(loadedFromSetlist(1, 2));
    EXPECT_EQ(service.takeCalls(), Calls{"getSetlistSongList 1"});
    fire(service.subscribeSetlistSongsReceived_, 1u, setlistSongs({4, 5, 6}));
    EXPECT_EQ(setlist.currSongIndex(), 1);
    EXPECT_FALSE(setlist.isWaiting()) << "no first preset is awaited";
}

TEST_F(SetlistsFixture, AnUnansweredSongListRequestEndsOnTimeOutOrDisconnect) {
    const auto logged = [] { return logFileText().count(QStringLiteral("[Backend] [warning] Setlists: stopped waiting")); };
    for (const bool byDisconnect : {false, true}) {
        const int linesBefore = logged();
        manager.setCurrSetlistIndex(byDisconnect ? 1 : 0);
        ASSERT_TRUE(setlist.isWaiting());
        service.takeCalls();
        manager.setCurrSetlistIndex(3);
        EXPECT_EQ(service.takeCalls(), Calls{}) << "refused while waiting";

        if (byDisconnect) {
            manager.onDeviceConnectedChanged(false);
        } else {
            wait->expire();
        }
        EXPECT_FALSE(setlist.isWaiting());
        EXPECT_FALSE(wait->running);
        EXPECT_EQ(logged(), linesBefore + 1);
        open(4, {1});
    }

    // The first preset of the chosen song never announced: the setlist opens again after the wait.
    songs.setProperty("setlistActive", true);
    open(2, {1});
    ASSERT_TRUE(setlist.isWaiting());
    songsWait->expire(); // the songs manager gives up on the song; the setlist follows
    EXPECT_FALSE(setlist.isWaiting());
    EXPECT_FALSE(setlist.songsModel()->isPresetLoadPending());
}

} // namespace
