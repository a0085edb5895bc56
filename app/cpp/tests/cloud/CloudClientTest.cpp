/*
 * Runs a CloudClient against loopback HTTP servers, a fake token endpoint and a memory credential
 * store, and checks the requests it sends, the state it reports and the signals and messages it
 * raises. Most tests build a CloudClientFixture, adjust the settings in the callback passed to
 * build, and attach signal spies to the finished client. Replies arrive through the Qt event loop,
 * so a test has to wait for a reply, a request or a signal count before it looks at the results.
 */
#include "cloud/CloudClientFixture.h"
#include "cloud/FakeTokenEndpoint.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>

TEST(CloudClient, WithoutSettingsItStartsOfflineAndSendsNothing) {
    CloudSettings empty;
    empty.derive();
    CloudClient::Dependencies deps;
    deps.store = std::make_unique<MemoryCredentialStore>();
    std::vector<CloudMessageId> posted;
    // The lambda holds posted by reference, so posted is declared before client and is destroyed
    // after it.
    deps.postMessage = [&](CloudMessageId id) { posted.push_back(id); };
    CloudClient client(empty, std::move(deps));
    EXPECT_FALSE(client.isInternetConnected());
    EXPECT_FALSE(client.isUserLoggedIn());
    EXPECT_TRUE(client.userDisplayName().isEmpty());

    // The spies are attached before the calls, so a failure would be counted even if it were
    // raised during the call itself.
    QSignalSpy restoreFailed(&client, &CloudClient::restoreFailed);
    QSignalSpy backupFailed(&client, &CloudClient::backupFailed);
    RequestTracker* tracker = client.searchPresetsRequest("fuzz");
    client.getBackup(5);
    client.saveBackup("title", "bytes");
    // Nothing was sent, and each request fails the way a failed reply does.
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return tracker->failed() && backupFailed.count() == 1; }));
    EXPECT_EQ(restoreFailed.count(), 1);
    // The messages follow the order of the calls, getBackup before saveBackup. The failed search
    // reports through its tracker alone and adds no message.
    EXPECT_EQ(posted, (std::vector<CloudMessageId>{CloudMessageId::RestoreFailed, CloudMessageId::BackupFailed}));
    EXPECT_TRUE(logFileText().contains("The cloud REST API is not configured: the request was not sent"));
}

TEST(CloudClient, RestRequestsCarryTheClientIdentificationAndTheIdToken) {
    for (const bool signedIn : {true, false}) {
        CloudClientFixture f;
        f.build(signedIn ? CloudClientFixture::signedInStore() : std::make_unique<MemoryCredentialStore>());
        f.client->requestPresetDetail("p");
        // request(0) can be read only once the request has arrived, so the wait is an ASSERT that
        // ends the test early.
        ASSERT_TRUE(f.waitForReplies(1));
        const auto& request = f.request(0);
        EXPECT_EQ(request.header("User-Agent"), "varnock_windows version 1.8.2");
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Authorization"), signedIn ? "Bearer the.id.token" : "Bearer")
            << "the value is 'Bearer ' with nothing after it; the server trims the trailing blank";
    }
}

TEST(CloudClient, TheProbeCountsOnly204AsReachable) {
    // Declared before the fixture, so the server outlives the client that probes it.
    LoopbackHttpServer probe;
    CloudClientFixture f;
    // The answer is queued before build because the client sends its first probe while it is being
    // constructed.
    probe.enqueue({204, {}});
    f.build(CloudClientFixture::signedInStore(),
            [&](CloudSettings& s) { s.connectivityProbeUrl = (probe.baseUrl() + "/generate_204").toStdString(); });
    // The spy comes after construction and still sees the first change, because the probe's reply
    // is handled only when the event loop runs in the wait below.
    QSignalSpy connected(f.client.get(), &CloudClient::isInternetConnectedChanged);
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return connected.count() == 1; })); // the probe at construction
    EXPECT_TRUE(f.client->isInternetConnected());
    EXPECT_EQ(probe.requests().at(0).method, "GET");
    EXPECT_EQ(probe.requests().at(0).header("Authorization"), "") << "the probe is not decorated";

    probe.enqueue({204, {}});
    f.client->probeConnectivity();
    // The count is cumulative: the probe at construction was reply 1. Waiting on replies is needed
    // here because no signal is expected that could end the wait.
    ASSERT_TRUE(f.waitForReplies(2)); // the probes travel through the client's network manager too
    EXPECT_EQ(connected.count(), 1) << "two 204s in a row notify once";

    // A captive portal answers in place of the probed server, so a successful status is not
    // enough. The 200 turns the state from true to false, and the second signal carries false.
    probe.enqueue({200, "<html>captive portal</html>", "text/html"});
    f.client->probeConnectivity();
    ASSERT_TRUE(f.waitForReplies(3));
    EXPECT_FALSE(f.client->isInternetConnected());
    ASSERT_EQ(connected.count(), 2);
    EXPECT_FALSE(connected[1][0].toBool());
}

