#pragma once

#include <QObject>

#include <vector>

#include "Mailbox/MailboxEventType.h"

class QJSEngine;
class QQmlEngine;

// The screens' way to post and discard snackbar messages. Stateless: every call goes to the
// process-wide back end. GUI thread (native code uses the back end directly).
class PostalService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The QML singleton provider: one instance for the process, created without parent on the first
    // request (thread-safe) and kept to exit; the engine arguments are not used.
    static QObject* provider(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE void postMessage(MailboxEventType::Value type);
    Q_INVOKABLE void discardMessage(MailboxEventType::Value type);
    // One discard per element, in list order.
    Q_INVOKABLE void discardAllMessages(std::vector<MailboxEventType::Value> types);
};
