/*
 * Runs a real TokenProvider against loopback servers to check sign-up, password change and reset,
 * token revocation and account deletion. Each test builds an AccountFixture, optionally with a
 * stored session, queues a server reply where the default will not do, calls the provider and runs
 * the event loop until a visible effect appears. It then compares the requests sent, the messages
 * posted or withdrawn through the fixture's callbacks, and the tokens still held. Replies have to
 * be queued before the call that will use them.
 */
#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Cloud/TokenProvider.h"
#include "cloud/FakeUserPoolService.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>

namespace {

// The provider's clock is fixed at this value, so expiry does not depend on when the tests run.
constexpr qint64 kNow = 1'800'000'000;

// A complete stored session. The expiry lies 3600 past the fixed clock, so the tokens count as
// current. The token type decides the route of a deletion: 1 goes to the user pool, 2 to the user
// service.
std::unique_ptr<MemoryCredentialStore> signedInStore(int tokenType) {
    auto store = std::make_unique<MemoryCredentialStore>();
    store->write("token", "true");
    store->write("token/tokenType", QByteArray::number(tokenType));
    store->write("token/accessToken", "stored.access");
    store->write("token/idToken", "stored.id");
    store->write("token/refreshToken", "stored.refresh");
    store->write("token/expireTime", QByteArray::number(kNow + 3600));
    store->write("token/userId", "user-sub-1");
    return store;
}

// The provider is declared last and so destroyed first, while the servers and the vectors its
// callbacks write to are still alive. Those callbacks capture `this`, so a fixture must stay where
// it was constructed.
struct AccountFixture {
    FakeUserPoolService pool{"Pool12345", "user-sub-1", "right password"};
    LoopbackHttpServer userService;
    CloudSettings settings;
    std::vector<CloudMessageId> posted;
    std::vector<CloudMessageId> withdrawn;
    std::unique_ptr<TokenProvider> provider;

    // The default store is empty, which means nobody is signed in. The servers are constructed
    // before this body runs, so their addresses can be put into the settings here.
    explicit AccountFixture(std::unique_ptr<MemoryCredentialStore> store = std::make_unique<MemoryCredentialStore>()) {
        settings.userPoolName = "Pool12345";
        settings.userPoolClientId = "abcdefghijklmnopqrstuvwxyz";
        settings.userPoolEndpoint = pool.server().baseUrl().toStdString();
        settings.userServiceUrl = userService.baseUrl().toStdString();
        settings.derive();
        provider = std::make_unique<TokenProvider>(
            settings, TokenProvider::Dependencies{std::make_shared<QNetworkAccessManager>(), std::move(store),
                                                  [] { return kNow; },
                                                  [this](CloudMessageId id) { posted.push_back(id); },
                                                  [this](CloudMessageId id) { withdrawn.push_back(id); }});
    }

    // The user-pool operations in the order they were sent.
    std::vector<QByteArray> operations() {
        // The operation name is whatever follows the last dot of the target header: a value ending
        // in ".SignUp" gives "SignUp".
        std::vector<QByteArray> names;
        for (const auto& request : pool.server().requests())
            names.push_back(request.header("X-Amz-Target").split('.').last());
        return names;
    }
    // Counts requests to the user pool only; the user service is a separate server with its own
    // wait.
    bool waitForOperations(std::size_t count) { return pool.server().waitForRequests(count); }
};

} // namespace

TEST(AccountOperations, SignUpFailuresPostTheirMessageAndSignNobodyIn) {
    struct Case {
        const char* serviceError;
        // Empty means that the error must post no message at all, though the sign-up result is
        // still signalled.
        std::optional<CloudMessageId> message;
    };
    const Case cases[] = {
        {"UsernameExistsException", CloudMessageId::UserExists},
        {"InvalidPasswordException", CloudMessageId::WeakPassword},
        {"LimitExceededException", std::nullopt},
    };
    // A fresh fixture per case keeps requests and messages from one error out of the next
    // comparison.
    for (const Case& c : cases) {
        AccountFixture f;
        f.pool.server().enqueue(FakeUserPoolService::error(c.serviceError, "refused"));
        QSignalSpy result(&f.provider->userPoolClient(), &UserPoolClient::signUpResult);
        f.provider->signUp({"Ada", "Lovelace", "ada@example.test", "secret-pass-1"});
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return result.count() == 1; })) << c.serviceError;
        EXPECT_EQ(f.posted, c.message ? std::vector<CloudMessageId>{*c.message} : std::vector<CloudMessageId>{})
            << c.serviceError;
        // A lone "SignUp" shows that no sign-in was attempted after the refusal.
        EXPECT_EQ(f.operations(), std::vector<QByteArray>{"SignUp"}) << c.serviceError;
        EXPECT_TRUE(f.provider->accessToken().isEmpty()) << c.serviceError;
    }
}

