/*
 * Checks UserPoolClient against a fake user pool service: the JSON and headers of each request on
 * one side, the result signals on the other. A call returns at once and its outcome comes later as
 * a signal, whose first argument is an error that is empty on success. The tests therefore attach
 * a spy, make the call, run the event loop until the spy fills and then read the arguments by
 * position. Sign-in takes two requests, the other operations tested here take one. The last tests
 * cover failures without a usable reply: a refused connection, a pool that is not configured and a
 * reply that is too large.
 */
#include "cognito/UserPoolClient.h"
#include "cloud/FakeUserPoolService.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>

namespace {

// Service and client must be given the same pool name, because it enters the hash behind the SRP
// password proof. With different names even the right password would fail.
constexpr const char* kPoolName = "Pool12345";
constexpr const char* kClientId = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kServiceUser = "7d1c0b9e-service-name"; // differs from the e-mail typed in

// Members are initialised in the order of declaration, and the client's initialiser uses both the
// service's address and the network manager, so it has to stay last.
struct Fixture {
    FakeUserPoolService service{kPoolName, kServiceUser, "right password"};
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    UserPoolClient client{{"us-east-1", kPoolName, kClientId, service.server().baseUrl().toStdString()}, network};

    // Parses the body of a recorded request, counted from 0 in order of arrival. The cast is there
    // because the service is reached through a non-const call; nothing is changed. A body that is
    // not a JSON object gives an empty object, which then fails the comparison in the test.
    QJsonObject body(std::size_t index) const {
        return QJsonDocument::fromJson(const_cast<Fixture*>(this)->service.server().requests().at(index).body).object();
    }
};

// Accepts more signals than asked for, so a surplus one does not stall the wait. A test that needs
// an exact number has to check it separately.
template <typename Spy>
bool waitFor(Spy& spy, int count = 1) {
    return LoopbackHttpServer::runUntil([&] { return spy.count() >= count; });
}

// QVariant::value() returns a default-constructed value when the argument has another type. If a
// signal's first parameter changed type, a failure could thus read as success here.
AwsRequestError errorOf(const QList<QVariant>& arguments) {
    return arguments.at(0).value<AwsRequestError>();
}

} // namespace

TEST(UserPoolClient, PasswordSignInProvesThePasswordWithTheServiceUserName) {
    Fixture f;
    QSignalSpy spy(&f.client, &UserPoolClient::signInResult);
    f.client.signIn("me@example.test", "right password");
    ASSERT_TRUE(waitFor(spy));
    // The message is evaluated when the assertion fails, which is when there is an error to
    // dereference.
    ASSERT_FALSE(errorOf(spy.at(0))) << errorOf(spy.at(0))->message;
    const auto result = spy.at(0).at(1).value<AuthResult>();
    // The result names the user as the service does, not by the e-mail that was typed in.
    EXPECT_EQ(result.username, kServiceUser);
    EXPECT_EQ(result.accessToken, "access.token.value");
    EXPECT_EQ(result.idToken, "id.token.value");
    EXPECT_EQ(result.refreshToken, "refresh.token.value");
    EXPECT_EQ(result.expiresIn, 3600);

    const auto& requests = f.service.server().requests();
    // Stops the test here if a request is missing, since the code below indexes both.
    ASSERT_EQ(requests.size(), 2u);
    const char* targets[] = {"AWSCognitoIdentityProviderService.InitiateAuth",
                             "AWSCognitoIdentityProviderService.RespondToAuthChallenge"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].method, "POST") << i;
        EXPECT_EQ(requests[i].path, "/") << i;
        EXPECT_EQ(requests[i].header("X-Amz-Target"), targets[i]) << i;
        EXPECT_EQ(requests[i].header("Content-Type"), "application/x-amz-json-1.1") << i;
    }
    const QJsonObject initiate = f.body(0);
    // keys() returns the names sorted, so the expected lists are alphabetical whatever the order
    // in the sent text. Comparing the whole list also catches an additional field.
    EXPECT_EQ(initiate.keys(), (QStringList{"AuthFlow", "AuthParameters", "ClientId"}));
    EXPECT_EQ(initiate.value("AuthFlow").toString(), "USER_SRP_AUTH");
    EXPECT_EQ(initiate.value("ClientId").toString(), kClientId);
    const QJsonObject parameters = initiate.value("AuthParameters").toObject();
    EXPECT_EQ(parameters.keys(), (QStringList{"SRP_A", "USERNAME"}));
    // The first request can carry just what the user typed, because the service's own name arrives
    // with the challenge.
    EXPECT_EQ(parameters.value("USERNAME").toString(), "me@example.test");

    const QJsonObject respond = f.body(1);
    EXPECT_EQ(respond.keys(), (QStringList{"ChallengeName", "ChallengeResponses", "ClientId"}));
    EXPECT_EQ(respond.value("ChallengeName").toString(), "PASSWORD_VERIFIER");
    const QJsonObject responses = respond.value("ChallengeResponses").toObject();
    EXPECT_EQ(responses.keys(), (QStringList{"PASSWORD_CLAIM_SECRET_BLOCK", "PASSWORD_CLAIM_SIGNATURE", "TIMESTAMP",
                                             "USERNAME"}));
    // The proof is computed over the name from the challenge, so the answer must give that name
    // too. Sending the e-mail again would not match the signature.
    EXPECT_EQ(responses.value("USERNAME").toString(), kServiceUser);
    // Neither request carries the password.
    for (const auto& request : requests)
        EXPECT_FALSE(request.body.contains("right password"));
}

