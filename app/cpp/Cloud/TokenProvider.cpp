#include "Cloud/TokenProvider.h"

#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Logging/AppLogger.h"

#include <algorithm>
#include <limits>

namespace {

// The store's keys, in the order the signed-in state is written.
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
constexpr const char* kAllKeys[] = {kSignedInKey,  kTokenTypeKey, kAccessTokenKey, kIdTokenKey, kRefreshTokenKey,
                                    kExpireTimeKey, kUserIdKey,    kGivenNameKey,   kFamilyNameKey, kEmailKey};

constexpr const char* kAccountLockoutMessage = "Password attempts exceeded";

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

// An error for the log: the service's error name and our number, never its free text, which may
// echo what the user typed.
std::string describe(const UserPoolError& error) {
    return error.name + " (" + std::to_string(static_cast<int>(error.type)) + ")";
}

void startSingleShot(QTimer& timer, qint64 intervalMs) {
    if (intervalMs < 0)
        return;
    timer.start(static_cast<int>(std::min<qint64>(intervalMs, std::numeric_limits<int>::max())));
}

} // namespace

TokenProvider::TokenProvider(const CloudSettings& settings, Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    userPoolClient_ = std::make_unique<UserPoolClient>(
        UserPoolConfig{settings.userPoolRegion, settings.userPoolName, settings.userPoolClientId,
                       settings.userPoolEndpoint},
        deps_.network);
    for (QTimer* timer : {&quarterLifeTimer_, &halfLifeTimer_, &expiryTimer_})
        timer->setSingleShot(true);
    if (!deps_.store)
        deps_.store = std::make_unique<MemoryCredentialStore>();
    connect(&quarterLifeTimer_, &QTimer::timeout, this, &TokenProvider::onRefreshTimeout);
    connect(&halfLifeTimer_, &QTimer::timeout, this, &TokenProvider::onRefreshTimeout);
    connect(&expiryTimer_, &QTimer::timeout, this, &TokenProvider::onFinalRefreshTimeout);
    connect(userPoolClient_.get(), &UserPoolClient::signInResult, this, &TokenProvider::onSignInResult);
    connect(userPoolClient_.get(), &UserPoolClient::refreshTokensResult, this, &TokenProvider::onRefreshTokensResult);
    connect(userPoolClient_.get(), &UserPoolClient::getUserDataResult, this, &TokenProvider::onGetUserDataResult);
    restore();
}

TokenProvider::~TokenProvider() = default;

void TokenProvider::restore() {
    CredentialStore& store = *deps_.store;
    if (!store.read(kSignedInKey))
        return;
    auto read = [&](const char* key) { return store.read(key).value_or(QByteArray()); };
    tokenType_ = static_cast<TokenType>(read(kTokenTypeKey).toInt());
    accessToken_ = read(kAccessTokenKey);
    idToken_ = read(kIdTokenKey);
    refreshToken_ = read(kRefreshTokenKey);
    expireTime_ = read(kExpireTimeKey).toLongLong();
    setUserId(read(kUserIdKey));
    userGivenName_ = read(kGivenNameKey);
    userFamilyName_ = read(kFamilyNameKey);
    userEmail_ = read(kEmailKey);
    if (deps_.nowSeconds() < expireTime_) {
        logCloud(spdlog::level::debug, "Restarted previous session");
        startRefreshTimers();
        return;
    }
    idToken_.clear();
    accessToken_.clear();
    refreshTokens(true);
}

void TokenProvider::authenticate(const std::string& email, const std::string& password) {
    userEmail_ = QByteArray::fromStdString(email);
    userPoolClient_->signIn(email, password);
}

void TokenProvider::onSignInResult(AwsRequestError error, AuthResult result) {
    if (error) {
        CloudMessageId message = CloudMessageId::SignInFailed;
        if (error->type == UserPoolErrorType::NetworkConnection || error->type == UserPoolErrorType::NotConfigured)
            message = CloudMessageId::ConnectionUnsuccessful;
        else if (error->message == kAccountLockoutMessage)
            message = CloudMessageId::AccountLockout;
        if (deps_.postMessage)
            deps_.postMessage(message);
        logCloud(spdlog::level::critical, "Sign-in failed: " + describe(*error));
        emit loginFailed();
        return;
    }
    tokenType_ = TokenType::Aws;
    setUserId(QByteArray::fromStdString(result.username));
    accessToken_ = QByteArray::fromStdString(result.accessToken);
    idToken_ = QByteArray::fromStdString(result.idToken);
    refreshToken_ = QByteArray::fromStdString(result.refreshToken);
    expireTime_ = deps_.nowSeconds() + result.expiresIn;
    startRefreshTimers();
    emit idTokenChanged(idToken_);
    emit accessTokenChanged(accessToken_);
    emit refreshTokenChanged(refreshToken_);
    emit allTokensReceived();
    storeSignedInState();
    userPoolClient_->getUserData(result.accessToken);
}

void TokenProvider::onGetUserDataResult(AwsRequestError error, IdentityInfo info, std::string userID) {
    if (error) {
        logCloud(spdlog::level::critical, "User data request failed: " + describe(*error));
        return;
    }
    userGivenName_ = QByteArray::fromStdString(info.givenName);
    userFamilyName_ = QByteArray::fromStdString(info.familyName);
    deps_.store->write(kGivenNameKey, userGivenName_);
    deps_.store->write(kFamilyNameKey, userFamilyName_);
    if (!userID.empty()) {
        setUserId(QByteArray::fromStdString(userID));
        deps_.store->write(kUserIdKey, userId_);
        logCloud(spdlog::level::debug, "Using 'rk-id' as a user id");
    }
    emit userDataUpdated();
    logCloud(spdlog::level::debug, "User data received");
}

QNetworkReply* TokenProvider::refreshTokens(bool finalAttempt) {
    finalRefreshAttempt_ = finalAttempt;
    if (tokenType_ == TokenType::Aws)
        userPoolClient_->refreshTokens(refreshToken_.toStdString());
    return nullptr;
}

void TokenProvider::onRefreshTokensResult(AwsRequestError error, AuthResult result) {
    if (error) {
        if (finalRefreshAttempt_)
            clearTokens();
        logCloud(spdlog::level::critical, "Token refresh failed: " + describe(*error));
        return;
    }
    idToken_ = QByteArray::fromStdString(result.idToken);
    accessToken_ = QByteArray::fromStdString(result.accessToken);
    expireTime_ = deps_.nowSeconds() + result.expiresIn;
    startRefreshTimers();
    emit idTokenChanged(idToken_);
    emit accessTokenChanged(accessToken_);
    emit allTokensReceived();
    storeSignedInState();
    logCloud(spdlog::level::debug, "Tokens have been successfully refreshed.");
}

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
    emit allTokensReceived();
}

void TokenProvider::setUserId(const QByteArray& userId) {
    userId_ = userId;
    emit usernameChanged(userId_);
}
