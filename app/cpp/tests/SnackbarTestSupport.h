#pragma once

#include <QCoreApplication>

#include <any>

#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// The snackbar queue is one per process: tests that look at it empty it first.
inline void clearSnackbarQueue() {
    auto& backend = SnackbarMessageMailboxBackend::instance();
    for (int id = 0; id <= MailboxEventType::DemoStoreUnavailable; ++id) {
        backend.discard(static_cast<MailboxEventType::Value>(id));
    }
    QCoreApplication::processEvents();
}

// True when the id's message is queued.
inline bool snackbarQueued(MailboxEventType::Value id) {
    const QString text = snackbarMessageTable().at(id).text;
    for (const auto& envelope : SnackbarMessageMailboxBackend::instance().envelopes()) {
        if (std::any_cast<SnackbarMessage>(envelope->payload).text() == text) {
            return true;
        }
    }
    return false;
}
