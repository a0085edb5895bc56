#include "Mailbox/PostalService.h"

#include <QQmlEngine>

#include "Mailbox/SnackbarMessageMailboxBackend.h"

QObject* PostalService::provider(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/) {
    static PostalService* const instance = [] {
        auto* service = new PostalService();
        // An engine would otherwise take a singleton from a provider over and delete it with itself.
        QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
        return service;
    }();
    return instance;
}

void PostalService::postMessage(MailboxEventType::Value type) {
    SnackbarMessageMailboxBackend::instance().post(type);
}

void PostalService::discardMessage(MailboxEventType::Value type) {
    SnackbarMessageMailboxBackend::instance().discard(type);
}

void PostalService::discardAllMessages(std::vector<MailboxEventType::Value> types) {
    for (const MailboxEventType::Value type : types) {
        SnackbarMessageMailboxBackend::instance().discard(type);
    }
}
