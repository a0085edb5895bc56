/*
 * Turns a password sign-in, a hosted sign-in or a stored session into one set of tokens and renews
 * that set before it runs out. Password sign-ins and their refreshes go to the user-pool client
 * and come back through result slots; hosted ones post a form to the token endpoint and end in
 * processTokenReply. A successful sign-in or refresh ends with the same steps: set the fields,
 * restart the three timers, emit the signals, write the store. The token type decides which route
 * a refresh takes, so it is stored and restored with the tokens.
 */
#include "Cloud/TokenProvider.h"

#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Logging/AppLogger.h"
#include "cognito/ReplyLimit.h"

#include <botan/auto_rng.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

namespace {

// The store's keys, in the order the signed-in state is written.
// Token replies are a few kilobytes of JSON; anything far larger is not read.
constexpr qint64 kMaxTokenReplyBytes = 1024 * 1024;
// Marks that a session is stored: restore() reads nothing else when this key is absent, and looks
// only at its presence, not its value.
constexpr const char* kSignedInKey = "token";
constexpr const char* kTokenTypeKey = "token/tokenType";
constexpr const char* kAccessTokenKey = "token/accessToken";
constexpr const char* kIdTokenKey = "token/idToken";
constexpr const char* kRefreshTokenKey = "token/refreshToken";
constexpr const char* kExpireTimeKey = "token/expireTime";
constexpr const char* kUserIdKey = "token/userId";
constexpr const char* kGivenNameKey = "token/userGivenName";
constexpr const char* kFamilyNameKey = "token/userFamilyName";
constexpr const char* kEmailKey = "token/userEmail";
// clearTokens removes exactly these keys, so a key added above must be added here too or its value
// outlives the sign-out.
constexpr const char* kAllKeys[] = {kSignedInKey,  kTokenTypeKey, kAccessTokenKey, kIdTokenKey, kRefreshTokenKey,
                                    kExpireTimeKey, kUserIdKey,    kGivenNameKey,   kFamilyNameKey, kEmailKey};

// Compared with the whole service message, so a different wording falls back to the plain sign-in
// failure notice.
constexpr const char* kAccountLockoutMessage = "Password attempts exceeded";

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

// An error for the log: the service's error name and our number, never its free text, which may
// echo what the user typed.
std::string describe(const UserPoolError& error) {
    return error.name + " (" + std::to_string(static_cast<int>(error.type)) + ")";
}

// A negative interval leaves the timer as it was; zero fires on the next pass of the event loop.
// QTimer takes an int, so longer waits are cut to about 24.8 days: 30 days is 2,592,000,000 ms,
// above the limit of 2,147,483,647, and the timer then fires early rather than at a wrapped value.
void startSingleShot(QTimer& timer, qint64 intervalMs) {
    if (intervalMs < 0)
        return;
    timer.start(static_cast<int>(std::min<qint64>(intervalMs, std::numeric_limits<int>::max())));
}

} // namespace

