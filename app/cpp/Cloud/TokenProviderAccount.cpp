// The token provider's account operations: sign-up, password change and reset, global sign-out,
// revocation and account deletion, with their result slots. The sign-in, refresh and token store
// are in TokenProvider.cpp.
//
// Log lines name the service's error and our number, never the service's free text, and never an
// e-mail address, password, code or token.

#include "Cloud/CloudSettings.h"
#include "Cloud/TokenProvider.h"
#include "Logging/AppLogger.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>

namespace {

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

// Takes a fixed operation name, so the line holds nothing the user entered.
void logError(const char* operation, const UserPoolError& error) {
    logCloud(spdlog::level::critical,
             std::string(operation) + " failed: " + error.name + " (" + std::to_string(static_cast<int>(error.type)) +
                 ")");
}

// The service could not be reached, or nothing was sent because the pool is not configured.
bool unreachable(const UserPoolError& error) {
    return error.type == UserPoolErrorType::NetworkConnection || error.type == UserPoolErrorType::NotConfigured;
}

} // namespace

void TokenProvider::signUp(const SignUpData& data) { userPoolClient_->signUp(data); }

// The client hands the address and password back with the result, so this class need not keep the
// password while the sign-up is under way.
void TokenProvider::onSignUpResult(AwsRequestError error, std::string email, std::string password) {
    if (error) {
        // Errors outside these three kinds are logged but post no notice.
        if (unreachable(*error))
            post(CloudMessageId::ConnectionUnsuccessful);
        else if (error->type == UserPoolErrorType::InvalidPassword)
            post(CloudMessageId::WeakPassword);
        else if (error->type == UserPoolErrorType::UsernameExists)
            post(CloudMessageId::UserExists);
        logError("Sign-up", *error);
        return;
    }
    // A new account is signed in at once. This only sends the request: tokens, or a failed
    // sign-in, arrive later in onSignInResult, so the log line below speaks of the sign-up alone.
    authenticate(email, password);
    logCloud(spdlog::level::debug, "A user has been signed up successfully");
}

// The service identifies the user by the access token, so this is for a signed-in user.
void TokenProvider::changePassword(const std::string& oldPassword, const std::string& newPassword) {
    userPoolClient_->changePassword(accessToken_.toStdString(), oldPassword, newPassword);
}

void TokenProvider::onChangePasswordResult(AwsRequestError error) {
    if (error) {
        post(CloudMessageId::IncorrectPassword);
        logError("Password change", *error);
        return;
    }
    logCloud(spdlog::level::debug, "Password has been changed successfully!");
    // The service has just answered, so a connection notice still waiting from an earlier try is
    // out of date.
    withdraw(CloudMessageId::ConnectionUnsuccessful);
    post(CloudMessageId::PasswordChanged);
    // Ends the sessions opened with the old password. The call returns before the answer comes, so
    // slots of passwordChanged still find the tokens in place; they are cleared in
    // onGlobalSignOutResult.
    globalSignOut();
    Q_EMIT passwordChanged();
}

void TokenProvider::resetPassword(const std::string& email) { userPoolClient_->resetPassword(email); }

void TokenProvider::onResetPasswordResult(AwsRequestError error) {
    if (error) {
        // Only an unknown address gets its own notice; every other failure is shown as a
        // connection problem, and the log line carries the actual error name.
        post(error->type == UserPoolErrorType::UserNotFound ? CloudMessageId::IncorrectEmail
                                                            : CloudMessageId::ConnectionUnsuccessful);
        logError("Password reset", *error);
        return;
    }
    logCloud(spdlog::level::debug, "Confirmation code was sent to given email");
    withdraw(CloudMessageId::ConnectionUnsuccessful);
    post(CloudMessageId::CodeSentToEmail);
    // Tells the screens that the code can now be entered; confirmResetPassword continues from
    // there with the same address.
    Q_EMIT resetPasswordCodeSentToEmail();
}

// Needs no token: the address and the mailed code identify the user, who may not be signed in.
void TokenProvider::confirmResetPassword(const std::string& email, const std::string& confirmationCode,
                                         const std::string& newPassword) {
    userPoolClient_->confirmResetPassword(email, confirmationCode, newPassword);
}

