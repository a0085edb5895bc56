#include "Core/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "TempDir.h"

namespace {

const QString kKey = QStringLiteral("single-instance-test");

// Processes events until `done` holds or `timeoutMs` has passed; whether it holds.
template <typename Done> bool runEventsFor(Done done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// A non-blocking client connection, or -1 with errno set.
int connectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

struct Primary {
    TempDir dir;
    SingleInstance instance{kKey, 2000, QString::fromStdString(dir.file(""))};
    std::vector<QString> received;

    Primary() {
        QObject::connect(&instance, &SingleInstance::messageReceived,
                         [this](const QString& message) { received.push_back(message); });
    }
    std::string socketPath() const { return dir.file(kKey.toStdString() + ".socket"); }
    // Hands `message` over from another thread while this one serves the connection.
    SingleInstance::HandOver handOver(const QString& message) {
        const SingleInstance later(kKey, 2000, QString::fromStdString(dir.file("")));
        std::future<SingleInstance::HandOver> sent =
            std::async(std::launch::async, [&] { return later.sendToPrimary(message); });
        runEventsFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000);
        return sent.get();
    }
};

// However many lines a connection sends, it delivers its first one only.
TEST(SingleInstance, AConnectionDeliversOneMessage) {
    Primary primary;
    ASSERT_TRUE(primary.instance.tryBecomePrimary());
    ASSERT_TRUE(primary.instance.isListening());

    std::string lines;
    for (int i = 0; lines.size() < 60000; ++i) {
        lines += "brevik://x" + std::to_string(i) + "\n";
    }
    const int fd = connectTo(primary.socketPath());
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL), static_cast<ssize_t>(lines.size()));
    ::close(fd);
    ASSERT_TRUE(runEventsFor([&] { return !primary.received.empty(); }, 5000));
    runEventsFor([] { return false; }, 100);
    EXPECT_EQ(primary.received, std::vector<QString>{"brevik://x0"});

    // A line longer than allowed is dropped; the next connection is served.
    const int longFd = connectTo(primary.socketPath());
    ASSERT_GE(longFd, 0);
    const std::string tooLong(SingleInstance::kMaxMessageBytes + 10, 'x');
    std::size_t written = 0;
    runEventsFor(
        [&] {
            const ssize_t n = ::send(longFd, tooLong.data() + written, tooLong.size() - written, MSG_NOSIGNAL);
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
            return written == tooLong.size() || (n < 0 && errno != EAGAIN);
        },
        5000);
    ::close(longFd);
    ASSERT_EQ(primary.handOver(QStringLiteral("brevik://signin?code=abc")), SingleInstance::HandOver::Delivered);
    ASSERT_TRUE(runEventsFor([&] { return primary.received.size() == 2; }, 5000));
    EXPECT_EQ(primary.received.back(), QStringLiteral("brevik://signin?code=abc"));
}

// A first instance that cannot serve the connection (here: it runs no events, as one out of
// descriptors accepts nothing) leaves the message in its listen queue: the later instance is
// not told it was delivered, nor that it was lost, for the first one reads it once it serves
// again. A first instance with no socket is not reached at all.
TEST(SingleInstance, AMessageThatIsNotReadIsUnconfirmedAndMayArriveLater) {
    Primary primary;
    ASSERT_TRUE(primary.instance.tryBecomePrimary());
    const SingleInstance later(kKey, 300, QString::fromStdString(primary.dir.file("")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(later.sendToPrimary(QStringLiteral("brevik://signin?code=abc")), SingleInstance::HandOver::Unconfirmed);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(primary.received.empty());
    ASSERT_TRUE(runEventsFor([&] { return !primary.received.empty(); }, 5000));
    EXPECT_EQ(primary.received, std::vector<QString>{"brevik://signin?code=abc"});
    // Served, it is delivered and confirmed.
    EXPECT_EQ(primary.handOver(QStringLiteral("brevik://again")), SingleInstance::HandOver::Delivered);

    ASSERT_EQ(::unlink(primary.socketPath().c_str()), 0);
    EXPECT_EQ(later.sendToPrimary(QStringLiteral("brevik://lost")), SingleInstance::HandOver::NotReached);
    runEventsFor([] { return false; }, 100);
    EXPECT_EQ(primary.received.size(), 2u);
}

// A local client that holds connections until the process runs out of descriptors makes
// accepting fail; the listener pauses and goes on, and the next instance's URL arrives.
TEST(SingleInstance, TheHandOverWorksAfterADescriptorFlood) {
#if defined(__SANITIZE_ADDRESS__)
    // The undefined-behaviour checks read an object's type through a pipe of their own, which a
    // process out of descriptors cannot open: every member call then reads as a bad object.
    GTEST_SKIP() << "the sanitizers need descriptors of their own while the flood holds them all";
#endif
    Primary primary;
    ASSERT_TRUE(primary.instance.tryBecomePrimary());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto openDescriptors = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(openDescriptors + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    std::vector<int> flood;
    bool exhausted = false;
    for (int attempt = 0; attempt < 5000 && !exhausted; ++attempt) {
        const int fd = connectTo(primary.socketPath());
        if (fd >= 0) {
            flood.push_back(fd);
        } else if (errno == EMFILE || errno == ENFILE) {
            exhausted = true;
        }
        QCoreApplication::processEvents(); // the listener accepts while the flood goes on
    }
    // The listener meets the exhaustion too.
    runEventsFor([] { return false; }, 300);
    EXPECT_TRUE(exhausted);
    EXPECT_TRUE(primary.instance.isListening());
    for (int fd : flood) {
        ::close(fd);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(primary.handOver(QStringLiteral("brevik://after")), SingleInstance::HandOver::Delivered);
    EXPECT_TRUE(runEventsFor([&] { return !primary.received.empty(); }, 5000));
    EXPECT_EQ(primary.received, std::vector<QString>{"brevik://after"});
}

// The lock and socket go only into a folder of this user's that no other account can enter;
// another folder turns the hand-over off.
TEST(SingleInstance, OnlyAPrivateFolderOfThisUserIsUsed) {
    const TempDir dir;
    std::filesystem::create_directory(dir.file("open"));
    ::chmod(dir.file("open").c_str(), 0777);
    std::filesystem::create_directory(dir.file("private"));
    ::chmod(dir.file("private").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir.file("private"), dir.file("link"));
    dir.write("file", "");
    // A folder of another account: made so when the test may, else one that is.
    std::string foreign = "/root";
    if (::geteuid() == 0) {
        foreign = dir.file("foreign");
        std::filesystem::create_directory(foreign);
        ::chmod(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    struct Case {
        std::string path;
        bool usable;
    };
    const Case cases[] = {
        {dir.file("new"), true},     {dir.file("private"), true}, {dir.file("open"), false},
        {dir.file("link"), false},   {dir.file("file"), false},   {foreign, false},
        {dir.file("no/such"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString problem = SingleInstance::checkPrivateFolder(QString::fromStdString(c.path));
        EXPECT_EQ(problem.isEmpty(), c.usable) << problem.toStdString();
    }
    struct stat created {};
    ASSERT_EQ(::lstat(dir.file("new").c_str(), &created), 0);
    EXPECT_EQ(created.st_mode & 0777, 0700u);

    // Without a folder the instance runs on its own.
    SingleInstance alone(kKey, 100, QString());
    EXPECT_TRUE(alone.tryBecomePrimary());
    EXPECT_FALSE(alone.isListening());
    EXPECT_EQ(alone.sendToPrimary(QStringLiteral("brevik://x")), SingleInstance::HandOver::NotReached);
}

} // namespace