TEST(CloudClient, SignInStateAndUrlsComeFromTheTokenProviderAndSettings) {
    CloudClientFixture f;
    f.build(CloudClientFixture::signedInStore(1), [](CloudSettings& s) {
        s.signInServerUrl = "https://signin.example.test";
        s.oauthClientId = "abcdefghijklmnopqrstuvwxyz";
        s.productPageUrl = "https://example.test/brevik";
    });
    EXPECT_TRUE(f.client->isUserLoggedIn());
    EXPECT_TRUE(f.client->isAwsTokenType());
    // The name contains a slash and a plus, which have a meaning in URLs. It comes back as it was
    // stored, without encoding.
    EXPECT_EQ(f.client->username(), "user/1+x");
    EXPECT_EQ(f.client->userDisplayName(), "Ada Lovelace");
    EXPECT_EQ(f.client->getIdToken(), "the.id.token");
    // One URL is compared in full. For the other two only the provider is checked, with the
    // trailing & marking where its name ends.
    EXPECT_EQ(f.client->appleLoginUrl(),
              "https://signin.example.test/oauth2/authorize?identity_provider=SignInWithApple&client_id="
              "abcdefghijklmnopqrstuvwxyz&response_type=code&redirect_uri=brevik://loggedin&scope=openid+profile");
    EXPECT_TRUE(f.client->googleLoginUrl().contains("identity_provider=Google&"));
    EXPECT_TRUE(f.client->facebookLoginUrl().contains("identity_provider=Facebook&"));
    EXPECT_EQ(f.client->instructionsUrl(), QUrl("https://example.test/brevik"));
    EXPECT_EQ(f.client->appUpdateUrl(), f.client->instructionsUrl());
}

TEST(CloudClient, DisplayNameFallsBackToTheEmailAddress) {
    struct Case {
        const char* given;
        const char* family;
        const char* shown;
    };
    // The email address is used only when both names are empty. With one name present the blank
    // that joins them stays, in front of a lone family name or behind a lone given name.
    const Case cases[] = {{"", "", "ada@example.test"}, {"Ada", "", "Ada "}, {"", "Lovelace", " Lovelace"}};
    for (const Case& c : cases) {
        auto store = CloudClientFixture::signedInStore();
        // The names are overwritten before build, since the store is moved into the fixture there
        // and can no longer be reached through this pointer.
        store->write("token/userGivenName", c.given);
        store->write("token/userFamilyName", c.family);
        CloudClientFixture f;
        f.build(std::move(store));
        EXPECT_EQ(f.client->userDisplayName(), c.shown) << c.given << "/" << c.family;
    }
}

TEST(CloudClient, LogOutAnnouncesTheSignedOutStateTwice) {
    // A client that was never signed in announces the same signals as one that was, so listeners
    // can't take them as proof of a change.
    for (const bool signedIn : {true, false}) {
        CloudClientFixture f;
        f.build(signedIn ? CloudClientFixture::signedInStore() : std::make_unique<MemoryCredentialStore>());
        QSignalSpy loggedIn(f.client.get(), &CloudClient::isUserLoggedInChanged);
        QSignalSpy aws(f.client.get(), &CloudClient::isAwsTokenTypeChanged);
        QSignalSpy name(f.client.get(), &CloudClient::userDisplayNameChanged);
        f.client->logOut();
        ASSERT_EQ(loggedIn.count(), 2);
        // The first index picks the emission, the second its argument.
        EXPECT_FALSE(loggedIn[0][0].toBool());
        EXPECT_FALSE(loggedIn[1][0].toBool());
        EXPECT_EQ(aws.count(), 2);
        ASSERT_EQ(name.count(), 1);
        EXPECT_EQ(name[0][0].toString(), "");
        EXPECT_FALSE(f.client->isUserLoggedIn());
        EXPECT_TRUE(logFileText().contains("Logged out from cloud"));
    }
}

