/*
 * Keeps a flat vector of rows in which an opened model is followed by one nested row per block
 * preset, and announces each change to the attached views. setNodes loads the model rows, disclose
 * and close add and remove the nested ones, and syncNestedRows brings those of an opened model in
 * line after new data arrives. Preset edits change rows_ first or alongside a request to the block
 * preset manager, if one is set. Row numbers shift with each insertion or removal, so callers look
 * a row up again after such a call.
 */
#include "NodeLibrary/NodeListModel.h"

#include <algorithm>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ManagerInterfaces.h"

NodeListModel::NodeListModel(const AssetsProvider* assets, QObject* parent)
    : QAbstractListModel(parent), assets_(assets) {}

// A flat list: rows have no children (item views and the model tester read a count under a row as
// children).
int NodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QHash<int, QByteArray> NodeListModel::roleNames() const {
    return {
        {VelmarIdRole, "velmarId"},       {NodeNameRole, "nodeName"},     {ThumbnailRole, "thumbnail"},
        {CabinetRole, "cabinet"},         {PresetsCountRole, "presetsCount"}, {PresetIndexRole, "presetIndex"},
        {NestedRole, "nested"},           {NextNestedRole, "nextNested"}, {PrevNestedRole, "prevNested"},
        {OpenedRole, "opened"},           {DualCabEnabledRole, "dualCabEnabled"}, {IsDualCabRole, "isDualCab"},
        {IsFavoriteRole, "isFavorite"},   {IsFxLoopsRole, "isFXLoops"},
    };
}

QVariant NodeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !isRow(index.row())) {
        return {};
    }
    const int row = index.row();
    const NodeListElement& element = rows_[static_cast<size_t>(row)];
    const CategoryNode& node = element.node;
    switch (role) {
    case VelmarIdRole:
        return node.velmarId;
    case NodeNameRole:
        return node.name;
    case ThumbnailRole:
        return node.thumbnail;
    case CabinetRole:
        return node.cabinet;
    case PresetsCountRole:
        return element.blockPresetCount();
    case PresetIndexRole:
        return node.presetIndex;
    case NestedRole:
        return element.nested;
    // The neighbour's name is given if that neighbour is nested, else an empty string. A row's
    // answer thus depends on the row after or before it, which is why some edits below also
    // announce a row whose own data did not change.
    case NextNestedRole:
        return isRow(row + 1) && rows_[static_cast<size_t>(row + 1)].nested ? rows_[static_cast<size_t>(row + 1)].node.name
                                                                           : QString();
    case PrevNestedRole:
        return isRow(row - 1) && rows_[static_cast<size_t>(row - 1)].nested ? rows_[static_cast<size_t>(row - 1)].node.name
                                                                           : QString();
    case OpenedRole:
        return element.opened;
    case DualCabEnabledRole:
        return node.dualCabEnabled;
    case IsDualCabRole:
        return isDualCabNode(node);
    case IsFavoriteRole:
        return node.favorite;
    case IsFxLoopsRole:
        // categoryOf needs the repository; while none is set, or once it has been destroyed, no
        // row counts as an FX loop.
        return !repository_.isNull() && repository_->categoryOf(node.velmarId) == node_library::FxLoops;
    default:
        return {};
    }
}

void NodeListModel::emitRowChanged(int row) {
    Q_EMIT dataChanged(index(row), index(row));
}

// Nested rows are left out of the comparison, since entries holds none of them. With equal counts,
// entry i goes to the i-th row that is not nested.
void NodeListModel::setNodes(const std::vector<CategoryNode>& entries) {
    std::vector<int> baseRows;
    for (int row = 0; row < rowCount(); ++row) {
        if (!rows_[static_cast<size_t>(row)].nested) {
            baseRows.push_back(row);
        }
    }
    if (baseRows.size() == entries.size()) {
        bool same = true;
        for (size_t i = 0; i < entries.size() && same; ++i) {
            same = rows_[static_cast<size_t>(baseRows[i])].node == entries[i];
        }
        // Equal entries send no signals, so a repeated refresh keeps selection and scroll position
        // in the views.
        if (same) {
            return;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            // Only the node is replaced. The opened flag stays on its row, and syncNestedRows then
            // rebuilds the nested rows below it from the new node.
            rows_[static_cast<size_t>(baseRows[i])].node = entries[i];
            emitRowChanged(baseRows[i]);
        }
        syncNestedRows();
        return;
    }
    // With a different count the rows cannot be paired by position, so the list starts over with
    // nothing opened.
    beginResetModel();
    rows_.clear();
    for (const auto& entry : entries) {
        rows_.push_back(NodeListElement{entry, false, false});
    }
    endResetModel();
}

