/*
 * Builds the rows for a text search over the library and for a favourites view, then hands them to
 * the inherited setNodes, which either updates rows in place or resets the list. refresh picks the
 * view from the stored text: filterBlocks when there is some, filterFavoriteBlocks when it is
 * empty. The setters for text and category just store, so a caller sets them first and refreshes
 * afterwards, while setShowFavoritesOnly refreshes by itself. Change signals of the IR source lead
 * to the same refresh. Both views read the inherited repository_ and empty the list while it is
 * null.
 */
#include "NodeLibrary/NodeListFilterModel.h"

#include <QRegularExpression>
#include <QStringList>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "Constants/AppConstantTables.h"
#include "Constants/InlineConstants.h"
#include "Core/NodeId.h"

namespace {

// The categories in the order a search walks them; user IRs are listed apart, after them.
const std::vector<node_library::CategoryId>& searchCategoryOrder() {
    using namespace node_library;
    static const std::vector<node_library::CategoryId> order{
        ComboAmps, HalfStacks, BassAmps, AmpHeads, Cabinets, Stompbox, Modulation, Delay,
        Reverb,    Dynamics,   Eq,       Filter,   Pitch,    Synth,    FxLoops,
    };
    return order;
}

// Every word occurs in the text, ignoring case; no words match everything.
bool matchesWords(const QString& text, const QStringList& words) {
    for (const QString& word : words) {
        if (!text.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

// Every word occurs in some tag; each word may match a different tag.
bool tagsMatchWords(const QVector<QString>& tags, const QStringList& words) {
    for (const QString& word : words) {
        const bool found = std::any_of(tags.begin(), tags.end(),
                                       [&](const QString& tag) { return tag.contains(word, Qt::CaseInsensitive); });
        if (!found) {
            return false;
        }
    }
    return true;
}


} // namespace

NodeListFilterModel::NodeListFilterModel(NodeListModel* source, const AssetsProvider* assets, QObject* parent)
    : NodeListModel(assets, parent), source_(source) {
    qRegisterMetaType<UserIRCategoryModel*>("UserIRCategoryModel*");
    // setIrSource wires a new source through this signal. connectIrSource builds no rows itself,
    // so a search already on screen picks up the new source's IRs at the next refresh.
    connect(this, &NodeListFilterModel::irSourceChanged, this, &NodeListFilterModel::connectIrSource);
}

void NodeListFilterModel::setIrSource(UserIRCategoryModel* source) {
    if (irSource_ == source) {
        return;
    }
    if (irSource_) {
        // Without this, a replaced source would go on triggering rebuilds of a list that no longer
        // reads from it.
        irSource_->disconnect(this);
    }
    irSource_ = source;
    Q_EMIT irSourceChanged(source);
}

void NodeListFilterModel::connectIrSource(UserIRCategoryModel* source) {
    if (source == nullptr) {
        return;
    }
    // The signals' arguments are dropped because a rebuild reads the whole source again. When the
    // entries come out equal, setNodes leaves the rows alone, so a refresh ahead of a change does
    // not reset the view.
    const auto refreshNow = [this] { refresh(); };
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, refreshNow);
    connect(source, &QAbstractItemModel::modelReset, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsInserted, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsRemoved, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, refreshNow);
    connect(source, &QAbstractItemModel::rowsMoved, this, refreshNow);
    connect(source, &QAbstractItemModel::dataChanged, this, refreshNow);
}

void NodeListFilterModel::setFilter(const QString& filter) { filter_ = filter; }

void NodeListFilterModel::setShowFavoritesOnly(bool value) {
    showFavoritesOnly_ = value;
    refresh();
}

void NodeListFilterModel::refresh() {
    // The raw text is tested, so a text of spaces goes to filterBlocks and yields no words there:
    // the list is emptied, or, with favourites only, every word test passes and the favourite flag
    // alone selects.
    if (filter_.isEmpty()) {
        filterFavoriteBlocks();
    } else {
        filterBlocks();
    }
}

void NodeListFilterModel::filterBlocks() {
    const QStringList words = filter_.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (repository_.isNull() || (words.isEmpty() && !showFavoritesOnly_)) {
        clear();
        return;
    }
    std::vector<CategoryNode> result;
    for (const node_library::CategoryId& category : searchCategoryOrder()) {
        const auto range = repository_->nodes(category);
        if (!range) {
            continue;
        }
        const bool categoryMatches = matchesWords(category.name, words);
        for (int i = range->first; i < range->last; ++i) {
            const CategoryNode& node = range->nodes[static_cast<size_t>(i)];
            // One source has to satisfy all the words: with "warm lead", a model whose name holds
            // just "warm" and whose tag holds just "lead" is not listed.
            const bool textMatches =
                categoryMatches || matchesWords(node.name, words) || tagsMatchWords(node.tags, words);
            // FX loops carry no favourite flag of their own: a search lists them in any view.
            if (textMatches && (!showFavoritesOnly_ || category == node_library::FxLoops || node.favorite)) {
                result.push_back(node);
            }
            // Presets are tested by their own name, even if their model was left out. A matching
            // category or model name does not bring its presets in. Position p becomes preset
            // number p + 1, since 0 stands for the model itself.
            for (size_t p = 0; p < node.blockPresets.size(); ++p) {
                const auto& preset = node.blockPresets[p];
                if (matchesWords(QString::fromStdString(preset.name), words) &&
                    (!showFavoritesOnly_ || preset.favorite)) {
                    result.push_back(makeNestedNode(node, preset, static_cast<int>(p) + 1));
                }
            }
        }
        // The search starts at the front of the whole result and drops at most one row per
        // category. makeNestedNode empties blockPresets in preset rows too, so the empty test
        // alone would also catch those; isBaseNode narrows it to base rows.
        const auto dualCab = std::find_if(result.begin(), result.end(), [](const CategoryNode& node) {
            return isDualCabNode(node) && isBaseNode(node) && node.blockPresets.empty();
        });
        if (dualCab != result.end()) {
            result.erase(dualCab);
        }
    }
    if (irSource_) {
        // "ir" alone lists every user IR. With "ir 4x12" the text "IR" lacks "4x12", so an IR's
        // own name must then contain both words.
        const bool allIrsMatch = matchesWords(QStringLiteral("IR"), words);
        for (int row = 0; row < irSource_->rowCount(); ++row) {
            const QString name = irSource_->data(irSource_->index(row), UserIRCategoryModel::NodeNameRole).toString();
            if (!allIrsMatch && !matchesWords(name, words)) {
                continue;
            }
            CategoryNode ir;
            ir.velmarId = USER_IR_VELMAR_ID;
            ir.name = name;
            ir.thumbnail = AssetsConstants::kSpeakerCabinetSettingsImage;
            // The row in the source is kept as the file index. All IR rows share one velmarId, so
            // irListIndex needs this number with the name to find one.
            ir.irFileIndex = row;
            result.push_back(ir);
        }
    }
    setNodes(result);
    // Opens the result for the model that is open in the category list. If the first row with that
    // id is a preset row, it has no presets of its own and nothing is opened; an id not found
    // changes nothing.
    if (source_ && !source_->openedNodeId().isEmpty()) {
        disclose(source_->openedNodeId());
    }
    Q_EMIT updated();
}

void NodeListFilterModel::filterFavoriteBlocks() {
    if (repository_.isNull() || !showFavoritesOnly_) {
        clear();
        return;
    }
    // The group's range comes first; the single category is used when it has no group range.
    auto range = repository_->groupNodes(category_);
    if (!range) {
        range = repository_->nodes(category_);
    }
    std::vector<CategoryNode> result;
    if (range) {
        for (int i = range->first; i < range->last; ++i) {
            const CategoryNode& node = range->nodes[static_cast<size_t>(i)];
            if (node.favorite) {
                result.push_back(node);
            }
            for (size_t p = 0; p < node.blockPresets.size(); ++p) {
                if (node.blockPresets[p].favorite) {
                    // setNodes stores this as a row that is not nested, so a favourite preset
                    // stands on its own here, whether or not its model is listed.
                    result.push_back(makeNestedNode(node, node.blockPresets[p], static_cast<int>(p) + 1));
                }
            }
        }
    }
    setNodes(result);
    Q_EMIT updated();
}

void NodeListFilterModel::setBlockPresetFavorite(QString velmarId, int index, bool favorite) {
    const int row = findPresetRow(velmarId, index);
    if (row == -1) {
        return;
    }
    // With no text the list holds favourites, so the row no longer belongs in it. In a search the
    // row stays and its flag is left as it is until a rebuild.
    if (!favorite && filter_.isEmpty()) {
        removeRowAt(row);
    }
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->setBlockPresetFavorite(velmarId, deviceBlockIndex(index), favorite);
    }
}
