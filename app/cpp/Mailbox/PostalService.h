#pragma once

#include <QObject>

#include <vector>

#include "Mailbox/MailboxEventType.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

class QJSEngine;
class QQmlEngine;

// The screens' way to post and discard snackbar messages. Stateless: every call goes to the back
// end it was made with. GUI thread (native code uses the back end directly).
class PostalService : public QObject {
    Q_OBJECT

public:
    explicit PostalService(QObject* parent = nullptr,
                           SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    // The QML singleton provider: one instance for the process, created without parent on the first
    // request (thread-safe) and kept to exit; the engine arguments are not used.
    static QObject* provider(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE void postMessage(MailboxEventType::Value type);
    Q_INVOKABLE void discardMessage(MailboxEventType::Value type);
    // One discard per element, in list order.
    Q_INVOKABLE void discardAllMessages(std::vector<MailboxEventType::Value> types);

private:
    SnackbarMessageMailboxBackend& mailbox_; // not owned; lives to exit
};
