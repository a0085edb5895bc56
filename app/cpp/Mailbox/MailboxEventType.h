#pragma once

#include <QMetaType>
#include <QObject>

#include <vector>

// The ids of the user-visible snackbar messages. Their text and behaviour come from the one table
// in SnackbarMessage.cpp; the screens name them by key ("MailboxEventType.NoInternet"), so the
// numbers must not change.
namespace MailboxEventType {
Q_NAMESPACE

enum Value {
    ConnectionUnsuccessful,
    NoInternet,
    UserPresetsFull,
    ScenesLimitReached,
    MyDownloadsLimitReached,
    SongsFull,
    SetlistsFull,
    SongsInSetlistFull,
    NewUploads,
    WifiConnectionFailed,
    FootswitchPresetsModeInfo,
    FootswitchEffectsModeInfo,
    BlockAssignmentConflict,
    PresetLocationNotSelected,
    SignInFailed,
    IncorrectPassword,
    IncorrectEmail,
    AccountLockout,
    WeakPassword,
    UserExists,
    AccountDeleted,
    AccountWillBeDeleted,
    PasswordChanged,
    CodeDoesNotMatch,
    CodeSentToEmail,
    PasswordsDoNotMatch,
    PasswordDoesNotMeetRequirements,
    IRLimitReached,
    IRImportFailed,
    IRImportFiles,
    LooperPositionPre,
    LooperPositionPost,
    BackupFailed,
    BackupSuccessful,
    RestoreFailed,
    RestoreSuccessful,
    NoSdCardInserted,
    NoSdCardInsertedPermanent,
    BlockPresetLimitReached,
    PresetsExportFailed,
    CannotAddSecondMicSecondCab,
    DemoStoreReplaced,
    DemoStoreUnavailable,
};
Q_ENUM_NS(Value)

} // namespace MailboxEventType

// How a snackbar message looks to the user.
class EventSeverity {
    Q_GADGET

public:
    enum Severity { Critical, Confirmation, Info, Status };
    Q_ENUM(Severity)
};

Q_DECLARE_METATYPE(std::vector<MailboxEventType::Value>)
