#include "Presets/PresetListNavigator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

#include "FakePresetsManager.h"
#include "LogTestSupport.h"
#include "MetaObjectSurface.h"

namespace {

LoadedPresetInfo loaded(vlx::TabType tab, unsigned int slot, bool partially = false) {
    LoadedPresetInfo info;
    info.tabType = tab;
    info.presetSlot = slot;
    info.partially = partially;
    return info;
}

QList<PresetListExchangeInfo> rows(int count) {
    QList<PresetListExchangeInfo> list;
    for (int index = 1; index <= count; ++index) {
        list.append(presetRow(index, QStringLiteral("P%1").arg(index)));
    }
    return list;
}

TEST(Selection, DeviceTabsMapToListsAndUnknownTabsToTheUserList) {
    struct Case {
        std::uint32_t tab;
        Selection::Choice choice;
    };
    const std::vector<Case> cases{{1, Selection::My},      {2, Selection::Favorite}, {3, Selection::Cloud},
                                  {4, Selection::Factory}, {5, Selection::Songs},    {6, Selection::Setlists},
                                  {0, Selection::My},      {9, Selection::My}};
    for (const Case& c : cases) {
        EXPECT_EQ(Selection::fromTabType(static_cast<vlx::TabType>(c.tab)), c.choice) << "tab " << c.tab;
    }
    EXPECT_TRUE(logFileText().contains("[Backend] [info] Selection::fromTabType given unhandled enum value. "
                                       "Defaulting to Selection::Choice::My"));
}

class PresetListNavigatorTest : public ::testing::Test {
protected:
    FakePresetsManager device;
    PresetListNavigator navigator{&device};
};

TEST_F(PresetListNavigatorTest, ALoadEventMovesTheSelectionUnlessAMoveWasAnnounced) {
    QSignalSpy selected(&navigator, &PresetListNavigator::selectedDisplayIndicesChanged);
    QSignalSpy type(&navigator, &PresetListNavigator::currentPresetTypeChanged);
    QSignalSpy loadedSpy(&navigator, &PresetListNavigator::presetLoaded);
    QSignalSpy partial(&navigator, &PresetListNavigator::presetPartiallyLoadedChanged);

    navigator.loadPreset(Selection::My, 3);
    EXPECT_EQ(device.loads, (std::vector<FakePresetsManager::Load>{{Selection::My, 3, false}}));
    EXPECT_EQ(navigator.currentDisplayIndex(), -1); // nothing until the device answers

    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 3, true));
    EXPECT_EQ(navigator.currentDisplayIndex(), 3);
    EXPECT_EQ(navigator.selectedDisplayIndices(), std::vector<int>{3});
    EXPECT_EQ(navigator.currentPresetType(), Selection::My);
    EXPECT_EQ(type.count(), 1);
    ASSERT_EQ(loadedSpy.count(), 1);
    EXPECT_EQ(loadedSpy[0][1].toBool(), true);
    EXPECT_TRUE(navigator.presetPartiallyLoaded());
    EXPECT_EQ(partial.count(), 1);

    navigator.addPresetToSelection(Selection::My, 5);
    navigator.presetsAboutToBeMoved();
    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 4));
    EXPECT_EQ(navigator.currentDisplayIndex(), 4);
    EXPECT_EQ(navigator.selectedDisplayIndices(), (std::vector<int>{3, 5})); // kept for the move
    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 6));
    EXPECT_EQ(navigator.selectedDisplayIndices(), std::vector<int>{6}); // the flag lasted one event
    EXPECT_FALSE(navigator.presetPartiallyLoaded());
}

TEST_F(PresetListNavigatorTest, SongAndSetlistPlacesAreNotifiedOnlyWhenTheyChange) {
    QSignalSpy song(&navigator, &PresetListNavigator::songSlotChanged);
    QSignalSpy setlistSong(&navigator, &PresetListNavigator::setlistSongSlotChanged);
    LoadedPresetInfo info = loaded(vlx::TabType::Setlists, 1);
    info.songSlot = 2;
    info.setlistSongSlot = 4;
    navigator.onPresetLoaded(info);
    navigator.onPresetLoaded(info);
    EXPECT_EQ(song.count(), 1);
    EXPECT_EQ(setlistSong.count(), 1);
    EXPECT_EQ(navigator.setlistSongSlot(), 4U);
    EXPECT_EQ(navigator.currentPresetType(), Selection::Setlists);
}

TEST_F(PresetListNavigatorTest, CtrlClickTogglesRowsButNotTheFirstAndRespectsTheLimit) {
    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 1));
    navigator.addPresetToSelection(Selection::My, 1); // the first selected row stays
    EXPECT_EQ(navigator.selectedDisplayIndices(), std::vector<int>{1});
    navigator.addPresetToSelection(Selection::My, 2);
    navigator.addPresetToSelection(Selection::My, 2);
    EXPECT_EQ(navigator.selectedDisplayIndices(), std::vector<int>{1});
    for (int index = 2; index <= 51; ++index) {
        navigator.addPresetToSelection(Selection::My, index);
    }
    EXPECT_EQ(navigator.selectedDisplayIndices().size(), PresetListNavigator::kSelectionLimit);
    EXPECT_EQ(navigator.selectedDisplayIndices().back(), 50);

    // Another list loads the clicked preset instead.
    navigator.addPresetToSelection(Selection::Factory, 7);
    EXPECT_EQ(device.loads.back(), (FakePresetsManager::Load{Selection::Factory, 7, false}));
}

