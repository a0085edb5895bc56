#include "Cloud/CredentialStore.h"

#include "Logging/AppLogger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <qt5keychain/keychain.h>

namespace {

// Runs one keychain job to its end; the job is deleted by its owner, not by itself.
void runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

std::optional<QByteArray> MemoryCredentialStore::read(const QString& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

bool MemoryCredentialStore::write(const QString& key, const QByteArray& value) {
    entries_[key] = value;
    return true;
}

void MemoryCredentialStore::remove(const QString& key) {
    entries_.erase(key);
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

bool KeychainCredentialStore::reachable() {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(QStringLiteral("token"));
    runJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

std::optional<QByteArray> KeychainCredentialStore::read(const QString& key) {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.binaryData();
}

bool KeychainCredentialStore::write(const QString& key, const QByteArray& value) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setBinaryData(value);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        // The key names the entry; its value is never logged.
        AppLogger::instance().log(LogCategory::Cloud, spdlog::level::warn,
                                  "Credential store refused entry " + key.toStdString() + ": " +
                                      job.errorString().toStdString());
        return false;
    }
    return true;
}

void KeychainCredentialStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    runJob(job);
}

std::unique_ptr<CredentialStore> openCredentialStore() {
    auto keychain = std::make_unique<KeychainCredentialStore>(QCoreApplication::organizationName() + QLatin1Char('/') +
                                                              QCoreApplication::applicationName());
    if (keychain->reachable())
        return keychain;
    AppLogger::instance().log(LogCategory::Cloud, spdlog::level::warn,
                              "No credential store reachable: the cloud session is kept in memory only");
    return std::make_unique<MemoryCredentialStore>();
}
