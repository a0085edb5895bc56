/*
 * Drives a CategoryNodesLoader through the fakes and reads back the rows of its two lists: the
 * loaded category, and the search and favourites view. Each test starts with a repository already
 * built from the fixture profile, then plays device reports or calls setters and compares names,
 * offset, length, signals and recorded requests. Both lists stay under a model tester throughout,
 * so a wrong row notification ends the run even where no expectation looks at it.
 */
#include "NodeLibraryFakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "NodeLibrary/CategoryNodesLoader.h"
#include "UserIRs/UserIRCategoryModel.h"
#include "UserIRs/UserIRListModel.h"

namespace {

// The loader over the fixture profile, with both of its lists under the model tester.
class CategoryNodesLoaderTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the testers already watch the models when the first
    // category is loaded. EXPECT is used because the ASSERT macros return from the function, which
    // a constructor does not allow.
    CategoryNodesLoaderTest() { EXPECT_TRUE(loader_.rebuildRepository(&profile_)); }

    QStringList modelNames() { return loader_.model()->getNodes(); }
    QStringList filterNames() { return loader_.filterModel()->getNodes(); }
    // The refresh is asked for outright so that the rows can be read as soon as this returns.
    void search(const QString& text) {
        loader_.filterModel()->setFilter(text);
        loader_.filterModel()->refresh();
    }

