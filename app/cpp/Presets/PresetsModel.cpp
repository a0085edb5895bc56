/*
 * Keeps presets and their revealed scene rows in one flat list, and tells a scene row from a
 * preset row by its scene slot alone. Edits address a preset by display index, list index or row,
 * which is resolved to a row by a linear scan at the time of the call, since rows shift whenever
 * scenes are shown or hidden. A structural change is wrapped in the matching Qt begin and end
 * calls, and the size, data and updated signals follow once the rows are consistent. The updated
 * signal carries true when only scene rows changed and false when presets did.
 */
#include "Presets/PresetsModel.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "Mailbox/MailboxEventType.h"

namespace {

// Starts from a copy, so a scene row keeps the other fields of its preset, such as the id. Both
// indices become -1 so that a lookup by a real index cannot land on a scene row, and the revealed
// mark is cleared so that the search in hideAllPresetScenes finds the preset itself.
PresetListExchangeInfo sceneRowOf(const PresetListExchangeInfo& preset, int sceneSlot, const QString& name) {
    PresetListExchangeInfo scene = preset;
    scene.name = name;
    scene.listIndex = -1;
    scene.displayIndex = -1;
    scene.sceneSlot = sceneSlot;
    scene.sceneNames.clear();
    scene.scenesRevealed = false;
    return scene;
}

} // namespace

// Registering the meta types again for each further model is harmless: Qt hands back the existing
// id for a type already registered under that name.
PresetsModel::PresetsModel(QObject* parent) : StompListModel(parent) {
    registerPresetMetaTypes();
    setListFullMessage(MailboxEventType::UserPresetsFull);
}

// The list is flat, so a valid parent has no children; Qt expects 0 there from a list model.
int PresetsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.size();
}

QVariant PresetsModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rows_.size()) {
        return {};
    }
    const PresetListExchangeInfo& entry = rows_[row];
    switch (role) {
    case NameRole:
        return entry.name;
    case IdRole:
        return entry.id;
    case IsEmptyRole:
        return entry.isEmpty;
    case ListIndexRole:
        return entry.listIndex;
    case DisplayIndexRole:
        return entry.displayIndex;
    case SceneSlotRole:
        return entry.sceneSlot;
    case IsSceneRole:
        return !isPresetRow(row);
    // The two neighbour roles are worked out from adjacent rows, so adding or removing a scene row
    // also changes them for rows that stayed. With the rows preset, scene, scene, preset,
    // nextScene is true for the first two and prevScene for the last two.
    case PrevSceneRole:
        return row > 0 && !isPresetRow(row - 1);
    case NextSceneRole:
        return row + 1 < rows_.size() && !isPresetRow(row + 1);
    default:
        return {};
    }
}

QHash<int, QByteArray> PresetsModel::roleNames() const {
    return {{NameRole, "name"},
            {IdRole, "id"},
            {IsEmptyRole, "isEmpty"},
            {ListIndexRole, "listIndex"},
            {DisplayIndexRole, "displayIndex"},
            {SceneSlotRole, "sceneSlot"},
            {IsSceneRole, "isScene"},
            {PrevSceneRole, "prevScene"},
            {NextSceneRole, "nextScene"}};
}

bool PresetsModel::hasEmptySlots() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const PresetListExchangeInfo& entry) { return entry.isEmpty; });
}

// Takes the rows as they come and renumbers nothing, so the caller must supply list indices that
// match the positions. The list may already hold revealed scene rows, as the result of
// getPresetsForFilter can, so the flag is derived from the rows rather than cleared.
void PresetsModel::resetList(QList<PresetListExchangeInfo> presets) {
    beginListReset();
    rows_ = std::move(presets);
    hasRevealedScenes_ = std::any_of(rows_.begin(), rows_.end(),
                                     [](const PresetListExchangeInfo& entry) { return entry.scenesRevealed; });
    endListReset();
    emitSizeSignals();
    Q_EMIT updated(false);
}

void PresetsModel::clear() {
    resetList({});
}

// A row out of range yields the name of a default-constructed entry, through entryAtRow.
QString PresetsModel::getListItemName(int row) const {
    return entryAtRow(row).name;
}

int PresetsModel::getDisplayIndex(int row) const {
    return entryAtRow(row).displayIndex;
}

int PresetsModel::getListIndexByDisplayIndex(int displayIndex) const {
    const int row = presetRowByDisplayIndex(displayIndex);
    return row < 0 ? -1 : rows_[row].listIndex;
}

