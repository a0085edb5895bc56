// Construction, sign-in state, connectivity and the REST plumbing of the cloud client. The
// shared-preset requests are in CloudClientPresets.cpp, the backup requests in
// CloudClientBackups.cpp.

#include "Cloud/CloudClient.h"

#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Logging/AppLogger.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "cognito/DeadlineNetworkAccessManager.h"
#include "cognito/ReplyLimit.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QSslSocket>

namespace {

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

} // namespace

// The initialisers follow the declaration order in the class, and the token provider depends on
// it: it is handed the already built network manager, clock and message function. A null entry in
// the dependencies is replaced by the real service at this point. Moving `tokenProvider_` above
// any of those three members would hand it objects that do not exist yet.
CloudClient::CloudClient(const CloudSettings& settings, Dependencies dependencies, QObject* parent,
                         SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent),
      settings_(settings),
      postMessage_(dependencies.postMessage ? dependencies.postMessage
                                            : [backend = &mailbox](CloudMessageId id) {
                                                  // The number of the message id is used directly as
                                                  // the mailbox event value, so the two enumerations
                                                  // must agree. The mailbox is captured by pointer and
                                                  // has to outlive the client.
                                                  backend->post(static_cast<MailboxEventType::Value>(id));
                                              }),
      nowSeconds_(dependencies.nowSeconds ? dependencies.nowSeconds
                                          : [] { return QDateTime::currentSecsSinceEpoch(); }),
      network_(std::make_shared<DeadlineNetworkAccessManager>(settings.requestDeadlineMs)),
      tokenProvider_(settings,
                     TokenProvider::Dependencies{
                         network_, dependencies.store ? std::move(dependencies.store) : openCredentialStore(),
                         nowSeconds_, postMessage_,
                         dependencies.withdrawMessage ? dependencies.withdrawMessage
                                                      : [backend = &mailbox](CloudMessageId id) {
                                                            // Withdrawing a message is handed to the token
                                                            // provider alone; the client itself keeps only the
                                                            // function that posts.
                                                            backend->discard(static_cast<MailboxEventType::Value>(id));
                                                        }}) {
    // Every request of the client and of the token provider travels through this manager: none
    // may wait for ever on a server that accepts and never answers (the idle time-out), nor on
    // one that drips a byte at a time (the manager's overall deadline).
    network_->setTransferTimeout(dependencies.requestTimeoutMs);
    cloud::registerPresetDataMetaTypes();
    // Registering a pointer type under its name lets the meta-object system find it when a signal,
    // slot or property mentions it as text. The string must therefore match the spelling used in
    // those signatures.
    qRegisterMetaType<QNetworkReply*>("QNetworkReply*");
    qRegisterMetaType<CloudPresetListModel*>("CloudPresetListModel*");
    qRegisterMetaType<BackupsListModel*>("BackupsListModel*");
    qRegisterMetaType<CloudBackupRequest*>("CloudBackupRequest*");
    qRegisterMetaType<CloudRestoreRequest*>("CloudRestoreRequest*");
    qRegisterMetaType<RequestTracker*>("RequestTracker*");
    // The models are members of this object, not heap objects of their own. Marking them as owned
    // by C++ keeps the QML engine's garbage collector from ever trying to delete them.
    for (QObject* model : std::initializer_list<QObject*>{&currentCloudListModel_, &globalSearchResultsListModel_,
                                                          &localSearchResultsListModel_, &backupsListModel_})
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);

    // Without TLS the cloud is out of reach, but the rest of the program runs on: the requests
    // are not sent and say why.
    if (!settings_.restApiConfigured()) {
        // Any non-empty text here makes sendRest fail each request instead of sending it. The TLS
        // test applies only to an https address, so a plain http one still works without TLS
        // support.
        restUnavailableReason_ = "The cloud REST API is not configured";
    } else if (QUrl(QString::fromStdString(settings_.restApiUrl)).scheme() == QLatin1String("https") &&
               !QSslSocket::supportsSsl()) {
        logCloud(spdlog::level::err, "SSL unsupported");
        restUnavailableReason_ = "No TLS support available: the cloud cannot be reached";
    }
    if (QSslSocket::supportsSsl()) {
        logCloud(spdlog::level::debug, "SSL supported");
        logCloud(spdlog::level::debug, QSslSocket::sslLibraryVersionString().toStdString());
    }

    // Desktop services call the handler by method name at run time, so the string must stay equal
    // to the name of the signal, which takes the URL. A rename would still compile, but the
    // redirect would no longer arrive. From the signal the URL goes on to requestTokens.
    QDesktopServices::setUrlHandler(QString::fromStdString(settings_.redirectScheme), &handler_, "oAuth2CodeArrived");
    connect(&handler_, &CloudClientHandler::oAuth2CodeArrived, this, &CloudClient::requestTokens);
    connect(&tokenProvider_, &TokenProvider::idTokenChanged, this, &CloudClient::iDTokenChanged);
    connect(&tokenProvider_, &TokenProvider::accessTokenChanged, this, &CloudClient::accessTokenChanged);
    connect(&tokenProvider_, &TokenProvider::refreshTokenChanged, this, &CloudClient::refreshTokenChanged);
    // The provider reports the user id as UTF-8 bytes, while the screens' signal carries a
    // QString, hence the lambda instead of a direct connection.
    connect(&tokenProvider_, &TokenProvider::usernameChanged, this,
            [this](const QByteArray& userId) { Q_EMIT usernameChanged(QString::fromUtf8(userId)); });
    connect(&tokenProvider_, &TokenProvider::allTokensReceived, this, &CloudClient::onAllTokensReceived);
    connect(&tokenProvider_, &TokenProvider::userDataUpdated, this,
            [this] { Q_EMIT userDisplayNameChanged(userDisplayName()); });

    // The first probe is sent at once, but its answer needs the event loop, so the internet counts
    // as unreachable until then. An interval of 0 leaves the timer stopped.
    connect(&probeTimer_, &QTimer::timeout, this, &CloudClient::probeConnectivity);
    probeConnectivity();
    if (dependencies.probeIntervalMs > 0)
        probeTimer_.start(dependencies.probeIntervalMs);

    connect(&tokenProvider_, &TokenProvider::resetPasswordCodeSentToEmail, this,
            &CloudClient::resetPasswordCodeWasSentToEmail);
    connect(&tokenProvider_, &TokenProvider::passwordChanged, this, &CloudClient::passwordChanged);
    connect(&tokenProvider_, &TokenProvider::loginFailed, this, &CloudClient::loginFailed);
    // A failed token request is a connection problem, not an address in use.
    connect(&tokenProvider_, &TokenProvider::tokensRequestFailed, this, [this] {
        post(CloudMessageId::ConnectionUnsuccessful);
        Q_EMIT tokensRequestFailed();
    });
}