TEST(CloudClient, BecomingActiveRefreshesOnlyExpiredTokensOfASignedInUser) {
    struct Case {
        const char* name;
        bool signedIn;
        qint64 secondsPastExpiry;
        Qt::ApplicationState state;
        bool refreshes;
    };
    const Case cases[] = {
        {"expired", true, 10, Qt::ApplicationActive, true},
        {"expiring now", true, 0, Qt::ApplicationActive, true},
        {"still valid", true, -10, Qt::ApplicationActive, false},
        {"inactive", true, 10, Qt::ApplicationInactive, false},
        {"signed out", false, 10, Qt::ApplicationActive, false},
    };
    for (const Case& c : cases) {
        CloudClientFixture f;
        FakeTokenEndpoint endpoint;
        f.build(c.signedIn ? CloudClientFixture::signedInStore() : std::make_unique<MemoryCredentialStore>(),
                [&](CloudSettings& s) {
                    s.signInServerUrl = endpoint.server().baseUrl().toStdString();
                    s.oauthClientId = "abcdefghijklmnopqrstuvwxyz";
                });
        // The stored token expires at kNow + 3600. With 0 the clock stands exactly on the expiry,
        // which already counts as expired; with -10 the token has ten seconds left and is kept.
        // The clock moves only after build, so the token is still valid during construction.
        f.now = CloudClientFixture::kNow + 3600 + c.secondsPastExpiry;
        f.client->onApplicationStateChanged(c.state);
        if (c.refreshes) {
            ASSERT_TRUE(endpoint.server().waitForRequests(1)) << c.name;
            EXPECT_TRUE(endpoint.server().requests()[0].body.startsWith("grant_type=refresh_token")) << c.name;
        } else {
            // A case without a refresh has no arrival to wait for, so the pending events are run
            // once before the request list is checked.
            QCoreApplication::processEvents();
            EXPECT_TRUE(endpoint.server().requests().empty()) << c.name;
        }
    }
}

TEST(CloudClient, AFailedTokenRequestPostsTheConnectionMessage) {
    CloudClientFixture f;
    f.build(CloudClientFixture::signedInStore(), [](CloudSettings& s) {
        s.signInServerUrl = "http://127.0.0.1:1"; // refused
        s.oauthClientId = "abcdefghijklmnopqrstuvwxyz";
    });
    QSignalSpy failed(f.client.get(), &CloudClient::tokensRequestFailed);
    f.client->tokenProvider().refreshTokens(false);
    ASSERT_TRUE(LoopbackHttpServer::runUntil([&] { return failed.count() == 1; }));
    // Comparing the whole vector also rules out a second message for the same failure.
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::ConnectionUnsuccessful});
}

TEST(CloudClient, ABrevikUrlOpenedByTheDesktopReachesTheCodeExchange) {
    CloudClientFixture f;
    FakeTokenEndpoint endpoint;
    f.build(std::make_unique<MemoryCredentialStore>(), [&](CloudSettings& s) {
        s.signInServerUrl = endpoint.server().baseUrl().toStdString();
        s.oauthClientId = "abcdefghijklmnopqrstuvwxyz";
    });
    // The sign-in has to be started first: it creates the state value, which the redirect below
    // must repeat to belong to this flow.
    const QUrlQuery flow(QUrl(f.client->tokenProvider().beginHostedSignIn(QString())));
    // QDesktopServices passes a URL to the handler registered for its scheme, so the redirect is
    // delivered inside the process and no browser is needed.
    EXPECT_TRUE(QDesktopServices::openUrl(
        QUrl("brevik://loggedin?code=the-code&state=" + flow.queryItemValue("state"))));
    ASSERT_TRUE(endpoint.server().waitForRequests(1));
    // The grant type tells the code exchange apart from a token refresh, which goes to the same
    // endpoint.
    EXPECT_TRUE(endpoint.server().requests()[0].body.startsWith("grant_type=authorization_code"));
}