int PresetsModel::getPresetDisplayIndexAfter(int displayIndex) const {
    const int found = presetRowByDisplayIndex(displayIndex);
    if (found < 0) {
        return -1;
    }
    int row = found + 1;
    while (row < rows_.size() && !isPresetRow(row)) {
        ++row;
    }
    // Running off the end wraps to row 0, which is a preset because scene rows stand only below
    // one. A preset alone in the list is therefore its own successor.
    return rows_[row < rows_.size() ? row : 0].displayIndex;
}

int PresetsModel::getPresetDisplayIndexBefore(int displayIndex) const {
    const int found = presetRowByDisplayIndex(displayIndex);
    if (found < 0) {
        return -1;
    }
    // The rows just above may be scenes of the previous preset, so the scan steps over them until
    // it meets a preset row.
    for (int row = found - 1; row >= 0; --row) {
        if (isPresetRow(row)) {
            return rows_[row].displayIndex;
        }
    }
    // Wrap round to the last preset; the found preset itself ends the search.
    for (int row = rows_.size() - 1; row >= found; --row) {
        if (isPresetRow(row)) {
            return rows_[row].displayIndex;
        }
    }
    return -1;
}

// Hides the open scenes first and looks up the row only afterwards, because removing scene rows
// above the preset would shift it.
void PresetsModel::revealPresetScenes(uint displayIndex) {
    hideAllPresetScenes();
    const int row = presetRowByDisplayIndex(static_cast<int>(displayIndex));
    if (row < 0) {
        return;
    }
    // Set even for a preset without scenes, so that a scene added later by addPresetScene gets its
    // row at once.
    hasRevealedScenes_ = true;
    rows_[row].scenesRevealed = true;
    // A copy, because the inserts below may move the list's storage and leave a reference into it
    // dangling.
    const std::vector<QString> names = rows_[row].sceneNames;
    if (names.empty()) {
        return;
    }
    // The range is inclusive: a preset at row 4 with three scenes gets rows 5 to 7.
    beginInsertRows(QModelIndex(), row + 1, row + static_cast<int>(names.size()));
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        rows_.insert(row + 1 + static_cast<int>(slot), sceneRowOf(rows_[row], static_cast<int>(slot), names[slot]));
    }
    endInsertRows();
    // The preset row stayed in place but now has a scene below it.
    Q_EMIT dataChanged(index(row), index(row), {NextSceneRole});
    Q_EMIT sizeChanged(rowCount()); // scene rows count towards the size
    Q_EMIT updated(true);
}

// Does nothing when no scenes are revealed; the flag spares the scan in that common case.
void PresetsModel::hideAllPresetScenes() {
    if (!hasRevealedScenes_) {
        return;
    }
    const auto revealed = std::find_if(rows_.begin(), rows_.end(),
                                       [](const PresetListExchangeInfo& entry) { return entry.scenesRevealed; });
    if (revealed == rows_.end()) {
        return;
    }
    const int row = static_cast<int>(revealed - rows_.begin());
    hasRevealedScenes_ = false;
    rows_[row].scenesRevealed = false;
    // Counts the rows really present instead of the scene names, because setPresetScenes has
    // already replaced the names when it gets here.
    const int count = sceneRowsBelow(row);
    if (count == 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), row + 1, row + count);
    rows_.erase(rows_.begin() + row + 1, rows_.begin() + row + 1 + count);
    endRemoveRows();
    Q_EMIT dataChanged(index(row), index(row), {NextSceneRole});
    Q_EMIT sizeChanged(rowCount());
    Q_EMIT updated(true);
}

// Text that is empty or only white space gives no words, and then each preset matches. Matches are
// copies renumbered by position: if only the presets at list indices 1 and 3 match, they come back
// as 0 and 1. Their display indices stay, so a match can still be traced to its slot.
QList<PresetListExchangeInfo> PresetsModel::getPresetsForFilter(QString filterText) const {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList words = filterText.split(whiteSpace, Qt::SkipEmptyParts);
    QList<PresetListExchangeInfo> matches;
    int position = 0;
    for (int row = 0; row < rows_.size(); ++row) {
        if (!isPresetRow(row)) {
            continue;
        }
        const PresetListExchangeInfo& preset = rows_[row];
        const bool matching = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return preset.name.contains(word, Qt::CaseInsensitive);
        });
        if (!matching) {
            continue;
        }
        PresetListExchangeInfo copy = preset;
        copy.listIndex = position++;
        matches.append(copy);
        // The rows up to the next preset are the scenes of this match; they are copied unchanged
        // and do not advance the numbering.
        if (preset.scenesRevealed && !preset.sceneNames.empty()) {
            for (int scene = row + 1; scene < rows_.size() && !isPresetRow(scene); ++scene) {
                matches.append(rows_[scene]);
            }
        }
    }
    return matches;
}