// The row must exist already, and number must lie between 1 and the model's preset count, because
// it is used as number - 1 without a check. Announcing the change is left to the caller.
void NodeListModel::rewriteNestedRow(int row, const CategoryNode& model, int number) {
    NodeListElement& element = rows_[static_cast<size_t>(row)];
    element.node = makeNestedNode(model, model.blockPresets[static_cast<size_t>(number - 1)], number);
    element.nested = true;
    element.opened = false;
}

// Compares the nested rows now shown under the opened model with its current presets, then
// rewrites the common part and inserts or removes the rest at the end. Without an opened row there
// is nothing to do.
void NodeListModel::syncNestedRows() {
    const auto opened =
        std::find_if(rows_.begin(), rows_.end(), [](const NodeListElement& element) { return element.opened; });
    if (opened == rows_.end()) {
        return;
    }
    const int modelRow = static_cast<int>(opened - rows_.begin());
    // A copy, because inserting into rows_ may move its storage and leave the iterator dangling.
    const CategoryNode model = opened->node;
    const int presets = static_cast<int>(model.blockPresets.size());
    int shown = 0;
    while (isRow(modelRow + 1 + shown) && rows_[static_cast<size_t>(modelRow + 1 + shown)].nested) {
        ++shown;
    }
    if (shown < presets) {
        for (int i = 0; i < shown; ++i) {
            rewriteNestedRow(modelRow + 1 + i, model, i + 1);
        }
        // With the model at row 2, one nested row shown and three presets, rows 4 to 5 are
        // announced: row 3 is rewritten above, and presets 2 and 3 are added.
        const int firstNew = modelRow + 1 + shown;
        beginInsertRows(QModelIndex(), firstNew, modelRow + presets);
        for (int number = shown + 1; number <= presets; ++number) {
            const int row = modelRow + number;
            // The copied row is just a filler. When no nested row was shown, it is the opened
            // model itself, so rewriteNestedRow must reset both flags; otherwise a second row
            // would count as opened.
            rows_.insert(rows_.begin() + row, rows_[static_cast<size_t>(row - 1)]);
            rewriteNestedRow(row, model, number);
        }
        endInsertRows();
        Q_EMIT dataChanged(index(modelRow + 1), index(firstNew));
        return;
    }
    for (int i = 0; i < presets; ++i) {
        rewriteNestedRow(modelRow + 1 + i, model, i + 1);
        emitRowChanged(modelRow + 1 + i);
    }
    if (shown > presets) {
        // With the model at row 2, four nested rows shown and one preset left, row 3 stays and
        // rows 4 to 6 go. Row 3 is then announced again because its nextNested is now empty.
        const int first = modelRow + 1 + presets;
        beginRemoveRows(QModelIndex(), first, modelRow + shown);
        rows_.erase(rows_.begin() + first, rows_.begin() + modelRow + 1 + shown);
        endRemoveRows();
        emitRowChanged(first - 1);
    }
    // A model without presets has nothing to show, so it must not go on being reported by
    // openedNodeId.
    if (presets == 0) {
        rows_[static_cast<size_t>(modelRow)].opened = false;
        emitRowChanged(modelRow);
    }
}