// Keeps a reference to the settings, which must therefore outlive the provider. nowSeconds has to
// be set, since it is called without a check; the store and both message callbacks may be empty.
TokenProvider::TokenProvider(const CloudSettings& settings, Dependencies dependencies, QObject* parent)
    : QObject(parent), settings_(settings), deps_(std::move(dependencies)) {
    userPoolClient_ = std::make_unique<UserPoolClient>(
        UserPoolConfig{settings.userPoolRegion, settings.userPoolName, settings.userPoolClientId,
                       settings.userPoolEndpoint},
        deps_.network);
    for (QTimer* timer : {&quarterLifeTimer_, &halfLifeTimer_, &expiryTimer_})
        timer->setSingleShot(true);
    // Must come before restore(), which dereferences the store. With this fallback the rest of the
    // class needs no null check on it.
    if (!deps_.store)
        deps_.store = std::make_unique<MemoryCredentialStore>();
    // The first two timers ask for an ordinary refresh whose failure changes nothing; only the
    // expiry timer asks for the final one.
    connect(&quarterLifeTimer_, &QTimer::timeout, this, &TokenProvider::onRefreshTimeout);
    connect(&halfLifeTimer_, &QTimer::timeout, this, &TokenProvider::onRefreshTimeout);
    connect(&expiryTimer_, &QTimer::timeout, this, &TokenProvider::onFinalRefreshTimeout);
    connect(userPoolClient_.get(), &UserPoolClient::signInResult, this, &TokenProvider::onSignInResult);
    connect(userPoolClient_.get(), &UserPoolClient::refreshTokensResult, this, &TokenProvider::onRefreshTokensResult);
    connect(userPoolClient_.get(), &UserPoolClient::getUserDataResult, this, &TokenProvider::onGetUserDataResult);
    connect(userPoolClient_.get(), &UserPoolClient::signUpResult, this, &TokenProvider::onSignUpResult);
    connect(userPoolClient_.get(), &UserPoolClient::changePasswordResult, this, &TokenProvider::onChangePasswordResult);
    connect(userPoolClient_.get(), &UserPoolClient::resetPasswordResult, this, &TokenProvider::onResetPasswordResult);
    connect(userPoolClient_.get(), &UserPoolClient::confirmResetPasswordResult, this,
            &TokenProvider::onConfirmResetPasswordResult);
    connect(userPoolClient_.get(), &UserPoolClient::globalSignOutResult, this, &TokenProvider::onGlobalSignOutResult);
    connect(userPoolClient_.get(), &UserPoolClient::deleteUserResult, this, &TokenProvider::onDeleteUserResult);
    connect(userPoolClient_.get(), &UserPoolClient::revokeTokenResult, this, &TokenProvider::onRevokeTokenResult);
    // Last, because an expired session sends its refresh from here and the result slots must be
    // connected by then. No outside slot can be connected during construction, so owners read the
    // restored state through the getters.
    restore();
}

// Defined here because the header only forward-declares CredentialStore, and destroying the
// unique_ptr needs the complete type.
TokenProvider::~TokenProvider() = default;

void TokenProvider::restore() {
    CredentialStore& store = *deps_.store;
    if (!store.read(kSignedInKey))
        return;
    auto read = [&](const char* key) { return store.read(key).value_or(QByteArray()); };
    // A missing or unreadable type becomes 0, which is None, and refreshTokens then sends nothing.
    tokenType_ = static_cast<TokenType>(read(kTokenTypeKey).toInt());
    accessToken_ = read(kAccessTokenKey);
    idToken_ = read(kIdTokenKey);
    refreshToken_ = read(kRefreshTokenKey);
    expireTime_ = read(kExpireTimeKey).toLongLong();
    setUserId(read(kUserIdKey));
    userGivenName_ = read(kGivenNameKey);
    userFamilyName_ = read(kFamilyNameKey);
    userEmail_ = read(kEmailKey);
    // A session whose expiry equals the current second already counts as expired. The timers are
    // set from the life that remains now, not from the original lifetime.
    if (deps_.nowSeconds() < expireTime_) {
        logCloud(spdlog::level::debug, "Restarted previous session");
        startRefreshTimers();
        return;
    }
    // The getters must not hand out expired tokens while the refresh is under way. The refresh
    // token stays, as the request below needs it.
    idToken_.clear();
    accessToken_.clear();
    // Final, because no timer is running that could try again: an error answer from the service
    // signs the user out.
    refreshTokens(true);
}

void TokenProvider::authenticate(const std::string& email, const std::string& password) {
    // Kept now because the result slot does not set the address, yet storeSignedInState writes it
    // with the tokens.
    userEmail_ = QByteArray::fromStdString(email);
    userPoolClient_->signIn(email, password);
}