// Desktop services hold a bare pointer to `handler_`, so the scheme is released before the members
// are destroyed. The settings are only referenced and must still exist at this point.
CloudClient::~CloudClient() { QDesktopServices::unsetUrlHandler(QString::fromStdString(settings_.redirectScheme)); }

QUrl CloudClient::instructionsUrl() const { return QUrl(QString::fromStdString(settings_.productPageUrl)); }

QUrl CloudClient::appUpdateUrl() const { return instructionsUrl(); }

QString CloudClient::loginUrl() const { return QString::fromStdString(settings_.loginUrl); }

// QString::arg replaces the lowest-numbered place marker of the template with the provider's name:
// a template containing `=%1` yields `=Google`. The three provider URLs differ in this name only.
QString CloudClient::googleLoginUrl() const {
    return QString::fromStdString(settings_.authorizeUrlTemplate).arg(QLatin1String("Google"));
}

QString CloudClient::appleLoginUrl() const {
    return QString::fromStdString(settings_.authorizeUrlTemplate).arg(QLatin1String("SignInWithApple"));
}

QString CloudClient::facebookLoginUrl() const {
    return QString::fromStdString(settings_.authorizeUrlTemplate).arg(QLatin1String("Facebook"));
}

// The email address stands in only when both names are empty; one of the two is enough for the
// names to be used.
QString CloudClient::userDisplayName() const {
    const QByteArray given = tokenProvider_.userGivenName();
    const QByteArray family = tokenProvider_.userFamilyName();
    if (given.isEmpty() && family.isEmpty())
        return QString::fromUtf8(tokenProvider_.userEmail());
    return QString::fromUtf8(given) + QLatin1Char(' ') + QString::fromUtf8(family);
}

QString CloudClient::username() const { return QString::fromUtf8(tokenProvider_.userId()); }