// The model's node is taken by value and turned into the preset's row, so velmarId and whatever is
// not set here carry over.
CategoryNode NodeListModel::makeNestedNode(CategoryNode node, const vlx::BlockPresetData& preset, int number) const {
    node.name = QString::fromStdString(preset.name);
    node.presetIndex = number;
    node.dualCabEnabled = preset.dualCabEnabled;
    node.favorite = preset.favorite;
    // Preset rows hold no presets of their own. That keeps disclose from opening them and lets
    // blockPresetIndex recognise the model's row by its non-empty list.
    node.blockPresets.clear();
    if (isDualCabNode(node) && assets_ != nullptr) {
        // For a dual cabinet the two images show the preset's own pair: the first cabinet as
        // thumbnail, the second as cabinet.
        node.thumbnail = assets_->staticImageOrPlaceholder(QStringLiteral("ACD_") + QString::fromStdString(preset.cab1Id));
        node.cabinet = assets_->staticImageOrPlaceholder(QStringLiteral("ACD_") + QString::fromStdString(preset.cab2Id));
    }
    return node;
}

QString NodeListModel::openedNodeId() const {
    for (const auto& element : rows_) {
        if (element.opened) {
            return element.node.velmarId;
        }
    }
    return {};
}

void NodeListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QVariant NodeListModel::at(uint index) const {
    if (index >= rows_.size()) {
        return {};
    }
    return QVariant::fromValue(rows_[index]);
}

// Returns the first row with this id, whatever its kind. In search results or favourites that may
// be a preset row; baseBlockListIndex skips those.
int NodeListModel::blockListIndex(QString velmarId) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (rows_[static_cast<size_t>(row)].node.velmarId == velmarId) {
            return row;
        }
    }
    return -1;
}

int NodeListModel::baseBlockListIndex(QString velmarId) const {
    for (int row = 0; row < rowCount(); ++row) {
        const CategoryNode& node = rows_[static_cast<size_t>(row)].node;
        if (node.velmarId == velmarId && isBaseNode(node)) {
            return row;
        }
    }
    return -1;
}

int NodeListModel::nestedPresetListIndex(QString velmarId, int index) const {
    return presetListIndex(velmarId, index, Nested);
}

int NodeListModel::standalonePresetListIndex(QString velmarId, int index) const {
    return presetListIndex(velmarId, index, Standalone);
}

int NodeListModel::presetListIndex(QString velmarId, int index, BlockType type) const {
    for (int row = 0; row < rowCount(); ++row) {
        const NodeListElement& element = rows_[static_cast<size_t>(row)];
        // Standalone means a preset row that is not nested, as in search results. For Nested the
        // left side is true and must equal the nested flag; for Standalone both must be false.
        const bool kindMatches = type == All || (type == Nested) == element.nested;
        if (element.node.velmarId == velmarId && element.node.presetIndex == index && kindMatches) {
            return row;
        }
    }
    return -1;
}

// User IR rows share one velmarId, so the name and the file index together identify one.
int NodeListModel::irListIndex(QString name, int irFileIndex) const {
    for (int row = 0; row < rowCount(); ++row) {
        const CategoryNode& node = rows_[static_cast<size_t>(row)].node;
        if (node.name == name && node.irFileIndex == irFileIndex) {
            return row;
        }
    }
    return -1;
}

int NodeListModel::blockPresetIndex(int listIndex) const {
    if (!isRow(listIndex) || !rows_[static_cast<size_t>(listIndex)].nested) {
        return -1;
    }
    // Nested rows have empty preset lists, so the walk upwards stops at the model. With the model
    // at row 4, row 6 gives 6 - 4 = 2, its preset number.
    for (int row = listIndex - 1; row >= 0; --row) {
        if (!rows_[static_cast<size_t>(row)].node.blockPresets.empty()) {
            return listIndex - row;
        }
    }
    return -1;
}

bool NodeListModel::contains(QString velmarId) const { return blockListIndex(velmarId) != -1; }

bool NodeListModel::disclose(QString velmarId) { return disclose(blockListIndex(velmarId)); }