// On failure the token fields and the store stay as they were; only a notice, a log line and
// loginFailed go out.
void TokenProvider::onSignInResult(AwsRequestError error, AuthResult result) {
    if (error) {
        CloudMessageId message = CloudMessageId::SignInFailed;
        if (error->type == UserPoolErrorType::NetworkConnection || error->type == UserPoolErrorType::NotConfigured)
            message = CloudMessageId::ConnectionUnsuccessful;
        else if (error->message == kAccountLockoutMessage)
            message = CloudMessageId::AccountLockout;
        post(message);
        logCloud(spdlog::level::critical, "Sign-in failed: " + describe(*error));
        Q_EMIT loginFailed();
        return;
    }
    tokenType_ = TokenType::Aws;
    setUserId(QByteArray::fromStdString(result.username));
    accessToken_ = QByteArray::fromStdString(result.accessToken);
    idToken_ = QByteArray::fromStdString(result.idToken);
    refreshToken_ = QByteArray::fromStdString(result.refreshToken);
    // The pool reports a lifetime in seconds, while expireTime_ is a point in time: 3600 received
    // at 1,000,000 gives 1,003,600.
    expireTime_ = deps_.nowSeconds() + result.expiresIn;
    startRefreshTimers();
    // Emitted once the whole set is in place, so a slot called for the first token can already
    // read the others. The store is written only after the slots have run.
    Q_EMIT idTokenChanged(idToken_);
    Q_EMIT accessTokenChanged(accessToken_);
    Q_EMIT refreshTokenChanged(refreshToken_);
    Q_EMIT allTokensReceived();
    storeSignedInState();
    // The names are not part of the sign-in result; they arrive later in onGetUserDataResult,
    // announced by userDataUpdated.
    userPoolClient_->getUserData(result.accessToken);
}

void TokenProvider::onGetUserDataResult(AwsRequestError error, IdentityInfo info, std::string userID) {
    // A failure here does not undo the sign-in: tokens and timers stay.
    if (error) {
        logCloud(spdlog::level::critical, "User data request failed: " + describe(*error));
        return;
    }
    userGivenName_ = QByteArray::fromStdString(info.givenName);
    userFamilyName_ = QByteArray::fromStdString(info.familyName);
    // The sign-in state was stored before this answer came, so the new values are written one by
    // one here.
    deps_.store->write(kGivenNameKey, userGivenName_);
    deps_.store->write(kFamilyNameKey, userFamilyName_);
    // An empty id keeps the user name that the sign-in result supplied.
    if (!userID.empty()) {
        setUserId(QByteArray::fromStdString(userID));
        deps_.store->write(kUserIdKey, userId_);
        logCloud(spdlog::level::debug, "Using 'rk-id' as a user id");
    }
    Q_EMIT userDataUpdated();
    logCloud(spdlog::level::debug, "User data received");
}

QNetworkReply* TokenProvider::refreshTokens(bool finalAttempt) {
    // The user-pool result carries no such flag, so onRefreshTokensResult reads it from this
    // field. The OAuth2 route captures its own copy in the lambda instead.
    finalRefreshAttempt_ = finalAttempt;
    if (tokenType_ == TokenType::Aws)
        userPoolClient_->refreshTokens(refreshToken_.toStdString());
    if (tokenType_ != TokenType::OAuth2)
        return nullptr;
    // The token is appended directly, so the configured body has to end where its value begins.
    // Percent-encoding keeps characters such as + and & from being read as form syntax.
    QNetworkReply* reply = tokenRequest(QByteArray::fromStdString(settings_.refreshTokenGrantBody) +
                                        QUrl::toPercentEncoding(QString::fromLatin1(refreshToken_)));
    if (!reply)
        return nullptr;
    // With this as context object, the lambda is not called once the provider is destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply, finalAttempt] {
        reply->deleteLater();
        processTokenReply(readLimitedReply(reply, kMaxTokenReplyBytes), finalAttempt, false);
    });
    return reply;
}

void TokenProvider::onRefreshTokensResult(AwsRequestError error, AuthResult result) {
    if (error) {
        // An earlier attempt that fails leaves the current tokens usable until they expire; only
        // the last one signs the user out.
        if (finalRefreshAttempt_)
            clearTokens();
        logCloud(spdlog::level::critical, "Token refresh failed: " + describe(*error));
        return;
    }
    // The refresh token and user id are not touched: a pool refresh renews the id and access
    // tokens only.
    idToken_ = QByteArray::fromStdString(result.idToken);
    accessToken_ = QByteArray::fromStdString(result.accessToken);
    expireTime_ = deps_.nowSeconds() + result.expiresIn;
    startRefreshTimers();
    Q_EMIT idTokenChanged(idToken_);
    Q_EMIT accessTokenChanged(accessToken_);
    Q_EMIT allTokensReceived();
    storeSignedInState();
    logCloud(spdlog::level::debug, "Tokens have been successfully refresed.");
}