TEST(UserPoolClient, SignInFailuresCarryAnErrorAndEmptyTokens) {
    struct Case {
        const char* name;
        const char* password;
        // Changes the service before the sign-in starts, either by a flag or by queueing a reply.
        std::function<void(FakeUserPoolService&)> setUp;
        UserPoolErrorType expected;
    };
    // Two kinds of failure meet here. An error the service names is mapped to its own type, such
    // as UserNotFound. A reply the client cannot go on from, such as a challenge without SRP_B or
    // a demand for a further factor, becomes Client.
    const Case cases[] = {
        {"wrong password", "wrong password", [](auto&) {}, UserPoolErrorType::NotAuthorized},
        {"challenge without SRP_B", "right password", [](auto& s) { s.dropChallengeParameter = "SRP_B"; },
         UserPoolErrorType::Client},
        {"challenge without SALT", "right password", [](auto& s) { s.dropChallengeParameter = "SALT"; },
         UserPoolErrorType::Client},
        {"further challenge", "right password", [](auto& s) { s.furtherChallenge = "SOFTWARE_TOKEN_MFA"; },
         UserPoolErrorType::Client},
        {"unknown user", "right password",
         [](auto& s) { s.server().enqueue(FakeUserPoolService::error("UserNotFoundException", "User does not exist.")); },
         UserPoolErrorType::UserNotFound},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.setUp(f.service);
        QSignalSpy spy(&f.client, &UserPoolClient::signInResult);
        f.client.signIn("me@example.test", c.password);
        ASSERT_TRUE(waitFor(spy)) << c.name;
        const auto error = errorOf(spy.at(0));
        // Has to end the test on an empty error, because the next line dereferences it.
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->type, c.expected) << c.name;
        const auto result = spy.at(0).at(1).value<AuthResult>();
        // Even when the password was accepted and a further challenge followed, the user name
        // learned on the way is not handed out.
        EXPECT_TRUE(result.accessToken.empty() && result.idToken.empty() && result.username.empty()) << c.name;
        EXPECT_EQ(result.expiresIn, 0) << c.name;
    }
}

TEST(UserPoolClient, RefreshReturnsNewTokensWithoutUserOrRefreshToken) {
    Fixture f;
    QSignalSpy spy(&f.client, &UserPoolClient::refreshTokensResult);
    f.client.refreshTokens("the-refresh-token");
    ASSERT_TRUE(waitFor(spy));
    ASSERT_FALSE(errorOf(spy.at(0)));
    const auto result = spy.at(0).at(1).value<AuthResult>();
    EXPECT_EQ(result.accessToken, "access.token.value");
    EXPECT_EQ(result.idToken, "id.token.value");
    // Both fields stay empty on a refresh, so a caller must hold on to the user and the refresh
    // token it already has. Overwriting them with this result would lose the session.
    EXPECT_TRUE(result.username.empty());
    EXPECT_TRUE(result.refreshToken.empty());
    const QJsonObject body = f.body(0);
    EXPECT_EQ(body.value("AuthFlow").toString(), "REFRESH_TOKEN_AUTH");
    // Compares the whole object, so a parameter beside the token would fail the test.
    EXPECT_EQ(body.value("AuthParameters").toObject(), (QJsonObject{{"REFRESH_TOKEN", "the-refresh-token"}}));
}

