/*
 * Follows a snackbar message from post to display. An id posted to the back end becomes an
 * envelope in a priority queue, envelopesChanged carries the new list, and each Mailbox shows the
 * most important message that its tag filter passes; PostalService is the entry that QML uses. The
 * queue is shared by the whole process, so the fixture empties it and runs pending events around
 * each of its tests. Posts made on the mailbox's own thread show at once, while those of a worker
 * thread need the event loop to run first.
 */
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "Mailbox/Mailbox.h"
#include "Mailbox/PostalService.h"
#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "MetaObjectSurface.h"

// The back end is one per process: every test starts from an empty queue and with no list of an
// earlier test still queued for delivery.

namespace {

using E = MailboxEventType::Value;

SnackbarMessageMailboxBackend& backend() {
    return SnackbarMessageMailboxBackend::instance();
}

// The envelope carries its payload as std::any. The cast names the exact type and throws
// std::bad_any_cast for another one, so a wrong payload fails the test.
SnackbarMessage payloadOf(const std::shared_ptr<Envelope>& envelope) {
    return std::any_cast<SnackbarMessage>(envelope->payload);
}

// Texts in queue order, most important first, so comparing the vector checks content and order at
// once.
std::vector<QString> queuedTexts() {
    std::vector<QString> texts;
    for (const auto& envelope : backend().envelopes()) {
        texts.push_back(payloadOf(envelope).text());
    }
    return texts;
}

// Expected texts are taken from the table, so rewording a message leaves these tests alone. An id
// without a record makes at() throw.
QString textOf(E id) {
    return snackbarMessageTable().at(id).text;
}

QSet<QString> tagSet(std::initializer_list<const char*> tags) {
    QSet<QString> set;
    for (const char* tag : tags) {
        set.insert(QString::fromLatin1(tag));
    }
    return set;
}

// Clearing on both sides also protects against messages left by other suites of the same process,
// and leaves none behind for them.
class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override { clearQueue(); }
    void TearDown() override { clearQueue(); }

    static void clearQueue() {
        // Walks all ids from 0 to 42 and relies on DemoStoreUnavailable being the last. An id
        // appended after it would stay in the queue until this bound is moved.
        for (int id = 0; id <= E::DemoStoreUnavailable; ++id) {
            backend().discard(static_cast<E>(id));
        }
        // Lists sent from a worker thread wait as events. Without this call one of them could
        // reach a mailbox created by the next test.
        QCoreApplication::processEvents();
    }
};

TEST_F(MailboxTest, TheTableHasOneRecordPerIdAndItsSharedTagSetsMakeOneMessage) {
    const auto& table = snackbarMessageTable();
    ASSERT_EQ(table.size(), 43U);
    // The table is ordered by id, so its two ends together with the size of 43 fit the ids 0 to
    // 42.
    EXPECT_EQ(table.begin()->first, E::ConnectionUnsuccessful);
    EXPECT_EQ(table.rbegin()->first, E::DemoStoreUnavailable);
    // Equal tag sets are what makes the queue treat the two SD-card ids as one message. They
    // differ in display time, where 0 means that the message does not expire.
    EXPECT_EQ(table.at(E::NoSdCardInsertedPermanent).tags, table.at(E::NoSdCardInserted).tags);
    EXPECT_EQ(table.at(E::NoSdCardInsertedPermanent).displayTimeMs, 0);
    EXPECT_EQ(table.at(E::BackupFailed).tags, (std::set<QString>{"cloud"}));
}

TEST_F(MailboxTest, AMessageWhoseTagSetIsQueuedIsNotQueuedAgain) {
    struct Case {
        const char* name;
        E first;
        E second;
        E shown;
    };
    // The first message always stays, even when the second says the opposite: a success posted
    // after a queued BackupFailed is dropped. Whoever wants the newer one has to discard the older
    // one first.
    const std::vector<Case> cases{
        {"same id twice", E::SongsFull, E::SongsFull, E::SongsFull},
        {"backup messages share the tag set {cloud}", E::BackupFailed, E::BackupSuccessful, E::BackupFailed},
        {"the permanent SD-card message is the timed one", E::NoSdCardInserted, E::NoSdCardInsertedPermanent,
         E::NoSdCardInserted},
    };
    for (const Case& c : cases) {
        clearQueue();
        backend().post(c.first);
        // The spy is created after the first post, so its count speaks only of the second.
        QSignalSpy changed(&backend(), &SnackbarMessageMailboxBackend::envelopesChanged);
        backend().post(c.second);
        EXPECT_EQ(changed.count(), 0) << c.name;
        EXPECT_EQ(queuedTexts(), std::vector<QString>{textOf(c.shown)}) << c.name;
    }
}