// Returns an empty string when hosted sign-in is not configured. Otherwise the verifier stays here
// and only its hash goes into the URL; requestTokensByOAuth2Code later sends the verifier itself
// to prove that both requests belong together.
QString TokenProvider::beginHostedSignIn(const QString& identityProvider) {
    if (!settings_.signInConfigured())
        return {};
    Botan::AutoSeeded_RNG rng;
    // Base64url without padding needs no escaping in a URL or form body. 32 bytes become 43
    // characters, the shortest verifier PKCE permits, and 16 bytes become 22.
    auto randomText = [&rng](std::size_t bytes) {
        const auto data = rng.random_vec(bytes);
        return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    // Overwrites the values of a flow still open, whose redirect then fails the state check.
    pkceVerifier_ = randomText(32);
    oauthState_ = randomText(16);
    // The hash is taken over the 43-character text, not the 32 raw bytes, because the text is what
    // the server receives and hashes.
    const QByteArray challenge = QCryptographicHash::hash(pkceVerifier_, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The template must hold a place marker such as %1 for the provider name. Both addresses must
    // already contain a query, since the parameters below are joined with an ampersand.
    const QString base = identityProvider.isEmpty()
                             ? QString::fromStdString(settings_.loginUrl)
                             : QString::fromStdString(settings_.authorizeUrlTemplate).arg(identityProvider);
    return base + QStringLiteral("&state=") + QString::fromLatin1(oauthState_) +
           QStringLiteral("&code_challenge=") + QString::fromLatin1(challenge) +
           QStringLiteral("&code_challenge_method=S256");
}

void TokenProvider::requestTokensByOAuth2Code(QUrl codeArray) {
    // Only the redirect of a flow this program began is taken; anything else is dropped and
    // leaves the signed-in state alone.
    if (codeArray.scheme() != QString::fromStdString(settings_.redirectScheme) ||
        codeArray.host() != QLatin1String("loggedin") || pkceVerifier_.isEmpty()) {
        logCloud(spdlog::level::warn, "Ignored a sign-in redirect that this program did not ask for");
        return;
    }
    // Returns before the verifier and state are touched, so a second redirect cannot disturb the
    // exchange in progress.
    if (pendingTokenReply_ && pendingTokenReply_->isRunning()) {
        logCloud(spdlog::level::warn, "Tokens are already being requested");
        return;
    }
    const QUrlQuery query(codeArray);
    // All values are fetched so that a repeated code parameter is noticed; none, two or an empty
    // one are refused alike.
    const QStringList codes = query.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded);
    if (codes.size() != 1 || codes.front().isEmpty() ||
        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toLatin1() != oauthState_) {
        logCloud(spdlog::level::warn, "Ignored a sign-in redirect without one code and the expected state");
        return;
    }
    const QByteArray body = QByteArray::fromStdString(settings_.authorizationCodeGrantBody) +
                            QUrl::toPercentEncoding(codes.front()) + "&code_verifier=" + pkceVerifier_;
    // A null reply means nothing was sent. Verifier and state then stay, and the same redirect can
    // be handed in again.
    QNetworkReply* reply = tokenRequest(body);
    if (!reply)
        return;
    pkceVerifier_.clear(); // one exchange per flow
    oauthState_.clear();
    pendingTokenReply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        pendingTokenReply_ = nullptr;
        // An error answer also clears an earlier session, and the first exchange must bring a
        // refresh token because there is none of this flow to fall back on.
        processTokenReply(readLimitedReply(reply, kMaxTokenReplyBytes), true, true);
    });
}