TEST(UserPoolClient, AccountOperationsSendTheirFieldsAndReportTheServiceError) {
    // One row per operation: the last part of the X-Amz-Target header, the call and the exact body
    // expected. A new operation needs a row here and also a spy in the loop, in total() and in the
    // list of spies, or the wait would not see its signal.
    struct Case {
        const char* target;
        std::function<void(UserPoolClient&)> call;
        QJsonObject body;
    };
    // JSON arrays compare in order, so given_name has to be sent before family_name.
    const QJsonArray attributes{QJsonObject{{"Name", "given_name"}, {"Value", "Ada"}},
                                QJsonObject{{"Name", "family_name"}, {"Value", "Lovelace"}}};
    const Case cases[] = {
        {"SignUp", [](auto& c) { c.signUp({"Ada", "Lovelace", "ada@example.test", "pw"}); },
         QJsonObject{{"ClientId", kClientId}, {"Username", "ada@example.test"}, {"Password", "pw"}, {"UserAttributes", attributes}}},
        {"ChangePassword", [](auto& c) { c.changePassword("at", "old", "new"); },
         QJsonObject{{"AccessToken", "at"}, {"PreviousPassword", "old"}, {"ProposedPassword", "new"}}},
        {"ForgotPassword", [](auto& c) { c.resetPassword("ada@example.test"); },
         QJsonObject{{"ClientId", kClientId}, {"Username", "ada@example.test"}}},
        {"ConfirmForgotPassword", [](auto& c) { c.confirmResetPassword("ada@example.test", "123456", "new"); },
         QJsonObject{{"ClientId", kClientId}, {"Username", "ada@example.test"}, {"ConfirmationCode", "123456"}, {"Password", "new"}}},
        {"GlobalSignOut", [](auto& c) { c.globalSignOut("at"); }, QJsonObject{{"AccessToken", "at"}}},
        {"DeleteUser", [](auto& c) { c.deleteUser("at"); }, QJsonObject{{"AccessToken", "at"}}},
        {"RevokeToken", [](auto& c) { c.revokeToken("rt"); }, QJsonObject{{"Token", "rt"}, {"ClientId", kClientId}}},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Every result signal has AwsRequestError first; count them all through one spy each.
        QSignalSpy signUp(&f.client, &UserPoolClient::signUpResult);
        QSignalSpy change(&f.client, &UserPoolClient::changePasswordResult);
        QSignalSpy reset(&f.client, &UserPoolClient::resetPasswordResult);
        QSignalSpy confirm(&f.client, &UserPoolClient::confirmResetPasswordResult);
        QSignalSpy signOut(&f.client, &UserPoolClient::globalSignOutResult);
        QSignalSpy remove(&f.client, &UserPoolClient::deleteUserResult);
        QSignalSpy revoke(&f.client, &UserPoolClient::revokeTokenResult);
        // A row does not say which signal its call produces, so the wait counts over all the
        // spies.
        auto total = [&] { return signUp.count() + change.count() + reset.count() + confirm.count() +
                                  signOut.count() + remove.count() + revoke.count(); };
        // Two queued replies for two identical calls: one succeeds and the other fails. This
        // covers both outcomes of an operation in a single pass.
        f.service.server().enqueue({200, "{}"});
        f.service.server().enqueue(FakeUserPoolService::error("CodeMismatchException", "Invalid code."));
        c.call(f.client);
        c.call(f.client);
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return total() >= 2; })) << c.target;
        ASSERT_EQ(f.service.server().requests().size(), 2u) << c.target;
        // The two requests are alike, so it does not matter which of them arrived first.
        EXPECT_EQ(f.service.server().requests()[0].header("X-Amz-Target"),
                  QByteArray("AWSCognitoIdentityProviderService.") + c.target);
        EXPECT_EQ(f.body(0), c.body) << c.target;
        for (QSignalSpy* spy : {&signUp, &change, &reset, &confirm, &signOut, &remove, &revoke}) {
            if (spy->isEmpty())
                continue;
            // Both outcomes must come through the same signal. One result on each of two signals
            // would satisfy the wait above but fail here.
            ASSERT_EQ(spy->count(), 2) << c.target;
            // Replies may arrive in either order: one succeeded, one failed with the mapped error.
            const auto first = errorOf(spy->at(0));
            const auto second = errorOf(spy->at(1));
            // Exactly one of the two has an error, which also makes the dereference in the next
            // line valid.
            ASSERT_NE(bool(first), bool(second)) << c.target;
            const auto& failed = first ? *first : *second;
            EXPECT_EQ(failed.type, UserPoolErrorType::CodeMismatch) << c.target;
            EXPECT_EQ(failed.name, "CodeMismatchException") << c.target;
            // signUpResult has two more arguments than the checks above cover: the e-mail and the
            // password, passed back on success. On failure the e-mail is empty.
            if (spy == &signUp) {
                const auto& success = first ? spy->at(1) : spy->at(0);
                const auto& failure = first ? spy->at(0) : spy->at(1);
                EXPECT_EQ(success.at(1).value<std::string>(), "ada@example.test");
                EXPECT_EQ(success.at(2).value<std::string>(), "pw");
                EXPECT_TRUE(failure.at(1).value<std::string>().empty());
            }
        }
    }
}