TEST_F(MailboxTest, TheQueueRunsFromTheSmallestPriorityNumberAndTheNewestAmongEquals) {
    backend().post(E::NoInternet);          // 32
    backend().post(E::UserPresetsFull);     // 48
    backend().post(E::SignInFailed);        // 26
    backend().post(E::PresetsExportFailed); // 32, newer than NoInternet
    // Posted as 32, 48, 26, 32, the queue must read 26, the newer 32, the older 32, 48.
    EXPECT_EQ(queuedTexts(), (std::vector<QString>{textOf(E::SignInFailed), textOf(E::PresetsExportFailed),
                                                   textOf(E::NoInternet), textOf(E::UserPresetsFull)}));
    const auto envelopes = backend().envelopes();
    // operator< ranks by importance and not by the priority number: the envelope with 26 is the
    // greatest and stands first. A sort in ascending order would therefore turn the queue round.
    EXPECT_TRUE(*envelopes[1] < *envelopes[0]);
    EXPECT_TRUE(*envelopes[2] < *envelopes[1]) << "equal numbers: the earlier one orders first";
    EXPECT_FALSE(*envelopes[1] < *envelopes[2]);
}

TEST_F(MailboxTest, DiscardingRemovesEveryEnvelopeOfTheTagSetAndAlwaysSignals) {
    backend().post(E::BackupSuccessful);
    backend().post(E::NoInternet);
    QSignalSpy changed(&backend(), &SnackbarMessageMailboxBackend::envelopesChanged);
    // RestoreFailed was never posted, but it shares the tag set {cloud} with BackupSuccessful and
    // so removes it. The whole set has to match: NoInternet stays queued, although a filter on
    // cloud alone lets it through.
    backend().discard(E::RestoreFailed);
    EXPECT_EQ(queuedTexts(), std::vector<QString>{textOf(E::NoInternet)});
    backend().discard(E::SongsFull);
    EXPECT_EQ(changed.count(), 2) << "discarding what is not queued still signals";
    // The signal carries the complete list that remains, not the difference; here that is
    // NoInternet alone.
    EXPECT_EQ(changed.at(1).at(0).value<std::vector<std::shared_ptr<Envelope>>>().size(), 1U);
}

TEST_F(MailboxTest, AnUnknownIdIsIgnoredWithAWarning) {
    QSignalSpy changed(&backend(), &SnackbarMessageMailboxBackend::envelopesChanged);
    // 43 is the first number past the last valid id. Both calls must return before touching the
    // queue, so even discard, which otherwise signals each time, stays silent.
    backend().post(static_cast<E>(43));
    backend().discard(static_cast<E>(63));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(backend().envelopes().empty());
    // Warnings are below error level and may still be buffered, so the log is read through the
    // helper that flushes first. The file holds records of other tests too, hence the search for
    // whole lines with their ids.
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("[Backend] [warning] Snackbar message post ignored: unknown message id 43"));
    EXPECT_TRUE(log.contains("[Backend] [warning] Snackbar message discard ignored: unknown message id 63"));
}

