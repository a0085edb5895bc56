/*
 * Checks LogCapture: while such an object lives, the records logged through VelmarLogger and its
 * macros can be read back in order, with their level, source, line and formatted text. The tests
 * cover the contents of each record, captures nested inside one another, and records that arrive
 * from several threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

namespace {

using vlx::testing::LogCapture;
using vlx::testing::LogRecord;

TEST(LogCapture, KeepsEachRecordFormattedWithLevelSourceAndLine) {
    LogCapture capture;
    vlx::VelmarLogger::log("AudioFileReader", "loading file %s", "a.wav");
    // The + 1 names the line of the macro call just below, so the two lines must stay adjacent.
    const int warnLine = __LINE__ + 1;
    VLX_LOG_WARN("Device connection timed out after %.3f seconds.", 0.25);
    VLX_LOG_ERROR_AT("app/bv-stomp-sdk/source/Handlers/PresetHandler", "%s", "Preset cpu usage is over budget");
    vlx::VelmarLogger::logStrings("ConnectionManager", "waitForDevice");
    // The ready-made text is not a format: its lone % must come through unchanged.
    vlx::VelmarLogger::logAtStrings("Error", "Libraries/dsp4-math/BqHpf", 7, "100% sure");
    vlx::VelmarLogger::noteName("Algorithm");

    const std::vector<LogRecord> records = capture.records();
    // Six calls but five records, as noteName adds none. The ASSERT stops the test before
    // records[4] could be read out of range.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(describe(records[0]), "Debug AudioFileReader:0: loading file a.wav");
    EXPECT_EQ(describe(records[1]), "Warn Libraries/dsp4-utility/tests/LogCaptureTest:" + std::to_string(warnLine) +
                                        ": Device connection timed out after 0.250 seconds.");
    EXPECT_EQ(records[2].level, "Error");
    EXPECT_EQ(records[2].source, "app/bv-stomp-sdk/source/Handlers/PresetHandler");
    // The _AT form replaces the source path but still takes the line of the call.
    EXPECT_GT(records[2].line, warnLine);
    EXPECT_EQ(records[2].text, "Preset cpu usage is over budget");
    EXPECT_EQ(describe(records[3]), "Debug ConnectionManager:0: waitForDevice");
    EXPECT_EQ(describe(records[4]), "Error Libraries/dsp4-math/BqHpf:7: 100% sure");
    EXPECT_TRUE(holdsRecord(records, "Warn", "Libraries/dsp4-utility/tests/LogCaptureTest",
                            "Device connection timed out after 0.250 seconds."));
    EXPECT_FALSE(holdsRecord(records, "Error", "Libraries/dsp4-utility/tests/LogCaptureTest",
                             "Device connection timed out after 0.250 seconds."));

    capture.clear();
    EXPECT_TRUE(capture.records().empty());
}

// Outside a capture the sinks drop records as the product's do; willKeep follows the captures.
TEST(LogCapture, KeepsOnlyWhileAlive) {
    EXPECT_FALSE(vlx::VelmarLogger::willKeep("Warn", "PresetHandler"));
    VLX_LOG_WARN("%s", "before");
    {
        LogCapture outer;
        EXPECT_TRUE(vlx::VelmarLogger::willKeep("Debug", "PresetHandler"));
        {
            LogCapture inner;
            VLX_LOG_WARN("%s", "both");
            // One record reaches both captures: inner holds it here, and outer still has it after
            // inner is gone.
            EXPECT_EQ(inner.records().size(), 1u);
        }
        EXPECT_TRUE(vlx::VelmarLogger::willKeep("Error", "PresetHandler"));
        VLX_LOG_WARN("%s", "outer");
        ASSERT_EQ(outer.records().size(), 2u);
        EXPECT_EQ(outer.records()[0].text, "both");
        EXPECT_EQ(outer.records()[1].text, "outer");
    }
    EXPECT_FALSE(vlx::VelmarLogger::willKeep("Warn", "PresetHandler"));
    VLX_LOG_WARN("%s", "after");
    LogCapture later;
    EXPECT_TRUE(later.records().empty());
}

TEST(LogCapture, KeepsTheRecordsOfEveryThread) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                vlx::VelmarLogger::log("Worker", "%d/%d", t, i);
            }
        });
    }
    // Joined before the count, so the 100 records of each of the 4 threads are complete: 400.
    // Their order is not checked.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(capture.records().size(), 400u);
}

} // namespace