TEST_F(PresetListNavigatorTest, ShiftClickReplacesTheRangeAroundTheAnchor) {
    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 3));
    navigator.addPresetToSelection(Selection::My, 4);
    navigator.addPresetToSelection(Selection::My, 5);
    navigator.addManyPresetsToSelection(Selection::My, 7, rows(8));
    EXPECT_EQ(navigator.selectedDisplayIndices(), (std::vector<int>{3, 5, 6, 7}));

    // Backwards from the same anchor (5): 6 and 7 go, 4 joins, 3 stays.
    navigator.addManyPresetsToSelection(Selection::My, 4, rows(8));
    EXPECT_EQ(navigator.selectedDisplayIndices(), (std::vector<int>{3, 5, 4}));
    EXPECT_TRUE(device.loads.empty());

    navigator.addManyPresetsToSelection(Selection::My, 12, rows(8)); // not a row of the list
    navigator.addManyPresetsToSelection(Selection::Cloud, 2, rows(8));
    EXPECT_EQ(device.loads,
              (std::vector<FakePresetsManager::Load>{{Selection::My, 12, false}, {Selection::Cloud, 2, false}}));
}

TEST_F(PresetListNavigatorTest, ShiftClickStopsAtTheSelectionLimit) {
    navigator.onPresetLoaded(loaded(vlx::TabType::FactoryPresets, 1));
    navigator.addManyPresetsToSelection(Selection::Factory, 80, rows(80));
    EXPECT_EQ(navigator.selectedDisplayIndices().size(), PresetListNavigator::kSelectionLimit);
    EXPECT_EQ(navigator.selectedDisplayIndices().back(), 50);
}

TEST_F(PresetListNavigatorTest, RenumberingFollowsMovedRows) {
    navigator.onPresetLoaded(loaded(vlx::TabType::UserPresets, 2));
    for (int index : {3, 4, 5, 6}) {
        navigator.addPresetToSelection(Selection::My, index);
    }
    QSignalSpy selected(&navigator, &PresetListNavigator::selectedDisplayIndicesChanged);
    navigator.updateSelectedIndicesAfterMovement(2, 5);
    EXPECT_EQ(navigator.selectedDisplayIndices(), (std::vector<int>{2, 2, 3, 4, 6}));
    navigator.updateSelectedIndex(6, 9);
    navigator.updateSelectedIndex(11, 1); // not selected: nothing
    EXPECT_EQ(navigator.selectedDisplayIndices().back(), 9);
    EXPECT_EQ(selected.count(), 2);

    navigator.resetPresetSelection();
    EXPECT_EQ(navigator.selectedDisplayIndices(), std::vector<int>{2});
    PresetListNavigator fresh(&device);
    fresh.resetPresetSelection();
    EXPECT_EQ(fresh.selectedDisplayIndices(), std::vector<int>{-1});
}

TEST(PresetListNavigatorSurface, MatchesTheScreensContract) {
    EXPECT_EQ(
        surfaceMismatch(PresetListNavigator::staticMetaObject, "QObject",
                        "property int currentDisplayIndex read notify currentDisplayIndexChanged\n"
                        "property std::vector<int> selectedDisplayIndices read notify selectedDisplayIndicesChanged\n"
                        "property Selection::Choice currentPresetType read notify currentPresetTypeChanged\n"
                        "property uint songSlot read notify songSlotChanged\n"
                        "property uint songPresetSlot read notify songPresetSlotChanged\n"
                        "property uint setlistSlot read notify setlistSlotChanged\n"
                        "property uint setlistSongSlot read notify setlistSongSlotChanged\n"
                        "property bool presetPartiallyLoaded read notify presetPartiallyLoadedChanged\n"
                        "signal presetLoaded(bool sync, bool partially)\n"
                        "signal presetPartiallyLoadedChanged(bool)\n"
                        "signal currentDisplayIndexChanged(int)\n"
                        "signal selectedDisplayIndicesChanged(std::vector<int>)\n"
                        "signal currentPresetTypeChanged(Selection::Choice presetType)\n"
                        "signal songSlotChanged(uint)\n"
                        "signal songPresetSlotChanged(uint)\n"
                        "signal setlistSlotChanged(uint)\n"
                        "signal setlistSongSlotChanged(uint)\n"
                        "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
                        "invokable void presetsAboutToBeMoved()\n"
                        "invokable void loadPreset(Selection::Choice presetType, int displayIndex, bool partially)\n"
                        "invokable void loadPreset(Selection::Choice presetType, int displayIndex)\n"
                        "invokable void addPresetToSelection(Selection::Choice presetType, int displayIndex)\n"
                        "invokable void addManyPresetsToSelection(Selection::Choice presetType, int displayIndex, "
                        "QList<PresetListExchangeInfo> presets)\n"
                        "invokable void updateSelectedIndex(int prevIndex, int newIndex)\n"
                        "invokable void updateSelectedIndicesAfterMovement(int fromIndex, int toIndex)\n"
                        "invokable void resetPresetSelection()\n")
            .toStdString(),
        "");
    EXPECT_EQ(surfaceMismatch(Selection::staticMetaObject, "QObject",
                              "enum Choice: Undefined=0, Factory=1, My=2, Favorite=3, Cloud=4, Songs=5, Setlists=6, "
                              "IRManager=7, Empty=8\n")
                  .toStdString(),
              "");
}

} // namespace