TEST_F(MailboxTest, AMailboxShowsTheMostImportantMessageItsFilterPasses) {
    struct Case {
        const char* name;
        QSet<QString> include;
        QSet<QString> exclude;
        std::vector<E> posted;
        const char* shown; // null: empty
    };
    // One tag shared with the include set lets a message through, and one shared with the exclude
    // set blocks it whatever else matches. SignInFailed carries both cloud and cognito, so it
    // passes the first filter and falls to the second.
    const std::vector<Case> cases{
        {"a shared tag passes",
         tagSet({"presets"}),
         {},
         {E::BlockAssignmentConflict},
         "Block Can Not Be Assigned To This Assignment Type"},
        {"the id is no tag", tagSet({"BlockAssignmentConflict"}), {}, {E::BlockAssignmentConflict}, nullptr},
        {"exclusion wins", tagSet({"cloud"}), tagSet({"cognito"}), {E::SignInFailed}, nullptr},
        {"exclusion leaves the rest",
         tagSet({"cloud"}),
         tagSet({"cognito"}),
         {E::NoInternet, E::SignInFailed},
         "No Internet Connection Detected"},
        {"an empty include passes nothing", {}, {}, {E::NoInternet}, nullptr},
        {"the smaller priority number wins",
         tagSet({"cloud"}),
         {},
         {E::SignInFailed, E::NoInternet},
         "The email address or password is incorrect. Please try again."},
        {"the newest of equal numbers wins",
         tagSet({"songs", "setlists"}),
         {},
         {E::SetlistsFull, E::SongsFull},
         "Song Limit Reached"},
    };
    for (const Case& c : cases) {
        clearQueue();
        // A new mailbox for each case keeps the previous filter out. The filter is set before
        // posting, so each post has to update the shown message by itself.
        Mailbox mailbox;
        mailbox.tags()->setInclude(c.include);
        mailbox.tags()->setExclude(c.exclude);
        for (const E id : c.posted) {
            backend().post(id);
        }
        // A mailbox without a passing message is empty and still answers message(), with a default
        // one whose text is empty.
        EXPECT_EQ(mailbox.isEmpty(), c.shown == nullptr) << c.name;
        EXPECT_EQ(mailbox.message().text(), c.shown != nullptr ? QString(c.shown) : QString()) << c.name;
    }
}

TEST_F(MailboxTest, AnEqualMessageReplacingTheShownOneChangesNothing) {
    Mailbox mailbox;
    mailbox.tags()->setInclude(tagSet({"songs", "setlists"}));
    backend().post(E::SongsFull);
    QSignalSpy messageChanged(&mailbox, &Mailbox::messageChanged);
    QSignalSpy emptyChanged(&mailbox, &Mailbox::isEmptyChanged);
    backend().post(E::SongsInSetlistFull);
    // Signals depend on whether the shown message differs, not on whether the queue has changed.
    EXPECT_EQ(messageChanged.count(), 0);
    EXPECT_EQ(emptyChanged.count(), 0);

    // A different message: both signals, also when the emptiness stays.
    backend().post(E::ConnectionUnsuccessful);
    mailbox.tags()->setInclude(tagSet({"songs", "hardware"}));
    // The count covers both the post and the new filter: together they announce the new message
    // exactly once.
    ASSERT_EQ(messageChanged.count(), 1);
    EXPECT_EQ(messageChanged.at(0).at(0).value<SnackbarMessage>().text(), textOf(E::ConnectionUnsuccessful));
    // The signal fires with false although the mailbox was not empty before, so a receiver must
    // read the argument and not assume a flip.
    ASSERT_EQ(emptyChanged.count(), 1);
    EXPECT_FALSE(emptyChanged.at(0).at(0).toBool());
}

TEST_F(MailboxTest, DisablingEmptiesTheMailboxAndEnablingRefreshesIt) {
    backend().post(E::NoInternet);
    Mailbox mailbox;
    // The message was queued before this mailbox existed, so setting the filter has to evaluate
    // the current queue and not wait for the next change.
    mailbox.tags()->setInclude(tagSet({"cloud"}));
    ASSERT_FALSE(mailbox.isEmpty());

    // Both handlers write to one list because two separate spies could not show which signal came
    // first.
    std::vector<std::string> order;
    QObject::connect(&mailbox, &Mailbox::isEmptyChanged,
                     [&order](bool empty) { order.push_back(empty ? "isEmpty true" : "isEmpty false"); });
    QObject::connect(&mailbox, &Mailbox::messageChanged, [&order](const SnackbarMessage& message) {
        order.push_back("message '" + message.text().toStdString() + "'");
    });
    QSignalSpy enabledChanged(&mailbox, &Mailbox::enabledChanged);
    mailbox.setEnabled(false);
    // Emptiness is announced before the message is blanked, so a screen can hide the snackbar
    // before its text disappears.
    EXPECT_EQ(order, (std::vector<std::string>{"isEmpty true", "message ''"}));
    EXPECT_EQ(mailbox.message(), SnackbarMessage());

    order.clear();
    mailbox.setEnabled(false);
    backend().post(E::SignInFailed);
    EXPECT_TRUE(order.empty()) << "a disabled mailbox ignores the back end";
    EXPECT_EQ(enabledChanged.count(), 1);

    // Enabling reads the queue afresh: SignInFailed, posted in the meantime with number 26, now
    // wins over NoInternet with 32.
    mailbox.setEnabled(true);
    EXPECT_EQ(mailbox.message().text(), textOf(E::SignInFailed));
    EXPECT_EQ(enabledChanged.count(), 2);
    EXPECT_TRUE(enabledChanged.at(1).at(0).toBool());

    Mailbox disabledEmpty;
    QSignalSpy emptyMessageChanged(&disabledEmpty, &Mailbox::messageChanged);
    // The mailbox already holds the default message, so disabling it replaces nothing and
    // messageChanged stays quiet.
    disabledEmpty.setEnabled(false);
    EXPECT_EQ(emptyMessageChanged.count(), 0);
}

