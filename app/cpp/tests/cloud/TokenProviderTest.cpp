/*
 * Drives a TokenProvider through password sign-in, timed refresh, restored sessions, clearing and
 * hosted OAuth sign-in, against fake servers on the loopback interface. Two fixtures wire the
 * provider to an in-memory credential store and to a clock that reads a fixture field, so expiry
 * times can be checked to the second without waiting. Replies arrive through the Qt event loop, so
 * a test creates its spies, starts an operation and then runs the loop until a signal or condition
 * appears. Afterwards it compares three views of the same state: the provider's getters, the
 * entries in the store and the requests the fake server recorded.
 */
#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Cloud/TokenProvider.h"
#include "cloud/FakeTokenEndpoint.h"
#include "cloud/FakeUserPoolService.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

constexpr qint64 kNow = 1'800'000'000; // past 2038 in 32 bits' terms: times stay 64-bit

// The lambdas handed to the provider capture this, so a Fixture must stay at one address once
// build() has run. The provider is declared last and so destroyed first, while the clock, the
// message list and the service it refers to still exist.
struct Fixture {
    FakeUserPoolService service{"Pool12345", "user-sub-1", "right password"};
    // Null until build() has run, and dangling once the provider is gone.
    MemoryCredentialStore* store = nullptr; // owned by the provider
    qint64 now = kNow;
    std::vector<CloudMessageId> posted;
    std::unique_ptr<TokenProvider> provider;

    CloudSettings settings() {
        CloudSettings s;
        s.userPoolName = "Pool12345";
        s.userPoolClientId = "abcdefghijklmnopqrstuvwxyz";
        s.userPoolEndpoint = service.server().baseUrl().toStdString();
        // Comes after the fields are filled in, so that whatever it computes is based on the fake
        // server's address and not on empty values.
        s.derive();
        return s;
    }

    // Kept apart from construction so that a test can first prepare the service or the store: a
    // provider built on a stored session acts on it at once. Without custom settings the ones from
    // settings() are used.
    void build(std::unique_ptr<MemoryCredentialStore> initial = std::make_unique<MemoryCredentialStore>(),
               std::optional<CloudSettings> custom = std::nullopt) {
        // Must precede the move below, which leaves initial null.
        store = initial.get();
        provider = std::make_unique<TokenProvider>(
            custom ? *custom : settings(),
            TokenProvider::Dependencies{std::make_shared<QNetworkAccessManager>(), std::move(initial),
                                        [this] { return now; },
                                        [this](CloudMessageId id) { posted.push_back(id); }, {}});
    }

    // The marker makes a missing entry differ from one stored as an empty value, and it shows up
    // readably in a failed comparison.
    QByteArray stored(const char* key) const { return store->read(key).value_or("<absent>"); }
};

// Writes the entries an earlier password sign-in would have left behind. The "old." values differ
// from those the fake service issues, so a test can tell a kept token from a replaced one.
// expireTime is in seconds since the epoch, stored as decimal text: kNow + 600 becomes
// "1800000600".
std::unique_ptr<MemoryCredentialStore> signedInStore(qint64 expireTime) {
    auto store = std::make_unique<MemoryCredentialStore>();
    store->write("token", "true");
    store->write("token/tokenType", "1");
    store->write("token/accessToken", "old.access");
    store->write("token/idToken", "old.id");
    store->write("token/refreshToken", "old.refresh");
    store->write("token/expireTime", QByteArray::number(expireTime));
    store->write("token/userId", "user-sub-1");
    return store;
}

} // namespace