TEST(AccountOperations, ASuccessfulSignUpSignsInWithTheSameCredentialsAndLogsNeither) {
    AccountFixture f;
    QSignalSpy signedIn(f.provider.get(), &TokenProvider::allTokensReceived);
    // The password is the one the fixture gave the fake pool, so the automatic sign-in that
    // follows can succeed.
    f.provider->signUp({"Ada", "Lovelace", "newcomer@example.test", "right password"});
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return signedIn.count() == 1; }));
    const auto operations = f.operations();
    // Only the first two operations are pinned by name. The sign-in continues with at least one
    // more request, whose name is left open.
    ASSERT_GE(operations.size(), 3u);
    EXPECT_EQ(operations[0], "SignUp");
    EXPECT_EQ(operations[1], "InitiateAuth");
    EXPECT_EQ(f.provider->userEmail(), "newcomer@example.test");
    EXPECT_FALSE(f.provider->idToken().isEmpty());
    const QString log = logFileText();
    EXPECT_FALSE(log.contains("newcomer@example.test"));
    EXPECT_FALSE(log.contains("right password"));
}

TEST(AccountOperations, APasswordChangeEndsWithAGlobalSignOut) {
    AccountFixture f(signedInStore(1));
    QSignalSpy changed(f.provider.get(), &TokenProvider::passwordChanged);
    // This signal also fires when the tokens are cleared, as the empty access token below
    // confirms. It marks the end of the whole sequence, so waiting for it covers both requests.
    QSignalSpy cleared(f.provider.get(), &TokenProvider::allTokensReceived);
    f.provider->changePassword("old", "new");
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return cleared.count() == 1; }));
    EXPECT_EQ(f.operations(), (std::vector<QByteArray>{"ChangePassword", "GlobalSignOut"}));
    const QJsonObject change = QJsonDocument::fromJson(f.pool.server().requests()[0].body).object();
    EXPECT_EQ(change.value("AccessToken").toString(), "stored.access");
    EXPECT_EQ(changed.count(), 1);
    // Success withdraws an earlier connection message as well as posting its own.
    EXPECT_EQ(f.withdrawn, std::vector<CloudMessageId>{CloudMessageId::ConnectionUnsuccessful});
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::PasswordChanged});
    EXPECT_TRUE(f.provider->accessToken().isEmpty());

    // With a wrong old password the user gets a message but stays signed in with the stored token.
    AccountFixture wrong(signedInStore(1));
    wrong.pool.server().enqueue(FakeUserPoolService::error("NotAuthorizedException", "Incorrect password"));
    wrong.provider->changePassword("bad", "new");
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return !wrong.posted.empty(); }));
    EXPECT_EQ(wrong.posted, std::vector<CloudMessageId>{CloudMessageId::IncorrectPassword});
    EXPECT_EQ(wrong.provider->accessToken(), "stored.access");
}