// The state is derived from the three tokens on every call and not stored, so whoever changes the
// tokens must also emit isUserLoggedInChanged. Expiry plays no part: a user with outdated tokens
// still counts as logged in, which is what allows onApplicationStateChanged to refresh them.
bool CloudClient::isUserLoggedIn() const {
    return !tokenProvider_.idToken().isEmpty() && !tokenProvider_.accessToken().isEmpty() &&
           !tokenProvider_.refreshToken().isEmpty();
}

bool CloudClient::isAwsTokenType() const { return tokenProvider_.tokenType() == static_cast<int>(TokenType::Aws); }

QString CloudClient::getIdToken() const { return QString::fromUtf8(tokenProvider_.idToken()); }

// Nothing is returned to the caller. The outcome reaches the screens through the token provider's
// signals connected in the constructor, such as loginFailed or allTokensReceived.
void CloudClient::authenticate(QString name, QString password) {
    tokenProvider_.authenticate(name.toStdString(), password.toStdString());
}

void CloudClient::signUp(QString firstName, QString lastName, QString name, QString pass) {
    tokenProvider_.signUp(SignUpData{firstName.toStdString(), lastName.toStdString(), name.toStdString(),
                                     pass.toStdString()});
}

void CloudClient::changePassword(QString oldPassword, QString newPassword) {
    tokenProvider_.changePassword(oldPassword.toStdString(), newPassword.toStdString());
}

void CloudClient::resetPassword(QString email) { tokenProvider_.resetPassword(email.toStdString()); }

void CloudClient::confirmResetPassword(QString email, QString confirmationCode, QString newPassword) {
    tokenProvider_.confirmResetPassword(email.toStdString(), confirmationCode.toStdString(),
                                        newPassword.toStdString());
}

void CloudClient::revokeToken() { tokenProvider_.revokeToken(); }

void CloudClient::globalSignOut() { tokenProvider_.globalSignOut(); }

void CloudClient::deleteUser() { tokenProvider_.deleteUser(); }

// The tokens are cleared before the signals because both carry values computed from the token
// provider at that moment; the other order would announce the old state.
void CloudClient::logOut() {
    tokenProvider_.clearTokens();
    Q_EMIT isUserLoggedInChanged(isUserLoggedIn());
    Q_EMIT isAwsTokenTypeChanged(isAwsTokenType());
}

void CloudClient::requestTokens(QUrl codeArray) { tokenProvider_.requestTokensByOAuth2Code(codeArray); }

// Everything is read anew from the token provider and emitted even if unchanged. The log text
// depends on the resulting state, as the slot does not assume that all three tokens are present.
void CloudClient::onAllTokensReceived() {
    Q_EMIT isUserLoggedInChanged(isUserLoggedIn());
    Q_EMIT isAwsTokenTypeChanged(isAwsTokenType());
    Q_EMIT userDisplayNameChanged(userDisplayName());
    logCloud(spdlog::level::info, isUserLoggedIn() ? "Logged in to cloud" : "Logged out from cloud");
}

void CloudClient::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive || !isUserLoggedIn())
        return;
    // The second of expiry already counts as expired: with an expiry time of 1000, a clock at 999
    // does nothing and one at 1000 refreshes.
    if (nowSeconds_() >= tokenProvider_.expireTime().toSecsSinceEpoch()) {
        logCloud(spdlog::level::warn, "Tokens have not updated in the background");
        tokenProvider_.refreshTokens(true);
    }
}

// Only the category list is reset here; the two search result models are left as they are.
void CloudClient::onIsDeviceConnectedChanged() { currentCloudListModel_.clearDownloadedFlags(); }

void CloudClient::probeConnectivity() {
    if (settings_.connectivityProbeUrl.empty())
        return; // nothing to ask: the internet stays unreachable
    QNetworkReply* reply = network_->get(QNetworkRequest(QUrl(QString::fromStdString(settings_.connectivityProbeUrl))));
    // With the client as context object, a reply that finishes after its destruction does not run
    // this lambda.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Only status 204 counts as reachable. A login page answering 200 in place of the probe
        // server reads as offline, and so does a failed request, which has no status attribute and
        // converts to 0.
        const bool reachable = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 204;
        // Returning on an unchanged result keeps the periodic probes from emitting the signal each
        // time; the screens hear of transitions only.
        if (reachable == isInternetConnected_)
            return;
        isInternetConnected_ = reachable;
        Q_EMIT isInternetConnectedChanged(reachable);
    });
}

void CloudClient::post(CloudMessageId id) {
    if (postMessage_)
        postMessage_(id);
}

