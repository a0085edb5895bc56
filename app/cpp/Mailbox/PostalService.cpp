#include "Mailbox/PostalService.h"

#include "Mailbox/SnackbarMessageMailboxBackend.h"

QObject* PostalService::provider(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/) {
    static PostalService* const instance = new PostalService();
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
