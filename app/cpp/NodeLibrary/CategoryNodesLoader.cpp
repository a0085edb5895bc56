/*
 * Serves the node library to the screens one category at a time. rebuildRepository builds the
 * repository, hands it to the list model and the filter model, requests the block presets and
 * loads a first category; before that, lookups give empty results and loading fails. Preset
 * updates are written to the repository, whose change signal reloads the current category if it or
 * another one in its group changed. The published offset and length tell where the loaded category
 * starts and how many rows it has, counting favourites alone when that mode is on.
 */
#include "NodeLibrary/CategoryNodesLoader.h"

#include <QQmlEngine>

#include "Constants/AppConstantTables.h"
#include "Logging/AppLogger.h"

namespace {

const QString kFirstCategory = QStringLiteral("Combo Amps");

void logBackend(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text.toStdString());
}

// An unknown name gives nullopt, not a default category, so callers can refuse it.
std::optional<node_library::CategoryId> categoryNamed(const QString& displayName) {
    const auto found = node_library::CategoryIdByName.constFind(displayName);
    if (found != node_library::CategoryIdByName.constEnd()) {
        return found.value();
    }
    return std::nullopt;
}

// The cabinets list hides its dual-cab entry until the user has saved a block preset of it.
bool hidesDualCab(const node_library::CategoryId& category, const NodeRange& range) {
    // The range is half-open and indexes into nodes, so an empty category must be ruled out before
    // its first entry is read.
    if (category != node_library::Cabinets || range.first >= range.last) {
        return false;
    }
    const CategoryNode& first = range.nodes[static_cast<size_t>(range.first)];
    return isDualCabNode(first) && first.blockPresets.empty();
}

} // namespace

CategoryNodesLoader::CategoryNodesLoader(IBlockPresetManager* blockPresetManager, const AssetsProvider* assets,
                                         QObject* parent)
    : QObject(parent),
      blockPresetManager_(blockPresetManager),
      assets_(assets),
      model_(assets, this),
      filterModel_(&model_, assets, this) {
    // Both models are members of this object, so a QML engine must not take them over and delete
    // them.
    QQmlEngine::setObjectOwnership(&model_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&filterModel_, QQmlEngine::CppOwnership);
    model_.setBlockPresetManager(blockPresetManager_);
    filterModel_.setBlockPresetManager(blockPresetManager_);
    if (blockPresetManager_ != nullptr) {
        // Subscribed before rebuildRepository sends its request, so the answer finds a handler.
        blockPresetManager_->subscribeBlockPresetUpdated(
            this, [this](QString velmarId, std::vector<vlx::BlockPresetData> list) {
                onBlockPresetsUpdated(velmarId, list);
            });
        blockPresetManager_->subscribeAllBlockPresetsReceived(
            this, [this](BlockPresetsByModel presets) { onAllBlockPresetsReceived(presets); });
        blockPresetManager_->subscribeShowOnlyFavoriteBlocksChanged(
            this, [this](bool value) { onShowOnlyFavoriteBlocksChanged(value); });
    }
    // Opening a model's block presets lengthens the loaded category by its nested rows.
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { setLength(length_ + uint(last - first + 1)); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Both row numbers are inclusive: removing rows 3 to 5 takes away three.
        const uint removed = uint(last - first + 1);
        // The length is unsigned, so it is clamped: removing 3 rows from a length of 2 gives 0 and
        // does not wrap around.
        setLength(removed > length_ ? 0u : length_ - removed);
    });
}

CategoryNodesLoader::~CategoryNodesLoader() = default;

void CategoryNodesLoader::setLength(uint length) {
    if (length != length_) {
        length_ = length;
        Q_EMIT lengthChanged(length_);
    }
}

void CategoryNodesLoader::setOffset(int offset) {
    if (offset != offset_) {
        offset_ = offset;
        Q_EMIT offsetChanged(uint(offset_));
    }
}

// The current repository is replaced only after a build has succeeded, so a failed rebuild leaves
// it and the models as they were.
bool CategoryNodesLoader::rebuildRepository(const INodeInfoProvider* nodeInfo) {
    if (nodeInfo == nullptr || assets_ == nullptr) {
        logBackend(spdlog::level::warn, QStringLiteral("Failed to build the node library: no provider"));
        return false;
    }
    auto result = CategoryRepositoryBuilder(*nodeInfo, *assets_, CategoryRepositoryBuilder::defaultGroups()).build();
    if (!result.repository) {
        logBackend(spdlog::level::warn, QStringLiteral("Failed to build the node library: ") + result.error);
        return false;
    }
    repository_ = std::move(result.repository);
    // The models get plain pointers to a repository that this loader owns, so each rebuild has to
    // hand them the new one.
    model_.setRepository(repository_.get());
    filterModel_.setRepository(repository_.get());
    // A connection belongs to its sender, so it is made anew for every repository.
    connect(repository_.get(), &CategoryRepository::categoryContentChanged, this,
            &CategoryNodesLoader::onCategoryContentChanged);
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->requestAllBlockPresets();
    }
    loadCategory(kFirstCategory, IfChanged);
    return true;
}

