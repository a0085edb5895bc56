/*
 * Serves the list of cloud backups to the views as a flat, read-only model that is replaced as a
 * whole.
 */
#include "UiModels/BackupsListModel.h"

#include <algorithm>

BackupsListModel::BackupsListModel(QObject* parent) : QAbstractListModel(parent) {}

int BackupsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant BackupsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const BackupEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    if (role == NameRole)
        return entry.title;
    if (role == TimestampRole)
        return entry.timestamp;
    return {};
}

// NameRole has the value 0, the same as Qt::DisplayRole, so a view that asks for the display text
// gets the title.
QHash<int, QByteArray> BackupsListModel::roleNames() const { return {{NameRole, "name"}, {TimestampRole, "timestamp"}}; }

bool BackupsListModel::contains(QString backupName) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const BackupEntry& entry) { return entry.title == backupName; });
}

void BackupsListModel::setBackups(std::vector<BackupEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
    // Emitted after the reset, when isFull already counts the new entries.
    Q_EMIT isFullChanged(isFull());
}
