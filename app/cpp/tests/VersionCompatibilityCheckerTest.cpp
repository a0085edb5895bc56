/*
 * Checks how VersionCompatibilityChecker parses two version texts, derives a status from them and
 * signals changes. The status is the required number minus the firmware number at the first of
 * major and minor that differs, so its sign tells which side is older. Setting either version
 * recomputes it. The last test compares the meta-object of this class and of
 * ProcessorUtilizationProvider with a fixed text, so a renamed property, signal or invokable fails
 * here.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

#include "Core/VersionCompatibilityChecker.h"

namespace {

// The read-back texts are the versions after parsing, empty where the text held none. The status
// is a plain difference: 1.4 against 1.2.7 gives 4 - 2 = 2, and 2.0 against 3.1 gives 2 - 3 = -1,
// with the minors not looked at.
struct VersionCase {
    const char* required;
    const char* firmware;
    int status;
    const char* requiredReadBack;
    const char* firmwareReadBack;
};

// Segments compare as numbers: as text, 10 would sort before 9. The difference is not clamped
// either: 200 - 7 gives 193, which a signed byte could not hold.
const std::vector<VersionCase> kVersionCases = {
    {"1.4", "1.2.7", 2, "1.4", "1.2.7"}, // firmware older
    {"2.0", "3.1", -1, "2.0", "3.1"},    // firmware newer: the major decides
    {"1.2", "1.2.9", 0, "1.2", "1.2.9"}, // the patch segment is ignored
    {"1", "1.0.5", 0, "1", "1.0.5"},     // a missing minor counts as 0
    {"1", "1.3", -3, "1", "1.3"},
    {"1.4", "1.2.3-beta", 2, "1.4", "1.2.3"}, // parsing stops at the first non-number
    {"1.4", "v1.2", 0, "1.4", ""},            // a leading letter gives no version
    {"1.4", "", 0, "1.4", ""},                // only the required version set
    {"", "1.2", 0, "", "1.2"},
    {"10.20", "9.99", 1, "10.20", "9.99"},
    {"3.200", "3.7", 193, "3.200", "3.7"},
};

} // namespace

TEST(VersionCompatibilityChecker, StatusComparesMajorAndMinorOfRequiredWithFirmware) {
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(std::string("required \"") + c.required + "\", firmware \"" + c.firmware + "\"");
        VersionCompatibilityChecker checker;
        QSignalSpy statusSpy(&checker, &VersionCompatibilityChecker::statusChanged);
        checker.setRequiredVersion(QString::fromUtf8(c.required));
        checker.setFirmwareVersion(QString::fromUtf8(c.firmware));
        EXPECT_EQ(checker.status(), c.status);
        EXPECT_EQ(checker.requiredVersion(), QString::fromUtf8(c.requiredReadBack));
        EXPECT_EQ(checker.firmwareVersion(), QString::fromUtf8(c.firmwareReadBack));
        // Both writes signal, even when the text gives no version. The second signal is the one
        // sent with both versions in place, so its argument is compared with the expected status.
        ASSERT_EQ(statusSpy.count(), 2);
        EXPECT_EQ(statusSpy.at(1).at(0).toInt(), c.status) << "the signal carries the status";
    }
}

TEST(VersionCompatibilityChecker, StartsEmptyWithStatusZero) {
    const VersionCompatibilityChecker checker;
    EXPECT_EQ(checker.firmwareVersion(), QString());
    EXPECT_EQ(checker.requiredVersion(), QString());
    // The same value as for matching versions, so 0 alone does not tell that a version is known.
    EXPECT_EQ(checker.status(), 0);
}

TEST(VersionCompatibilityChecker, VersionSignalsOnlyOnChangeButStatusOnEveryWrite) {
    VersionCompatibilityChecker checker;
    QSignalSpy firmwareSpy(&checker, &VersionCompatibilityChecker::firmwareVersionChanged);
    QSignalSpy requiredSpy(&checker, &VersionCompatibilityChecker::requiredVersionChanged);
    QSignalSpy statusSpy(&checker, &VersionCompatibilityChecker::statusChanged);

    // Parsed as 1.2.3, so the next write brings the same version and no second version signal,
    // while the status is signalled both times.
    checker.setFirmwareVersion(QStringLiteral("1.2.3-beta"));
    checker.setFirmwareVersion(QStringLiteral("1.2.3"));
    ASSERT_EQ(firmwareSpy.count(), 1) << "the same version twice is one change";
    EXPECT_EQ(firmwareSpy.at(0).at(0).toString(), QStringLiteral("1.2.3")) << "carries the canonical text";
    EXPECT_EQ(statusSpy.count(), 2);

    checker.setFirmwareVersion(QStringLiteral("1.2.3.0"));
    EXPECT_EQ(firmwareSpy.count(), 2) << "a further zero segment is another version";
    EXPECT_EQ(checker.firmwareVersion(), QStringLiteral("1.2.3.0"));

    checker.setRequiredVersion(QStringLiteral("1.3"));
    checker.setRequiredVersion(QStringLiteral("1.3"));
    EXPECT_EQ(requiredSpy.count(), 1);
    // Three firmware writes and two required ones. The last carries 3 - 2 = 1 from 1.3 against
    // 1.2.3.0.
    EXPECT_EQ(statusSpy.count(), 5);
    EXPECT_EQ(statusSpy.at(4).at(0).toInt(), 1);

    // Without a firmware version the status falls back to 0, although a required version is set.
    checker.setFirmwareVersion(QStringLiteral("v2"));
    EXPECT_EQ(firmwareSpy.count(), 3) << "losing the version is a change";
    EXPECT_EQ(firmwareSpy.at(2).at(0).toString(), QString());
    EXPECT_EQ(statusSpy.at(5).at(0).toInt(), 0);
}

#include "Core/ProcessorUtilizationProvider.h"
#include "MetaObjectSurface.h"

namespace {

TEST(CoreServicesSurface, MatchesTheScreensContract) {
    // The helper returns the differences as text, so an empty result means a match and a failure
    // prints what differs.
    EXPECT_EQ(surfaceMismatch(VersionCompatibilityChecker::staticMetaObject, "QObject",
                              "property QString firmwareVersion read write notify firmwareVersionChanged\n"
                              "property QString requiredVersion read write notify requiredVersionChanged\n"
                              "property int status read notify statusChanged\n"
                              "signal firmwareVersionChanged(QString version)\n"
                              "signal requiredVersionChanged(QString version)\n"
                              "signal statusChanged(int status)\n"
                              "enum Status: None=0, UpdateFirmware=1, UpdateControlApp=-1\n")
                  .toStdString(),
              "");
    ProcessorUtilizationProvider provider;
    // The description is compared as a whole, so an added invokable fails as well as a missing
    // one.
    EXPECT_EQ(describeMetaObject(provider, {"AbstractProcessorUtilizationProvider"}).toStdString(),
              "invokable bool insertable(QString velmarId)\n"
              "invokable bool swappable(QString oldVelmarId, QString newVelmarId)\n"
              "interface AbstractProcessorUtilizationProvider\n");
}

} // namespace
