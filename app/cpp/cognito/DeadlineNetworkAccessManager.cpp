/*
 * With a positive deadline, gives each reply a single-shot timer that is its child. A timer that
 * fires on a reply still running logs the address without its query, marks the reply through a
 * dynamic property and aborts it; replyPassedDeadline reads that mark afterwards.
 */
#include "cognito/DeadlineNetworkAccessManager.h"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>

#include "Logging/AppLogger.h"

namespace {
constexpr const char* kPassedDeadlineProperty = "replyPassedDeadline";
}

DeadlineNetworkAccessManager::DeadlineNetworkAccessManager(int deadlineMs, QObject* parent)
    : QNetworkAccessManager(parent), deadlineMs_(deadlineMs) {}

QNetworkReply* DeadlineNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                           QIODevice* outgoingData) {
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    if (reply == nullptr || deadlineMs_ <= 0) {
        return reply;
    }
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    const int deadlineMs = deadlineMs_;
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, deadlineMs] {
        if (!reply->isRunning()) {
            return;
        }
        AppLogger::instance().log(LogCategory::Cloud, spdlog::level::err,
                                  "Request to " + reply->url().toDisplayString(QUrl::RemoveQuery).toStdString() +
                                            " passed its deadline of " + std::to_string(deadlineMs) +
                                            " ms and was aborted");
        // Marked before the abort, because abort() emits finished at once and a slot of that
        // signal may already call replyPassedDeadline.
        reply->setProperty(kPassedDeadlineProperty, true);
        reply->abort();
    });
    // A reply that finishes in time may live on, so its timer is stopped instead of being left to
    // fire.
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs_);
    return reply;
}

bool replyPassedDeadline(const QNetworkReply* reply) {
    return reply->property(kPassedDeadlineProperty).toBool();
}
