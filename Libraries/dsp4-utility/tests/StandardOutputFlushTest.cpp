#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "StandardOutputFlush.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The front end's flush convention: an error record is followed by a flush of standard output, a
// plain warning is not, and the flushing warning form is; each form logs its one record all the
// same, under this file's source or the one an _AT form names.
TEST(StandardOutputFlush, ErrorsAndFlushingWarningsFlushPlainWarningsDoNot) {
    const std::string here = "Libraries/dsp4-utility/tests/StandardOutputFlushTest";
    const std::string named = "Libraries/dsp4-math/BqHpf";
    struct Case {
        const char* name;
        void (*log)();
        std::string level;
        std::string source;
        bool flushes;
    };
    const Case cases[] = {
        {"VLX_LOG_WARN", [] { VLX_LOG_WARN("%s", "w"); }, "Warn", here, false},
        {"VLX_LOG_WARN_AT", [] { VLX_LOG_WARN_AT("Libraries/dsp4-math/BqHpf", "%s", "w"); }, "Warn", named, false},
        {"VLX_LOG_WARN_FLUSHED", [] { VLX_LOG_WARN_FLUSHED("%s", "w"); }, "Warn", here, true},
        {"VLX_LOG_WARN_FLUSHED_AT", [] { VLX_LOG_WARN_FLUSHED_AT("Libraries/dsp4-math/BqHpf", "%s", "w"); }, "Warn",
         named, true},
        {"VLX_LOG_ERROR", [] { VLX_LOG_ERROR("%s", "e"); }, "Error", here, true},
        {"VLX_LOG_ERROR_AT", [] { VLX_LOG_ERROR_AT("Libraries/dsp4-math/BqHpf", "%s", "e"); }, "Error", named, true},
    };
    for (const Case& c : cases) {
        vlx::testing::LogCapture capture;
        EXPECT_EQ(vlx::testing::flushesStandardOutput(c.log), c.flushes) << c.name;
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].level, c.level) << c.name;
        EXPECT_EQ(records[0].source, c.source) << c.name;
    }
}

} // namespace
