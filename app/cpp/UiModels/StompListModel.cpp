/*
 * Keeps a list's capacity, its list-full message and its reset flag, and leaves the rows to the
 * derived model, whose rowCount() the capacity is compared with.
 */
#include "UiModels/StompListModel.h"

#include "Mailbox/SnackbarMessageMailboxBackend.h"

StompListModel::StompListModel(QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : QAbstractListModel(parent), mailbox_(mailbox) {}

bool StompListModel::hasEmptySlots() const { return rowCount() < maximumListSize_; }

void StompListModel::setMaximumListSize(int size) { maximumListSize_ = size; }

void StompListModel::setListFullMessage(MailboxEventType::Value messageId) { listFullMessage_ = messageId; }

void StompListModel::requestEmptySlotsCheck() {
    if (hasEmptySlots() || listFullMessage_ == kNoListFullMessage)
        return;
    mailbox_.post(static_cast<MailboxEventType::Value>(listFullMessage_));
}

void StompListModel::beginListReset() {
    // Set before the reset starts and cleared only after it ends, so handlers of both
    // modelAboutToBeReset and modelReset still read true.
    isResetActive_ = true;
    beginResetModel();
}

void StompListModel::endListReset() {
    endResetModel();
    isResetActive_ = false;
}