TEST_F(MailboxTest, TheFilterSignalsOnlyRealChanges) {
    MessageFilter filter;
    QSignalSpy includeChanged(&filter, &MessageFilter::includeChanged);
    QSignalSpy excludeChanged(&filter, &MessageFilter::excludeChanged);
    QSignalSpy tagsChanged(&filter, &MessageFilter::tagsChanged);
    filter.setInclude(tagSet({"cloud", "wifi"}));
    // The same tags in another order are no change, since a QSet compares by content. The empty
    // exclude set below likewise equals the initial one.
    filter.setInclude(tagSet({"wifi", "cloud"}));
    filter.setExclude({});
    filter.setExclude(tagSet({"cognito"}));
    ASSERT_EQ(includeChanged.count(), 1);
    EXPECT_EQ(includeChanged.at(0).at(0).value<QSet<QString>>(), tagSet({"cloud", "wifi"}));
    EXPECT_EQ(excludeChanged.count(), 1);
    // One signal for the include change and one for the exclude change; the two calls that changed
    // nothing add none.
    EXPECT_EQ(tagsChanged.count(), 2);
}

TEST_F(MailboxTest, PostsFromAWorkerThreadReachTheMailboxOnTheGuiThread) {
    Mailbox mailbox;
    mailbox.tags()->setInclude(tagSet({"cloud", "hardware"}));
    QSignalSpy messageChanged(&mailbox, &Mailbox::messageChanged);
    std::thread worker([] {
        backend().post(E::NoInternet);
        backend().post(E::LooperPositionPre);
        backend().discard(E::LooperPositionPre);
        backend().post(E::SignInFailed);
    });
    worker.join();
    // The posts are complete after join(), but the event loop has not run since, so the mailbox
    // cannot have received a list yet.
    EXPECT_TRUE(mailbox.isEmpty()) << "the lists arrive queued";
    // QTRY_COMPARE keeps processing events until the texts match or its timeout ends, which is
    // what delivers the waiting lists.
    QTRY_COMPARE(mailbox.message().text(), textOf(E::SignInFailed));
    // The back end belongs to the GUI thread even when a worker posts, which matters for timers
    // and queued deliveries.
    EXPECT_EQ(backend().thread(), QCoreApplication::instance()->thread());
}

TEST_F(MailboxTest, ATimedMessageLeavesAfterItsDisplayTimeAndAnUntimedOneStays) {
    Mailbox mailbox;
    mailbox.tags()->setInclude(tagSet({"scenes"}));
    // The worker runs no Qt event loop and has ended by the time the message expires, so the
    // display timer has to work on another thread.
    std::thread worker([] {
        backend().post(E::ScenesLimitReached); // 3000 ms
        backend().post(E::NoSdCardInsertedPermanent);
    });
    worker.join();
    // Waits for the message to appear first. Otherwise the next check would succeed at once on a
    // mailbox that is still empty.
    QTRY_VERIFY(!mailbox.isEmpty());
    // The limit is twice the display time of 3000 ms, which leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(mailbox.isEmpty(), 6000);
    // The permanent SD-card message is still queued; its text equals that of the timed one.
    // Discarding the timed id below removes it, as the two share a tag set.
    EXPECT_EQ(queuedTexts(), std::vector<QString>{textOf(E::NoSdCardInserted)});
    backend().discard(E::NoSdCardInserted);
    EXPECT_TRUE(backend().envelopes().empty());
}

