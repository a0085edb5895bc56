/*
 * Talks to a user pool by posting JSON, one operation per request, and reports each outcome
 * through a signal. The public methods build a body and pass it to send, which checks the
 * configuration, posts, sorts the answer into a network error, a service error or a JSON object,
 * and calls the handler that emits the result. Sign-in alone takes two rounds: its first answer is
 * a challenge, which respondToChallenge signs with the password and private value kept from the
 * first round. Handlers run later from the event loop, so calls return before their result is
 * known.
 */
#include "cognito/UserPoolClient.h"

#include "cognito/ReplyLimit.h"
#include "cognito/SrpSignIn.h"

#include "Logging/AppLogger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include <ctime>

namespace {

constexpr const char* kTargetPrefix = "AWSCognitoIdentityProviderService.";
constexpr const char* kContentType = "application/x-amz-json-1.1";
// The pool's replies are a few kilobytes of JSON; anything far larger is not read.
constexpr qint64 kMaxReplyBytes = 1024 * 1024;

struct ErrorName {
    const char* name;
    UserPoolErrorType type;
};

// Two service names share TooManyRequests. A name absent from the table becomes Unknown, but the
// error still carries the name itself, so nothing is lost for the log or the caller.
constexpr ErrorName kErrorNames[] = {
    {"NotAuthorizedException", UserPoolErrorType::NotAuthorized},
    {"UserNotFoundException", UserPoolErrorType::UserNotFound},
    {"UsernameExistsException", UserPoolErrorType::UsernameExists},
    {"InvalidPasswordException", UserPoolErrorType::InvalidPassword},
    {"CodeMismatchException", UserPoolErrorType::CodeMismatch},
    {"ExpiredCodeException", UserPoolErrorType::ExpiredCode},
    {"LimitExceededException", UserPoolErrorType::LimitExceeded},
    {"TooManyRequestsException", UserPoolErrorType::TooManyRequests},
    {"TooManyFailedAttemptsException", UserPoolErrorType::TooManyRequests},
    {"UserNotConfirmedException", UserPoolErrorType::UserNotConfirmed},
    {"PasswordResetRequiredException", UserPoolErrorType::PasswordResetRequired},
    {"InvalidParameterException", UserPoolErrorType::InvalidParameter},
};

// For failures found on this side, in a reply that the service itself reported as successful.
UserPoolError clientError(std::string message) {
    return {UserPoolErrorType::Client, "ClientError", std::move(message)};
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A value that is missing or not a string becomes an empty string, so a caller that must tell the
// two apart has to check the JSON value first.
std::string s(const QJsonValue& value) {
    return value.toString().toStdString();
}

QJsonObject stringMap(std::initializer_list<std::pair<const char*, std::string>> entries) {
    QJsonObject map;
    for (const auto& [key, value] : entries)
        map.insert(QLatin1String(key), q(value));
    return map;
}

// Missing fields do not fail: absent tokens come out empty and an absent lifetime as 0. The
// username is not part of this object and is left for the caller to fill in.
AuthResult tokensOf(const QJsonObject& reply) {
    const QJsonObject result = reply.value("AuthenticationResult").toObject();
    AuthResult auth;
    auth.accessToken = s(result.value("AccessToken"));
    auth.refreshToken = s(result.value("RefreshToken"));
    auth.idToken = s(result.value("IdToken"));
    auth.expiresIn = result.value("ExpiresIn").toInt();
    return auth;
}

} // namespace

// Belongs to one sign-in and is shared by its handlers, so overlapping sign-ins cannot mix their
// values. The text in srpA is the public value of a, and the two must stay paired.
struct UserPoolClient::SignInState {
    std::string password;
    std::string srpA;
    Botan::BigInt a;
};

UserPoolErrorType userPoolErrorType(const std::string& serviceErrorName) {
    for (const auto& entry : kErrorNames)
        if (serviceErrorName == entry.name)
            return entry.type;
    return UserPoolErrorType::Unknown;
}

UserPoolClient::UserPoolClient(UserPoolConfig config, std::shared_ptr<QNetworkAccessManager> network)
    : QObject(nullptr), config_(std::move(config)), network_(std::move(network)) {
    // Registration by name lets the result signals carry these types through queued connections,
    // where the arguments are stored until delivery.
    qRegisterMetaType<AwsRequestError>("AwsRequestError");
    qRegisterMetaType<AuthResult>("AuthResult");
    qRegisterMetaType<IdentityInfo>("IdentityInfo");
    qRegisterMetaType<std::string>("std::string");
}

UserPoolClient::~UserPoolClient() = default;

// The network manager may be null; together with an empty endpoint, client id or pool name that
// counts as not configured, and send then reports an error before it touches the pointer.
bool UserPoolClient::configured() const {
    return network_ && !config_.endpoint.empty() && !config_.clientId.empty() && !config_.poolName.empty();
}

// The handler gets either an error and an empty object or no error and the parsed reply. It is
// tied to this client as context, so it is dropped when the client is destroyed first.
void UserPoolClient::send(const char* operation, const QJsonObject& body, Handler handler) {
    if (!configured()) {
        // A zero timer delivers the failure from the event loop, so the caller gets its signal
        // after the call has returned, as it would for a real reply.
        QTimer::singleShot(0, this, [handler = std::move(handler)] {
            handler(UserPoolError{UserPoolErrorType::NotConfigured, "NotConfigured", "user pool is not configured"},
                    {});
        });
        return;
    }
    const QUrl url(q(config_.endpoint) + QLatin1Char('/'));
    if (url.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
        // Without a TLS backend cloud use stops here; the request is never sent in the clear.
        AppLogger::instance().log(LogCategory::Cloud, spdlog::level::critical,
                                  "No TLS support available: the user pool cannot be reached");
        QTimer::singleShot(0, this, [handler = std::move(handler)] {
            handler(UserPoolError{UserPoolErrorType::NetworkConnection, "NoTls", "no TLS support available"}, {});
        });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kContentType));
    // The operation is chosen by this header, not by the address: "SignUp" and "GetUser" go to the
    // same URL and differ here and in the body.
    request.setRawHeader("X-Amz-Target", QByteArray(kTargetPrefix) + operation);
    QNetworkReply* reply = network_->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Parented to this client so that destroying it aborts what is still running; the context
    // object `this` keeps the handler from running against a destroyed client.
    reply->setParent(this);
    // Attached before control goes back to the event loop, so the cap is in place when the first
    // progress signal is delivered.
    limitReplySize(reply, kMaxReplyBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, handler = std::move(handler)] {
        // This runs inside a signal of the reply itself, so deletion has to wait until the event
        // loop is reached again.
        reply->deleteLater();
        // Tested ahead of the status: an aborted reply may already have received a 200, and its
        // body reads as empty, which would otherwise pass for a successful empty answer.
        if (replyExceededLimit(reply)) {
            handler(UserPoolError{UserPoolErrorType::Client, "ReplyTooLarge", "the reply is larger than the client reads"},
                    {});
            return;
        }
        const QByteArray data = readLimitedReply(reply, kMaxReplyBytes);
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status no HTTP answer arrived, as when the host is not found or the connection
        // is refused. The reply's own error code would not separate the cases, since Qt also sets
        // it for HTTP statuses such as 400, whose body names the service's error.
        if (!status.isValid()) {
            handler(UserPoolError{UserPoolErrorType::NetworkConnection, "NetworkConnection",
                                  reply->errorString().toStdString()},
                    {});
            return;
        }
        // A body that is not a JSON object yields an empty one; with a failing status the name is
        // then empty and the type Unknown.
        const QJsonObject json = QJsonDocument::fromJson(data).object();
        if (status.toInt() != 200) {
            // "__type" may carry a namespace prefix ending in '#'.
            std::string name = s(json.value("__type"));
            // In "ns#CodeMismatchException" the '#' is at index 2, so three characters are erased
            // and the rest matches the table. A name without '#' stays whole.
            if (const auto hash = name.rfind('#'); hash != std::string::npos)
                name.erase(0, hash + 1);
            // The service's errors may spell this key with a small or a capital letter; the second
            // spelling is read only when the first gives nothing.
            std::string message = s(json.value("message"));
            if (message.empty())
                message = s(json.value("Message"));
            handler(UserPoolError{userPoolErrorType(name), name, message}, {});
            return;
        }
        handler(std::nullopt, json);
    });
}