TEST(TokenProvider, PasswordSignInTakesTokensSchedulesRefreshAndStoresTheState) {
    Fixture f;
    f.service.userAttributes = QJsonArray{QJsonObject{{"Name", "given_name"}, {"Value", "Ada"}},
                                          QJsonObject{{"Name", "family_name"}, {"Value", "Lovelace"}}};
    f.build();
    // One list shared by four signals records their relative order, which separate spies could not
    // show. It also catches a signal that is sent twice.
    std::vector<std::string> order;
    QObject::connect(f.provider.get(), &TokenProvider::idTokenChanged, [&] { order.push_back("id"); });
    QObject::connect(f.provider.get(), &TokenProvider::accessTokenChanged, [&] { order.push_back("access"); });
    QObject::connect(f.provider.get(), &TokenProvider::refreshTokenChanged, [&] { order.push_back("refresh"); });
    QObject::connect(f.provider.get(), &TokenProvider::allTokensReceived, [&] { order.push_back("all"); });
    QSignalSpy userData(f.provider.get(), &TokenProvider::userDataUpdated);

    f.provider->authenticate("me@example.test", "right password");
    // The user data is fetched with the new tokens and arrives after them, so waiting for it
    // covers the token signals as well.
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return userData.count() == 1; }));
    EXPECT_EQ(order, (std::vector<std::string>{"id", "access", "refresh", "all"}));
    EXPECT_EQ(f.provider->tokenType(), static_cast<int>(TokenType::Aws));
    EXPECT_EQ(f.provider->userId(), "user-sub-1");
    EXPECT_EQ(f.provider->idToken(), "id.token.value");
    EXPECT_EQ(f.provider->refreshToken(), "refresh.token.value");
    EXPECT_EQ(f.provider->expireTime().toSecsSinceEpoch(), kNow + 3600);
    // The timers are set in milliseconds from the remaining lifetime: 3600 s gives 900 s for a
    // quarter, 1800 s for half and 3600 s for the whole.
    EXPECT_EQ(f.provider->quarterLifeTimer().interval(), 900'000);
    EXPECT_EQ(f.provider->halfLifeTimer().interval(), 1'800'000);
    EXPECT_EQ(f.provider->expiryTimer().interval(), 3'600'000);
    EXPECT_TRUE(f.provider->expiryTimer().isActive());
    EXPECT_EQ(f.provider->userGivenName(), "Ada");
    EXPECT_EQ(f.stored("token"), "true");
    EXPECT_EQ(f.stored("token/accessToken"), "access.token.value");
    EXPECT_EQ(f.stored("token/expireTime"), QByteArray::number(kNow + 3600));
    EXPECT_EQ(f.stored("token/userFamilyName"), "Lovelace");
    // The attributes set above contain no e-mail, so this value is the name typed at sign-in.
    EXPECT_EQ(f.stored("token/userEmail"), "me@example.test");
    EXPECT_TRUE(f.posted.empty());
}

TEST(TokenProvider, FailedSignInPostsItsMessageAndKeepsTheState) {
    struct Case {
        const char* name;
        const char* password;
        // Runs before the provider exists, and may queue a reply that the service gives in place
        // of its normal answer.
        std::function<void(FakeUserPoolService&)> setUp;
        CloudMessageId message;
    };
    // The lockout case uses the right password, so the queued reply alone causes the failure. Its
    // text about exceeded attempts has to lead to AccountLockout, while a plain wrong password
    // leads to SignInFailed.
    const Case cases[] = {
        {"wrong password", "wrong", [](auto&) {}, CloudMessageId::SignInFailed},
        {"locked out", "right password",
         [](auto& s) { s.server().enqueue(FakeUserPoolService::error("NotAuthorizedException", "Password attempts exceeded")); },
         CloudMessageId::AccountLockout},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps the posted messages apart; the comparison below
        // expects exactly one.
        Fixture f;
        c.setUp(f.service);
        f.build();
        QSignalSpy failed(f.provider.get(), &TokenProvider::loginFailed);
        f.provider->authenticate("me@example.test", c.password);
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return failed.count() == 1; })) << c.name;
        EXPECT_EQ(f.posted, std::vector<CloudMessageId>{c.message}) << c.name;
        // Type 0 is the signed-out state.
        EXPECT_EQ(f.provider->tokenType(), 0) << c.name;
        EXPECT_TRUE(f.provider->accessToken().isEmpty()) << c.name;
        EXPECT_FALSE(f.store->read("token")) << c.name;
    }
}

