#pragma once

// A cap on what one network reply may bring, so that a server cannot make the program hold an
// unbounded body: once a reply announces or receives more than its cap, it is aborted and reads
// as too large. GUI thread only, like the replies themselves.

#include <QByteArray>
#include <QtGlobal>

class QNetworkReply;

// Aborts `reply` as soon as more than `maxBytes` are announced or received.
void limitReplySize(QNetworkReply* reply, qint64 maxBytes);
// True when the reply was aborted for its size.
bool replyExceededLimit(const QNetworkReply* reply);
// The body of a finished reply; empty when it was aborted for its size or holds more than
// `maxBytes`.
QByteArray readLimitedReply(QNetworkReply* reply, qint64 maxBytes);
