#include "Presets/PresetListSelector.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakePresetsManager.h"
#include "FakeScenesService.h"
#include "LogTestSupport.h"
#include "MetaObjectSurface.h"

namespace {

std::vector<vlx::PresetDisplayData> deviceList(std::vector<std::string> names) {
    std::vector<vlx::PresetDisplayData> list{{"header", 0, 0}};
    for (std::string& name : names) {
        list.push_back({std::move(name), 3, 4});
    }
    return list;
}

QStringList names(const QList<PresetListExchangeInfo>& rows) {
    QStringList list;
    for (const PresetListExchangeInfo& row : rows) {
        list << QStringLiteral("%1@%2").arg(row.name).arg(row.displayIndex);
    }
    return list;
}

LoadedPresetInfo loaded(vlx::TabType tab, unsigned int slot, bool partially = false) {
    LoadedPresetInfo info;
    info.tabType = tab;
    info.presetSlot = slot;
    info.partially = partially;
    return info;
}

class PresetListSelectorTest : public ::testing::Test {
protected:
    FakePresetsManager presets;
    FakeScenesService scenes;
    PresetListSelector selector{&presets, &scenes};
};

TEST_F(PresetListSelectorTest, DeviceListsSkipTheirFirstElement) {
    QAbstractItemModelTester tester(selector.getPresetsModel(Selection::My),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    selector.onUserPresetListUpdated(deviceList({"One", "Empty", "Three"}));
    const QList<PresetListExchangeInfo> rows = selector.getPresets(Selection::My);
    EXPECT_EQ(names(rows), (QStringList{"One@1", "Empty@2", "Three@3"}));
    EXPECT_TRUE(rows[1].isEmpty);
    EXPECT_EQ(rows[2].listIndex, 2);
    EXPECT_EQ(rows[2].activeColor, 3U);
    EXPECT_NE(rows[0].id, rows[2].id);
    EXPECT_TRUE(selector.containsDisplayIndex(Selection::My, 3));
    EXPECT_FALSE(selector.containsDisplayIndex(Selection::Songs, 1));
    EXPECT_EQ(selector.getPresetsModel(Selection::Songs), nullptr);
    EXPECT_EQ(selector.myDownloadsList(), selector.getPresetsModel(Selection::Cloud));
    EXPECT_EQ(selector.myDownloadsList()->maximumListSize(), 100);
    EXPECT_NE(selector.qt_metacast("PresetsProvider"), nullptr);
}

TEST_F(PresetListSelectorTest, FavouritesBeforeTheUserListAskAgainTwiceThenFillPlaceholders) {
    const std::vector<uint> favourites{0, 2, 7};
    selector.onFavoritePresetListUpdated(favourites);
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(presets.presetListRequests, 2);
    EXPECT_TRUE(selector.getPresets(Selection::Favorite).isEmpty());
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(presets.presetListRequests, 2);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), (QStringList{"Undefined@2", "Undefined@7"}));
    EXPECT_TRUE(logFileText().contains("[Generic] [warning] Favorite presets received, but My Presets list is empty. "
                                       "Requesting both lists again. Try 2/2"));

    selector.onUserPresetListUpdated(deviceList({"One", "Two"}));
    selector.onFavoritePresetListUpdated(favourites);
    const QList<PresetListExchangeInfo> rows = selector.getPresets(Selection::Favorite);
    EXPECT_EQ(names(rows), (QStringList{"Two@2", "Undefined@7"}));
    EXPECT_EQ(rows[1].listIndex, 1);
}

TEST_F(PresetListSelectorTest, AnArrivalWithTheUserListEndsARunOfRetries) {
    // One empty arrival, then a normal one: the next run of empty arrivals still asks twice.
    const std::vector<uint> favourites{0, 1};
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(presets.presetListRequests, 1);
    selector.onUserPresetListUpdated(deviceList({"One"}));
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), (QStringList{"One@1"}));

    selector.onUserPresetListUpdated(deviceList({}));
    selector.onFavoritePresetListUpdated(favourites);
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(presets.presetListRequests, 3);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), (QStringList{"One@1"}));
    selector.onFavoritePresetListUpdated(favourites);
    EXPECT_EQ(presets.presetListRequests, 3);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), (QStringList{"Undefined@1"}));
}