TEST(TokenProvider, UnconfiguredPoolSendsNothingAndReportsTheConnectionMessage) {
    Fixture f;
    // Default settings name no pool and no endpoint, so the failure has to come from the
    // provider's side; the empty request list below confirms that nothing reached the server.
    f.build(std::make_unique<MemoryCredentialStore>(), CloudSettings{});
    QSignalSpy failed(f.provider.get(), &TokenProvider::loginFailed);
    f.provider->authenticate("me@example.test", "pw");
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::ConnectionUnsuccessful});
    EXPECT_TRUE(f.service.server().requests().empty());
}

TEST(TokenProvider, TimedRefreshKeepsTheRefreshTokenAndAFailedFinalOneSignsOut) {
    Fixture f;
    f.build(signedInStore(kNow + 600));
    // The interval follows from what is left of the lifetime, not from the full hour: 600 s / 4 =
    // 150 s = 150,000 ms.
    EXPECT_EQ(f.provider->quarterLifeTimer().interval(), 150'000); // restored and still valid
    EXPECT_TRUE(f.service.server().requests().empty());

    QSignalSpy refreshed(f.provider.get(), &TokenProvider::allTokensReceived);
    QSignalSpy refreshChanged(f.provider.get(), &TokenProvider::refreshTokenChanged);
    // Moves the clock to the moment the quarter-life timer would fire. The real timer has not run,
    // so the slot is invoked directly.
    f.now += 150;
    // The slot is looked up by its name at run time. Renaming it still compiles, and the assertion
    // is what reports the mismatch.
    ASSERT_TRUE(QMetaObject::invokeMethod(f.provider.get(), "onRefreshTimeout"));
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return refreshed.count() == 1; }));
    EXPECT_EQ(f.provider->accessToken(), "access.token.value");
    // The reply to a refresh carries no refresh token, so the old one has to survive, and no
    // change is signalled for it.
    EXPECT_EQ(f.provider->refreshToken(), "old.refresh");
    EXPECT_EQ(refreshChanged.count(), 0);
    // The new lifetime counts from the moment of the refresh, 150 s after kNow, not from the old
    // expiry time.
    EXPECT_EQ(f.provider->expireTime().toSecsSinceEpoch(), kNow + 150 + 3600);
    const QJsonObject body = QJsonDocument::fromJson(f.service.server().requests().at(0).body).object();
    EXPECT_EQ(body.value("AuthParameters").toObject().value("REFRESH_TOKEN").toString(), "old.refresh");
    EXPECT_TRUE(logFileText().contains("Tokens have been successfully refresed."));

    // Queued after the first refresh has finished, so that it answers the final one.
    f.service.server().enqueue(FakeUserPoolService::error("NotAuthorizedException", "Refresh Token has expired"));
    ASSERT_TRUE(QMetaObject::invokeMethod(f.provider.get(), "onFinalRefreshTimeout"));
    // allTokensReceived is also sent when the tokens are cleared, so a second count here means the
    // sign-out is done, not that new tokens came.
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return refreshed.count() == 2; }));
    EXPECT_EQ(f.provider->tokenType(), 0);
    EXPECT_TRUE(f.provider->refreshToken().isEmpty());
    EXPECT_FALSE(f.store->read("token"));
    EXPECT_FALSE(f.store->read("token/refreshToken"));
    // Timers left running after a sign-out would start a refresh with no refresh token.
    EXPECT_FALSE(f.provider->quarterLifeTimer().isActive());
    EXPECT_FALSE(f.provider->expiryTimer().isActive());
}

TEST(TokenProvider, ExpiredRestoredSessionRefreshesAtOnce) {
    Fixture f;
    // One second past expiry. The restored tokens are withheld from the getters, and building the
    // provider already starts the refresh.
    f.build(signedInStore(kNow - 1));
    EXPECT_TRUE(f.provider->idToken().isEmpty());
    EXPECT_TRUE(f.provider->accessToken().isEmpty());
    EXPECT_EQ(f.stored("token/idToken"), "old.id"); // the stored entries stay until replaced
    // Connecting after build() is early enough, because the reply is handled once the event loop
    // runs in the next line.
    QSignalSpy refreshed(f.provider.get(), &TokenProvider::allTokensReceived);
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return refreshed.count() == 1; }));
    EXPECT_EQ(f.provider->idToken(), "id.token.value");
    EXPECT_EQ(f.stored("token/idToken"), "id.token.value");
}

