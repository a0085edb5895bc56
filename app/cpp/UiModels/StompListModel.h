#pragma once

#include "Mailbox/MailboxEventType.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

#include <QAbstractListModel>

// The common base of the list models the screens page through: a capacity, the test whether the
// list still has an empty slot, the snackbar posted when it has none, and a flag telling the
// screens that a model reset is under way.
//
// Threading: GUI thread only.
class StompListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool isResetActive READ isResetActive CONSTANT)
    Q_PROPERTY(bool hasEmptySlots READ hasEmptySlots NOTIFY hasEmptySlotsChanged)
    Q_PROPERTY(int maximumListSize READ maximumListSize CONSTANT)

public:
    // No snackbar: a list that sets none posts nothing when full (id 0 is the connection message,
    // which a full list must never show).
    static constexpr int kNoListFullMessage = -1;

    explicit StompListModel(QObject* parent = nullptr,
                            SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    bool isResetActive() const { return isResetActive_; }
    int maximumListSize() const { return maximumListSize_; }
    int listFullMessage() const { return listFullMessage_; }

    // Row count below the capacity.
    virtual bool hasEmptySlots() const;
    // Store the value; nothing is emitted.
    virtual void setMaximumListSize(int size);
    virtual void setListFullMessage(MailboxEventType::Value messageId);
    // The display name of a row.
    virtual QString getListItemName(int row) const = 0;
    // Posts the list-full snackbar when the list has no empty slot.
    Q_INVOKABLE virtual void requestEmptySlotsCheck();

Q_SIGNALS:
    void listPositionChanged(double);
    void hasEmptySlotsChanged(bool);
    void updated(bool onlyScenes = false);

protected:
    // A model reset with isResetActive set for its whole length.
    void beginListReset();
    void endListReset();
    // The snackbar queue the list posts to (the one handed to the constructor).
    SnackbarMessageMailboxBackend& mailbox() const { return mailbox_; }

private:
    int maximumListSize_ = 0;
    bool isResetActive_ = false;
    int listFullMessage_ = kNoListFullMessage;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