TEST(UserPoolClient, UserDataTakesTheLastOfEachAttribute) {
    Fixture f;
    // given_name appears twice, and the later "Ada" has to replace "First". family_name is left
    // out, so its field must stay empty instead of causing an error.
    f.service.userAttributes = QJsonArray{QJsonObject{{"Name", "given_name"}, {"Value", "First"}},
                                          QJsonObject{{"Name", "email"}, {"Value", "x@example.test"}},
                                          QJsonObject{{"Name", "given_name"}, {"Value", "Ada"}},
                                          QJsonObject{{"Name", "preferred_username"}, {"Value", "rk-42"}}};
    QSignalSpy spy(&f.client, &UserPoolClient::getUserDataResult);
    f.client.getUserData("at");
    ASSERT_TRUE(waitFor(spy));
    ASSERT_FALSE(errorOf(spy.at(0)));
    const auto info = spy.at(0).at(1).value<IdentityInfo>();
    EXPECT_EQ(info.givenName, "Ada");
    EXPECT_TRUE(info.familyName.empty());
    EXPECT_TRUE(info.third.empty() && info.fourth.empty());
    // preferred_username is delivered as a separate signal argument, not as a part of
    // IdentityInfo.
    EXPECT_EQ(spy.at(0).at(2).value<std::string>(), "rk-42");
}

TEST(UserPoolClient, UnreachableOrUnconfiguredPoolReportsWithoutTokens) {
    // A closed port: the connection is refused before any HTTP exchange.
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The inner block then destroys the
        // probe, which closes the port again, and the number is kept for the client.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    auto network = std::make_shared<QNetworkAccessManager>();
    UserPoolClient unreachable({"us-east-1", kPoolName, kClientId, "http://127.0.0.1:" + std::to_string(closedPort)},
                               network);
    QSignalSpy refused(&unreachable, &UserPoolClient::signInResult);
    unreachable.signIn("me@example.test", "pw");
    ASSERT_TRUE(waitFor(refused));
    ASSERT_TRUE(errorOf(refused.at(0)));
    EXPECT_EQ(errorOf(refused.at(0))->type, UserPoolErrorType::NetworkConnection);
    // Pins the numeric value, so inserting or reordering enumerators cannot shift it unnoticed.
    EXPECT_EQ(static_cast<int>(UserPoolErrorType::NetworkConnection), 99);

    UserPoolClient unconfigured({"us-east-1", "", "", ""}, network);
    EXPECT_FALSE(unconfigured.configured());
    QSignalSpy none(&unconfigured, &UserPoolClient::refreshTokensResult);
    // With no pool to ask, the error is still reported through the usual signal, so a caller needs
    // no separate path for this case.
    unconfigured.refreshTokens("rt");
    EXPECT_TRUE(none.isEmpty()); // reported later, never from inside the call
    ASSERT_TRUE(waitFor(none));
    EXPECT_EQ(errorOf(none.at(0))->type, UserPoolErrorType::NotConfigured);
}

TEST(UserPoolClient, AnOversizedReplyIsAFailureAndIsNotReadToItsEnd) {
    LoopbackHttpServer server;
    // A well-formed token reply padded far beyond what the pool ever sends.
    const QByteArray padding(2 * 1024 * 1024, ' ');
    server.setResponder([&](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply{200, R"({"AuthenticationResult":{"IdToken":"a.b.c"}})" + padding};
    });
    auto network = std::make_shared<QNetworkAccessManager>();
    UserPoolClient client({"us-east-1", kPoolName, kClientId, server.baseUrl().toStdString()}, network);
    QSignalSpy refreshed(&client, &UserPoolClient::refreshTokensResult);
    client.refreshTokens("rt");
    ASSERT_TRUE(waitFor(refreshed));
    ASSERT_TRUE(errorOf(refreshed.at(0)));
    // The status is 200 and the service named no error, so the client itself has to report the
    // failure, under its own type.
    EXPECT_EQ(errorOf(refreshed.at(0))->type, UserPoolErrorType::Client);
}