// The store holds a leftover e-mail but no "token" entry, so the provider starts signed out.
// Clearing must not stop early on that account, or the e-mail would remain.
TEST(TokenProvider, ClearTokensOnASignedOutProviderStillEmptiesTheStore) {
    auto store = std::make_unique<MemoryCredentialStore>();
    store->write("token/userEmail", "left@example.test");
    Fixture f;
    f.build(std::move(store));
    QSignalSpy all(f.provider.get(), &TokenProvider::allTokensReceived);
    f.provider->clearTokens();
    // Checked without running the event loop: the signal is sent from inside clearTokens().
    EXPECT_EQ(all.count(), 1);
    EXPECT_FALSE(f.store->read("token/userEmail"));
}

namespace {

// Counterpart of Fixture for the hosted flow. The provider is ready after construction, yet the
// endpoint stays open to change, so a test can alter a claim or the expected code before the token
// request is made. The provider again comes last, to be destroyed before the clock it reads.
struct HostedFixture {
    FakeTokenEndpoint endpoint;
    qint64 now = kNow;
    MemoryCredentialStore* store = nullptr;
    CloudSettings settings;
    std::unique_ptr<TokenProvider> provider;

    HostedFixture() {
        settings.signInServerUrl = endpoint.server().baseUrl().toStdString();
        settings.oauthClientId = "oauthclientid0123456789abc";
        settings.userPoolName = "Pool12345";
        settings.derive();
        // Claims of an acceptable ID token: aud equals oauthClientId, iss ends in the pool name
        // and exp lies an hour after the fixture's clock. The rejection test spoils these one at a
        // time.
        endpoint.claims = QJsonObject{{"aud", "oauthclientid0123456789abc"},
                                      {"iss", "https://idp.example.test/us-east-1_Pool12345"},
                                      {"exp", double(kNow + 3600)},
                                      {"sub", "sub-7"},
                                      {"rk-id", ""},
                                      {"given_name", "Ada"},
                                      {"email", "ada@example.test"}};
        auto owned = std::make_unique<MemoryCredentialStore>();
        store = owned.get();
        provider = std::make_unique<TokenProvider>(
            settings, TokenProvider::Dependencies{std::make_shared<QNetworkAccessManager>(), std::move(owned),
                                                  [this] { return now; }, nullptr, nullptr});
    }

    // Begins a flow and returns the redirect the server would send for `code`.
    QUrl redirect(const QString& code, const QString& extra = {}) {
        // The sign-in address holds both values the rest of the flow depends on. The challenge
        // goes to the fake endpoint, to be matched with the code_verifier sent later, and the
        // state is copied into the redirect, because a redirect with another state is ignored.
        const QUrlQuery query(QUrl(provider->beginHostedSignIn("Google")));
        endpoint.codeChallenge = query.queryItemValue("code_challenge").toLatin1();
        return QUrl("brevik://loggedin?code=" + code + "&state=" + query.queryItemValue("state") + extra);
    }
};

} // namespace