TEST_F(MailboxTest, ADiscardableMessageDiscardsItsIdOnce) {
    Mailbox mailbox;
    mailbox.tags()->setInclude(tagSet({"downloads", "songs"}));
    backend().post(E::SongsFull);
    SnackbarMessage plain = mailbox.message();
    EXPECT_FALSE(plain.discardable());
    // On a message that is not discardable the call has no effect, and the envelope remains
    // queued.
    plain.discard();
    EXPECT_EQ(backend().envelopes().size(), 1U);

    backend().post(E::MyDownloadsLimitReached);
    SnackbarMessage shown = mailbox.message();
    ASSERT_TRUE(shown.discardable());
    QSignalSpy changed(&backend(), &SnackbarMessageMailboxBackend::envelopesChanged);
    // The first call clears the flag in this message, so the second no longer reaches the back
    // end. Since the back end signals on every discard of a known id, a count of 1 proves that.
    shown.discard();
    shown.discard();
    EXPECT_FALSE(shown.discardable());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(queuedTexts(), std::vector<QString>{textOf(E::SongsFull)});
}

TEST_F(MailboxTest, ThePostalServiceForwardsToTheBackEndInOrder) {
    // The provider has to work without an engine and return the same object each time.
    auto* postal = qobject_cast<PostalService*>(PostalService::provider(nullptr, nullptr));
    ASSERT_NE(postal, nullptr);
    EXPECT_EQ(PostalService::provider(nullptr, nullptr), postal);
    postal->postMessage(E::NoInternet);
    postal->postMessage(E::WifiConnectionFailed);
    EXPECT_EQ(backend().envelopes().size(), 2U);

    QSignalSpy changed(&backend(), &SnackbarMessageMailboxBackend::envelopesChanged);
    // An empty list means no discard at all, so not even the unconditional signal is sent.
    postal->discardAllMessages({});
    EXPECT_EQ(changed.count(), 0);
    postal->discardAllMessages({E::WifiConnectionFailed, E::NoInternet});
    ASSERT_EQ(changed.count(), 2);
    // Each id is discarded by a call of its own, so the first signal still lists one envelope and
    // the second none.
    EXPECT_EQ(changed.at(0).at(0).value<std::vector<std::shared_ptr<Envelope>>>().size(), 1U);
    postal->postMessage(E::NoInternet);
    postal->discardMessage(E::NoInternet);
    EXPECT_TRUE(backend().envelopes().empty());
}

// The screens write the filter's sets as lists, read the shown message and post through the
// singleton; the singleton outlives every engine.
TEST_F(MailboxTest, TheScreensUseTheMailboxThroughQml) {
    // QML type registration applies to the whole process, so a static initialiser performs it
    // once, however often the test body runs.
    static const bool registered = [] {
        qmlRegisterType<Mailbox>("MailboxTest", 1, 0, "Mailbox");
        qmlRegisterAnonymousType<MessageFilter>("MailboxTest", 1);
        qmlRegisterSingletonType<PostalService>("MailboxTest", 1, 0, "PostalService", &PostalService::provider);
        qmlRegisterUncreatableMetaObject(MailboxEventType::staticMetaObject, "MailboxTest", 1, 0, "MailboxEventType",
                                         QString());
        return true;
    }();
    (void)registered;
    // An engine normally owns the object that a singleton provider returns and deletes it on
    // destruction. The second round and the provider call after the loop need PostalService to
    // survive that.
    for (int round = 0; round < 2; ++round) {
        // NoInternet from the first round is still queued and would already be shown before post()
        // runs, so the second round would prove nothing.
        clearQueue();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import MailboxTest 1.0\n"
                          "Mailbox {\n"
                          "  tags.include: [\"cloud\", \"wifi\"]\n"
                          "  tags.exclude: [\"cognito\"]\n"
                          "  property string shown: message.text\n"
                          "  property int includeCount: tags.include.length\n"
                          "  function post() { PostalService.postMessage(MailboxEventType.NoInternet) }\n"
                          "}\n",
                          QUrl());
        // The caller owns what create() returns. Declared after the engine and the component, the
        // object is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        auto* mailbox = qobject_cast<Mailbox*>(object.get());
        ASSERT_NE(mailbox, nullptr);
        EXPECT_EQ(mailbox->tags()->include(), tagSet({"cloud", "wifi"}));
        EXPECT_EQ(mailbox->tags()->exclude(), tagSet({"cognito"}));
        // Properties declared in the QML text have no C++ accessor and are read by name. The value
        // 2 shows that the tag set reaches scripts as a list with a length.
        EXPECT_EQ(object->property("includeCount").toInt(), 2);
        QMetaObject::invokeMethod(object.get(), "post");
        // Everything runs on one thread, so the binding is up to date as soon as the function
        // returns and no event processing is needed.
        EXPECT_EQ(object->property("shown").toString(), textOf(E::NoInternet));
    }
    EXPECT_EQ(PostalService::provider(nullptr, nullptr)->metaObject(), &PostalService::staticMetaObject);
}

