/*
 * Tests the repository that sorts models into categories and groups, the key such a category is
 * known by, the builder that makes the repository from a profile, and the list model that shows
 * one model's block presets under it. Repository tests get a new repository from fixture data and
 * change it through updateBlockPresets. List tests fill a NodeListModel with three hand-made
 * models, open, edit and replace them, and then read the rows, the Qt signals and the requests
 * that a fake preset manager has recorded.
 */
#include "NodeLibraryFakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "NodeLibrary/CategoryRepository.h"
#include "NodeLibrary/NodeListModel.h"

namespace node_library {
// googletest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// CategoryId; elsewhere it would be passed over. A failure then shows a key as, say, {"Delay", 6}.
void PrintTo(const CategoryId& category, std::ostream* out) {
    *out << "{\"" << category.name.toStdString() << "\", " << category.id << "}";
}
} // namespace node_library

namespace {

// Reports a failed build with the builder's own error text and then returns a null pointer. ASSERT
// cannot be used here because it returns void. The profile ends with this call, while the assets
// belong to the caller and live on.
std::unique_ptr<CategoryRepository> buildFixtureRepository(const AssetsProvider& assets) {
    const FakeNodeInfoProvider profile = fixtureProfile();
    auto result = CategoryRepositoryBuilder(profile, assets, CategoryRepositoryBuilder::defaultGroups()).build();
    EXPECT_TRUE(result.repository) << result.error.toStdString();
    // repository is a member of the local result, not the local itself, so the return would not
    // move it by itself, and a unique_ptr cannot be copied.
    return std::move(result.repository);
}

// The range must hold a value, since it is dereferenced unchecked. first and last are indexes into
// nodes, with last left out: with first 3 and last 5 the ids of entries 3 and 4 are returned, and
// equal bounds give an empty list.
QStringList idsOf(const std::optional<NodeRange>& range) {
    QStringList ids;
    for (int i = range->first; i < range->last; ++i) {
        ids.append(range->nodes[size_t(i)].velmarId);
    }
    return ids;
}

// googletest constructs the fixture anew for each test, so favourites and presets set by one test
// do not reach the next. assets_ stands before repository_ because members are initialised in
// order of declaration and the builder is given assets_.provider.
class CategoryRepositoryTest : public ::testing::Test {
protected:
    FixtureAssets assets_;
    std::unique_ptr<CategoryRepository> repository_ = buildFixtureRepository(assets_.provider);
};

} // namespace

TEST_F(CategoryRepositoryTest, BuildsEntriesWithTheirNamesTagsAndOnlyTheCabinetsThatAreShown) {
    const auto cabinets = repository_->nodes(node_library::Cabinets);
    ASSERT_TRUE(cabinets);
    EXPECT_EQ(idsOf(cabinets), (QStringList{"ACD_CabSimBVS", "ACD_Cab1", "ACD_ExternalCab"}));
    const CategoryNode& dualCab = cabinets->nodes[0];
    EXPECT_EQ(dualCab.name, "Dual Cabs");
    EXPECT_TRUE(dualCab.dualCabEnabled);
    EXPECT_EQ(dualCab.thumbnail, AssetsConstants::kDualCabinetImage);
    EXPECT_EQ(cabinets->nodes[2].thumbnail, AssetsConstants::kSpeakerCabinetSettingsImage);
    for (const auto& node : cabinets->nodes) {
        EXPECT_TRUE(node.cabinet.isEmpty()) << node.velmarId.toStdString();
    }

    // Only a half stack, and a bass amp that is no combo, keep the picture of their cabinet.
    const struct {
        node_library::CategoryId category;
        const char* velmarId;
        bool hasCabinet;
    } cases[] = {
        {node_library::ComboAmps, "ACD_ComboA", false},
        {node_library::HalfStacks, "ACD_HalfA", true},
        {node_library::BassAmps, "ACD_BassCombo", false},
        {node_library::BassAmps, "ACD_BassHead", true},
    };
    for (const auto& c : cases) {
        const auto range = repository_->nodes(c.category);
        ASSERT_TRUE(range) << c.velmarId;
        // The search covers all of nodes, not first to last, so it proves what the entry holds but
        // not that it lies in the category's own part.
        const auto node = std::find_if(range->nodes.begin(), range->nodes.end(),
                                       [&](const CategoryNode& n) { return n.velmarId == c.velmarId; });
        ASSERT_NE(node, range->nodes.end()) << c.velmarId;
        EXPECT_EQ(!node->cabinet.isEmpty(), c.hasCabinet) << c.velmarId;
    }

    const auto stompbox = repository_->nodes(node_library::Stompbox);
    EXPECT_EQ(stompbox->nodes[size_t(stompbox->first)].tags, (QVector<QString>{"Germanium", "Silicon"}));
    EXPECT_EQ(repository_->nodes(node_library::Synth)->nodes.back().name, "?") << "a model without a name yet";
    EXPECT_FALSE(repository_->nodes(node_library::ImpulseResponse)) << "user IRs are listed by the search";
    EXPECT_EQ(repository_->categoryOf("RUVO_Unknown"), node_library::Unknown);
}

