#pragma once

// Client of the identity provider's user pool (its JSON API over HTTPS, one POST per operation
// with the operation named in "X-Amz-Target"). Every operation returns at once and reports
// later through its one signal whose first argument is an AwsRequestError. The client keeps no
// tokens and no sign-in state: results travel only in the signals.
//
// Threading: GUI thread only. The network replies and the SRP arithmetic of the sign-in's
// second step run on the thread of the network access manager, which is this object's thread,
// so every signal is emitted there. Replies still running when the client is destroyed are
// aborted and report nothing.

#include <QMetaType>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/StdStringMetaType.h"

class QNetworkAccessManager;
class QNetworkReply;
class QJsonObject;

// The service's error names mapped onto numbers; NetworkConnection is the number the receivers
// test for "the service could not be reached".
enum class UserPoolErrorType : int {
    Unknown = 0,
    Client = 1, // a reply the client could not use (malformed challenge, unexpected challenge)
    NotAuthorized = 2,
    UserNotFound = 3,
    UsernameExists = 4,
    InvalidPassword = 5,
    CodeMismatch = 6,
    ExpiredCode = 7,
    LimitExceeded = 8,
    TooManyRequests = 9,
    UserNotConfirmed = 10,
    PasswordResetRequired = 11,
    InvalidParameter = 12,
    NotConfigured = 13, // no user pool values in the settings: nothing was sent
    NetworkConnection = 99,
};

struct UserPoolError {
    UserPoolErrorType type = UserPoolErrorType::Unknown;
    std::string name;    // the service's error name, e.g. "NotAuthorizedException"
    std::string message; // the service's message; never holds a secret of ours
};

using AwsRequestError = std::optional<UserPoolError>;

struct AuthResult {
    std::string username;
    std::string accessToken;
    std::string refreshToken;
    std::string idToken;
    int expiresIn = 0;
};

struct IdentityInfo {
    std::string givenName;
    std::string familyName;
    std::string third;
    std::string fourth;
};

struct SignUpData {
    std::string givenName;
    std::string familyName;
    std::string email;
    std::string password;
};

struct UserPoolConfig {
    std::string region;
    std::string poolName;
    std::string clientId;
    // Base URL of the user pool's API (a setting; tests point it at a loopback server).
    std::string endpoint;
};

Q_DECLARE_METATYPE(AwsRequestError)
Q_DECLARE_METATYPE(AuthResult)
Q_DECLARE_METATYPE(IdentityInfo)

// Maps a service error name ("NotAuthorizedException") onto its number.
UserPoolErrorType userPoolErrorType(const std::string& serviceErrorName);

class UserPoolClient : public QObject {
    Q_OBJECT
public:
    UserPoolClient(UserPoolConfig config, std::shared_ptr<QNetworkAccessManager> network);
    ~UserPoolClient() override;

    // False when a user-pool setting is missing: every operation then reports NotConfigured
    // (queued, so the caller sees the same order as for a real reply) and sends nothing.
    bool configured() const;

    void signIn(const std::string& username, const std::string& password);
    void refreshTokens(const std::string& refreshToken);
    void signUp(const SignUpData& data);
    void changePassword(const std::string& accessToken, const std::string& previousPassword,
                        const std::string& proposedPassword);
    void resetPassword(const std::string& username);
    void confirmResetPassword(const std::string& username, const std::string& confirmationCode,
                              const std::string& newPassword);
    void globalSignOut(const std::string& accessToken);
    void deleteUser(const std::string& accessToken);
    void revokeToken(const std::string& token);
    void getUserData(const std::string& accessToken);

Q_SIGNALS:
    void signInResult(AwsRequestError, AuthResult authResult = {});
    void signUpResult(AwsRequestError, std::string email = {}, std::string password = {});
    void refreshTokensResult(AwsRequestError, AuthResult authResult = {});
    void changePasswordResult(AwsRequestError);
    void resetPasswordResult(AwsRequestError);
    void confirmResetPasswordResult(AwsRequestError);
    void globalSignOutResult(AwsRequestError);
    void deleteUserResult(AwsRequestError);
    void revokeTokenResult(AwsRequestError);
    void getUserDataResult(AwsRequestError, IdentityInfo info = {}, std::string userID = {});

private:
    using Handler = std::function<void(const AwsRequestError&, const QJsonObject&)>;
    // Posts one operation; `handler` runs once with the error or the parsed reply.
    void send(const char* operation, const QJsonObject& body, Handler handler);
    struct SignInState; // the password, `a` and SRP_A of one sign-in; lives in its handlers only
    void respondToChallenge(const QJsonObject& reply, const std::shared_ptr<SignInState>& state);

    const UserPoolConfig config_;
    std::shared_ptr<QNetworkAccessManager> network_;
};
