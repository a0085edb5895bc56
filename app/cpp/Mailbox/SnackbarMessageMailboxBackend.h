#pragma once

#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

#include "Core/Singleton.h"
#include "Mailbox/Envelope.h"
#include "Mailbox/MailboxEventType.h"

// The process-wide queue of snackbar messages.
//
// Threading: post, discard, expire and envelopes may be called from any thread; they run under one
// recursive mutex. envelopesChanged is emitted with the mutex held, on the caller's thread, so a
// handler on that thread may call back in; mailboxes on the GUI thread receive it queued, with a
// copy of the list. Removal timers are started on the GUI thread (the poster's thread may have no
// event loop) and hold their envelope weakly.
class SnackbarMessageMailboxBackend : public QObject, public Singleton<SnackbarMessageMailboxBackend> {
    Q_OBJECT

public:
    // Queues the id's message unless a message with the same tag set is already queued (then
    // nothing happens, and the queued one keeps its remaining time). An id without a record is
    // ignored with a warning.
    void post(MailboxEventType::Value id);
    // Removes every queued message with the id's tag set; emits envelopesChanged even when nothing
    // was removed. An id without a record is ignored with a warning.
    void discard(MailboxEventType::Value id);
    // Removes the envelope if it is still alive and queued (its display time has run out).
    void expire(const std::weak_ptr<Envelope>& envelope);
    // A copy of the queue, most important first.
    std::vector<std::shared_ptr<Envelope>> envelopes() const;

Q_SIGNALS:
    void envelopesChanged(std::vector<std::shared_ptr<Envelope>> envelopes);

private:
    friend class Singleton<SnackbarMessageMailboxBackend>;
    SnackbarMessageMailboxBackend();

    mutable std::recursive_mutex mutex_;
    // Most important first: ascending priority number, the newest first among equal numbers.
    std::vector<std::shared_ptr<Envelope>> queue_;
};
