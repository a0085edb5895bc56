#pragma once

// Owns the signed-in state of the cloud account: the three tokens, their expiry, the kind of
// sign-in that produced them, the user id and the user's names and e-mail address. Keeps the
// tokens fresh with three single-shot timers, mirrors the state into the credential store and
// restores it at construction.
//
// Threading: GUI thread only (construction, calls, timers, the user-pool client's results).
// Nothing is locked.

#include "cognito/UserPoolClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class CredentialStore;
struct CloudSettings;

enum class TokenType : int { None = 0, Aws = 1, OAuth2 = 2 };

// The snackbar ids the cloud objects post (keys of the mailbox's message table, same numbers).
enum class CloudMessageId : int {
    ConnectionUnsuccessful = 0,
    SignInFailed = 14,
    IncorrectPassword = 15,
    IncorrectEmail = 16,
    AccountLockout = 17,
    WeakPassword = 18,
    UserExists = 19,
    AccountWillBeDeleted = 21,
    PasswordChanged = 22,
    CodeDoesNotMatch = 23,
    CodeSentToEmail = 24,
    BackupFailed = 32,
    BackupSuccessful = 33,
    RestoreFailed = 34,
};

class TokenProvider : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<QNetworkAccessManager> network;
        std::unique_ptr<CredentialStore> store;
        // Seconds since the Unix epoch; tests advance their own clock.
        std::function<qint64()> nowSeconds;
        // Posts a snackbar by id; the composition root hands the mailbox's post here.
        std::function<void(CloudMessageId)> postMessage;
        // Removes the pending snackbars of the id's kind; the mailbox's discard.
        std::function<void(CloudMessageId)> withdrawMessage;
    };

    TokenProvider(const CloudSettings& settings, Dependencies dependencies, QObject* parent = nullptr);
    ~TokenProvider() override;

    void authenticate(const std::string& email, const std::string& password);
    // Starts a hosted sign-in: a fresh random state and S256 PKCE verifier, and the URL to show
    // (the login page for an empty provider, else the authorisation URL of "Google",
    // "SignInWithApple" or "Facebook"). Only a redirect of the last flow started is exchanged.
    QString beginHostedSignIn(const QString& identityProvider);
    // Refreshes through the user pool for Aws tokens and at the token endpoint for OAuth2 tokens
    // (returning that reply); does nothing for None.
    QNetworkReply* refreshTokens(bool finalAttempt);
    // Forgets the signed-in state, stops the refresh timers and empties the credential store.
    void clearTokens();

    // Account operations; each reports through its result slot (snackbars, log lines, signals).
    void signUp(const SignUpData& data);
    void changePassword(const std::string& oldPassword, const std::string& newPassword);
    void resetPassword(const std::string& email);
    void confirmResetPassword(const std::string& email, const std::string& confirmationCode,
                              const std::string& newPassword);
    void globalSignOut();
    void revokeToken();
    // Through the user pool for Aws tokens, through the user-service API for OAuth2 tokens; with
    // nobody signed in nothing is sent.
    void deleteUser();

    QByteArray accessToken() const { return accessToken_; }
    QByteArray idToken() const { return idToken_; }
    QByteArray refreshToken() const { return refreshToken_; }
    QByteArray userId() const { return userId_; }
    QByteArray userGivenName() const { return userGivenName_; }
    QByteArray userFamilyName() const { return userFamilyName_; }
    QByteArray userEmail() const { return userEmail_; }
    int tokenType() const { return static_cast<int>(tokenType_); }
    QDateTime expireTime() const { return QDateTime::fromSecsSinceEpoch(expireTime_, Qt::UTC); }

    // For checks of the refresh schedule; the timers are owned here.
    const QTimer& quarterLifeTimer() const { return quarterLifeTimer_; }
    const QTimer& halfLifeTimer() const { return halfLifeTimer_; }
    const QTimer& expiryTimer() const { return expiryTimer_; }
    UserPoolClient& userPoolClient() { return *userPoolClient_; }

public Q_SLOTS:
    // Exchanges the code of a brevik://loggedin redirect of the flow begun last.
    void requestTokensByOAuth2Code(QUrl codeArray);

Q_SIGNALS:
    void idTokenChanged(QByteArray token);
    void usernameChanged(QByteArray token);
    void accessTokenChanged(QByteArray token);
    void refreshTokenChanged(QByteArray token);
    void allTokensReceived();
    void tokensRequestFailed();
    void resetPasswordCodeSentToEmail();
    void passwordChanged();
    void loginFailed();
    void userDataUpdated();

private Q_SLOTS:
    void onSignInResult(AwsRequestError error, AuthResult result);
    void onRefreshTokensResult(AwsRequestError error, AuthResult result);
    void onGetUserDataResult(AwsRequestError error, IdentityInfo info, std::string userID);
    void onSignUpResult(AwsRequestError error, std::string email, std::string password);
    void onChangePasswordResult(AwsRequestError error);
    void onResetPasswordResult(AwsRequestError error);
    void onConfirmResetPasswordResult(AwsRequestError error);
    void onGlobalSignOutResult(AwsRequestError error);
    void onDeleteUserResult(AwsRequestError error);
    void onRevokeTokenResult(AwsRequestError error);
    void onRefreshTimeout();
    void onFinalRefreshTimeout();

private:
    void restore();
    QNetworkReply* tokenRequest(const QByteArray& body);
    // Parses a token-endpoint reply; on success commits every field at once, emits and stores.
    void processTokenReply(const QByteArray& body, bool logOutOnError, bool expectRefreshToken);
    void startRefreshTimers();
    void storeSignedInState();
    void setUserId(const QByteArray& userId);
    void post(CloudMessageId id);
    void withdraw(CloudMessageId id);
    void requestUserDeletion();

    const CloudSettings& settings_;
    std::unique_ptr<UserPoolClient> userPoolClient_;
    QPointer<QNetworkReply> pendingTokenReply_;
    QByteArray pkceVerifier_; // empty: no hosted sign-in started
    QByteArray oauthState_;
    Dependencies deps_;
    QTimer quarterLifeTimer_;
    QTimer halfLifeTimer_;
    QTimer expiryTimer_;
    bool finalRefreshAttempt_ = false;
    TokenType tokenType_ = TokenType::None;
    QByteArray accessToken_;
    QByteArray idToken_;
    QByteArray refreshToken_;
    QByteArray userId_;
    qint64 expireTime_ = 0; // seconds since the epoch; 64-bit end to end
    QByteArray userGivenName_;
    QByteArray userFamilyName_;
    QByteArray userEmail_;
};