// Posts a form and returns the reply, or null after logging why nothing was sent. The caller
// connects to finished, reads the body and schedules the deletion.
QNetworkReply* TokenProvider::tokenRequest(const QByteArray& body) {
    if (!settings_.signInConfigured() || !deps_.network) {
        logCloud(spdlog::level::warn, "Hosted sign-in is not configured");
        return nullptr;
    }
    const QUrl url(QString::fromStdString(settings_.tokenEndpointUrl));
    if (url.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
        logCloud(spdlog::level::critical, "No TLS support available: the sign-in server cannot be reached");
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray::fromStdString(settings_.userAgent));
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = deps_.network->post(request, body);
    // Ownership moves from the network manager to the provider, so replies still open are deleted
    // with it.
    reply->setParent(this);
    limitReplySize(reply, kMaxTokenReplyBytes);
    reply->setObjectName(QStringLiteral("QNetworkReply* TokenProvider::tokenRequest(QNetworkRequest, QByteArray)"));
    logReplyErrors(reply);
    // Covers network failures and HTTP error statuses. The body is still processed on finished, so
    // a status of 400 with a JSON error reaches both paths; a token refused for its claims does
    // not emit this signal.
    connect(reply, &QNetworkReply::errorOccurred, this, [this] { Q_EMIT tokensRequestFailed(); });
    return reply;
}

