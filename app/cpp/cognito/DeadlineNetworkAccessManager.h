#pragma once

// A network access manager whose every request has an overall deadline besides the idle
// time-out of QNetworkAccessManager::setTransferTimeout: a server that sends one byte now and
// then restarts the idle time each time and would otherwise keep a request open for good.
// Past the deadline the reply is aborted and fails as a timed-out one does (the issuer sees
// OperationCanceledError and its finished signal).
//
// GUI thread only, like the manager and its replies; each deadline timer is a child of its
// reply and goes with it.

#include <QNetworkAccessManager>

class DeadlineNetworkAccessManager : public QNetworkAccessManager {
public:
    // `deadlineMs` of 0 or less: no deadline.
    explicit DeadlineNetworkAccessManager(int deadlineMs, QObject* parent = nullptr);

    int deadlineMs() const { return deadlineMs_; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    int deadlineMs_;
};

// True when `reply` was aborted because its deadline passed.
bool replyPassedDeadline(const QNetworkReply* reply);