// Starts the first round. Only the username and the public value leave the program; the password
// stays in the state until the challenge arrives. The private value is drawn anew for each call.
void UserPoolClient::signIn(const std::string& username, const std::string& password) {
    auto state = std::make_shared<SignInState>();
    state->password = password;
    state->a = cognito::srp::randomPrivateValue();
    state->srpA = cognito::srp::publicValueHex(state->a);
    QJsonObject body;
    body.insert("AuthFlow", "USER_SRP_AUTH");
    body.insert("AuthParameters", stringMap({{"USERNAME", username}, {"SRP_A", state->srpA}}));
    body.insert("ClientId", q(config_.clientId));
    // The captured pointer keeps the state alive until the answer has been handled, as the local
    // one ends with this call.
    send("InitiateAuth", body, [this, state](const AwsRequestError& error, const QJsonObject& reply) {
        if (error) {
            Q_EMIT signInResult(error, {});
            return;
        }
        respondToChallenge(reply, state);
    });
}

void UserPoolClient::respondToChallenge(const QJsonObject& reply, const std::shared_ptr<SignInState>& state) {
    const QJsonObject parameters = reply.value("ChallengeParameters").toObject();
    // Checked here because the conversion to text would turn a missing parameter into an empty
    // string; this way the error names the parameter, for example "challenge lacks SALT".
    for (const char* key : {"USERNAME", "SECRET_BLOCK", "SALT", "SRP_B"}) {
        if (!parameters.value(QLatin1String(key)).isString()) {
            Q_EMIT signInResult(clientError(std::string("challenge lacks ") + key), {});
            return;
        }
    }
    // This name can differ from the typed one, for instance when the user signs in with an e-mail
    // address. The same value must go into the hash, the response and the final result.
    const std::string username = s(parameters.value("USERNAME"));
    const std::string secretBlock = s(parameters.value("SECRET_BLOCK"));
    // Taken once and used for both the signature and the TIMESTAMP response. A second reading
    // could fall in the next second, and the signature would no longer match the text sent.
    const std::string timestamp = cognito::srp::timestampText(std::time(nullptr));
    // The fields are filled by position and are all strings, so a wrong order compiles and shows
    // only as a rejected signature. Keep this list in step with the declaration of ClaimInputs.
    const auto claim = cognito::srp::passwordClaimSignature(
        {config_.poolName, username, state->password, s(parameters.value("SALT")), secretBlock, state->srpA,
         s(parameters.value("SRP_B")), timestamp},
        state->a);
    if (!claim.signature) {
        Q_EMIT signInResult(clientError(cognito::srp::to_string(claim.error)), {});
        return;
    }
    QJsonObject body;
    body.insert("ChallengeName", reply.value("ChallengeName"));
    // The secret block goes back as the base64 text received, although the signature covers its
    // decoded bytes.
    body.insert("ChallengeResponses", stringMap({{"PASSWORD_CLAIM_SECRET_BLOCK", secretBlock},
                                                 {"PASSWORD_CLAIM_SIGNATURE", *claim.signature},
                                                 {"USERNAME", username},
                                                 {"TIMESTAMP", timestamp}}));
    body.insert("ClientId", q(config_.clientId));
    send("RespondToAuthChallenge", body, [this, username](const AwsRequestError& error, const QJsonObject& answer) {
        if (error) {
            Q_EMIT signInResult(error, {});
            return;
        }
        // A further challenge (a second factor, a new password) is not a sign-in.
        if (!answer.contains("AuthenticationResult")) {
            Q_EMIT signInResult(clientError("unsupported challenge " + s(answer.value("ChallengeName"))), {});
            return;
        }
        AuthResult result = tokensOf(answer);
        // Set from the challenge, because the authentication result holds only tokens and their
        // lifetime.
        result.username = username;
        Q_EMIT signInResult(std::nullopt, result);
    });
}

