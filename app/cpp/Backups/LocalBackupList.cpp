/*
 * A flat list model over one QStringList; setNames swaps the whole list and removeName takes out a
 * single row, each between the model's begin and end calls so that attached views keep up.
 */
#include "Backups/LocalBackupList.h"

LocalBackupList::LocalBackupList(QObject* parent) : QAbstractListModel(parent) {}

int LocalBackupList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

QVariant LocalBackupList::data(const QModelIndex& index, int role) const {
    // Only NameRole depends on this check: the section is "1" even for an index outside the list.
    const bool inList = index.isValid() && index.row() >= 0 && index.row() < names_.size();
    switch (role) {
    case NameRole:
        return inList ? names_.at(index.row()) : QString();
    case SectionRole:
        return QStringLiteral("1");
    default:
        return {};
    }
}

QHash<int, QByteArray> LocalBackupList::roleNames() const {
    return {{NameRole, "name"}, {SectionRole, "section"}};
}

void LocalBackupList::setNames(const QStringList& names) {
    beginResetModel();
    names_ = names;
    endResetModel();
}

bool LocalBackupList::removeName(const QString& name) {
    const int row = names_.indexOf(name);
    if (row < 0) {
        return false;
    }
    beginRemoveRows({}, row, row);
    names_.removeAt(row);
    endRemoveRows();
    return true;
}