QList<PresetListExchangeInfo> PresetsModel::getPresetsWithoutScenes() const {
    QList<PresetListExchangeInfo> presets;
    for (int row = 0; row < rows_.size(); ++row) {
        if (isPresetRow(row)) {
            presets.append(rows_[row]);
        }
    }
    return presets;
}

QString PresetsModel::convertToDictionary() const {
    QJsonArray items;
    for (int row = 0; row < rows_.size(); ++row) {
        const PresetListExchangeInfo& entry = rows_[row];
        items.append(QJsonObject{{QStringLiteral("id"), entry.id},
                                 {QStringLiteral("name"), entry.name},
                                 {QStringLiteral("listIndex"), entry.listIndex},
                                 {QStringLiteral("displayIndex"), entry.displayIndex},
                                 {QStringLiteral("isScene"), !isPresetRow(row)}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("items"), items}}).toJson(QJsonDocument::Compact));
}

// Stores the entry with the indices it brings, so its list index must already equal the number of
// presets before the call.
void PresetsModel::appendPreset(const PresetListExchangeInfo& entry) {
    beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
    rows_.append(entry);
    endInsertRows();
    emitSizeSignals();
    Q_EMIT presetAppended();
    Q_EMIT updated(false);
}

// The new entry's own indices are kept as given; only the presets below it are shifted, so list
// indices 0, 1, 2 become 1, 2, 3. Scene rows are passed over and keep their -1.
void PresetsModel::insertPreset(const PresetListExchangeInfo& entry, bool renumberDisplay) {
    beginInsertRows(QModelIndex(), 0, 0);
    rows_.prepend(entry);
    endInsertRows();
    emitSizeSignals();
    if (rows_.size() > 1) {
        for (int row = 1; row < rows_.size(); ++row) {
            if (isPresetRow(row)) {
                ++rows_[row].listIndex;
                if (renumberDisplay) {
                    ++rows_[row].displayIndex;
                }
            }
        }
        const QVector<int> roles =
            renumberDisplay ? QVector<int>{ListIndexRole, DisplayIndexRole} : QVector<int>{ListIndexRole};
        Q_EMIT dataChanged(index(1), index(rows_.size() - 1), roles);
    }
    Q_EMIT updated(false);
}

void PresetsModel::removePresetAt(int displayIndex, bool renumberDisplay) {
    const int row = presetRowByDisplayIndex(displayIndex);
    if (row >= 0) {
        removeRow(row, renumberDisplay);
    }
}

