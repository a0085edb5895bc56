/*
 * Checks how CloudSettings builds sign-in URLs and token request bodies from a few base values,
 * how it reads such values from a settings store, and what logReplyErrors writes when a reply
 * fails. Replies are imitated by a class that raises the error signals on demand, so the log
 * checks need no network. All of them read the same log text, and each reply has its own operation
 * name by which its lines are found.
 */
#include "Cloud/CloudSettings.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QSettings>
#include <QSslError>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

CloudSettings configured() {
    CloudSettings s;
    s.signInServerUrl = "https://signin.example.test";
    s.oauthClientId = "abcdefghij0123456789klmnop";
    s.derive();
    return s;
}

// A reply whose signals the test raises itself.
class ScriptedReply : public QNetworkReply {
public:
    // The object name carries the operation, which logReplyErrors puts in front of each line it
    // writes.
    explicit ScriptedReply(const QString& operation) {
        setObjectName(operation);
        open(QIODevice::ReadOnly);
    }
    void abort() override {}
    // setError only stores the code and the text, so the signal has to be emitted separately. The
    // error is set first so that a slot can already read it from the reply.
    void fail(NetworkError code, const QString& text) {
        setError(code, text);
        Q_EMIT errorOccurred(code);
    }
    void setStatus(int status) { setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status); }
    using QNetworkReply::sslErrors;

protected:
    // -1 tells QIODevice that there is nothing to read.
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

TEST(CloudSettings, DerivedTemplatesKeepTheirOrderAndEncoding) {
    const CloudSettings s = configured();
    // arg fills the one place left open in the template, the identity provider.
    const QUrl authorize(QString::fromStdString(s.authorizeUrlTemplate).arg(QStringLiteral("SignInWithApple")));
    // The items are read in encoded form, so that a change in how a value is encoded shows up as
    // well as a change in order.
    const auto items = QUrlQuery(authorize).queryItems(QUrl::FullyEncoded);
    ASSERT_EQ(items.size(), 5);
    const char* expected[][2] = {{"identity_provider", "SignInWithApple"},
                                 {"client_id", "abcdefghij0123456789klmnop"},
                                 {"response_type", "code"},
                                 {"redirect_uri", "brevik://loggedin"},
                                 {"scope", "openid+profile"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].first.toStdString(), expected[i][0]) << i;
        EXPECT_EQ(items[i].second.toStdString(), expected[i][1]) << i;
    }
    EXPECT_EQ(s.userAgent, "varnock_windows version 1.8.2");
    EXPECT_EQ(s.tokenEndpointUrl, "https://signin.example.test/oauth2/token");
    EXPECT_EQ(s.loginUrl, "https://signin.example.test/login?client_id=abcdefghij0123456789klmnop"
                          "&response_type=code&redirect_uri=brevik://loggedin&scope=openid+profile");
    // Both grant bodies end with an open key, refresh_token= here and code= below, so the value
    // can simply be appended. That field has to stay last.
    EXPECT_EQ(s.refreshTokenGrantBody,
              "grant_type=refresh_token&client_id=abcdefghij0123456789klmnop&refresh_token=");
    EXPECT_EQ(s.authorizationCodeGrantBody, "grant_type=authorization_code&client_id=abcdefghij0123456789klmnop"
                                            "&redirect_uri=brevik://loggedin&scope=openid+profile&code=");
}

TEST(CloudSettings, NothingIsConfiguredWithoutSettingsAndValuesComeFromTheCloudGroup) {
    QTemporaryDir dir;
    QSettings empty(dir.filePath("empty.ini"), QSettings::IniFormat);
    const CloudSettings none = CloudSettings::fromSettings(empty);
    EXPECT_FALSE(none.signInConfigured());
    EXPECT_FALSE(none.userPoolConfigured());
    EXPECT_FALSE(none.restApiConfigured());
    // The region has a default, so having one does not make the user pool count as configured.
    EXPECT_EQ(none.userPoolRegion, "us-east-1");

    // The store is an ini file in a temporary directory, which keeps the settings of the machine
    // out of the test.
    QSettings store(dir.filePath("set.ini"), QSettings::IniFormat);
    store.setValue("cloud/userPoolName", "Ab12Cd34E");
    store.setValue("cloud/userPoolClientId", "client");
    store.setValue("cloud/userPoolEndpoint", "https://pool.example.test");
    store.setValue("cloud/restApiUrl", "https://rest.example.test");
    const CloudSettings some = CloudSettings::fromSettings(store);
    EXPECT_TRUE(some.userPoolConfigured());
    EXPECT_TRUE(some.restApiConfigured());
    // Sign-in, user pool and REST API are judged separately: two of them are set here and the
    // third stays unconfigured.
    EXPECT_FALSE(some.signInConfigured());
    EXPECT_EQ(some.userPoolName, "Ab12Cd34E");
}

TEST(CloudSettings, ReplyDiagnosticsNameTheOperation) {
    ScriptedReply noStatus("void Probe::noStatus()");
    logReplyErrors(&noStatus);
    noStatus.fail(QNetworkReply::ConnectionRefusedError, "refused");
    QString log = logFileText();
    // The 1 is the numeric value of ConnectionRefusedError.
    EXPECT_TRUE(log.contains("void Probe::noStatus(): What: 1Description: refused")) << log.toStdString();
    EXPECT_TRUE(log.contains("void Probe::noStatus(): No status code available"));

    ScriptedReply withStatus("void Probe::withStatus()");
    logReplyErrors(&withStatus);
    // The status is set before the error is raised, because the log line is written while the
    // signal is being handled.
    withStatus.setStatus(503);
    withStatus.fail(QNetworkReply::ServiceUnavailableError, "busy");
    log = logFileText();
    EXPECT_TRUE(log.contains("void Probe::withStatus(): Reply code: 503"));

    ScriptedReply tls("void Probe::tls()");
    logReplyErrors(&tls);
    // One signal carries three errors. Each gets its own line, and the rising positions checked
    // below show that the lines keep the order of the list.
    Q_EMIT tls.sslErrors({QSslError(QSslError::CertificateExpired), QSslError(QSslError::HostNameMismatch),
                          QSslError(QSslError::SelfSignedCertificate)});
    log = logFileText();
    const int expired = log.indexOf(QString("void Probe::tls(): Reply sslError: %1").arg(QSslError::CertificateExpired));
    const int host = log.indexOf(QString("void Probe::tls(): Reply sslError: %1").arg(QSslError::HostNameMismatch));
    const int self = log.indexOf(QString("void Probe::tls(): Reply sslError: %1").arg(QSslError::SelfSignedCertificate));
    EXPECT_GE(expired, 0);
    EXPECT_GT(host, expired);
    EXPECT_GT(self, host);
}