QJsonObject CloudClient::RestReply::object() const { return QJsonDocument::fromJson(body).object(); }

std::optional<QJsonObject> CloudClient::RestReply::validObject(const char* what) const {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Two failures are told apart for the log: text that does not parse, an empty body included,
    // and valid JSON of another kind, such as `[1]`. An empty object `{}` passes and is returned.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        logCloud(spdlog::level::err, std::string("Malformed reply to ") + what + ": " +
                                         (error.error != QJsonParseError::NoError ? error.errorString().toStdString()
                                                                                  : std::string("not a JSON object")));
        return std::nullopt;
    }
    return document.object();
}

CloudClient::RestReply CloudClient::readReply(QNetworkReply* reply) {
    // Deletion is deferred to the event loop, so the reply can still be read below, and this may
    // run inside the reply's own finished signal.
    reply->deleteLater();
    RestReply read;
    read.error = reply->error();
    read.errorText = reply->errorString();
    if (read.ok()) {
        // One byte beyond the cap is requested so that a full body and an oversized one can be
        // distinguished: 67108864 bytes are accepted, 67108865 are not. The body of a failed reply
        // is not read.
        read.body = reply->read(kMaxReplyBytes + 1);
    }
    // An oversized reply is turned into an ordinary failure with its own text, whether it was
    // stopped on the way or found too long here. Clearing the body keeps handlers from parsing a
    // truncated part.
    if (replyExceededLimit(reply) || read.body.size() > kMaxReplyBytes) {
        read.body.clear();
        read.error = QNetworkReply::UnknownContentError;
        read.errorText = QStringLiteral("The reply is larger than %1 bytes").arg(kMaxReplyBytes);
    }
    return read;
}

void CloudClient::logFailure(const RestReply& reply) { logCloud(spdlog::level::err, reply.errorText.toStdString()); }

void CloudClient::sendRest(const QByteArray& verb, const QByteArray& encodedPath, const QByteArray& encodedQuery,
                           const QJsonObject* body, const char* diagnosticsName, RestHandler handler) {
    if (!restUnavailableReason_.empty()) {
        logCloud(spdlog::level::warn, restUnavailableReason_ + ": the request was not sent");
        RestReply unsent;
        unsent.errorText = QString::fromStdString(restUnavailableReason_);
        // The default error of a RestReply already reads as a failure. The zero timer runs the
        // handler from the event loop, never inside sendRest, so callers can finish their own
        // set-up first, just as with a real reply.
        QTimer::singleShot(0, this, [handler = std::move(handler), unsent] { handler(unsent); });
        return;
    }
    QByteArray url = QByteArray::fromStdString(settings_.restApiUrl) + encodedPath;
    if (!encodedQuery.isEmpty())
        url += '?' + encodedQuery;
    // The parts are joined as encoded bytes and parsed strictly, so nothing is encoded twice or
    // repaired: an id sent as `a%2Fb` stays one path segment.
    QNetworkRequest request(QUrl::fromEncoded(url, QUrl::StrictMode));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray::fromStdString(settings_.userAgent));
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // The token is read for each request, so one sent after a refresh carries the new token.
    request.setRawHeader("Authorization", "Bearer " + tokenProvider_.idToken());
    // The body is serialised before sendRest returns, so the caller may pass the address of a
    // local object. A null pointer and an empty object differ: for verbs other than GET and POST,
    // null selects the call without a body.
    const QByteArray bodyBytes = body ? QJsonDocument(*body).toJson() : QByteArray();
    QNetworkReply* reply = nullptr;
    if (verb == "GET")
        reply = network_->get(request);
    else if (verb == "POST")
        reply = network_->post(request, bodyBytes);
    else if (body)
        reply = network_->sendCustomRequest(request, verb, bodyBytes);
    else
        reply = network_->sendCustomRequest(request, verb);
    if (diagnosticsName) {
        reply->setObjectName(QString::fromLatin1(diagnosticsName));
        logReplyErrors(reply);
    }
    // A body past the cap is not read to its end.
    limitReplySize(reply, kMaxReplyBytes);
    // The finished signal also follows errors and aborts, so the handler gets its one call for
    // success and failure alike.
    connect(reply, &QNetworkReply::finished, this, [handler = std::move(handler), reply] { handler(readReply(reply)); });
    // A reply that finishes after the client is gone reaches nobody, but is still released.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
