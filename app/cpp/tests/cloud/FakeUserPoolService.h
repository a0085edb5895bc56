/*
 * Turns AWS-style JSON calls into calls on the SRP pool and ties the two sign-in steps together by
 * the secret block. The first step stores the client's SRP_A and the whole challenge, including
 * the server's private value, under that block; the second finds them by the block the client
 * sends back. The pool does the cryptographic check, while this layer only maps JSON fields and
 * picks the reply. Requests are answered from the event loop, so the public fields must be set
 * before the request they should affect is processed.
 */
#pragma once

// The user pool's JSON API on a loopback server, in front of FakeUserPool: it answers
// InitiateAuth (USER_SRP_AUTH with a challenge, REFRESH_TOKEN_AUTH with new tokens),
// RespondToAuthChallenge (tokens when the proof checks, NotAuthorizedException otherwise) and
// GetUser (the attributes set in `userAttributes`); any other operation succeeds with "{}".
// Every request stays recorded in server().requests() for checks of method, path, headers, body.
//
// Use: FakeUserPoolService service("Pool12345", "user-sub", "password");
//      UserPoolConfig config{"us-east-1", "Pool12345", clientId, service.server().baseUrl().toStdString()};

#include "cloud/FakeUserPool.h"
#include "cloud/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

class FakeUserPoolService {
public:
    struct Tokens {
        QString accessToken = "access.token.value";
        QString idToken = "id.token.value";
        QString refreshToken = "refresh.token.value";
        int expiresIn = 3600;
    };

    FakeUserPoolService(std::string poolName, std::string username, const std::string& password)
        : pool_(std::move(poolName), std::move(username), password) {
        // The lambda keeps a bare `this`, which stays valid because the QObject member makes this
        // class neither copyable nor movable.
        server_.setResponder([this](const LoopbackHttpServer::Request& request) { return answer(request); });
    }

    LoopbackHttpServer& server() { return server_; }
    Tokens tokens;
    QJsonArray userAttributes;
    // When set, a correct proof is answered with this further challenge instead of tokens.
    QString furtherChallenge;
    // When set, the challenge parameter of this name is left out.
    QString dropChallengeParameter;

    // Public and static so that a test can pass the same error body to server().enqueue(). A
    // queued reply is sent instead of calling answer(), so queuing one for InitiateAuth stores no
    // challenge.
    static LoopbackHttpServer::Reply error(const char* type, const char* message, int status = 400) {
        return {status, QJsonDocument(QJsonObject{{"__type", type}, {"message", message}}).toJson()};
    }

private:
    static LoopbackHttpServer::Reply ok(const QJsonObject& body) { return {200, QJsonDocument(body).toJson()}; }

    QJsonObject authenticationResult(bool withRefresh) const {
        QJsonObject result{{"AccessToken", tokens.accessToken},
                           {"IdToken", tokens.idToken},
                           {"ExpiresIn", tokens.expiresIn},
                           {"TokenType", "Bearer"}};
        if (withRefresh)
            result.insert("RefreshToken", tokens.refreshToken);
        return QJsonObject{{"AuthenticationResult", result}};
    }

    // Dispatches on the suffix of X-Amz-Target alone; the text before the dot, the method and the
    // path are not compared. A body that is not JSON becomes an empty object, so each field read
    // from it is an empty string.
    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request& request) {
        const QByteArray target = request.header("X-Amz-Target");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (target.endsWith(".InitiateAuth")) {
            const QJsonObject parameters = body.value("AuthParameters").toObject();
            // Returns before a challenge is made and leaves RefreshToken out of the result. Any
            // other AuthFlow value takes the SRP path below.
            if (body.value("AuthFlow").toString() == "REFRESH_TOKEN_AUTH")
                return ok(authenticationResult(false));
            // Kept as text and not validated here: a value that is not hex still gets a challenge,
            // and acceptsClaim refuses it in the second step.
            const std::string srpA = parameters.value("SRP_A").toString().toStdString();
            FakeUserPool::Challenge challenge = pool_.challenge();
            QJsonObject challengeParameters{{"USERNAME", QString::fromStdString(challenge.username)},
                                            {"SALT", QString::fromStdString(challenge.saltHex)},
                                            {"SRP_B", QString::fromStdString(challenge.srpBHex)},
                                            {"SECRET_BLOCK", QString::fromStdString(challenge.secretBlockBase64)},
                                            {"USER_ID_FOR_SRP", QString::fromStdString(challenge.username)}};
            // Removes the key from the outgoing JSON only; the stored challenge stays complete.
            // While the field is unset no key matches and nothing is removed.
            challengeParameters.remove(dropChallengeParameter);
            // Each challenge has its own random block, so several sign-ins can be open at once.
            // Entries are not erased after use.
            challenges_[challenge.secretBlockBase64] = {srpA, challenge};
            return ok(QJsonObject{{"ChallengeName", "PASSWORD_VERIFIER"}, {"ChallengeParameters", challengeParameters}});
        }
        if (target.endsWith(".RespondToAuthChallenge")) {
            const QJsonObject responses = body.value("ChallengeResponses").toObject();
            // A missing or unknown block gets the same error as a wrong password.
            const auto found = challenges_.find(responses.value("PASSWORD_CLAIM_SECRET_BLOCK").toString().toStdString());
            if (found == challenges_.end())
                return error("NotAuthorizedException", "Incorrect username or password.");
            const auto& [srpA, challenge] = found->second;
            if (!pool_.acceptsClaim(srpA, challenge, responses.value("TIMESTAMP").toString().toStdString(),
                                    responses.value("PASSWORD_CLAIM_SIGNATURE").toString().toStdString()))
                return error("NotAuthorizedException", "Incorrect username or password.");
            if (!furtherChallenge.isEmpty())
                return ok(QJsonObject{{"ChallengeName", furtherChallenge}, {"Session", "session"}});
            return ok(authenticationResult(true));
        }
        if (target.endsWith(".GetUser"))
            return ok(QJsonObject{{"Username", QString::fromStdString(pool_.username())},
                                  {"UserAttributes", userAttributes}});
        return ok(QJsonObject{});
    }

    FakeUserPool pool_;
    LoopbackHttpServer server_;
    std::map<std::string, std::pair<std::string, FakeUserPool::Challenge>> challenges_;
};
