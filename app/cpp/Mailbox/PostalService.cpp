/*
 * Forwards the screens' post and discard requests to the snackbar back end, which does the table
 * lookup, the locking and the duplicate check.
 */
#include "Mailbox/PostalService.h"

#include <QQmlEngine>

#include "Mailbox/SnackbarMessageMailboxBackend.h"

PostalService::PostalService(QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent), mailbox_(mailbox) {}

QObject* PostalService::provider(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/) {
    // The initialiser runs once, so the ownership is settled before an engine receives the object.
    static PostalService* const instance = [] {
        auto* service = new PostalService(nullptr, SnackbarMessageMailboxBackend::instance());
        // An engine would otherwise take a singleton from a provider over and delete it with itself.
        QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
        return service;
    }();
    return instance;
}

void PostalService::postMessage(MailboxEventType::Value type) {
    mailbox_.post(type);
}

void PostalService::discardMessage(MailboxEventType::Value type) {
    mailbox_.discard(type);
}

void PostalService::discardAllMessages(std::vector<MailboxEventType::Value> types) {
    for (const MailboxEventType::Value type : types) {
        // Each known id makes the back end emit its list, so three types cause three updates.
        mailbox_.discard(type);
    }
}