TEST(AccountOperations, PasswordResetStepsPostTheirMessages) {
    struct Case {
        const char* name;
        // Chooses the step under test: false requests a code, true submits the code with a new
        // password.
        bool confirm;
        const char* serviceError; // nullptr: success
        CloudMessageId message;
    };
    const Case cases[] = {
        {"code sent", false, nullptr, CloudMessageId::CodeSentToEmail},
        {"unknown address", false, "UserNotFoundException", CloudMessageId::IncorrectEmail},
        {"other reset error", false, "LimitExceededException", CloudMessageId::ConnectionUnsuccessful},
        {"confirmed", true, nullptr, CloudMessageId::PasswordChanged},
        {"wrong code", true, "CodeMismatchException", CloudMessageId::CodeDoesNotMatch},
        {"other confirm error", true, "ExpiredCodeException", CloudMessageId::ConnectionUnsuccessful},
    };
    for (const Case& c : cases) {
        AccountFixture f;
        QSignalSpy codeSent(f.provider.get(), &TokenProvider::resetPasswordCodeSentToEmail);
        QSignalSpy changed(f.provider.get(), &TokenProvider::passwordChanged);
        if (c.serviceError)
            f.pool.server().enqueue(FakeUserPoolService::error(c.serviceError, "refused"));
        if (c.confirm)
            f.provider->confirmResetPassword("ada@example.test", "123456", "new password");
        else
            f.provider->resetPassword("ada@example.test");
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return !f.posted.empty(); })) << c.name;
        EXPECT_EQ(f.posted, std::vector<CloudMessageId>{c.message}) << c.name;
        // Each signal belongs to one step and fires only on success. "code sent" expects codeSent
        // 1, changed 0 and one withdrawal; "wrong code" expects 0, 0 and none.
        const bool success = c.serviceError == nullptr;
        EXPECT_EQ(codeSent.count(), success && !c.confirm ? 1 : 0) << c.name;
        EXPECT_EQ(changed.count(), success && c.confirm ? 1 : 0) << c.name;
        EXPECT_EQ(f.withdrawn.size(), success ? 1u : 0u) << c.name;
        EXPECT_FALSE(logFileText().contains("123456")) << c.name;
    }
}

TEST(AccountOperations, RevocationKeepsTheSession) {
    AccountFixture f(signedInStore(1));
    f.provider->revokeToken();
    // This test has no message or signal to wait for, so it waits for the request to reach the
    // server and then handles the events already pending.
    ASSERT_TRUE(f.waitForOperations(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.operations(), std::vector<QByteArray>{"RevokeToken"});
    EXPECT_EQ(QJsonDocument::fromJson(f.pool.server().requests()[0].body).object().value("Token").toString(),
              "stored.refresh");
    // Revoking sends the refresh token to the pool but leaves the local copy in place.
    EXPECT_EQ(f.provider->refreshToken(), "stored.refresh");
}

TEST(AccountOperations, DeletionGoesThroughThePoolOrTheUserServiceByTokenType) {
    {
        AccountFixture aws(signedInStore(1));
        aws.provider->deleteUser();
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return !aws.posted.empty(); }));
        EXPECT_EQ(aws.operations(), std::vector<QByteArray>{"DeleteUser"});
        EXPECT_EQ(aws.posted, std::vector<CloudMessageId>{CloudMessageId::AccountWillBeDeleted});
        // A successful deletion also ends the local session.
        EXPECT_TRUE(aws.provider->idToken().isEmpty());
        EXPECT_TRUE(aws.userService.requests().empty());
    }
    {
        AccountFixture oauth(signedInStore(2));
        // The user service needs its reply queued explicitly, while the pool answered the deletion
        // above without one.
        oauth.userService.enqueue({200, "{}"});
        oauth.provider->deleteUser();
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return !oauth.posted.empty(); }));
        ASSERT_EQ(oauth.userService.requests().size(), 1u);
        const auto& request = oauth.userService.requests()[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/request-user-deletion");
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("X-Client-Name"), "varnock_windows");
        EXPECT_EQ(request.header("X-Client-Version"), "1.8.2");
        EXPECT_EQ(request.header("Accept"), "application/json");
        // The user service is given the ID token, not the access token.
        EXPECT_EQ(request.header("Authorization"), "Bearer stored.id");
        EXPECT_EQ(oauth.posted, std::vector<CloudMessageId>{CloudMessageId::AccountWillBeDeleted});
        EXPECT_TRUE(oauth.provider->idToken().isEmpty());
        EXPECT_TRUE(oauth.operations().empty());
    }
    {
        AccountFixture failing(signedInStore(2));
        failing.userService.enqueue({500, "{}"});
        QSignalSpy cleared(failing.provider.get(), &TokenProvider::allTokensReceived);
        failing.provider->deleteUser();
        ASSERT_TRUE(failing.userService.waitForRequests(1));
        // The request's arrival does not show that the provider has handled the 500 reply. The log
        // line does, so the token checks wait for it.
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return logFileText().contains("Account deletion failed"); }));
        EXPECT_EQ(failing.provider->idToken(), "stored.id");
        EXPECT_EQ(cleared.count(), 0);
    }
    {
        // With an empty store there is no account to delete, and neither server may be contacted.
        AccountFixture nobody;
        nobody.provider->deleteUser();
        QCoreApplication::processEvents();
        EXPECT_TRUE(nobody.userService.requests().empty());
        EXPECT_TRUE(nobody.operations().empty());
    }
}