void PresetsModel::removeRow(int row, bool renumberDisplay) {
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    // Without this the scene rows would be left behind, directly under the preset above.
    if (rows_[row].scenesRevealed) {
        hideAllPresetScenes(); // its scene rows lie below it, so `row` stays
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    endRemoveRows();
    emitSizeSignals();
    // After the removal this row holds what stood below. Removing list index 1 from 0 to 3 turns
    // the former 2 and 3 into 1 and 2.
    if (row < rows_.size()) {
        for (int below = row; below < rows_.size(); ++below) {
            if (isPresetRow(below)) {
                --rows_[below].listIndex;
                if (renumberDisplay) {
                    --rows_[below].displayIndex;
                }
            }
        }
        const QVector<int> roles =
            renumberDisplay ? QVector<int>{ListIndexRole, DisplayIndexRole} : QVector<int>{ListIndexRole};
        Q_EMIT dataChanged(index(row), index(rows_.size() - 1), roles);
    }
    Q_EMIT updated(false);
}

// An unknown preset, an unchanged position or a position outside the presets returns early,
// without the updated signal even if it was asked for.
void PresetsModel::movePreset(int displayIndex, int newListIndex, bool emitUpdated) {
    const int source = presetRowByDisplayIndex(displayIndex);
    if (source < 0 || rows_[source].listIndex == newListIndex) {
        return;
    }
    const int presetCount = static_cast<int>(getPresetsWithoutScenes().size());
    if (newListIndex < 0 || newListIndex >= presetCount) {
        return;
    }
    const int blockSize = 1 + (rows_[source].scenesRevealed ? sceneRowsBelow(source) : 0);

    // Without the moved block, the preset goes before the preset that then holds its new list
    // position (and so before that preset's scene rows too), or to the end.
    QList<PresetListExchangeInfo> rest = rows_;
    const QList<PresetListExchangeInfo> block = rows_.mid(source, blockSize);
    rest.erase(rest.begin() + source, rest.begin() + source + blockSize);
    int insertAt = rest.size();
    for (int row = 0, presets = 0; row < rest.size(); ++row) {
        // The counter advances only on preset rows, because the right-hand side is not evaluated
        // for scene rows. The slot is compared directly since isPresetRow reads rows_, not this
        // copy.
        if (rest[row].sceneSlot == PresetListExchangeInfo::kPresetRowSceneSlot && presets++ == newListIndex) {
            insertAt = row;
            break;
        }
    }
    // Qt wants the row to insert before, counted with the block still in place. Moving A to
    // position 2 in A B C D leaves B C D, so insertAt is 2 (before D) and the destination is 2 + 1
    // = 3. Moving D to position 1 goes upwards, and both are 1.
    const int destination = insertAt <= source ? insertAt : insertAt + blockSize; // in the rows before the move
    if (!beginMoveRows(QModelIndex(), source, source + blockSize - 1, QModelIndex(), destination)) {
        return;
    }
    for (int offset = 0; offset < block.size(); ++offset) {
        rest.insert(insertAt + offset, block[offset]);
    }
    rows_ = std::move(rest);
    endMoveRows();

    int first = -1;
    int last = -1;
    // Renumbers by position and remembers the first and last changed rows, so that views refresh
    // only that span: rows 0 to 2 when A moves to position 2 in A B C D.
    for (int row = 0, position = 0; row < rows_.size(); ++row) {
        if (!isPresetRow(row)) {
            continue;
        }
        if (rows_[row].listIndex != position) {
            rows_[row].listIndex = position;
            first = first < 0 ? row : first;
            last = row;
        }
        ++position;
    }
    if (first >= 0) {
        Q_EMIT dataChanged(index(first), index(last), {ListIndexRole});
    }
    if (emitUpdated) {
        Q_EMIT updated(false);
    }
}

void PresetsModel::updatePresetEntry(int listIndex, const PresetListExchangeInfo& entry, bool emitUpdated) {
    const int row = presetRowByListIndex(listIndex);
    if (row >= 0) {
        replaceRow(row, entry, emitUpdated);
    }
}

// Overwrites the whole row, scene names and revealed mark included, but leaves the scene rows
// below alone. An entry for a preset whose scenes are showing must therefore bring matching values
// for these. The empty role list tells views that any role may have changed.
void PresetsModel::replaceRow(int row, const PresetListExchangeInfo& entry, bool emitUpdated) {
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    rows_[row] = entry;
    Q_EMIT dataChanged(index(row), index(row), {});
    if (emitUpdated) {
        Q_EMIT updated(false);
    }
}

// Returns a copy, so later changes to the model do not reach it.
std::optional<PresetListExchangeInfo> PresetsModel::entryAt(int listIndex) const {
    const int row = presetRowByListIndex(listIndex);
    return row < 0 ? std::nullopt : std::optional<PresetListExchangeInfo>(rows_[row]);
}

std::optional<PresetListExchangeInfo> PresetsModel::entryAtDisplayIndex(int displayIndex) const {
    const int row = presetRowByDisplayIndex(displayIndex);
    return row < 0 ? std::nullopt : std::optional<PresetListExchangeInfo>(rows_[row]);
}

PresetListExchangeInfo PresetsModel::entryAtRow(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row] : PresetListExchangeInfo{};
}

void PresetsModel::addPresetScene(int displayIndex, int sceneSlot, const QString& name) {
    const int row = presetRowByDisplayIndex(displayIndex);
    if (row < 0) {
        return;
    }
    rows_[row].sceneNames.push_back(name); // always at the end, whatever slot was given
    if (!rows_[row].scenesRevealed) {
        return;
    }
    // The names already include the new one, so this is the row just past the old scenes: a preset
    // at row 4 that had two scenes now has three names, and the new row is 7.
    const int sceneRow = row + static_cast<int>(rows_[row].sceneNames.size());
    beginInsertRows(QModelIndex(), sceneRow, sceneRow);
    rows_.insert(sceneRow, sceneRowOf(rows_[row], sceneSlot, name));
    endInsertRows();
    // The row above, the former last scene or the preset itself, now has a scene following it.
    Q_EMIT dataChanged(index(sceneRow - 1), index(sceneRow - 1), {NextSceneRole});
    Q_EMIT sizeChanged(rowCount());
    Q_EMIT updated(true);
}

