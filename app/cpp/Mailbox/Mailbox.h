#pragma once

#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "Mailbox/Envelope.h"
#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// The tag filter of a mailbox. A message's tag set passes when it shares no tag with exclude and
// at least one with include (exclusion wins; an empty include passes nothing).
class MessageFilter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QSet<QString> include READ include WRITE setInclude NOTIFY includeChanged)
    Q_PROPERTY(QSet<QString> exclude READ exclude WRITE setExclude NOTIFY excludeChanged)

public:
    explicit MessageFilter(QObject* parent = nullptr);

    QSet<QString> include() const { return include_; }
    QSet<QString> exclude() const { return exclude_; }
    void setInclude(const QSet<QString>& tags);
    void setExclude(const QSet<QString>& tags);

    bool accepts(const QSet<QString>& tags) const;

Q_SIGNALS:
    void includeChanged(QSet<QString> includeTags);
    void excludeChanged(QSet<QString> excludeTags);
    // Either set changed.
    void tagsChanged();

private:
    QSet<QString> include_;
    QSet<QString> exclude_;
};

// Shows the most important queued snackbar message that its filter passes. Lives on the GUI
// thread; the back end's list reaches it queued when posted from another thread. While disabled it
// shows nothing and ignores the back end.
class Mailbox : public QObject {
    Q_OBJECT
    Q_PROPERTY(MessageFilter* tags READ tags CONSTANT)
    Q_PROPERTY(SnackbarMessage message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit Mailbox(QObject* parent = nullptr,
                     SnackbarMessageMailboxBackend& backend = SnackbarMessageMailboxBackend::instance());
    ~Mailbox() override;

    MessageFilter* tags() { return &filter_; }
    // The empty message when none is shown.
    SnackbarMessage message() const { return message_.value_or(SnackbarMessage()); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isEmpty() const { return !message_.has_value(); }

Q_SIGNALS:
    void messageChanged(SnackbarMessage message);
    void enabledChanged(bool enabled);
    void isEmptyChanged(bool isEmpty);

private:
    void subscribe();
    void unsubscribe();
    void refresh(const std::vector<std::shared_ptr<Envelope>>& envelopes);
    void setMessage(const std::optional<SnackbarMessage>& message);

    MessageFilter filter_;
    bool enabled_ = true;
    std::optional<SnackbarMessage> message_;
    QMetaObject::Connection backendConnection_;
    QMetaObject::Connection filterConnection_;
    // The queue this mailbox shows (not owned; lives to exit).
    SnackbarMessageMailboxBackend& backend_;
};
