// The backup area: the state machine, host backups with their checks, SD-card backups, the stall
// time-out on an injected clock, and the chunking of a restore.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "BackupMessage.pb.h"
#include "dsp4-utility/Crc32.h"
#include "source/Handlers/BackupHandler.h"
#include "source/Interfaces/BackupInterface.h"
#include "source/Interfaces/UpdateInterface.h"

namespace vlx {
// Renders an entry as its quoted file name alone, so a list in the signal log reads ["x", "y"].
inline std::string toText(const BackupFileListEntry& e) {
    return areatest::toText(e.filename);
}
} // namespace vlx

namespace {

using namespace std::chrono_literals;
using areatest::Envelope;
using Strings = std::vector<std::string>;

// Feeds device messages to the handler and logs each watched signal as text in the order raised,
// so a test compares one list of strings for both content and order. report() and chunk() play the
// device's side; the backup and update interfaces play the application's.
struct BackupArea : areatest::AreaFixture<vlx::BackupInterface, vlx::BackupHandler, vlx::UpdateInterface> {
    BackupArea() {
// The macro turns the signal's name into its log text, so the expected strings in the tests must
// match the signal names letter for letter.
#define WATCH(name) log.watch(backup.name, #name)
        WATCH(restoreFilesOnSdCardReceived);
        WATCH(backupStarted);
        WATCH(backupTransmitProgress);
        WATCH(backupTransmitComplete);
        WATCH(backupFailed);
        WATCH(backupSuccess);
        WATCH(restoreStarted);
        WATCH(restoreTransmitProgress);
        WATCH(restoreTransmitComplete);
        WATCH(restoreFailed);
        WATCH(restoreSuccess);
        WATCH(restartNeeded);
#undef WATCH
        log.watch(update.firmwareUpdateRequested, "firmwareUpdateRequested");
        // The data is checked in full apart from the log line.
        log.connections.emplace_back(backup.backupTransmitSuccess.connect([this](std::string data) {
            // Only the length goes into the log, as in "backupTransmitSuccess(3000)"; the bytes
            // themselves are kept in received for a separate comparison.
            log.events.push_back("backupTransmitSuccess(" + std::to_string(data.size()) + ")");
            received = data;
        }));
    }

    // Takes the state as a plain int so that a test can also send a number the handler does not
    // act on, such as 13. Size and ticks default to zero, which suits states that carry no
    // progress.
    void report(int state, unsigned size = 0, unsigned ticks = 0) {
        BackupMessage message;
        message.mutable_backuprestorestate()->set_state(static_cast<BackupRestoreState_State>(state));
        message.mutable_backuprestorestate()->set_progresssize(size);
        message.mutable_backuprestorestate()->set_progressticks(ticks);
        receive(message);
    }
    // Both crc and numBytes describe the whole backup, not this piece, so the chunks of one
    // transfer repeat the same two values. Chunk numbers start at 1.
    void chunk(std::int32_t crc, std::uint32_t numBytes, std::uint32_t chunkNum, const std::string& data) {
        BackupMessage message;
        BackupRestoreData& chunk = *message.mutable_backuprestoredata();
        chunk.set_crc(crc);
        chunk.set_numbytes(numBytes);
        chunk.set_chunknum(chunkNum);
        chunk.set_chunkdata(data);
        receive(message);
    }

