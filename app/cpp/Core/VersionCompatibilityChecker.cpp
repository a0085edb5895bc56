#include "Core/VersionCompatibilityChecker.h"

namespace {

// Stores `parsed` when it differs from `held`; 1.2 and 1.2.0 differ. Returns whether it did.
bool hold(QVersionNumber& held, const QVersionNumber& parsed) {
    if (QVersionNumber::compare(parsed, held) == 0) {
        return false;
    }
    held = parsed;
    return true;
}

QVersionNumber majorMinor(const QVersionNumber& version) {
    return QVersionNumber(version.majorVersion(), version.minorVersion());
}

} // namespace

VersionCompatibilityChecker::VersionCompatibilityChecker(QObject* parent) : QObject(parent) {}

void VersionCompatibilityChecker::setFirmwareVersion(const QString& version) {
    if (hold(firmware_, QVersionNumber::fromString(version))) {
        Q_EMIT firmwareVersionChanged(firmwareVersion());
    }
    Q_EMIT statusChanged(status());
}

void VersionCompatibilityChecker::setRequiredVersion(const QString& version) {
    if (hold(required_, QVersionNumber::fromString(version))) {
        Q_EMIT requiredVersionChanged(requiredVersion());
    }
    Q_EMIT statusChanged(status());
}

// QVersionNumber::compare gives the difference of the first differing segment, so the result
// says by how many minor (or major) versions the firmware is behind or ahead.
int VersionCompatibilityChecker::status() const {
    if (required_.isNull() || firmware_.isNull()) {
        return 0;
    }
    return QVersionNumber::compare(majorMinor(required_), majorMinor(firmware_));
}