TEST(TokenProvider, HostedSignInExchangesTheCodeWithPkceAndChecksTheIdToken) {
    HostedFixture f;
    QSignalSpy all(f.provider.get(), &TokenProvider::allTokensReceived);
    // The fragment follows the state in the address and must not become part of it, or the state
    // would no longer match.
    f.provider->requestTokensByOAuth2Code(f.redirect("the-code", "#fragment"));
    ASSERT_TRUE(f.endpoint.server().waitForRequests(1));
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return all.count() == 1; }));
    EXPECT_EQ(f.provider->tokenType(), static_cast<int>(TokenType::OAuth2));
    EXPECT_EQ(f.provider->userId(), "sub-7"); // "rk-id" empty: the subject is the user id
    EXPECT_TRUE(logFileText().contains("Acquired user id: sub-7"));
    EXPECT_EQ(f.provider->userGivenName(), "Ada");
    EXPECT_EQ(f.provider->refreshToken(), "oauth.refresh");
    EXPECT_EQ(f.provider->expireTime().toSecsSinceEpoch(), kNow + 3600);
    EXPECT_EQ(f.store->read("token/tokenType").value_or(""), "2");

    // A reference into the server's request list, last read before the refresh below adds a second
    // entry.
    const auto& request = f.endpoint.server().requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/oauth2/token");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("User-Agent"), "varnock_windows version 1.8.2");
    EXPECT_EQ(request.header("Accept"), "application/json");
    // The verifier is unknown to the test, so the body is compared up to the point where it
    // begins.
    EXPECT_TRUE(request.body.startsWith(QByteArray::fromStdString(f.settings.authorizationCodeGrantBody) +
                                        "the-code&code_verifier="));

    // A refresh at the token endpoint keeps the refresh token when the reply has none.
    QSignalSpy refreshChanged(f.provider.get(), &TokenProvider::refreshTokenChanged);
    f.now += 900;
    // A non-null result means that a request was started.
    ASSERT_NE(f.provider->refreshTokens(false), nullptr);
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return all.count() == 2; }));
    EXPECT_EQ(f.endpoint.server().requests().at(1).body,
              QByteArray::fromStdString(f.settings.refreshTokenGrantBody) + "oauth.refresh");
    EXPECT_EQ(f.provider->refreshToken(), "oauth.refresh");
    // The spy was created after the sign-in, so this one signal belongs to the refresh, although
    // the token's value is the same. In the user pool refresh tested above the count stays 0.
    EXPECT_EQ(refreshChanged.count(), 1);
}

TEST(TokenProvider, RedirectsOutsideAStartedFlowAreIgnoredWithoutSigningOut) {
    HostedFixture f;
    f.provider->requestTokensByOAuth2Code(QUrl("brevik://loggedin?code=the-code")); // no flow begun
    // Begins a flow, so the redirects below are turned away for their own content and not for want
    // of a flow. This address itself is not submitted.
    const QUrl good = f.redirect("the-code");
    const QUrl wrongState("brevik://loggedin?code=the-code&state=forged");
    const QUrl twoCodes(good.toString() + "&code=other");
    // Carries the genuine state, so a check of the state alone would let it through.
    const QUrl otherScheme("https://loggedin/?code=the-code&state=" + QUrlQuery(good).queryItemValue("state"));
    for (const QUrl& url : {wrongState, twoCodes, otherScheme})
        f.provider->requestTokensByOAuth2Code(url);
    // Gives queued work a chance to send a request before the list is checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.endpoint.server().requests().empty());
    EXPECT_EQ(f.provider->tokenType(), 0);
}

TEST(TokenProvider, RejectedTokenRepliesChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(HostedFixture&)> setUp;
    };
    // The first three cases spoil one claim of an otherwise acceptable token. In the last one the
    // endpoint expects "another-code" while the redirect brings "the-code", so the exchange itself
    // is refused.
    const Case cases[] = {
        {"wrong audience", [](auto& f) { f.endpoint.claims["aud"] = "someone-else"; }},
        {"wrong issuer", [](auto& f) { f.endpoint.claims["iss"] = "https://idp.example.test/us-east-1_Other0000"; }},
        {"expired id token", [](auto& f) { f.endpoint.claims["exp"] = double(kNow - 1); }},
        {"invalid grant", [](auto& f) { f.endpoint.code = "another-code"; }},
    };
    for (const auto& c : cases) {
        HostedFixture f;
        c.setUp(f);
        QSignalSpy all(f.provider.get(), &TokenProvider::allTokensReceived);
        f.provider->requestTokensByOAuth2Code(f.redirect("the-code"));
        ASSERT_TRUE(f.endpoint.server().waitForRequests(1)) << c.name;
        // The reply is released once it has been processed.
        ASSERT_TRUE(LoopbackHttpServer::runUntil([&] {
            // A reply released with deleteLater() is destroyed when its DeferredDelete event is
            // delivered, which plain event processing may put off until control returns to an
            // outer loop. Sending these events here lets the condition see that the reply is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !f.provider->findChild<QNetworkReply*>();
        })) << c.name;
        EXPECT_TRUE(f.provider->idToken().isEmpty()) << c.name;
        EXPECT_NE(f.provider->tokenType(), static_cast<int>(TokenType::OAuth2)) << c.name;
        EXPECT_FALSE(f.store->read("token")) << c.name;
    }
}