    // Shorter names for the base fixture's two interfaces. Base classes are constructed first, so
    // both can already be used in the constructor body.
    vlx::BackupInterface& backup = interface;
    vlx::UpdateInterface& update = secondInterface;
    std::string received;
};

// The CRC is unsigned while the message field is signed; the cast keeps the bit pattern, so a CRC
// with its top bit set becomes negative.
std::int32_t crcOf(const std::string& data) {
    return static_cast<std::int32_t>(vlx::crc32(data.data(), data.size()));
}

// Bytes whose CRC-32 has its top bit set, so the wire's signed field is negative.
std::string backupBytes() {
    std::string data;
    // The size test comes first, so no CRC is computed below 3000 bytes. From there the CRC of the
    // whole string is taken again after each added byte until it is negative. The bytes begin 3,
    // 10, 17 and wrap at 256.
    for (int i = 0; data.size() < 3000 || crcOf(data) >= 0; ++i)
        data.push_back(static_cast<char>(i * 7 + 3));
    return data;
}

TEST(BackupArea, RequestsSendTheirMembers) {
    BackupArea area;
    area.backup.requestBackup();
    area.backup.requestBackupToSdCard("a.bak");
    area.backup.requestListOfRestoreFilesOnSdCard();
    area.backup.requestRestoreFromSdCard("b.bak");
    area.update.requestFirmwareUpdate();
    area.update.notifyReadyForFirmwareUpdate();
    // A request from the interface only queues a task; nothing may reach the wire until the tasks
    // are run.
    EXPECT_TRUE(area.sentTexts().empty());
    area.runTasks();
    EXPECT_EQ(area.sentTexts(), (Strings{"backupRequest { dummy: true }", "sdBackupRequest { filename: \"a.bak\" }",
                                         "sdBackupFileListRequest { dummy: true }",
                                         "sdRestoreRequest { filename: \"b.bak\" }", "requestFirmwareUpdate { request: true }",
                                         "firmwareUpdateRequestedResponse { readyForUpdate: true }"}));
}

TEST(BackupArea, FileListAndFirmwareRequestRaiseTheirSignals) {
    BackupArea area;
    area.receive("sdBackupFileListResponse { record { filename: \"x\" } record { filename: \"y\" } }");
    area.receive("firmwareUpdateRequested { }");
    EXPECT_EQ(area.log.take(), (Strings{"restoreFilesOnSdCardReceived([\"x\", \"y\"])", "firmwareUpdateRequested()"}));
}

// Plays a full host backup: state 1 starts it, state 2 reports progress between the two chunks,
// and state 4 ends the transfer. Only at state 4 does the data come out, joined in chunk order and
// followed by backupSuccess.
TEST(BackupArea, HostBackupPassesItsDataOnWhenLengthAndCrcMatch) {
    BackupArea area;
    const std::string data = backupBytes();
    const std::int32_t crc = crcOf(data);
    // Guards the test's premise: a comparison that mixes up the signed field and the unsigned CRC
    // goes wrong only for negative values.
    ASSERT_LT(crc, 0);
    area.handler.requestBackup();
    area.report(1);
    area.chunk(crc, data.size(), 1, data.substr(0, 1000));
    area.report(2, 100, 30);
    area.chunk(crc, data.size(), 2, data.substr(1000));
    area.report(2, 100, 100);
    area.report(4);
    EXPECT_EQ(area.log.take(),
              (Strings{"backupStarted()", "backupTransmitProgress(100, 30)", "backupTransmitProgress(100, 100)",
                       "backupTransmitSuccess(" + std::to_string(data.size()) + ")", "backupSuccess()"}));
    EXPECT_EQ(area.received, data);
    EXPECT_FALSE(area.handler.isBackupActive());
}

TEST(BackupArea, CorruptShortOrOversizedHostBackupFails) {
    const std::string data = backupBytes();
    const std::int32_t crc = crcOf(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    std::string corrupt = data;
    // Flipping one bit leaves the length as announced, so only the CRC check can reject this data.
    corrupt[10] ^= 1;
    struct Case {
        const char* name;
        std::function<void(BackupArea&)> chunks;
    };
    const std::vector<Case> cases = {
        {"one corrupt byte", [&](BackupArea& a) { a.chunk(crc, size, 1, corrupt); }},
        {"a chunk missing", [&](BackupArea& a) { a.chunk(crc, size, 1, data.substr(0, 1000)); }},
        {"more than announced",
         [&](BackupArea& a) {
             // The first chunk is already complete and correct by itself; the single extra byte
             // brings the total to size + 1, which must spoil the transfer.
             a.chunk(crc, size, 1, data);
             a.chunk(crc, size, 2, "x");
         }},
        {"a chunk with another CRC",
         [&](BackupArea& a) {
             a.chunk(crc, size, 1, data.substr(0, 1000));
             // The bytes of both chunks join up correctly here, so the failure has to come from
             // the changed CRC in the second header. Adding 1 cannot overflow, because
             // backupBytes() yields a negative CRC.
             a.chunk(crc + 1, size, 2, data.substr(1000));
         }},
        {"nothing announced", [&](BackupArea&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupArea area;
        area.handler.requestBackup();
        area.report(1);
        c.chunks(area);
        // State 4 is the device's claim of success. The handler has to overrule it and raise
        // backupFailed with no backupTransmitSuccess, even when no chunk came at all.
        area.report(4);
        EXPECT_EQ(area.log.take(), (Strings{"backupStarted()", "backupFailed()"}));
        EXPECT_FALSE(area.handler.isBackupActive());
    }
}

TEST(BackupArea, SdCardBackupAfterHostBackupDoesNotReportTheOldBytes) {
    BackupArea area;
    const std::string data = backupBytes();
    area.handler.requestBackup();
    area.report(1);
    area.chunk(crcOf(data), data.size(), 1, data);
    area.report(4);
    area.log.take();
    // A backup to the SD card, started from the device or by request, keeps its data there.
    area.report(11);
    // State 4 after state 11 must give backupTransmitComplete. If bytes of the earlier host backup
    // were still held, backupTransmitSuccess would show up in the log instead.
    area.report(4);
    EXPECT_EQ(area.log.take(), (Strings{"backupStarted()", "backupTransmitComplete()", "backupSuccess()"}));
    // And a host backup that ended in failure does not leave its mark either.
    area.handler.requestBackup();
    area.report(1);
    // This host backup fails before a chunk arrives, which covers the path where the mark of a
    // host transfer has to be cleared without any data to hand over.
    area.report(3);
    area.report(11);
    area.report(4);
    EXPECT_EQ(area.log.take(), (Strings{"backupStarted()", "backupFailed()", "backupStarted()",
                                        "backupTransmitComplete()", "backupSuccess()"}));
}

// Each row sends its states in order to a fresh area and lists the signals expected; an empty list
// means that the states are ignored. State 5 or 12 starts a restore, and its end raises
// restartNeeded after either success or failure. In {1, 5, 3, 9} state 3 ends only the backup, so
// the restore can still succeed at 9.
TEST(BackupArea, StateMachineTransitions) {
    struct Case {
        const char* name;
        std::vector<int> states;
        Strings raised;
    };
    const std::vector<Case> cases = {
        {"backup start while active", {1, 1}, {"backupStarted()"}},
        {"backup states while inactive", {2, 3, 4, 10}, {}},
        {"restore states while inactive", {6, 7, 8, 9}, {}},
        {"idle and unknown states", {0, 13}, {}},
        {"restore to success", {5, 6, 7, 9}, {"restoreStarted()", "restoreTransmitProgress(0, 0)",
                                              "restoreTransmitComplete()", "restoreSuccess()", "restartNeeded()"}},
        {"SD restore to failure", {12, 8}, {"restoreStarted()", "restoreFailed()", "restartNeeded()"}},
        {"backup and restore side by side",
         {1, 5, 3, 9},
         {"backupStarted()", "restoreStarted()", "backupFailed()", "restoreSuccess()", "restartNeeded()"}},
        {"device reports backup success", {11, 10}, {"backupStarted()", "backupSuccess()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupArea area;
        for (int state : c.states)
            area.report(state, 0, 0);
        EXPECT_EQ(area.log.take(), c.raised);
    }
}

// Traces the limit on the fake clock. Progress at 29 s re-arms it, so at 59 s exactly 30 s have
// passed and nothing fails yet. The repeated report at that moment must not re-arm it, and 1 ms
// later the transfer fails. Each progress state is the start state plus one: 2 for a backup, 6 for
// a restore.
TEST(BackupArea, StalledTransferFailsAfterThirtySeconds) {
    struct Case {
        int start;
        Strings failure;
    };
    const std::vector<Case> cases = {
        {1, {"backupFailed()"}},
        {5, {"restoreFailed()", "restartNeeded()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        BackupArea area;
        area.report(c.start);
        area.report(c.start + 1, 10, 1);
        area.log.take();
        area.link.clock.advance(29s);
        area.report(c.start + 1, 10, 2); // new progress re-arms the time-out
        area.link.clock.advance(30s);
        area.handler.checkTimeouts();
        area.report(c.start + 1, 10, 2); // a repeated report is no progress
        EXPECT_EQ(area.log.take(), Strings{(c.start == 1 ? "backupTransmitProgress(10, 2)" : "restoreTransmitProgress(10, 2)")});
        area.link.clock.advance(1ms);
        area.handler.checkTimeouts();
        EXPECT_EQ(area.log.take(), c.failure);
        // The time-out has ended the transfer, so another minute must not raise a second failure.
        area.link.clock.advance(60s);
        area.handler.checkTimeouts();
        EXPECT_EQ(area.log.take(), Strings{});
    }
}

TEST(BackupArea, RestoreIsCutIntoPacketsOfTenThousandBytes) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> packets;
    };
    // The packet count is size / 10000 + 1: 25000 gives 3 and 9999 gives 1. An exact multiple
    // therefore ends in an empty packet, 20000 giving 10000, 10000 and 0, and empty data still
    // sends one packet.
    const std::vector<Case> cases = {
        {25000, {10000, 10000, 5000}},
        {20000, {10000, 10000, 0}},
        {0, {0}},
        {9999, {9999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        BackupArea area;
        std::string data(c.size, '\0');
        // The pattern repeats every 256 bytes, which does not divide 10000: the second packet
        // starts at byte value 208, not 0. Packets in the wrong order would therefore show in the
        // joined data.
        for (std::size_t i = 0; i < c.size; ++i)
            data[i] = static_cast<char>(i * 13);
        area.backup.restoreFromBackup(data);
        area.runTasks();
        // The packets come from a separate sender, so the sent list is complete only after this
        // wait.
        area.handler.waitForRestoreSender();
        const std::vector<Envelope> sent = area.sent();
        ASSERT_EQ(sent.size(), c.packets.size());
        std::string joined;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const BackupRestoreData& packet = sent[i].backupmessage().backuprestoredata();
            EXPECT_EQ(packet.chunkdata().size(), c.packets[i]);
            EXPECT_EQ(packet.chunknum(), i + 1);
            EXPECT_EQ(packet.numchunks(), c.packets.size());
            // The total size, packet count and CRC are the same in each packet and describe the
            // whole restore; only the number and the data differ.
            EXPECT_EQ(packet.numbytes(), c.size);
            EXPECT_EQ(packet.crc(), crcOf(data));
            EXPECT_EQ(packet.uuid(), 0);
            joined += packet.chunkdata();
        }
        EXPECT_EQ(joined, data);
    }
}

TEST(BackupArea, DestroyingTheCoreDuringARestoreIsClean) {
    areatest::PipeCore pipe;
    pipe.connect();
    // By the cutting rule above, 400000 bytes make 41 packets, which gives the sender plenty to do
    // when the core goes away.
    pipe.core->backupInterface.restoreFromBackup(std::string(400000, 'r'));
    pipe.turns(3);
    pipe.core.reset(); // joins the restore sender and the timer thread
    // There is no result to compare: the test passes by getting here, while a join that never
    // returned would hang it.
    SUCCEED();
}

} // namespace
