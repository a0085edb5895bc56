/*
 * Picks the one snackbar message a mailbox shows out of the back end's ordered queue. While
 * enabled, a mailbox listens both to queue changes and to changes of its tag filter; both lead to
 * refresh, which takes the first envelope the filter accepts and hands its message to setMessage.
 * Disabling drops the two connections and clears the message.
 */
#include "Mailbox/Mailbox.h"

#include <any>

#include "Mailbox/SnackbarMessageMailboxBackend.h"

MessageFilter::MessageFilter(QObject* parent) : QObject(parent) {
    qRegisterMetaType<QSet<QString>>("QSet<QString>");
    // Both signals are chained into tagsChanged, so a mailbox needs a single connection to follow
    // either set.
    connect(this, &MessageFilter::includeChanged, this, &MessageFilter::tagsChanged, Qt::DirectConnection);
    connect(this, &MessageFilter::excludeChanged, this, &MessageFilter::tagsChanged, Qt::DirectConnection);
}

void MessageFilter::setInclude(const QSet<QString>& tags) {
    if (tags == include_) {
        return;
    }
    include_ = tags;
    Q_EMIT includeChanged(include_);
}

void MessageFilter::setExclude(const QSet<QString>& tags) {
    if (tags == exclude_) {
        return;
    }
    exclude_ = tags;
    Q_EMIT excludeChanged(exclude_);
}

bool MessageFilter::accepts(const QSet<QString>& tags) const {
    // With include {a, b} and exclude {b}, the tags {a} pass, while {a, b} and an untagged message
    // do not.
    return !tags.intersects(exclude_) && tags.intersects(include_);
}

Mailbox::Mailbox(QObject* parent, SnackbarMessageMailboxBackend& backend)
    : QObject(parent), filter_(this), backend_(backend) {
    // setEnabled stores the flag before emitting. The refresh inside subscribe relies on that, as
    // it returns early while enabled_ is false.
    connect(
        this, &Mailbox::enabledChanged, this, [this](bool enabled) { enabled ? subscribe() : unsubscribe(); },
        Qt::DirectConnection);
    subscribe();
}

// The filter is a member: it leaves the children list in its own destructor, before QObject's.
Mailbox::~Mailbox() = default;

void Mailbox::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Q_EMIT enabledChanged(enabled_);
}

void Mailbox::subscribe() {
    // The signal reports only later changes, so messages that are already queued are picked up
    // here.
    refresh(backend_.envelopes());
    backendConnection_ = connect(&backend_, &SnackbarMessageMailboxBackend::envelopesChanged, this, &Mailbox::refresh);
    filterConnection_ = connect(
        &filter_, &MessageFilter::tagsChanged, this, [this] { refresh(backend_.envelopes()); }, Qt::DirectConnection);
}

void Mailbox::unsubscribe() {
    disconnect(backendConnection_);
    disconnect(filterConnection_);
    setMessage(std::nullopt);
}

void Mailbox::refresh(const std::vector<std::shared_ptr<Envelope>>& envelopes) {
    // A list queued before the mailbox was disabled may still arrive.
    if (!enabled_) {
        return;
    }
    std::optional<SnackbarMessage> candidate;
    for (const std::shared_ptr<Envelope>& envelope : envelopes) {
        QSet<QString> tags;
        for (const QString& tag : envelope->tags) {
            tags.insert(tag);
        }
        if (filter_.accepts(tags)) {
            if (const auto* message = std::any_cast<SnackbarMessage>(&envelope->payload)) {
                candidate = *message;
            }
            break;
        }
    }
    setMessage(candidate);
}

void Mailbox::setMessage(const std::optional<SnackbarMessage>& message) {
    // The contents are compared only when both sides hold a message, which keeps both dereferences
    // valid.
    const bool changed = message_.has_value() != message.has_value() || (message_ && *message_ != *message);
    if (!changed) {
        return;
    }
    // Stored before either signal, so handlers of both read the new state.
    message_ = message;
    Q_EMIT isEmptyChanged(isEmpty());
    Q_EMIT messageChanged(this->message());
}
