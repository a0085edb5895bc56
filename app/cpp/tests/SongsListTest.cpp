// The song list (sorting by name, the device's slot renumbering on additions and removals,
// lookups and the filter) and the song selection keyed by slot.

#include "SongsFakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "SnackbarTestSupport.h"
#include "Songs/SongsListModel.h"

namespace {

// "name:slot" per row, in row order.
std::string rowsOf(const SongsListModel& model) {
    std::string text;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        text += (text.empty() ? "" : " ") + model.data(index, SongsListModel::NameRole).toString().toStdString() + ":" +
                std::to_string(model.data(index, SongsListModel::SlotRole).toUInt());
    }
    return text;
}

struct SongsListFixture : ::testing::Test {
    SongsListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SongsListFixture, KeepsRowsSortedByNameAndSlotsNumberedAsTheDeviceDoes) {
    model.setSongs(songList({"B", "A", "C"}));
    EXPECT_EQ(rowsOf(model), "A:2 B:1 C:3");

    // A new song takes slot 1; every other slot moves up.
    model.setSongs(songList({"A", "C"}));
    QSignalSpy slotChanges(&model, &QAbstractItemModel::dataChanged);
    model.addSong(QStringLiteral("AB"));
    EXPECT_EQ(rowsOf(model), "A:2 AB:1 C:3");
    ASSERT_EQ(slotChanges.count(), 1);
    EXPECT_EQ(slotChanges.at(0).at(2).value<QVector<int>>(), QVector<int>{SongsListModel::SlotRole});

    // A removal closes the gap above it.
    model.setSongs(songList({"X", "Y", "Z"}));
    model.removeSong(2);
    EXPECT_EQ(rowsOf(model), "X:1 Z:2");
    // A slot the list does not hold still renumbers what lies above it.
    model.removeSong(1);
    EXPECT_EQ(rowsOf(model), "Z:1");

    // Changes re-sort; an unknown slot is skipped.
    vlx::SongChangedList changes(2);
    changes[0].songSlot = 1;
    changes[0].songName = "Renamed";
    changes[0].songBpmActive = true;
    changes[1].songSlot = 9;
    model.setSongs(songList({"A", "B"}));
    model.updateSongs(changes);
    EXPECT_EQ(rowsOf(model), "B:2 Renamed:1");
    EXPECT_TRUE(model.getSongBpmActive(1));

    // `reset` keeps the given order.
    model.reset({{QStringLiteral("Z"), {}, 4}, {QStringLiteral("A"), {}, 7}});
    EXPECT_EQ(rowsOf(model), "Z:4 A:7");
}

TEST_F(SongsListFixture, LookupsAnswerMinusOneOrEmptyOutsideTheList) {
    model.setSongs(songList({"Blues in A", "Cold rain", "alpha"}));
    // Rows: "Blues in A":1, "Cold rain":2, "alpha":3 (case-sensitive order).
    struct Case {
        const char* name;
        int actual;
        int expected;
    };
    const Case cases[]{
        {"index of slot 2", model.getListIndexForSlot(2), 1},
        {"index of an unknown slot", model.getListIndexForSlot(9), -1},
        {"slot after the first row", model.getSongSlotAfter(1), 2},
        {"slot after the last row", model.getSongSlotAfter(3), -1},
        {"slot before row 0", model.getSongSlotBefore(1), -1},
        {"slot before the last row", model.getSongSlotBefore(3), 2},
        {"slot after an unknown slot", model.getSongSlotAfter(9), -1},
        {"slot of row 3", model.getSongSlotForListIndex(3), -1},
        {"slot of row -1", model.getSongSlotForListIndex(-1), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    EXPECT_EQ(model.getListItemName(-1), QString());
    EXPECT_EQ(model.getSongNotes(5), QString());
    EXPECT_FALSE(model.getSongBpmActive(9));
    EXPECT_FALSE(model.data(model.index(0), SongsListModel::SlotRole + 10).isValid());

    const auto namesFor = [this](const char* filter) {
        QStringList names;
        for (const SongDisplayInfo& song : model.getSongsForFilter(QString::fromUtf8(filter))) {
            names << song.name;
        }
        return names.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(namesFor(""), "Blues in A|Cold rain|alpha");
    EXPECT_EQ(namesFor("  a   IN "), "Blues in A|Cold rain");
    EXPECT_EQ(namesFor("rain blues"), "");
}

TEST_F(SongsListFixture, PostsSongsFullOnlyWhenAllTwoHundredSlotsAreTaken) {
    std::vector<vlx::SongListEntry> songs(199);
    model.setSongs(songs);
    clearSnackbarQueue();
    model.requestEmptySlotsCheck();
    EXPECT_FALSE(snackbarQueued(MailboxEventType::SongsFull));
    songs.resize(200);
    model.setSongs(songs);
    model.requestEmptySlotsCheck();
    EXPECT_TRUE(snackbarQueued(MailboxEventType::SongsFull));
    clearSnackbarQueue();
}

TEST(SongsSelection, TogglesKeepTheFirstSlotAndRangesReplaceThePreviousRange) {
    SongsSelection selection;
    QSignalSpy changes(&selection, &SongsSelection::selectedSongSlotsChanged);
    selection.setCurrent(4);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4}));
    changes.clear();

    selection.addSongToSelection(4); // the first element cannot be toggled off
    EXPECT_EQ(changes.count(), 0);
    selection.addSongToSelection(7);
    selection.addSongToSelection(2);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4, 7, 2}));
    EXPECT_EQ(selection.anchor(), 2u);
    selection.addSongToSelection(7);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4, 2}));
    EXPECT_EQ(selection.anchor(), 2u);

    // Rows 0..6 hold slots 4, 5, 2, 6, 1, 3, 7 (the names sort them so).
    SongsListModel songs;
    songs.reset({{"a", {}, 4}, {"b", {}, 5}, {"c", {}, 2}, {"d", {}, 6}, {"e", {}, 1}, {"f", {}, 3}, {"g", {}, 7}});
    selection.setCurrent(4);
    selection.addSongToSelection(5); // row 1
    selection.addSongToSelection(6); // row 3
    selection.addSongToSelection(2); // row 2: the anchor
    // The run of selected rows around row 2 (rows 1 and 3; row 0 is the current) goes, then rows
    // 2 to 5 come in.
    selection.addManySongsToSelection(3, &songs);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4, 2, 6, 1, 3}));
    // A second range from the same anchor, upwards, replaces the first.
    selection.addManySongsToSelection(5, &songs);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4, 2, 5}));
    changes.clear();
    selection.addManySongsToSelection(99, &songs); // unknown target: nothing, but signalled
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{4, 2, 5}));
    EXPECT_EQ(changes.count(), 1);

    // Removing a selected slot renumbers the higher ones; an unselected slot changes nothing.
    changes.clear();
    selection.removeSlot(6);
    EXPECT_EQ(changes.count(), 0);
    selection.removeSlot(2);
    EXPECT_EQ(selection.selectedSongSlots(), (std::vector<uint>{3, 4}));
    EXPECT_EQ(selection.anchor(), 4u); // the anchor was 2: the last selected slot
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