// One round is enough, since the refresh token takes the place of the password and no challenge
// has to be signed. The outcome has its own signal, so receivers can tell a renewal from a
// sign-in.
void UserPoolClient::refreshTokens(const std::string& refreshToken) {
    QJsonObject body;
    body.insert("AuthFlow", "REFRESH_TOKEN_AUTH");
    body.insert("AuthParameters", stringMap({{"REFRESH_TOKEN", refreshToken}}));
    body.insert("ClientId", q(config_.clientId));
    send("InitiateAuth", body, [this](const AwsRequestError& error, const QJsonObject& reply) {
        if (error) {
            Q_EMIT refreshTokensResult(error, {});
            return;
        }
        AuthResult result = tokensOf(reply);
        result.refreshToken.clear(); // the caller keeps the one it has
        Q_EMIT refreshTokensResult(std::nullopt, result);
    });
}

// The e-mail address serves as the username, while the two names travel as a list of name and
// value objects, the form the service uses for user attributes.
void UserPoolClient::signUp(const SignUpData& data) {
    QJsonObject body;
    body.insert("ClientId", q(config_.clientId));
    body.insert("Username", q(data.email));
    body.insert("Password", q(data.password));
    body.insert("UserAttributes", QJsonArray{QJsonObject{{"Name", "given_name"}, {"Value", q(data.givenName)}},
                                             QJsonObject{{"Name", "family_name"}, {"Value", q(data.familyName)}}});
    // Copies are captured because `data` is a reference and may be gone when the answer comes.
    // They are handed on only after success; a failure carries empty texts.
    send("SignUp", body, [this, email = data.email, password = data.password](const AwsRequestError& error,
                                                                              const QJsonObject&) {
        if (error)
            Q_EMIT signUpResult(error, {}, {});
        else
            Q_EMIT signUpResult(std::nullopt, email, password);
    });
}

