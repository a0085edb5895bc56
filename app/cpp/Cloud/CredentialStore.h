#pragma once

// Where the signed-in state lives: the operating system's credential store, one entry per key,
// scoped to the application's organisation and name. Tokens go nowhere else (not the settings
// store, not a file, not a log).
//
// Threading: GUI thread only. The keychain implementation waits for each job in a local event
// loop, so a call may run queued events of the GUI thread before it returns.

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The entry's bytes; nothing when it is absent or cannot be read.
    virtual std::optional<QByteArray> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QByteArray& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Holds the entries for the life of the process only: the store of the tests and the fallback
// when no credential store is reachable.
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<QByteArray> read(const QString& key) override;
    bool write(const QString& key, const QByteArray& value) override;
    void remove(const QString& key) override;

private:
    std::map<QString, QByteArray> entries_;
};

// The OS credential store through qtkeychain, with its plaintext fallback switched off.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service);
    // False when no keychain back end answers (a probe read that is not "entry not found").
    bool reachable();
    std::optional<QByteArray> read(const QString& key) override;
    bool write(const QString& key, const QByteArray& value) override;
    void remove(const QString& key) override;

private:
    QString service_;
};

// The keychain store scoped to the application's organisation and name when it is reachable;
// otherwise an in-memory store and a warning on the "Cloud" logger: the session then lasts
// until the program ends.
std::unique_ptr<CredentialStore> openCredentialStore();
