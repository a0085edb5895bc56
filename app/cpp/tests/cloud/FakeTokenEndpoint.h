#pragma once

// The hosted sign-in server's token endpoint on a loopback server. It answers
// POST /oauth2/token: grant_type=authorization_code when the code is `code` and the PKCE
// verifier hashes to `codeChallenge` (when one is set), grant_type=refresh_token when the token
// is `refreshToken`; everything else gets {"error":"invalid_grant"}. Tokens are unsigned JWTs
// whose claims come from `claims` (aud, iss, exp, sub, names, e-mail).
//
// Use: FakeTokenEndpoint endpoint; settings.signInServerUrl = endpoint.server().baseUrl();
//      endpoint.claims["aud"] = clientId; ... then inspect endpoint.server().requests().

#include "cloud/LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

class FakeTokenEndpoint {
public:
    FakeTokenEndpoint() {
        server_.setResponder([this](const LoopbackHttpServer::Request& request) { return answer(request); });
    }

    LoopbackHttpServer& server() { return server_; }
    QString code = "the-code";
    QByteArray codeChallenge; // base64url SHA-256 of the expected verifier; empty: not checked
    QString refreshToken = "oauth.refresh";
    QJsonObject claims;

    static QByteArray jwt(const QJsonObject& payload) {
        const auto part = [](const QByteArray& data) {
            return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        return part(R"({"alg":"none"})") + '.' + part(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + '.' +
               part("signature");
    }

private:
    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request& request) {
        const QUrlQuery form(QString::fromLatin1(request.body));
        const QString grant = form.queryItemValue("grant_type");
        bool granted = false;
        if (request.path == "/oauth2/token" && grant == "authorization_code") {
            const QByteArray verifier = form.queryItemValue("code_verifier").toLatin1();
            const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            granted = form.queryItemValue("code", QUrl::FullyDecoded) == code &&
                      (codeChallenge.isEmpty() || challenge == codeChallenge);
        } else if (request.path == "/oauth2/token" && grant == "refresh_token") {
            granted = form.queryItemValue("refresh_token", QUrl::FullyDecoded) == refreshToken;
        }
        if (!granted)
            return {400, R"({"error":"invalid_grant"})"};
        // Keys deliberately not in the order "id_token", "access_token", ...: the reply is JSON.
        QJsonObject reply{{"access_token", QString::fromLatin1(jwt({{"token_use", "access"}}))},
                          {"id_token", QString::fromLatin1(jwt(claims))},
                          {"expires_in", 3600},
                          {"token_type", "Bearer"}};
        if (grant == "authorization_code")
            reply.insert("refresh_token", refreshToken);
        return {200, QJsonDocument(reply).toJson()};
    }

    LoopbackHttpServer server_;
};