TEST_F(PresetListSelectorTest, ListEventsUpdateMoveAddAndRemoveRows) {
    QSignalSpy entries(&selector, &PresetListSelector::listEntriesChanged);
    selector.onUserPresetListUpdated(deviceList({"One", "Two", "Three"}));
    selector.onPresetListEntriesChanged({{vlx::PresetListType::UserPresets, 2, "Second", 1, 1},
                                         {vlx::PresetListType::FactoryPresets, 1, "Ignored", 1, 1},
                                         {vlx::PresetListType::UserPresets, 9, "Unknown slot", 1, 1}});
    selector.onPresetMoved(1, 3);
    EXPECT_EQ(names(selector.getPresets(Selection::My)), (QStringList{"Second@2", "Three@3", "One@1"}));

    selector.onFavoritePresetListUpdated({0, 3});
    selector.onFavoritePresetAdded(2, 1, {"One", 0, 0});
    selector.onFavoriteListEntriesChanged({{1, 3, "Three*", 0, 0}});
    selector.onFavoritePresetMoved(2, 1);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), (QStringList{"One@1", "Three*@3"}));
    selector.onFavoritePresetRemoved(1, 1);
    EXPECT_EQ(names(selector.getPresets(Selection::Favorite)), QStringList{"Three*@3"});

    selector.onCloudPresetListUpdated(deviceList({"C1", "C2"}));
    selector.onCloudPresetAdded({"New", 0, 0});
    EXPECT_EQ(names(selector.getPresets(Selection::Cloud)), (QStringList{"New@1", "C1@2", "C2@3"}));
    selector.onCloudPresetRemoved(2);
    EXPECT_EQ(names(selector.getPresets(Selection::Cloud)), (QStringList{"New@1", "C2@2"}));

    ASSERT_EQ(entries.count(), 4);
    EXPECT_EQ(entries[0][0].value<Selection::Choice>(), Selection::My);
    EXPECT_EQ(entries[3][0].value<Selection::Choice>(), Selection::Cloud);
}

TEST_F(PresetListSelectorTest, SceneEventsGoToTheLoadedPresetInTheListsThatShowIt) {
    selector.onUserPresetListUpdated(deviceList({"One", "Two"}));
    selector.onFavoritePresetListUpdated({0, 2});
    selector.onFactoryPresetsListUpdated(deviceList({"F1", "F2"}));
    PresetsModel* my = selector.getPresetsModel(Selection::My);
    PresetsModel* favourites = selector.getPresetsModel(Selection::Favorite);

    selector.onPresetLoaded(loaded(vlx::TabType::UserPresets, 2));
    scenes.sceneListResponse({"Verse", "Chorus"});
    EXPECT_EQ(my->size(), 4); // revealed in both lists
    EXPECT_EQ(favourites->size(), 3);
    scenes.sceneCreated(vlx::SceneSlot{2}, "Bridge");
    scenes.sceneNameChanged(vlx::SceneSlot{0}, "Intro");
    scenes.sceneDeleted(vlx::SceneSlot{1});
    EXPECT_EQ(my->entryAtDisplayIndex(2)->sceneNames, (std::vector<QString>{"Intro", "Bridge"}));
    EXPECT_EQ(my->getListItemName(2), "Intro");

    // A load from another tab folds the scenes away; the factory list gets the next scene list.
    selector.onPresetLoaded(loaded(vlx::TabType::FactoryPresets, 1));
    EXPECT_EQ(my->size(), 2);
    selector.setRevealScenesOnPresetLoad(false);
    scenes.sceneListResponse({"S"});
    PresetsModel* factory = selector.getPresetsModel(Selection::Factory);
    EXPECT_EQ(factory->size(), 2);
    EXPECT_EQ(factory->entryAtDisplayIndex(1)->sceneNames, std::vector<QString>{"S"});

    QSignalSpy next(&selector, &PresetListSelector::nextEmptySlotReceived);
    selector.getNextEmptySlot();
    selector.getNextEmptySlot(5);
    EXPECT_EQ(presets.emptySlotQueries, (std::vector<unsigned int>{0, 5}));
    presets.nextEmptySlot(6);
    EXPECT_EQ(next.count(), 1);
}

TEST(PresetListSelectorSurface, MatchesTheScreensContract) {
    EXPECT_EQ(surfaceMismatch(
                  PresetListSelector::staticMetaObject, "QObject",
                  "property PresetsModel* myDownloadsList read constant\n"
                  "property bool revealScenesOnPresetLoad read write\n"
                  "signal listEntriesChanged(Selection::Choice listType)\n"
                  "signal nextEmptySlotReceived(int presetSlot)\n"
                  "slot onUserPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets)\n"
                  "slot onFactoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets)\n"
                  "slot onPresetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries)\n"
                  "slot onPresetMoved(uint oldSlot, uint newSlot)\n"
                  "slot onFavoritePresetMoved(uint oldSlot, uint newSlot)\n"
                  "slot onFavoritePresetListUpdated(std::vector<uint> favoritePresets)\n"
                  "slot onFavoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData)\n"
                  "slot onFavoritePresetRemoved(uint favoriteSlot, uint userSlot)\n"
                  "slot onFavoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries)\n"
                  "slot onCloudPresetListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets)\n"
                  "slot onCloudPresetRemoved(uint presetSlot)\n"
                  "slot onCloudPresetAdded(vlx::PresetDisplayData displayData)\n"
                  "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
                  "invokable void getNextEmptySlot(uint afterSlot)\n"
                  "invokable void getNextEmptySlot()\n"
                  "invokable PresetsModel* getPresetsModel(Selection::Choice selection)\n"
                  "invokable bool containsDisplayIndex(Selection::Choice presetType, int displayIndex)\n")
                  .toStdString(),
              "");
}

} // namespace
