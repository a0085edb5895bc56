#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

#include "Backend/Registration.h"

// The QML registration sequence of start-up, compared line by line with the sequence the screens
// were written against (QmlRegistrations.golden). Other tests of this executable make some of the
// registrations on their own, and Qt keeps every registration for the life of the process, so the
// sequence is checked in a fresh run of this executable that runs this test alone.

namespace {

constexpr const char* kChildVariable = "VARNOCK_REGISTRATION_SEQUENCE_CHILD";

QStringList goldenSequence() {
    QFile file(QStringLiteral(VARNOCK_APP_TEST_DIR "/QmlRegistrations.golden"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Where the two sequences part, with a few lines of each from there.
std::string firstDifference(const QStringList& actual, const QStringList& expected) {
    int at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    if (at == actual.size() && at == expected.size()) {
        return {};
    }
    const auto excerpt = [at](const QStringList& lines) { return lines.mid(at, 3).join(QStringLiteral(" | ")); };
    return QStringLiteral("line %1: recorded [%2], expected [%3]")
        .arg(at + 1)
        .arg(excerpt(actual), excerpt(expected))
        .toStdString();
}

void checkSequenceOfThisProcess() {
    registerMetaTypes();
    registerQmlTypes();
    const QStringList expected = goldenSequence();
    ASSERT_EQ(expected.size(), 158) << "the golden text is missing or incomplete";
    EXPECT_EQ(qmlRegistrations().size(), 158);
    EXPECT_EQ(firstDifference(qmlRegistrations(), expected), "");
    // A second call registers nothing more.
    registerQmlTypes();
    EXPECT_EQ(qmlRegistrations().size(), 158);
}

} // namespace

TEST(RegistrationSequence, StartUpRegistersTheWholeSequenceInOrder) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        checkSequenceOfThisProcess();
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RegistrationSequence.StartUpRegistersTheWholeSequenceInOrder")});
    ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The child must have run the test, not skipped it for want of a match.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