TEST(MailboxSurface, MatchesTheScreensContract) {
    struct Case {
        const QMetaObject* meta;
        const char* base;
        const char* golden;
    };
    // The empty base strings belong to types without a superclass: SnackbarMessage, a value type,
    // and EventSeverity, which only carries an enum.
    const std::vector<Case> cases{
        {&SnackbarMessage::staticMetaObject, "",
         "property QString text read constant\nproperty EventSeverity::Severity severity read constant\nproperty bool "
         "discardable read constant\ninvokable void discard()\n"},
        {&Mailbox::staticMetaObject, "QObject",
         "property MessageFilter* tags read constant\nproperty SnackbarMessage message read notify "
         "messageChanged\nproperty bool enabled read write notify enabledChanged\nproperty bool isEmpty read notify "
         "isEmptyChanged\nsignal messageChanged(SnackbarMessage message)\nsignal enabledChanged(bool enabled)\nsignal "
         "isEmptyChanged(bool isEmpty)\n"},
        {&MessageFilter::staticMetaObject, "QObject",
         "property QSet<QString> include read write notify includeChanged\nproperty QSet<QString> exclude read write "
         "notify excludeChanged\nsignal includeChanged(QSet<QString> includeTags)\nsignal excludeChanged(QSet<QString> "
         "excludeTags)\nsignal tagsChanged()\n"},
        {&PostalService::staticMetaObject, "QObject",
         "invokable void postMessage(MailboxEventType::Value type)\ninvokable void "
         "discardMessage(MailboxEventType::Value type)\ninvokable void "
         "discardAllMessages(std::vector<MailboxEventType::Value> types)\n"},
        {&SnackbarMessageMailboxBackend::staticMetaObject, "QObject",
         "signal envelopesChanged(std::vector<std::shared_ptr<Envelope> > envelopes)\n"},
        {&EventSeverity::staticMetaObject, "", "enum Severity: Critical=0, Confirmation=1, Info=2, Status=3\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromUtf8(c.golden)).toStdString(), "");
    }
    const QMetaEnum ids = MailboxEventType::staticMetaObject.enumerator(0);
    // Matches the 43 records of the message table, so a new id needs a record there and new
    // numbers in both tests.
    EXPECT_EQ(ids.keyCount(), 43);
    EXPECT_STREQ(ids.valueToKey(0), "ConnectionUnsuccessful");
    // Spot checks on the numbering: an id inserted further up would shift these keys. Appending at
    // the end keeps the existing numbers.
    EXPECT_STREQ(ids.valueToKey(37), "NoSdCardInsertedPermanent");
    EXPECT_STREQ(ids.valueToKey(40), "CannotAddSecondMicSecondCab");
    EXPECT_STREQ(ids.valueToKey(41), "DemoStoreReplaced");
    EXPECT_STREQ(ids.valueToKey(42), "DemoStoreUnavailable");
    // The back end's second base answers a cast by its name.
    EXPECT_NE(backend().qt_metacast("Singleton<SnackbarMessageMailboxBackend>"), nullptr);
}

} // namespace