// Opens the model at this row and closes the others, so nested rows belong to one model id at a
// time. The result tells whether the model has presets, so it is also true when the row was open
// already. A model without presets still closes the others and gives false.
bool NodeListModel::disclose(int index) {
    if (!isRow(index)) {
        return false;
    }
    // A copy, since the insertions below may move the vector's storage. Its id is also needed
    // later, when closing rows above has made index out of date.
    const CategoryNode model = rows_[static_cast<size_t>(index)].node;
    const int presets = static_cast<int>(model.blockPresets.size());
    if (presets > 0 && !rows_[static_cast<size_t>(index)].opened) {
        // Three presets under row 4 become rows 5 to 7. The opened flag is set after the insertion
        // has been announced as finished.
        beginInsertRows(QModelIndex(), index + 1, index + presets);
        for (int number = 1; number <= presets; ++number) {
            NodeListElement element{makeNestedNode(model, model.blockPresets[static_cast<size_t>(number - 1)], number),
                                    true, false};
            rows_.insert(rows_.begin() + index + number, element);
        }
        endInsertRows();
        rows_[static_cast<size_t>(index)].opened = true;
        emitRowChanged(index);
    }
    // Each close shifts the rows after it, so the search starts again from the front. It ends
    // because close clears the opened flag of the row it is given.
    for (;;) {
        const auto other = std::find_if(rows_.begin(), rows_.end(), [&](const NodeListElement& element) {
            return element.opened && element.node.velmarId != model.velmarId;
        });
        if (other == rows_.end()) {
            break;
        }
        close(static_cast<int>(other - rows_.begin()));
    }
    return presets > 0;
}

bool NodeListModel::close(int index) {
    if (!isRow(index)) {
        return false;
    }
    NodeListElement& element = rows_[static_cast<size_t>(index)];
    if (element.opened && isRow(index + 1) && rows_[static_cast<size_t>(index + 1)].nested) {
        // The count stops at the model's preset number or at the first row that is not nested, so
        // standalone preset rows of the same model below stay.
        int shown = 0;
        const int presets = element.blockPresetCount();
        while (shown < presets && isRow(index + 1 + shown) && rows_[static_cast<size_t>(index + 1 + shown)].nested) {
            ++shown;
        }
        beginRemoveRows(QModelIndex(), index + 1, index + shown);
        rows_.erase(rows_.begin() + index + 1, rows_.begin() + index + 1 + shown);
        endRemoveRows();
    }
    rows_[static_cast<size_t>(index)].opened = false;
    emitRowChanged(index);
    return true;
}

void NodeListModel::closeAll() {
    for (;;) {
        const auto opened =
            std::find_if(rows_.begin(), rows_.end(), [](const NodeListElement& element) { return element.opened; });
        if (opened == rows_.end()) {
            return;
        }
        close(static_cast<int>(opened - rows_.begin()));
    }
}

int NodeListModel::findPresetRow(const QString& velmarId, int index) const {
    return presetListIndex(velmarId, index, All);
}