TEST_F(CategoryRepositoryTest, LooksCategoriesUpInTheirGroupOrAlone) {
    // There are two kinds of emptiness: a category in a group gives no range at all when it has no
    // models, a standalone one gives a range over zero nodes. Callers have to check for both.
    EXPECT_FALSE(repository_->nodes(node_library::Modulation)) << "a group category without models";
    EXPECT_EQ(repository_->nodeCount(node_library::Modulation), 0);
    ASSERT_TRUE(repository_->nodes(node_library::AmpHeads)) << "a standalone category without models";
    EXPECT_EQ(repository_->nodes(node_library::AmpHeads)->nodes.size(), 0u);

    EXPECT_EQ(idsOf(repository_->nodes(node_library::BassAmps)), (QStringList{"ACD_BassCombo", "ACD_BassHead"}));
    // The amp group holds five models and the two bass amps are its last, so they start at 5 - 2 =
    // 3.
    EXPECT_EQ(repository_->categoryOffset(node_library::BassAmps), 3);
    EXPECT_EQ(repository_->categoryOffset(node_library::Cabinets), 0);
    EXPECT_EQ(repository_->groupNodes(node_library::HalfStacks)->nodes.size(), 5u);
    EXPECT_FALSE(repository_->groupNodes(node_library::Cabinets));

    EXPECT_EQ(repository_->categoryOf("ACD_Digital"), node_library::Delay);
    EXPECT_EQ(repository_->categoryOf("ACD_FxLoop2"), node_library::FxLoops);
    EXPECT_EQ(repository_->categoryOf("ACD_Nothing"), (node_library::CategoryId{"Unknown", 18}));
    EXPECT_TRUE(repository_->isLastInGroup(node_library::BassAmps));
    EXPECT_TRUE(repository_->isLastInGroup(node_library::Synth));
    EXPECT_FALSE(repository_->isLastInGroup(node_library::Delay));
    EXPECT_TRUE(repository_->inSameGroup(node_library::Stompbox, node_library::Synth));
    EXPECT_FALSE(repository_->inSameGroup(node_library::ComboAmps, node_library::Synth));
}

TEST_F(CategoryRepositoryTest, BlockPresetUpdatesSignalOnlyRealChanges) {
    std::vector<node_library::CategoryId> changed;
    // A functor connected without a context object is called directly, so changed is up to date as
    // soon as updateBlockPresets returns; no event loop has to run.
    QObject::connect(repository_.get(), &CategoryRepository::categoryContentChanged,
                     [&changed](const node_library::CategoryId& id) { changed.push_back(id); });
    EXPECT_FALSE(repository_->updateBlockPresets("ACD_Nothing", deviceList(true, {})));

    ASSERT_TRUE(repository_->updateBlockPresets("ACD_Tape", deviceList(true, {})));
    EXPECT_EQ(changed, std::vector<node_library::CategoryId>{node_library::Delay});
    const auto delay = repository_->nodes(node_library::Delay);
    EXPECT_TRUE(delay->nodes[size_t(delay->first)].favorite);
    EXPECT_TRUE(delay->nodes[size_t(delay->first)].blockPresets.empty());

    // The result tells that the model was found, not that something changed: a repeated state
    // still gives true but emits nothing, whereas the unknown id above gives false.
    ASSERT_TRUE(repository_->updateBlockPresets("ACD_Tape", deviceList(true, {})));
    EXPECT_EQ(changed.size(), 1u) << "the same state again";

    ASSERT_TRUE(repository_->updateBlockPresets("ACD_Cab1", deviceList(false, {{"Warm", false}, {"Dark", true}})));
    EXPECT_EQ(changed, (std::vector<node_library::CategoryId>{node_library::Delay, node_library::Cabinets}));
    const auto cabinets = repository_->nodes(node_library::Cabinets);
    const CategoryNode& cab = cabinets->nodes[1];
    ASSERT_EQ(cab.blockPresets.size(), 2u);
    EXPECT_EQ(cab.blockPresets[1].name, "Dark");
    // Counts favourite models, not favourite presets: Dark is a favourite, but the cabinet itself
    // was sent as none, so the count stays 0.
    EXPECT_EQ(repository_->favoriteCount(node_library::Cabinets), 0);
}