void CategoryNodesLoader::onCategoryContentChanged(const node_library::CategoryId& id) {
    // A change elsewhere in the group matters too: in favourites mode the offset counts the
    // favourites ahead of the current category, so a new one there moves it.
    if (!current_.name.isEmpty() && repository_ && (current_ == id || repository_->inSameGroup(current_, id))) {
        // Reload is needed because the category is already current, and IfChanged would leave the
        // old nodes in the model.
        loadCategory(current_.name, Reload);
    }
    filterModel_.refresh();
}

bool CategoryNodesLoader::isCategoryLoaded(QString categoryDisplayName) const {
    const auto category = categoryNamed(categoryDisplayName);
    return category && current_ == *category;
}

bool CategoryNodesLoader::isLastCategoryInGroup(QString categoryDisplayName) const {
    const auto category = categoryNamed(categoryDisplayName);
    if (!category || !repository_) {
        return false;
    }
    if (!showFavoritesOnly_) {
        return repository_->isLastInGroup(*category);
    }
    const auto& groups = repository_->groups();
    // A category that no group claims as its last favourite one gives false.
    return std::any_of(groups.begin(), groups.end(),
                       [&](const CategoryGroup& group) { return group.isLastFavoriteCategory(*category); });
}

// Works in two halves. The nodes are replaced only for a different category or on Reload, while
// offset and length are worked out and announced even when the category was already loaded. The
// result is false for an unknown name, for a category the repository has no range for and when
// there are no nodes to load.
bool CategoryNodesLoader::loadCategory(QString categoryDisplayName, LoadOption loadOption) {
    const auto category = categoryNamed(categoryDisplayName);
    if (!category) {
        logBackend(spdlog::level::warn, QStringLiteral("Failed to load category ") + categoryDisplayName +
                                            QStringLiteral(": ") + QString::fromLatin1(constant_tables::kNoEntryForKey));
        return false;
    }
    const auto range = repository_ ? repository_->nodes(*category) : std::nullopt;
    if (!range) {
        return false;
    }
    const bool dualCabHidden = hidesDualCab(*category, *range);
    if (current_ != *category || loadOption == Reload) {
        current_ = *category;
        filterModel_.setCategory(*category);
        // Copies the category's part of the shared node list. With a range of 10 to 14 and the
        // dual-cab entry hidden, the nodes 11, 12 and 13 are taken.
        std::vector<CategoryNode> nodes(range->nodes.begin() + range->first + (dualCabHidden ? 1 : 0),
                                        range->nodes.begin() + range->last);
        // This also happens when the hidden dual-cab entry was the category's sole node.
        if (nodes.empty()) {
            setOffset(0);
            setLength(0);
            return false;
        }
        model_.setNodes(nodes);
    }

    int offset = -1;
    int length = 0;
    if (!showFavoritesOnly_) {
        offset = repository_->categoryOffset(*category).value_or(-1);
        // Must leave out the same entry as the copy above: five nodes with a hidden dual-cab give
        // a length of 4.
        length = repository_->nodeCount(*category).value_or(0) - (dualCabHidden ? 1 : 0);
    } else {
        offset = 0;
        for (const auto& group : repository_->groups()) {
            if (const auto start = group.offset(*category)) {
                // Only favourites ahead of the category count: if it starts at 6 and two of the
                // entries before it are favourites, the offset is 2. It stays 0 when no group
                // contains the category.
                offset = group.favoriteCountIn(0, *start);
                break;
            }
        }
        // The hidden dual-cab entry counts only when it is itself a favourite, so the length
        // never drops below zero.
        const bool hiddenFavorite = dualCabHidden && range->nodes[static_cast<size_t>(range->first)].favorite;
        length = repository_->favoriteCount(*category).value_or(0) - (hiddenFavorite ? 1 : 0);
    }
    // Assigned directly and not through setOffset and setLength, so both signals go out even when
    // the values are unchanged, and a handler of the first already sees the new length. Coming
    // after setNodes, this also overrides any adjustment the row handlers made to the length
    // meanwhile.
    offset_ = offset;
    length_ = uint(std::max(length, 0));
    Q_EMIT offsetChanged(uint(offset_));
    Q_EMIT lengthChanged(length_);
    return true;
}

