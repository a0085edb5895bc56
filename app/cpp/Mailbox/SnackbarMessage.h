#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "Mailbox/MailboxEventType.h"

// One message as a mailbox shows it: a value the screens read, with an optional discard action.
// Two messages are equal when their text and severity are; the action takes no part.
class SnackbarMessage {
    Q_GADGET
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(EventSeverity::Severity severity READ severity CONSTANT)
    Q_PROPERTY(bool discardable READ discardable CONSTANT)

public:
    // The empty message: no text, Critical, not discardable.
    SnackbarMessage() = default;
    SnackbarMessage(QString text, EventSeverity::Severity severity, std::function<void()> discardAction = {});

    QString text() const { return text_; }
    EventSeverity::Severity severity() const { return severity_; }
    bool discardable() const { return static_cast<bool>(discardAction_); }

    // Runs the discard action once and drops it; without an action it does nothing.
    Q_INVOKABLE void discard();

    bool operator==(const SnackbarMessage& other) const;
    bool operator!=(const SnackbarMessage& other) const { return !(*this == other); }

private:
    QString text_;
    EventSeverity::Severity severity_ = EventSeverity::Critical;
    std::function<void()> discardAction_;
};

Q_DECLARE_METATYPE(SnackbarMessage)

// One record of the snackbar table. The tag set is a message's identity in the queue: two ids with
// equal tag sets are one message for the duplicate rule and for discarding.
struct SnackbarMessageDefinition {
    std::set<QString> tags;
    QString text;
    EventSeverity::Severity severity = EventSeverity::Critical;
    // The smaller number is shown first.
    std::int32_t priority = 0;
    // 0: queued until discarded.
    int displayTimeMs = 0;
    bool discardable = false;
};

// Every id's message, built once on first use (thread-safe).
const std::map<MailboxEventType::Value, SnackbarMessageDefinition>& snackbarMessageTable();