    // The order of these members counts: the loader holds pointers to the manager and the
    // provider, so both come before it and are destroyed after it, and the testers come last
    // because they need its models.
    FixtureAssets assets_;
    FakeNodeInfoProvider profile_ = fixtureProfile();
    FakeBlockPresetManager manager_;
    CategoryNodesLoader loader_{&manager_, &assets_.provider};
    QAbstractItemModelTester modelTester_{loader_.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester filterTester_{loader_.filterModel(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// One user-IR list entry per name, under the IR list's name role.
void fillIrs(UserIRListModel& irs, const QStringList& names) {
    // Names are appended one at a time, so a model that is already connected sees each addition by
    // itself.
    for (const QString& name : names) {
        irs.appendName(name);
    }
}

} // namespace

TEST_F(CategoryNodesLoaderTest, ARebuildLoadsTheFirstCategoryAndAsksForEveryBlockPreset) {
    EXPECT_EQ(modelNames(), (QStringList{"Combo A", "Combo B"}));
    // Categories are addressed by display name here, so Combos is "Combo Amps".
    EXPECT_TRUE(loader_.isCategoryLoaded("Combo Amps"));
    EXPECT_EQ(loader_.offset(), 0);
    EXPECT_EQ(loader_.length(), 2u);
    ASSERT_FALSE(manager_.requests.empty());
    EXPECT_EQ(manager_.requests.front().what, "all");
    EXPECT_EQ(loader_.getNodeCategoryName("ACD_Hall"), "Reverb");
    EXPECT_EQ(loader_.getNodeCategoryName("ACD_Nothing"), "Unknown");
    // The profile lists two cabinets; "Dual Cabs" is not among them and is added by the library.
    // This call includes it even though the loaded list hides it.
    EXPECT_EQ(loader_.getNodesForCategory("Cabinets"), (QStringList{"Dual Cabs", "Cab One", "External Cab"}));
    EXPECT_EQ(loader_.model()->data(loader_.model()->index(0), NodeListModel::IsFxLoopsRole), false);

    FakeNodeInfoProvider broken;
    // A profile with a Split category is one that the build refuses.
    broken.categories = {{CategoryId::Split, {"ACD_Splitter"}}};
    EXPECT_FALSE(loader_.rebuildRepository(&broken));
    EXPECT_EQ(loader_.getNodeCategoryName("ACD_Hall"), "Reverb") << "a failed build keeps the old repository";
}

TEST_F(CategoryNodesLoaderTest, CabinetsHideTheDualCabEntryUntilItHasABlockPreset) {
    ASSERT_TRUE(loader_.loadCategory("Cabinets"));
    EXPECT_EQ(modelNames(), (QStringList{"Cab One", "External Cab"}));
    EXPECT_EQ(loader_.length(), 2u);

    // The id belongs to the dual-cab entry, and its first block preset makes it appear. The length
    // becomes 3 for the three models; the preset "Stack" is not counted while its model is closed.
    manager_.reportUpdated("ACD_CabSimBVS", deviceList(false, {{"Stack", false}}));
    EXPECT_EQ(modelNames(), (QStringList{"Dual Cabs", "Cab One", "External Cab"}));
    EXPECT_EQ(loader_.length(), 3u);

    NodeListModel* list = loader_.getNodesListModelForCategory("Cabinets");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getNodes(), (QStringList{"Cab One", "External Cab"})) << "never the dual-cab entry";
    // The caller owns the list it asked for. The check above is an EXPECT, so this line is reached
    // even when the names differ.
    delete list;
}

TEST_F(CategoryNodesLoaderTest, OffsetAndLengthPlaceTheCategoryInsideItsGroup) {
    QSignalSpy offsets(&loader_, &CategoryNodesLoader::offsetChanged);
    QSignalSpy lengths(&loader_, &CategoryNodesLoader::lengthChanged);
    QSignalSpy reset(loader_.model(), &QAbstractItemModel::modelReset);
    // Loading the current category again leaves the rows alone, yet both signals are still sent
    // once, so a view that listens to them is told its position again.
    ASSERT_TRUE(loader_.loadCategory("Combo Amps"));
    EXPECT_EQ(reset.count(), 0) << "already loaded";
    EXPECT_EQ(offsets.count(), 1);
    EXPECT_EQ(lengths.count(), 1);

    ASSERT_TRUE(loader_.loadCategory("Bass Amps"));
    EXPECT_EQ(loader_.offset(), 3) << "two combos and one half stack before it";
    EXPECT_EQ(loader_.length(), 2u);
    // Modulation is absent from the profile, while Amp Heads is there with an empty list; both
    // count as a failed load, and the length drops to 0.
    EXPECT_FALSE(loader_.loadCategory("Modulation")) << "no models";
    EXPECT_FALSE(loader_.loadCategory("Amp Heads")) << "a standalone category without models";
    EXPECT_EQ(loader_.length(), 0u);

    manager_.reportAll({{"ACD_ComboB", deviceList(true, {})}, {"ACD_BassHead", deviceList(true, {})}});
    loader_.setShowFavoritesOnly(true);
    // The favourites mode changes what counts: Combo B is the one favourite ahead of the bass
    // amps, so the offset falls from 3 to 1, and Bass Head alone makes the length 1.
    ASSERT_TRUE(loader_.loadCategory("Bass Amps", CategoryNodesLoader::Reload));
    EXPECT_EQ(loader_.offset(), 1) << "only the favourite combo before it";
    EXPECT_EQ(loader_.length(), 1u);

    // The hidden dual-cab entry is no favourite: it does not shorten the favourites.
    ASSERT_TRUE(loader_.loadCategory("Cabinets"));
    // Loading succeeds because the category has models, though none is a favourite. The length has
    // to stay at 0 and not have one taken off for the hidden entry.
    EXPECT_EQ(loader_.length(), 0u);
}

TEST_F(CategoryNodesLoaderTest, OpeningAModelLengthensTheCategoryAndPresetUpdatesReloadIt) {
    manager_.reportUpdated("ACD_ComboA", deviceList(false, {{"Clean", false}, {"Crunch", false}, {"Lead", false}}));
    // The reported list has 4 entries, but entry 0 is the model itself, so 3 presets are counted.
    EXPECT_EQ(loader_.getPresetsCount("ACD_ComboA"), 3u);
    ASSERT_TRUE(loader_.model()->disclose(QStringLiteral("ACD_ComboA")));
    // Two models plus the three presets of the opened one.
    EXPECT_EQ(loader_.length(), 5u);
    loader_.model()->closeAll();
    EXPECT_EQ(loader_.length(), 2u);

    // An update of another category of the group reloads the loaded one, which keeps its rows.
    loader_.model()->disclose(QStringLiteral("ACD_ComboA"));
    // Bass Head is not in the loaded category. The reload it causes must leave Combo A open, or
    // the three preset rows would vanish from under the user.
    manager_.reportUpdated("ACD_BassHead", deviceList(true, {}));
    EXPECT_EQ(modelNames(), (QStringList{"Combo A", "Clean", "Crunch", "Lead", "Combo B"}));
    manager_.reportUpdated("ACD_ComboA", deviceList(false, {{"Clean", false}}));
    // The new list replaces the old one: Crunch and Lead go, and Combo A stays open with its one
    // remaining preset.
    EXPECT_EQ(modelNames(), (QStringList{"Combo A", "Clean", "Combo B"}));
}

TEST_F(CategoryNodesLoaderTest, TheLastCategoryOfAGroupFollowsTheFavouritesMode) {
    // Synth comes after Delay and Reverb in the group. An unknown category name answers false
    // rather than throwing.
    EXPECT_TRUE(loader_.isLastCategoryInGroup("Synth"));
    EXPECT_FALSE(loader_.isLastCategoryInGroup("Delay"));
    EXPECT_FALSE(loader_.isLastCategoryInGroup("No Such Category"));
    manager_.reportAll({{"ACD_Tape", deviceList(true, {})}});
    loader_.setShowFavoritesOnly(true);
    // With Tape Echo as the only favourite, Delay is the last category that still has something to
    // show, so it takes over from Synth.
    EXPECT_TRUE(loader_.isLastCategoryInGroup("Delay"));
    EXPECT_FALSE(loader_.isLastCategoryInGroup("Synth"));
}

TEST_F(CategoryNodesLoaderTest, UnknownNamesAndAMissingRepositoryAnswerEmpty) {
    EXPECT_FALSE(loader_.loadCategory("No Such Category"));
    EXPECT_EQ(loader_.getNodesListModelForCategory("No Such Category"), nullptr);
    // The failed lookups are caught and logged inside the loader, so the callers see just false
    // and nullptr; the log tells which call failed.
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("Failed to load category No Such Category: invalid unordered_map<K, T> key"));
    EXPECT_TRUE(log.contains("Failed to get blocks for category No Such Category: invalid unordered_map<K, T> key"));

    FakeBlockPresetManager manager;
    // No rebuildRepository here, so each call meets a loader without a repository. The loader has
    // subscribed in its constructor all the same, which is why the report below reaches it.
    CategoryNodesLoader empty(&manager, &assets_.provider);
    EXPECT_FALSE(empty.loadCategory("Combo Amps"));
    EXPECT_EQ(empty.getPresetsCount("ACD_ComboA"), 0u);
    EXPECT_EQ(empty.getNodesListModelForCategory("Combo Amps"), nullptr);
    manager.reportUpdated("ACD_ComboA", deviceList(true, {}));
    EXPECT_TRUE(logFileText().contains("Failed to handle block presets update because blocks repository is empty"));
}

TEST_F(CategoryNodesLoaderTest, TheFavouritesModeFollowsTheDeviceWithoutEchoingIt) {
    QSignalSpy changed(&loader_, &CategoryNodesLoader::showFavoritesOnlyChanged);
    // Drops the "all" request that the fixture's rebuild has sent, so the comparison at the end
    // sees this test's requests alone.
    manager_.requests.clear();
    loader_.setShowFavoritesOnly(true);
    manager_.reportShowOnlyFavorites(false);
    manager_.reportShowOnlyFavorites(false);
    // The setter turns the mode on and the first report turns it off, which makes 2; the repeated
    // report changes nothing and sends no signal.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(loader_.showFavoritesOnly());
    using R = FakeBlockPresetManager::Request;
    // The one request comes from the setter. If device reports were sent back as requests, the two
    // sides could answer each other without end.
    EXPECT_EQ(manager_.requests, (std::vector<R>{{"showFavorites", {}, 0, 0, true}}));
}

// ---- The search and favourites list ----

TEST_F(CategoryNodesLoaderTest, ASearchMatchesCategoryNamesModelNamesTagsAndPresetNames) {
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"dElAy", {"Tape Echo", "Digital Delay"}},            // the category's name, in any case
        {"silicon germ", {"Fuzz Face"}},                      // each word in another tag
        {"drive", {"Overdrive"}},                             // name and tag
        {"  ", {}},                                           // no words
        {"cab", {"Cab One", "External Cab"}},                 // never the dual-cab entry without presets
        {"lead", {"Lead"}},                                   // a preset whose model does not match
    };
    // Gives the last case its preset: "lead" matches the preset's name but not Half A, so the
    // preset is listed without its model.
    manager_.reportUpdated("ACD_HalfA", deviceList(false, {{"Lead", false}}));
    for (const auto& c : cases) {
        // The cases share one loader, so each search also has to clear the rows of the one before;
        // the case with only spaces checks that nothing is left over.
        search(c.text);
        EXPECT_EQ(filterNames(), c.names) << c.text;
    }
}

