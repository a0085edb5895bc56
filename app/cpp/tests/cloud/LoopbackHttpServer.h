#pragma once

// An HTTP/1.1 server on 127.0.0.1 for the cloud tests: it records every request (method, path,
// raw query, headers in arrival order, body) and answers each with the reply its responder
// returns. One request per connection ("Connection: close"), which is all Qt's client needs.
//
// Use (on the test's thread, which runs the event loop):
//     LoopbackHttpServer server;                      // listens on an ephemeral port
//     server.setResponder([](const auto& request) { return LoopbackHttpServer::Reply{200, body}; });
//     ... point the client at server.baseUrl() ...
//     ASSERT_TRUE(server.waitForRequests(1));          // runs the event loop until one arrived
//     server.requests()[0].header("Content-Type");
// Replies can also be queued in order with enqueue(); the responder answers when the queue is
// empty. A silent reply never answers; a drip-fed one sends its body a byte at a time. No real sleeps: waiting runs the event loop until the
// condition holds or a deadline.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QCoreApplication>

#include <deque>
#include <functional>
#include <vector>

class LoopbackHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray query; // raw, as sent (order and encoding kept)
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const {
            for (const auto& [key, value] : headers)
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            return {};
        }
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool silent = false; // the request is taken and never answered; the connection stays open
        // Above 0: the head at once, then the body one byte each interval (a drip-feeding server).
        int dripIntervalMs = 0;
    };
    using Responder = std::function<Reply(const Request&)>;

    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    void enqueue(Reply reply) { queued_.push_back(std::move(reply)); }
    const std::vector<Request>& requests() const { return requests_; }

    // Runs the event loop until `count` requests have been answered (false after 5 s).
    bool waitForRequests(std::size_t count) {
        return runUntil([&] { return requests_.size() >= count; });
    }

    static bool runUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

private:
    void onReadable(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const int question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        int contentLength = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toInt();
        }
        if (buffer.size() < headerEnd + 4 + contentLength)
            return; // the body is still arriving
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffers_.erase(socket);

        Reply reply;
        if (!queued_.empty()) {
            reply = std::move(queued_.front());
            queued_.pop_front();
        } else if (responder_) {
            reply = responder_(request);
        } else {
            reply.status = 404;
        }
        requests_.push_back(std::move(request));
        if (reply.silent)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (reply.dripIntervalMs > 0) {
            socket->write(out);
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket, drip, body = reply.body, sent = 0]() mutable {
                if (sent == body.size()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid(sent++, 1));
            });
            drip->start(reply.dripIntervalMs);
            return;
        }
        socket->write(out + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    Responder responder_;
    std::deque<Reply> queued_;
    std::vector<Request> requests_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};