TEST_F(CategoryRepositoryTest, TheLastFavouriteCategoryIsTheLastOfItsGroupWithAFavourite) {
    repository_->updateBlockPresets("ACD_Tape", deviceList(true, {}));
    repository_->updateBlockPresets("ACD_Hall", deviceList(true, {}));
    // Index 1 follows from the order of defaultGroups. Delay and Reverb now hold a favourite each;
    // Reverb comes later in the group, so it alone is the last one, although Synth comes later
    // still.
    const CategoryGroup& effects = repository_->groups().at(1);
    EXPECT_TRUE(effects.isLastFavoriteCategory(node_library::Reverb));
    EXPECT_FALSE(effects.isLastFavoriteCategory(node_library::Delay));
    EXPECT_FALSE(effects.isLastFavoriteCategory(node_library::Synth)) << "no favourite of its own";
    EXPECT_FALSE(effects.isLastFavoriteCategory(node_library::ComboAmps)) << "not in the group";
    EXPECT_EQ(repository_->favoriteCount(node_library::Delay), 1);
}

// A category key is its display name and its number: both make it equal, both make its hash.
TEST(CategoryId, IsTheDisplayNameAndTheNumberOfACategory) {
    using node_library::CategoryId;
    EXPECT_EQ(node_library::ComboAmps, (CategoryId{"Combo Amps", 0}));
    EXPECT_EQ(node_library::FxLoops, (CategoryId{"FX Loops", 15}));
    EXPECT_NE((CategoryId{"Delay", 6}), (CategoryId{"Delay", 7})) << "same name, other number";
    EXPECT_NE((CategoryId{"Delay", 6}), (CategoryId{"Reverb", 6})) << "same number, other name";
    for (const CategoryId& category : {CategoryId{"Delay", 6}, CategoryId{"", 0}, CategoryId{"Unknown", 18}}) {
        // The name's hash is combined by XOR with twice the number: 12 for Delay with 6, 36 for
        // Unknown with 18. The number 0 leaves the name's hash as it is.
        EXPECT_EQ(qHash(category, 7u), qHash(category.name, 7u) ^ uint(2 * category.id)) << category.id;
    }

    // The tables hold the sixteen library categories 0 to 15, under their numbers and their names.
    ASSERT_EQ(node_library::CategoryIdByNumber.size(), 16);
    ASSERT_EQ(node_library::CategoryIdByName.size(), 16);
    for (int number = 0; number < 16; ++number) {
        const CategoryId category = node_library::CategoryIdByNumber.value(number);
        EXPECT_EQ(category.id, number);
        // The leading :: reaches the global enum, which the using declaration above hides in this
        // scope. Its numeric values have to agree with the numbers of the library categories.
        EXPECT_EQ(category.name, nodeCategoryDisplayName(static_cast<::CategoryId>(number)));
        EXPECT_EQ(node_library::CategoryIdByName.value(category.name), category);
    }
    EXPECT_FALSE(node_library::CategoryIdByName.contains("2 IN 1 OUT"));
    EXPECT_FALSE(node_library::CategoryIdByNumber.contains(18));
    EXPECT_EQ(node_library::AmpCategories.back(), node_library::BassAmps);
    EXPECT_EQ(node_library::EffectCategories.size(), 9u);
    EXPECT_EQ(node_library::EffectCategories.back(), node_library::Synth);
}