TEST_F(CategoryNodesLoaderTest, UserIrsAreListedByTheirNamesOrAllForIr) {
    UserIRListModel irs;
    UserIRCategoryModel irCategory;
    irCategory.setSource(&irs);
    fillIrs(irs, {"Room Mic", "Bright Room"});
    loader_.filterModel()->setIrSource(&irCategory);
    // Neither IR name contains "ir" as a word to search for by itself; the term selects the whole
    // IR list.
    search("ir");
    EXPECT_EQ(filterNames(), (QStringList{"Room Mic", "Bright Room"}));
    // The index is the entry's position in the IR list, here 1 for Bright Room. The model id is
    // the same user-IR id for such nodes, so the index is what tells them apart.
    EXPECT_EQ(loader_.filterModel()->rows().back().node.irFileIndex, 1);
    EXPECT_EQ(loader_.filterModel()->rows().back().node.velmarId, "ACD_UserIRBVS");
    search("bright");
    EXPECT_EQ(filterNames(), (QStringList{"Bright Room"}));
    // No search() call follows: the active filter must be applied again by the list's own change,
    // and Bright Hall passes it.
    fillIrs(irs, {"Bright Hall"});
    EXPECT_EQ(filterNames(), (QStringList{"Bright Room", "Bright Hall"})) << "the IR list's change refreshes";
}