// Without a repository the answer is the name of the Unknown category.
QString CategoryNodesLoader::getNodeCategoryName(QString velmarId) const {
    return repository_ ? repository_->categoryOf(velmarId).name : node_library::Unknown.name;
}

uint CategoryNodesLoader::getPresetsCount(QString velmarId) const {
    if (!repository_) {
        return 0;
    }
    const auto range = repository_->nodes(repository_->categoryOf(velmarId));
    if (!range) {
        return 0;
    }
    // Searches just the model's own category. A result of 0 can mean no repository, no range, a
    // model that was not found or one without presets.
    for (int i = range->first; i < range->last; ++i) {
        const CategoryNode& node = range->nodes[static_cast<size_t>(i)];
        if (node.velmarId == velmarId) {
            return uint(node.blockPresets.size());
        }
    }
    return 0;
}

NodeListModel* CategoryNodesLoader::getNodesListModelForCategory(QString categoryDisplayName) const {
    const auto category = categoryNamed(categoryDisplayName);
    if (!category) {
        logBackend(spdlog::level::warn, QStringLiteral("Failed to get blocks for category ") + categoryDisplayName +
                                            QStringLiteral(": ") + QString::fromLatin1(constant_tables::kNoEntryForKey));
        return nullptr;
    }
    const auto range = repository_ ? repository_->nodes(*category) : std::nullopt;
    if (!range) {
        return nullptr;
    }
    auto first = range->nodes.begin() + range->first;
    const auto last = range->nodes.begin() + range->last;
    // Skipped here whether or not it has saved presets, unlike in loadCategory.
    if (first != last && isDualCabNode(*first)) {
        ++first;
    }
    auto* list = new NodeListModel(assets_);
    // The list holds its own copy of the nodes and is not connected to the repository, so later
    // preset updates do not reach it.
    list->setNodes(std::vector<CategoryNode>(first, last));
    // The screen that asked owns it; the QML collector deletes it.
    QQmlEngine::setObjectOwnership(list, QQmlEngine::JavaScriptOwnership);
    return list;
}

// Lists every name in the range, the dual-cab entry included. An unknown category or no repository
// gives an empty list without a warning.
QStringList CategoryNodesLoader::getNodesForCategory(QString categoryDisplayName) const {
    const auto category = categoryNamed(categoryDisplayName);
    const auto range = category && repository_ ? repository_->nodes(*category) : std::nullopt;
    QStringList names;
    if (range) {
        for (int i = range->first; i < range->last; ++i) {
            names.append(range->nodes[static_cast<size_t>(i)].name);
        }
    }
    return names;
}

void CategoryNodesLoader::setShowFavoritesOnly(bool value) {
    if (value != showFavoritesOnly_) {
        // Stored before the manager is told, so if the manager reports the same value back,
        // onShowOnlyFavoriteBlocksChanged finds no difference and stops there.
        showFavoritesOnly_ = value;
        Q_EMIT showFavoritesOnlyChanged(value);
    }
    // The filter model and the manager are told even when the value did not change.
    filterModel_.setShowFavoritesOnly(value);
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->setShowFavoriteBlockPresets(value);
    }
}

void CategoryNodesLoader::onBlockPresetsUpdated(const QString& velmarId,
                                                const std::vector<vlx::BlockPresetData>& list) {
    if (!repository_) {
        logBackend(spdlog::level::err,
                   QStringLiteral("Failed to handle block presets update because blocks repository is empty"));
        return;
    }
    // Only the repository is written; reloading the visible category is left to
    // onCategoryContentChanged.
    repository_->updateBlockPresets(velmarId, list);
}

void CategoryNodesLoader::onAllBlockPresetsReceived(const BlockPresetsByModel& presets) {
    if (!repository_) {
        logBackend(spdlog::level::err,
                   QStringLiteral("Failed to handle block presets update because blocks repository is empty"));
        return;
    }
    // Models that are absent from the map are not touched.
    for (const auto& [velmarId, list] : presets) {
        repository_->updateBlockPresets(QString::fromStdString(velmarId), list);
    }
}

// Takes over a value that came from the manager, so unlike setShowFavoritesOnly it does not send
// it back.
void CategoryNodesLoader::onShowOnlyFavoriteBlocksChanged(bool value) {
    if (value == showFavoritesOnly_) {
        return;
    }
    showFavoritesOnly_ = value;
    filterModel_.setShowFavoritesOnly(value);
    Q_EMIT showFavoritesOnlyChanged(value);
}