// Gathers everything in locals and returns at the first failed check, so a refused reply leaves
// the previous session complete. Only an explicit error member can clear it, and only when
// logOutOnError is set.
void TokenProvider::processTokenReply(const QByteArray& body, bool logOutOnError, bool expectRefreshToken) {
    auto fail = [](const std::string& message) {
        logCloud(spdlog::level::err, "Tokens processing failed: " + message);
    };
    // An empty or malformed body gives an empty object. It has no error member, so it ends at the
    // missing id token and does not sign the user out.
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    if (reply.contains(QLatin1String("error"))) {
        if (logOutOnError)
            clearTokens();
        fail(reply.value(QLatin1String("error")).toString().toStdString()); // the code only, never the body
        return;
    }
    const QByteArray idToken = reply.value(QLatin1String("id_token")).toString().toLatin1();
    if (idToken.isEmpty())
        return fail("Id token not found.");
    // A signed JWT is header.payload.signature; the claims are in the middle piece, index 1.
    const QList<QByteArray> pieces = idToken.split('.');
    if (pieces.size() < 3)
        return fail("Invalid JWT token format.");
    QJsonParseError parseError{};
    const QJsonObject claims =
        QJsonDocument::fromJson(QByteArray::fromBase64(pieces[1], QByteArray::Base64UrlEncoding), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        return fail("Failed to parse JSON payload: " + parseError.errorString().toStdString());
    // JSON numbers are doubles, which hold whole seconds exactly up to 2^53. A missing exp becomes
    // 0 and fails the expiry check below.
    const qint64 expiry = static_cast<qint64>(claims.value(QLatin1String("exp")).toDouble());
    // The audience must be a single string; an array reads as an empty string.
    if (claims.value(QLatin1String("aud")).toString().toStdString() != settings_.oauthClientId)
        return fail("Id token is for another audience.");
    const std::string issuerSuffix = "/" + settings_.userPoolRegion + "_" + settings_.userPoolName;
    const std::string issuer = claims.value(QLatin1String("iss")).toString().toStdString();
    if (!settings_.userPoolName.empty() &&
        (issuer.size() < issuerSuffix.size() ||
         issuer.compare(issuer.size() - issuerSuffix.size(), issuerSuffix.size(), issuerSuffix) != 0))
        return fail("Id token is from another issuer.");
    if (expiry <= deps_.nowSeconds())
        return fail("Id token has expired.");
    const QByteArray accessToken = reply.value(QLatin1String("access_token")).toString().toLatin1();
    if (accessToken.isEmpty())
        return fail("Access token not found");
    QByteArray refreshToken = reply.value(QLatin1String("refresh_token")).toString().toLatin1();
    // A refresh may leave this token out, in which case the current one stays valid and is kept.
    if (refreshToken.isEmpty()) {
        if (expectRefreshToken)
            return fail("Refresh token not found");
        refreshToken = refreshToken_;
    }

    // Every check passed: commit the whole set at once.
    const QString rkId = claims.value(QLatin1String("rk-id")).toString();
    // The rk-id claim wins over sub, so one account keeps the id that onGetUserDataResult also
    // prefers.
    setUserId((rkId.isEmpty() ? claims.value(QLatin1String("sub")).toString() : rkId).toUtf8());
    logCloud(spdlog::level::debug, rkId.isEmpty() ? "Using 'sub' as a user id" : "Using 'rk-id' as a user id");
    logCloud(spdlog::level::debug, "Acquired user id: " + userId_.toStdString());
    tokenType_ = TokenType::OAuth2;
    idToken_ = idToken;
    accessToken_ = accessToken;
    refreshToken_ = refreshToken;
    expireTime_ = expiry;
    userGivenName_ = claims.value(QLatin1String("given_name")).toString().toUtf8();
    userFamilyName_ = claims.value(QLatin1String("family_name")).toString().toUtf8();
    userEmail_ = claims.value(QLatin1String("email")).toString().toUtf8();
    startRefreshTimers();
    Q_EMIT idTokenChanged(idToken_);
    Q_EMIT accessTokenChanged(accessToken_);
    Q_EMIT refreshTokenChanged(refreshToken_);
    Q_EMIT allTokensReceived();
    storeSignedInState();
}

// With 3600 s left the timers fire after 900, 1800 and 3600 s. A successful refresh restarts all
// three, so the half-life attempt runs only if the quarter-life one has brought no new tokens by
// then.
void TokenProvider::startRefreshTimers() {
    // 64-bit milliseconds: a lifetime beyond 24.8 days would overflow an int.
    const qint64 remainingMs = (expireTime_ - deps_.nowSeconds()) * 1000;
    startSingleShot(quarterLifeTimer_, remainingMs / 4);
    startSingleShot(halfLifeTimer_, remainingMs / 2);
    startSingleShot(expiryTimer_, remainingMs);
}

void TokenProvider::onRefreshTimeout() {
    logCloud(spdlog::level::debug, "It's time to refresh token");
    refreshTokens(false);
}

void TokenProvider::onFinalRefreshTimeout() {
    logCloud(spdlog::level::debug, "It's last chance to refresh token");
    refreshTokens(true);
}

// Numbers are stored as decimal text, the form restore() parses. The TokenType values are
// therefore a stored format and must not be renumbered.
void TokenProvider::storeSignedInState() {
    CredentialStore& store = *deps_.store;
    store.write(kSignedInKey, "true");
    store.write(kTokenTypeKey, QByteArray::number(static_cast<int>(tokenType_)));
    store.write(kAccessTokenKey, accessToken_);
    store.write(kIdTokenKey, idToken_);
    store.write(kRefreshTokenKey, refreshToken_);
    store.write(kExpireTimeKey, QByteArray::number(expireTime_));
    store.write(kUserIdKey, userId_);
    store.write(kGivenNameKey, userGivenName_);
    store.write(kFamilyNameKey, userFamilyName_);
    store.write(kEmailKey, userEmail_);
}

// Works locally and sends nothing to the service; revoking or signing out there is a separate
// call.
void TokenProvider::clearTokens() {
    tokenType_ = TokenType::None;
    accessToken_.clear();
    idToken_.clear();
    refreshToken_.clear();
    userId_.clear();
    expireTime_ = 0;
    userGivenName_.clear();
    userFamilyName_.clear();
    userEmail_.clear();
    // Stopped so that no stale timeout sends a refresh after sign-out.
    for (QTimer* timer : {&quarterLifeTimer_, &halfLifeTimer_, &expiryTimer_})
        timer->stop();
    for (const char* key : kAllKeys)
        deps_.store->remove(key);
    // Also serves as the signed-out notice: slots recognise it by the empty tokens they read.
    Q_EMIT allTokensReceived();
}

void TokenProvider::post(CloudMessageId id) {
    if (deps_.postMessage)
        deps_.postMessage(id);
}

void TokenProvider::withdraw(CloudMessageId id) {
    if (deps_.withdrawMessage)
        deps_.withdrawMessage(id);
}

// Emits even when the id is unchanged. The sign-in paths call it before they assign the tokens, so
// a directly connected slot still reads the previous ones.
void TokenProvider::setUserId(const QByteArray& userId) {
    userId_ = userId;
    Q_EMIT usernameChanged(userId_);
}
