#pragma once

// A cloud client against a loopback REST server, with an in-memory credential store, a clock the
// test sets and the snackbars it posts recorded. Signed in (OAuth2 tokens restored from the store,
// valid for an hour) unless asked otherwise; no connectivity probe unless a probe URL is set.
//
// Use: CloudClientFixture f; f.build();
//      f.client->requestFeaturedPresets();
//      ASSERT_TRUE(f.waitForReplies(1));   // every reply so far has been handled
//      f.rest.requests()[0].path ...

#include "Cloud/CloudClient.h"
#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "cloud/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <vector>

struct CloudClientFixture {
    static constexpr qint64 kNow = 1'800'000'000;

    LoopbackHttpServer rest;
    qint64 now = kNow;
    std::vector<CloudMessageId> posted;
    std::vector<CloudMessageId> withdrawn;
    CloudSettings settings;
    std::unique_ptr<CloudClient> client;
    int repliesFinished = 0;
    int requestTimeoutMs = 30'000;

    // Stored sign-in; a user id with characters a path must encode.
    static std::unique_ptr<MemoryCredentialStore> signedInStore(int tokenType = 2, qint64 expireTime = kNow + 3600) {
        auto store = std::make_unique<MemoryCredentialStore>();
        store->write("token", "true");
        store->write("token/tokenType", QByteArray::number(tokenType));
        store->write("token/accessToken", "the.access.token");
        store->write("token/idToken", "the.id.token");
        store->write("token/refreshToken", "the.refresh.token");
        store->write("token/expireTime", QByteArray::number(expireTime));
        store->write("token/userId", "user/1+x");
        store->write("token/userGivenName", "Ada");
        store->write("token/userFamilyName", "Lovelace");
        store->write("token/userEmail", "ada@example.test");
        return store;
    }

    void build(std::unique_ptr<MemoryCredentialStore> store = signedInStore(),
               const std::function<void(CloudSettings&)>& adjust = {}) {
        settings.restApiUrl = rest.baseUrl().toStdString();
        if (adjust)
            adjust(settings);
        settings.derive();
        CloudClient::Dependencies deps;
        deps.store = std::move(store);
        deps.nowSeconds = [this] { return now; };
        deps.postMessage = [this](CloudMessageId id) { posted.push_back(id); };
        deps.withdrawMessage = [this](CloudMessageId id) { withdrawn.push_back(id); };
        deps.probeIntervalMs = 0;
        deps.requestTimeoutMs = requestTimeoutMs;
        client = std::make_unique<CloudClient>(settings, std::move(deps));
        QObject::connect(client->networkAccessManager().get(), &QNetworkAccessManager::finished,
                         [this] { ++repliesFinished; });
    }

    // Runs the event loop until `count` replies have finished and been handled.
    bool waitForReplies(int count) {
        return LoopbackHttpServer::runUntil([&] { return repliesFinished >= count; });
    }

    const LoopbackHttpServer::Request& request(std::size_t i) const { return rest.requests().at(i); }
    static QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
    static LoopbackHttpServer::Reply ok(const QJsonObject& body) { return {200, QJsonDocument(body).toJson()}; }
};