TEST_F(CategoryNodesLoaderTest, TheFavouritesViewShowsTheGroupsFavouritesAndDropsAnUnfavouritedRow) {
    // Three cases at once: a favourite model, a favourite preset under a model that is not one,
    // and an FX loop without a flag.
    manager_.reportAll({{"ACD_ComboB", deviceList(true, {})},
                        {"ACD_BassHead", deviceList(false, {{"Growl", true}, {"Thump", false}})},
                        {"ACD_FxLoop1", deviceList(false, {})}});
    loader_.setShowFavoritesOnly(true);
    // Growl appears without Bass Head, and Thump stays out: a preset is judged by its own flag,
    // not by its model's.
    EXPECT_EQ(filterNames(), (QStringList{"Combo B", "Growl"}));

    search("loop");
    EXPECT_EQ(filterNames(), (QStringList{"FX Loop 1", "FX Loop 2"})) << "FX loops need no favourite flag";

    search("growl");
    // Index 1 is Growl, since 0 is the model. The fake does not answer a request by itself, so the
    // row would change only through a report or the list's own action.
    loader_.filterModel()->setBlockPresetFavorite("ACD_BassHead", 1, false);
    EXPECT_EQ(filterNames(), (QStringList{"Growl"})) << "a search keeps the row until the device answers";

    search("");
    // In the favourites view the row goes at once, with no report from the device, while the
    // request is still sent with index 1.
    loader_.filterModel()->setBlockPresetFavorite("ACD_BassHead", 1, false);
    EXPECT_EQ(filterNames(), (QStringList{"Combo B"}));
    EXPECT_EQ(manager_.requests.back().what, "favorite");
    EXPECT_EQ(manager_.requests.back().first, 1u);

    loader_.setShowFavoritesOnly(false);
    EXPECT_EQ(filterNames(), QStringList{}) << "no search and no favourites view";
}
