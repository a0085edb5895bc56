/*
 * Holds the names in slot order and wraps each change in the model signals that views need. A slot
 * number is never stored, only computed from the row, so moving or removing a name renumbers the
 * rest by itself. The loading counters run separately from the rows: startLoading() opens a run,
 * countLoaded() advances it, and the caller decides when to call stopLoading().
 */
#include "UserIRs/UserIRListModel.h"

#include "Core/ReportedSlot.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

UserIRListModel::UserIRListModel(QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : StompListModel(parent, mailbox) {
    setMaximumListSize(kMaxIRs);
    setListFullMessage(MailboxEventType::IRLimitReached);
}

int UserIRListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

QVariant UserIRListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= names_.size()) {
        return {};
    }
    switch (static_cast<Roles>(role)) {
    case Roles::Slot:
        return static_cast<unsigned int>(index.row() + 1);
    case Roles::Name:
        return names_.at(index.row());
    }
    return {};
}

QHash<int, QByteArray> UserIRListModel::roleNames() const {
    return {{static_cast<int>(Roles::Slot), "slot"}, {static_cast<int>(Roles::Name), "name"}};
}

QString UserIRListModel::getListItemName(int row) const {
    return row >= 0 && row < names_.size() ? names_.at(row) : QString();
}

int UserIRListModel::getFileIndex(QString name) const {
    return names_.indexOf(name);
}

void UserIRListModel::resetNames(const vlx::UserIRList& list) {
    beginListReset();
    names_.clear();
    names_.reserve(static_cast<int>(list.size()));
    for (const auto& entry : list) {
        names_.append(QString::fromStdString(entry.name));
    }
    endListReset();
}

void UserIRListModel::appendName(const QString& name) {
    // The new row's first and last number are both the old size, taken before the append.
    beginInsertRows({}, names_.size(), names_.size());
    names_.append(name);
    endInsertRows();
}

bool UserIRListModel::moveSlot(unsigned int fromSlot, unsigned int toSlot) {
    // A slot outside the list would be the device's mistake; the list stays as it is.
    const std::optional<ReportedMove> move = rowsOfReportedMove("UserIRMoved", fromSlot, toSlot, names_.size());
    if (!move) {
        return false;
    }
    beginListReset();
    // QVector::move() takes the row's final position: with A, B, C, D, moving row 0 to row 2 gives
    // B, C, A, D.
    names_.move(move->from, move->to);
    endListReset();
    return true;
}

bool UserIRListModel::removeSlot(unsigned int slot) {
    const std::optional<int> row = rowOfReportedSlot("UserIRRemoved", slot, names_.size());
    if (!row) {
        return false;
    }
    beginRemoveRows({}, *row, *row);
    names_.removeAt(*row);
    endRemoveRows();
    // With A, B, C, removing slot 2 leaves C in row 1, where it now reads slot 2, a change the
    // removal signals do not announce. An emptied list has no valid index to report.
    if (!names_.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(names_.size() - 1), {static_cast<int>(Roles::Slot)});
    }
    return true;
}

void UserIRListModel::startLoading(int count) {
    // Total and progress are settled before the flag, so a handler of isLoadingChanged(true) reads
    // the new count and zero loaded.
    if (itemsCountToLoad_ != count) {
        itemsCountToLoad_ = count;
        Q_EMIT itemsCountToLoadChanged(count);
    }
    if (loadedItemsCount_ != 0) {
        loadedItemsCount_ = 0;
        Q_EMIT loadedItemsCountChanged(0);
    }
    isLoading_ = true;
    Q_EMIT isLoadingChanged(true);
}

void UserIRListModel::countLoaded() {
    ++loadedItemsCount_;
    Q_EMIT loadedItemsCountChanged(loadedItemsCount_);
}

void UserIRListModel::stopLoading() {
    isLoading_ = false;
    Q_EMIT isLoadingChanged(false);
}

void UserIRListModel::postImportFailed() {
    mailbox().post(MailboxEventType::IRImportFailed);
}

// Posts without looking at the row count, unlike requestEmptySlotsCheck().
void UserIRListModel::postListFull() {
    mailbox().post(static_cast<MailboxEventType::Value>(listFullMessage()));
}