void TokenProvider::onConfirmResetPasswordResult(AwsRequestError error) {
    if (error) {
        // As with the reset request, one cause is told apart, here a wrong code, and the rest
        // share the connection notice.
        post(error->type == UserPoolErrorType::CodeMismatch ? CloudMessageId::CodeDoesNotMatch
                                                            : CloudMessageId::ConnectionUnsuccessful);
        logError("Password reset confirmation", *error);
        return;
    }
    logCloud(spdlog::level::debug, "Password has been successfully reseted");
    withdraw(CloudMessageId::ConnectionUnsuccessful);
    post(CloudMessageId::PasswordChanged);
    globalSignOut();
    Q_EMIT passwordChanged();
}

// Sends the access token held at the time of the call. Local state stays until the service
// confirms.
void TokenProvider::globalSignOut() { userPoolClient_->globalSignOut(accessToken_.toStdString()); }

void TokenProvider::onGlobalSignOutResult(AwsRequestError error) {
    // On failure the user remains signed in here, with the refresh timers still running, and the
    // call can be repeated.
    if (error) {
        logError("Global sign-out", *error);
        return;
    }
    clearTokens();
    logCloud(spdlog::level::debug, "Global sign out was successfully executed.");
}

// Concerns the refresh token only. Neither this call nor its result clears the local state; that
// takes clearTokens or a confirmed global sign-out.
void TokenProvider::revokeToken() { userPoolClient_->revokeToken(refreshToken_.toStdString()); }

void TokenProvider::onRevokeTokenResult(AwsRequestError error) {
    if (error) {
        logError("Token revocation", *error);
        return;
    }
    logCloud(spdlog::level::debug, "Refresh token has been successfully revoked!");
}

// The token type picks the service: pool accounts are deleted with the access token, hosted ones
// through the user service with the id token. Without a default case, compilers can warn when a
// new type is not handled.
void TokenProvider::deleteUser() {
    switch (tokenType_) {
    case TokenType::Aws: userPoolClient_->deleteUser(accessToken_.toStdString()); return;
    case TokenType::OAuth2: requestUserDeletion(); return;
    case TokenType::None: logCloud(spdlog::level::warn, "Account deletion asked with nobody signed in"); return;
    }
}

void TokenProvider::onDeleteUserResult(AwsRequestError error) {
    if (error) {
        logError("Account deletion", *error);
        return;
    }
    // Cleared only after the service has confirmed, because a retry after a failure needs the
    // access token.
    clearTokens();
    post(CloudMessageId::AccountWillBeDeleted);
    logCloud(spdlog::level::debug, "Account deleted");
}

// Both early exits leave the user signed in, as nothing was sent.
void TokenProvider::requestUserDeletion() {
    if (settings_.userServiceUrl.empty() || !deps_.network) {
        logCloud(spdlog::level::warn, "The user service is not configured: the account deletion was not sent");
        return;
    }
    // The path is appended as it stands, so the configured address should not end in a slash.
    const QUrl url(QString::fromStdString(settings_.userServiceUrl) + QStringLiteral("/request-user-deletion"));
    if (url.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
        logCloud(spdlog::level::critical, "No TLS support available: the user service cannot be reached");
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("X-Client-Name", QByteArray::fromStdString(settings_.clientName));
    request.setRawHeader("X-Client-Version", QByteArray::fromStdString(settings_.clientVersion));
    request.setRawHeader("Accept", "application/json");
    // The id token identifies the user, which is why the request body can be empty.
    request.setRawHeader("Authorization", "Bearer " + idToken_);
    QNetworkReply* reply = deps_.network->post(request, QByteArray());
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            logCloud(spdlog::level::err, "Account deletion failed: " + reply->errorString().toStdString());
            return;
        }
        // The service has only accepted the request at this point and deletes the account later,
        // but the local session ends now, which also stops further refreshes.
        clearTokens();
        post(CloudMessageId::AccountWillBeDeleted);
        logCloud(spdlog::level::debug, "Account will be deleted within 30 days");
    });
}