// The access token in the body says whose password changes, so neither a username nor a client id
// is sent.
void UserPoolClient::changePassword(const std::string& accessToken, const std::string& previousPassword,
                                    const std::string& proposedPassword) {
    send("ChangePassword",
         stringMap({{"PreviousPassword", previousPassword},
                    {"ProposedPassword", proposedPassword},
                    {"AccessToken", accessToken}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT changePasswordResult(error); });
}

// First half of a password reset: the service sends the user a code, and success here means only
// that the request was accepted. The password changes with confirmResetPassword.
void UserPoolClient::resetPassword(const std::string& username) {
    send("ForgotPassword", stringMap({{"ClientId", config_.clientId}, {"Username", username}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT resetPasswordResult(error); });
}

// Second half of the reset. The username must be the one given to resetPassword, as the code was
// issued for it; a wrong or outdated code comes back as CodeMismatch or ExpiredCode.
void UserPoolClient::confirmResetPassword(const std::string& username, const std::string& confirmationCode,
                                          const std::string& newPassword) {
    send("ConfirmForgotPassword",
         stringMap({{"ClientId", config_.clientId},
                    {"Username", username},
                    {"ConfirmationCode", confirmationCode},
                    {"Password", newPassword}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT confirmResetPasswordResult(error); });
}

// Ends the user's sessions on all devices, unlike revokeToken, which ends what was issued from one
// refresh token.
void UserPoolClient::globalSignOut(const std::string& accessToken) {
    send("GlobalSignOut", stringMap({{"AccessToken", accessToken}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT globalSignOutResult(error); });
}

// The account removed is the one the access token was issued to; no name is sent that could be
// compared with it.
void UserPoolClient::deleteUser(const std::string& accessToken) {
    send("DeleteUser", stringMap({{"AccessToken", accessToken}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT deleteUserResult(error); });
}

// Expects a refresh token, and the client id must be that of the client it was issued to.
void UserPoolClient::revokeToken(const std::string& token) {
    send("RevokeToken", stringMap({{"Token", token}, {"ClientId", config_.clientId}}),
         [this](const AwsRequestError& error, const QJsonObject&) { Q_EMIT revokeTokenResult(error); });
}

void UserPoolClient::getUserData(const std::string& accessToken) {
    send("GetUser", stringMap({{"AccessToken", accessToken}}),
         [this](const AwsRequestError& error, const QJsonObject& reply) {
             if (error) {
                 Q_EMIT getUserDataResult(error, {}, {});
                 return;
             }
             IdentityInfo info;
             // Filled from preferred_username and left empty when the user has no such attribute.
             // That is not reported as an error, so the receiver has to expect an empty id.
             std::string userId;
             // In the service's order; a later attribute of the same name wins.
             for (const QJsonValue& attribute : reply.value("UserAttributes").toArray()) {
                 // Attributes with other names are passed over, so new ones added to the pool do
                 // not disturb this loop.
                 const QString name = attribute.toObject().value("Name").toString();
                 const std::string value = s(attribute.toObject().value("Value"));
                 if (name == QLatin1String("given_name"))
                     info.givenName = value;
                 else if (name == QLatin1String("family_name"))
                     info.familyName = value;
                 else if (name == QLatin1String("preferred_username"))
                     userId = value;
             }
             Q_EMIT getUserDataResult(std::nullopt, info, userId);
         });
}