TEST(CategoryRepositoryBuilder, RefusesAProfileCategoryThatIsNoLibraryCategory) {
    FixtureAssets assets;
    for (CategoryId category : {CategoryId::Split, CategoryId::Mix, static_cast<CategoryId>(42)}) {
        FakeNodeInfoProvider profile;
        // A valid category stands in front, so the refusal is due to the second one, and it shows
        // that the builder gives up the whole result rather than leaving the bad category out.
        profile.categories = {{CategoryId::Combos, {"ACD_ComboA"}}, {category, {"ACD_Splitter"}}};
        const auto result =
            CategoryRepositoryBuilder(profile, assets.provider, CategoryRepositoryBuilder::defaultGroups()).build();
        EXPECT_FALSE(result.repository) << static_cast<int>(category);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

// ---- The node list ----

namespace {

CategoryNode modelNode(const char* velmarId, const std::vector<std::pair<std::string, bool>>& presets) {
    CategoryNode node;
    node.velmarId = velmarId;
    // Drops the four characters of the ACD_ prefix: ACD_A is shown as A. The list tests compare
    // these short names.
    node.name = QString(velmarId).mid(4);
    for (const auto& [name, favorite] : presets) {
        vlx::BlockPresetData preset;
        preset.name = name;
        preset.favorite = favorite;
        node.blockPresets.push_back(preset);
    }
    return node;
}

// Three models: A with three block presets, B with none, C with one.
std::vector<CategoryNode> threeModels() {
    return {modelNode("ACD_A", {{"A1", false}, {"A2", true}, {"A3", false}}), modelNode("ACD_B", {}),
            modelNode("ACD_C", {{"C1", false}})};
}

class NodeListModelTest : public ::testing::Test {
protected:
    NodeListModelTest() {
        model_.setBlockPresetManager(&manager_);
        model_.setNodes(threeModels());
    }

    QStringList names() const { return model_.getNodes(); }
    QVariant role(int row, int role) const { return model_.data(model_.index(row), role); }
    std::vector<int> presetIndexes() const {
        std::vector<int> indexes;
        for (const auto& row : model_.rows()) {
            indexes.push_back(row.node.presetIndex);
        }
        return indexes;
    }

    FixtureAssets assets_;
    FakeBlockPresetManager manager_;
    NodeListModel model_{&assets_.provider};
    // Follows the model's signals and aborts the run when row changes are announced
    // inconsistently. It is attached while the model is still empty, before the constructor body
    // calls setNodes, so the first filling is checked too. As the last member it is destroyed
    // before the model.
    QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(NodeListModelTest, OpeningAModelShowsItsPresetsUnderItAndClosesTheOtherOne) {
    ASSERT_TRUE(model_.disclose(QStringLiteral("ACD_A")));
    EXPECT_EQ(names(), (QStringList{"A", "A1", "A2", "A3", "B", "C"}));
    EXPECT_EQ(model_.openedNodeId(), "ACD_A");
    EXPECT_EQ(presetIndexes(), (std::vector<int>{-1, 1, 2, 3, -1, -1}));
    EXPECT_EQ(model_.blockPresetIndex(3), 3);
    EXPECT_EQ(model_.blockPresetIndex(0), -1);
    EXPECT_EQ(role(3, NodeListModel::NextNestedRole), QString()) << "the row after the last preset is no preset";
    EXPECT_EQ(role(2, NodeListModel::NextNestedRole), "A3");
    EXPECT_EQ(role(2, NodeListModel::PrevNestedRole), "A1");
    EXPECT_EQ(role(2, NodeListModel::IsFavoriteRole), true);
    EXPECT_EQ(role(0, NodeListModel::PresetsCountRole), 3);
    EXPECT_EQ(role(0, NodeListModel::IsFxLoopsRole), false) << "no repository";
    // Presets count from 1 and the model's row is 0, so preset 2 lies in row 0 + 2 = 2. As a
    // nested row it is not found by the standalone search, which answers -1.
    EXPECT_EQ(model_.nestedPresetListIndex("ACD_A", 2), 2);
    EXPECT_EQ(model_.standalonePresetListIndex("ACD_A", 2), -1);
    EXPECT_EQ(model_.presetListIndex("ACD_A", 2), model_.presetListIndex("ACD_A", 2, NodeListModel::All));

    EXPECT_FALSE(model_.disclose(QStringLiteral("ACD_B"))) << "no presets";
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"})) << "but the other model is closed";

    ASSERT_TRUE(model_.disclose(2));
    model_.disclose(0);
    EXPECT_EQ(names(), (QStringList{"A", "A1", "A2", "A3", "B", "C"}));
    model_.closeAll();
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(model_.close(7));
    EXPECT_FALSE(model_.at(3).isValid());
    EXPECT_EQ(model_.at(1).value<NodeListElement>().velmarId(), "ACD_B");
}

TEST_F(NodeListModelTest, ReplacingTheModelsKeepsTheOpenedOneInStepWithItsPresets) {
    model_.disclose(QStringLiteral("ACD_A"));
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model_, &QAbstractItemModel::modelReset);
    model_.setNodes(threeModels());
    EXPECT_EQ(changed.count() + reset.count(), 0) << "the same models again";

    auto models = threeModels();
    models[0].blockPresets.push_back(models[0].blockPresets[0]);
    models[0].blockPresets.back().name = "A4";
    model_.setNodes(models);
    EXPECT_EQ(names(), (QStringList{"A", "A1", "A2", "A3", "A4", "B", "C"}));

    // Leaves A1 alone: the rows of the dropped presets go, but A stays open as long as one preset
    // remains. Clearing the list below also closes it.
    models[0].blockPresets.resize(1);
    model_.setNodes(models);
    EXPECT_EQ(names(), (QStringList{"A", "A1", "B", "C"}));
    EXPECT_EQ(model_.openedNodeId(), "ACD_A");

    models[0].blockPresets.clear();
    model_.setNodes(models);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(model_.openedNodeId(), QString());

    model_.setNodes(models);
    model_.disclose(QStringLiteral("ACD_C"));
    EXPECT_EQ(reset.count(), 0);
    models.pop_back();
    model_.setNodes(models);
    EXPECT_EQ(reset.count(), 1) << "another number of models";
    EXPECT_EQ(names(), (QStringList{"A", "B"}));
}

TEST_F(NodeListModelTest, RemovingAPresetRenumbersTheRestAndClosesAnEmptiedModel) {
    model_.disclose(QStringLiteral("ACD_A"));
    model_.removePreset(0); // the model's own row is no block preset
    model_.removePreset(2);
    EXPECT_EQ(names(), (QStringList{"A", "A1", "A3", "B", "C"}));
    EXPECT_EQ(presetIndexes(), (std::vector<int>{-1, 1, 2, -1, -1}));
    EXPECT_EQ(role(0, NodeListModel::PresetsCountRole), 2);

    model_.disclose(QStringLiteral("ACD_C"));
    // With C open the rows are A, B, C, C1, so the argument is 3. C1 was its single preset, and
    // losing it closes C.
    model_.removePreset(model_.nestedPresetListIndex("ACD_C", 1));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(model_.openedNodeId(), QString());

    using R = FakeBlockPresetManager::Request;
    // There are two requests for three calls, as row 0 asked for nothing. A request carries the
    // preset's number within its model, so C1 is 1 although it stood in row 3.
    EXPECT_EQ(manager_.requests, (std::vector<R>{{"remove", "ACD_A", 2, 0, false}, {"remove", "ACD_C", 1, 0, false}}));
}

TEST_F(NodeListModelTest, MovingAndFavouritingPresetsChangeTheRowsAndTellTheDevice) {
    model_.disclose(QStringLiteral("ACD_A"));
    // The target is the place before which the preset is put, counted before it is taken out: from
    // 1 to 3 sets A1 ahead of A3, so it ends as number 2. Upwards, from 3 to 1, the preset lands
    // exactly on the target.
    model_.moveBlockPreset("ACD_A", 1, 3);
    EXPECT_EQ(names(), (QStringList{"A", "A2", "A1", "A3", "B", "C"}));
    EXPECT_EQ(presetIndexes(), (std::vector<int>{-1, 1, 2, 3, -1, -1}));
    model_.moveBlockPreset("ACD_A", 3, 1);
    EXPECT_EQ(names(), (QStringList{"A", "A3", "A2", "A1", "B", "C"}));
    model_.moveBlockPreset("ACD_Nothing", 1, 2);
    model_.moveBlockPreset("ACD_A", 2, 2);

    model_.setBlockPresetFavorite("ACD_A", -1, true); // the model itself: block 0 on the device
    // After both moves number 2 is A2, the one preset that began as a favourite, so this clears a
    // flag that was set.
    model_.setBlockPresetFavorite("ACD_A", 2, false);
    model_.setBlockPresetFavorite("ACD_B", 1, true); // no such row
    EXPECT_EQ(role(0, NodeListModel::IsFavoriteRole), true);
    EXPECT_EQ(role(2, NodeListModel::IsFavoriteRole), false);

    using R = FakeBlockPresetManager::Request;
    EXPECT_EQ(manager_.requests, (std::vector<R>{{"move", "ACD_A", 1, 3, false},
                                                 {"move", "ACD_A", 3, 1, false},
                                                 {"favorite", "ACD_A", 0, 0, true},
                                                 {"favorite", "ACD_A", 2, 0, false}}));
}
