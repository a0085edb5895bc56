/*
 * Keeps the snackbar queue ordered and free of duplicates. A post finds the id's record in the
 * message table, inserts an envelope and, if the record has a display time, arranges a timer on
 * the GUI thread that ends in expire. Discarding removes by tag set, expiring by the identity of
 * one envelope. Each change is made under the mutex, and the full list is emitted before the mutex
 * is released.
 */
#include "Mailbox/SnackbarMessageMailboxBackend.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "Core/Application.h"
#include "Logging/AppLogger.h"
#include "Mailbox/SnackbarMessage.h"

namespace {

// The returned pointer refers to a record in the shared table, which is built once, so it can be
// used after this returns. An unknown id gives null.
const SnackbarMessageDefinition* findDefinition(MailboxEventType::Value id, const char* operation) {
    const auto& table = snackbarMessageTable();
    const auto found = table.find(id);
    if (found != table.end()) {
        return &found->second;
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                              std::string("Snackbar message ") + operation + " ignored: unknown message id " +
                                  std::to_string(static_cast<int>(id)));
    return nullptr;
}

} // namespace

SnackbarMessageMailboxBackend::SnackbarMessageMailboxBackend() {
    // Queued connections copy their arguments through the meta-type system, so the types are
    // registered before a mailbox can connect.
    qRegisterMetaType<std::vector<std::shared_ptr<Envelope>>>("std::vector<std::shared_ptr<Envelope> >");
    qRegisterMetaType<SnackbarMessage>("SnackbarMessage");
    qRegisterMetaType<MailboxEventType::Value>("MailboxEventType::Value");
    // First use may come from any thread; the timers' callbacks run in the back end's thread, which
    // must be the GUI thread.
    if (QCoreApplication::instance() != nullptr && thread() != QCoreApplication::instance()->thread()) {
        moveToThread(QCoreApplication::instance()->thread());
    }
}

void SnackbarMessageMailboxBackend::post(MailboxEventType::Value id) {
    const SnackbarMessageDefinition* definition = findDefinition(id, "post");
    if (definition == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const bool queued = std::any_of(queue_.begin(), queue_.end(), [definition](const std::shared_ptr<Envelope>& e) {
        return e->tags == definition->tags;
    });
    if (queued) {
        return;
    }
    std::function<void()> discardAction;
    if (definition->discardable) {
        // Captures the id, not the envelope: it removes whatever is queued under that tag set when
        // it runs.
        discardAction = [this, id] { discard(id); };
    }
    auto envelope = std::make_shared<Envelope>();
    envelope->payload = SnackbarMessage(definition->text, definition->severity, std::move(discardAction));
    envelope->priority = definition->priority;
    envelope->created = std::chrono::steady_clock::now();
    envelope->tags = definition->tags;
    // Before every envelope with an equal or greater number: the newest goes first among equals.
    const auto place = std::find_if(queue_.begin(), queue_.end(), [&envelope](const std::shared_ptr<Envelope>& e) {
        return e->priority >= envelope->priority;
    });
    queue_.insert(place, envelope);

    if (definition->displayTimeMs != 0) {
        const int displayTimeMs = definition->displayTimeMs;
        // If the message is discarded early and posted again, the old timer still refers to the
        // old envelope and cannot shorten the new one's time.
        const std::weak_ptr<Envelope> weak = envelope;
        Application::postToGuiThread(
            [this, displayTimeMs, weak] { QTimer::singleShot(displayTimeMs, this, [this, weak] { expire(weak); }); });
    }
    Q_EMIT envelopesChanged(queue_);
}

void SnackbarMessageMailboxBackend::discard(MailboxEventType::Value id) {
    const SnackbarMessageDefinition* definition = findDefinition(id, "discard");
    if (definition == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    queue_.erase(
        std::remove_if(queue_.begin(), queue_.end(),
                       [definition](const std::shared_ptr<Envelope>& e) { return e->tags == definition->tags; }),
        queue_.end());
    Q_EMIT envelopesChanged(queue_);
}

void SnackbarMessageMailboxBackend::expire(const std::weak_ptr<Envelope>& envelope) {
    // A copy of the list held elsewhere can keep an envelope alive after it left the queue, so
    // being alive is not enough and the queue is searched as well.
    const std::shared_ptr<Envelope> alive = envelope.lock();
    if (!alive) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto found = std::find(queue_.begin(), queue_.end(), alive);
    if (found != queue_.end()) {
        queue_.erase(found);
    }
    Q_EMIT envelopesChanged(queue_);
}

std::vector<std::shared_ptr<Envelope>> SnackbarMessageMailboxBackend::envelopes() const {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The list is copied under the lock, but the envelopes in it are shared with the queue.
    return queue_;
}