// The name goes even while the scenes are hidden; the rows are touched only when they are showing.
void PresetsModel::removePresetScene(int displayIndex, int sceneSlot) {
    const int row = presetRowByDisplayIndex(displayIndex);
    if (row < 0 || sceneSlot < 0 || sceneSlot >= static_cast<int>(rows_[row].sceneNames.size())) {
        return;
    }
    auto& names = rows_[row].sceneNames;
    names.erase(names.begin() + sceneSlot);
    if (!rows_[row].scenesRevealed) {
        return;
    }
    const int sceneRow = row + sceneSlot + 1;
    if (sceneRow >= rows_.size() || isPresetRow(sceneRow)) {
        return; // the scene rows and names disagree; nothing to remove
    }
    beginRemoveRows(QModelIndex(), sceneRow, sceneRow);
    rows_.removeAt(sceneRow);
    endRemoveRows();
    // Closes the gap in the slots. With a preset at row 4 and scenes at rows 5 to 7, removing slot
    // 1 takes row 6 out, and the scene of slot 2 moves up there as slot 1. The refresh below then
    // covers rows 4 to 6.
    for (int below = sceneRow; below < rows_.size() && !isPresetRow(below); ++below) {
        --rows_[below].sceneSlot;
    }
    const int last = std::min(row + static_cast<int>(names.size()), rows_.size() - 1);
    Q_EMIT dataChanged(index(row), index(last), {SceneSlotRole, NextSceneRole, PrevSceneRole});
    Q_EMIT sizeChanged(rowCount());
    Q_EMIT updated(true);
}

void PresetsModel::renamePresetScene(int displayIndex, int sceneSlot, const QString& name) {
    const int row = presetRowByDisplayIndex(displayIndex);
    if (row < 0 || sceneSlot < 0 || sceneSlot >= static_cast<int>(rows_[row].sceneNames.size())) {
        return;
    }
    rows_[row].sceneNames[static_cast<std::size_t>(sceneSlot)] = name;
    const int sceneRow = row + sceneSlot + 1;
    if (!rows_[row].scenesRevealed || sceneRow >= rows_.size() || isPresetRow(sceneRow)) {
        return;
    }
    rows_[sceneRow].name = name;
    Q_EMIT dataChanged(index(sceneRow), index(sceneRow), {NameRole});
    Q_EMIT updated(true);
}

// Equal names return early, which spares the views a rebuild.
void PresetsModel::setPresetScenes(int displayIndex, const std::vector<std::string>& names) {
    const int row = presetRowByDisplayIndex(displayIndex);
    if (row < 0) {
        return;
    }
    std::vector<QString> converted;
    converted.reserve(names.size());
    for (const std::string& name : names) {
        converted.push_back(QString::fromStdString(name));
    }
    if (converted == rows_[row].sceneNames) {
        return;
    }
    rows_[row].sceneNames = std::move(converted);
    if (rows_[row].scenesRevealed) {
        // Revealing again also hides first, so the old scene rows are removed and new ones built
        // from the new names.
        revealPresetScenes(static_cast<uint>(displayIndex));
    }
}

// Scene rows carry -1, so an index of 0 or more finds only presets.
int PresetsModel::presetRowByDisplayIndex(int displayIndex) const {
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].displayIndex == displayIndex) {
            return row;
        }
    }
    return -1;
}

int PresetsModel::presetRowByListIndex(int listIndex) const {
    for (int row = 0; row < rows_.size(); ++row) {
        // The preset check keeps a list index of -1 from matching a scene row.
        if (rows_[row].listIndex == listIndex && isPresetRow(row)) {
            return row;
        }
    }
    return -1;
}

int PresetsModel::sceneRowsBelow(int presetRow) const {
    int count = 0;
    while (presetRow + 1 + count < rows_.size() && !isPresetRow(presetRow + 1 + count)) {
        ++count;
    }
    return count;
}

// For changes that can make the list empty or fill it. Scene changes emit only the size, since
// their preset row remains and the list cannot become empty.
void PresetsModel::emitSizeSignals() {
    Q_EMIT sizeChanged(rowCount());
    Q_EMIT isEmptyChanged(rows_.isEmpty());
}
