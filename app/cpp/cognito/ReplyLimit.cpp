/*
 * Watches a reply's download progress, marks and aborts it past the cap, and checks that mark
 * again before handing out a body.
 */
#include "cognito/ReplyLimit.h"

#include <QNetworkReply>
#include <QVariant>

namespace {
constexpr const char* kTooLargeProperty = "replyExceededLimit";
}

void limitReplySize(QNetworkReply* reply, qint64 maxBytes) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty(kTooLargeProperty, true);
            reply->abort();
        }
    });
}

bool replyExceededLimit(const QNetworkReply* reply) {
    return reply->property(kTooLargeProperty).toBool();
}

QByteArray readLimitedReply(QNetworkReply* reply, qint64 maxBytes) {
    if (replyExceededLimit(reply)) {
        return {};
    }
    // One byte beyond the cap is asked for: with a cap of 10, reading 11 proves excess.
    QByteArray body = reply->read(maxBytes + 1);
    if (body.size() > maxBytes) {
        body.clear();
    }
    return body;
}