// The row must exist; callers get it from a lookup or a checked loop.
void NodeListModel::removeRowAt(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void NodeListModel::removePreset(int index) {
    if (!isRow(index)) {
        return;
    }
    const QString velmarId = rows_[static_cast<size_t>(index)].node.velmarId;
    const int number = rows_[static_cast<size_t>(index)].node.presetIndex;
    // The model's own row is looked up, not just the first row with this id, because in a filtered
    // list a preset row may stand there without its model.
    const int modelRow = baseBlockListIndex(velmarId);
    // Number 0 is a model, which cannot be removed here. A number above the model's count belongs
    // to no preset it still has.
    if (number < 1 ||
        (modelRow != -1 && number > rows_[static_cast<size_t>(modelRow)].blockPresetCount())) {
        return;
    }
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->removeBlockPreset(velmarId, static_cast<unsigned>(number));
    }
    const int start = modelRow + 1; // 0 when the model's own row is not shown
    const auto matches = [&](int row) {
        const CategoryNode& node = rows_[static_cast<size_t>(row)].node;
        return node.velmarId == velmarId && node.presetIndex == number;
    };
    // One preset may have both a nested and a standalone row, so the search goes on after a hit.
    // It starts over because the removal has shifted the rows.
    for (int row = start; row < rowCount();) {
        if (matches(row)) {
            removeRowAt(row);
            row = start;
        } else {
            ++row;
        }
    }
    for (int row = start; isRow(row) && rows_[static_cast<size_t>(row)].node.velmarId == velmarId; ++row) {
        CategoryNode& node = rows_[static_cast<size_t>(row)].node;
        // Closes the gap in the numbering: after removing preset 2 of 4, numbers 3 and 4 become 2
        // and 3. The walk ends at the first row with another id.
        if (node.presetIndex > number) {
            --node.presetIndex;
            emitRowChanged(row);
        }
    }
    if (modelRow == -1) {
        return;
    }
    NodeListElement& model = rows_[static_cast<size_t>(modelRow)];
    const int before = model.blockPresetCount();
    // The model's own list must shrink too, since presetsCount, close and the next number check
    // read it. Number 1 is at position 0.
    model.node.blockPresets.erase(model.node.blockPresets.begin() + (number - 1));
    emitRowChanged(modelRow);
    if (model.opened) {
        // With the model at row 3 and four presets before, the three left are rows 4 to 6, and row
        // 3 + 4 - 1 = 6 is the new last one, whose nextNested may have changed. If the last preset
        // went, the model is closed instead.
        if (before > 1) {
            emitRowChanged(modelRow + before - 1);
        } else {
            model.opened = false;
            emitRowChanged(modelRow);
        }
    }
}

// newIndex names the preset to insert before, not the final number. With three presets, moving 1
// to 3 gives the order 2, 1, 3, so the moved one ends as number 2; a newIndex of 4 puts it last if
// no rows follow or directly after preset 3 otherwise.
void NodeListModel::moveBlockPreset(QString velmarId, int oldIndex, int newIndex) {
    if (oldIndex == newIndex) {
        return;
    }
    const int modelRow = blockListIndex(velmarId);
    const int from = modelRow + oldIndex;
    const int destination = modelRow + newIndex; // before this row of the list as it is now
    if (modelRow == -1 || oldIndex < 1 || newIndex < 1 || !isRow(from) || destination > rowCount()) {
        return;
    }
    // Qt refuses a move that would leave the row where it is, such as 2 to 3. The vector is then
    // left alone, and no endMoveRows may follow.
    if (beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination)) {
        NodeListElement moved = rows_[static_cast<size_t>(from)];
        rows_.erase(rows_.begin() + from);
        // Erasing first shifts later rows up by one, so a move down inserts one row earlier than
        // destination.
        rows_.insert(rows_.begin() + (newIndex < oldIndex ? destination : destination - 1), moved);
        endMoveRows();
    }
    // Numbers follow row order, so they are given out again from 1 for all nested rows of the
    // model.
    int number = 1;
    for (int row = modelRow + 1; isRow(row) && rows_[static_cast<size_t>(row)].nested; ++row) {
        rows_[static_cast<size_t>(row)].node.presetIndex = number++;
    }
    // newIndex may point just past the last row, hence the limit to the last existing one.
    Q_EMIT dataChanged(index(modelRow + std::min(oldIndex, newIndex)),
                       index(std::min(modelRow + std::max(oldIndex, newIndex), rowCount() - 1)));
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->moveBlockPreset(velmarId, static_cast<unsigned>(oldIndex), static_cast<unsigned>(newIndex));
    }
}

QStringList NodeListModel::getNodes() const {
    QStringList names;
    for (const auto& element : rows_) {
        names.append(element.node.name);
    }
    return names;
}

// Changes the first row with this id and number, nested or not, and sends the same value to the
// device. An unknown preset changes nothing and sends nothing.
void NodeListModel::setBlockPresetFavorite(QString velmarId, int index, bool favorite) {
    const int row = findPresetRow(velmarId, index);
    if (row == -1) {
        return;
    }
    rows_[static_cast<size_t>(row)].node.favorite = favorite;
    emitRowChanged(row);
    if (blockPresetManager_ != nullptr) {
        blockPresetManager_->setBlockPresetFavorite(velmarId, deviceBlockIndex(index), favorite);
    }
}
