#pragma once

// Test sinks of the logging front end. A test executable that links the object library
// dsp4-utility-log-capture gets these sinks in place of the library's discarding ones: while a
// LogCapture is alive every record is formatted and kept, and willKeep answers true; with none
// alive the records are dropped exactly as the product drops them. Product targets never link it.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vlx::testing {

struct LogRecord {
    std::string level;  // "Debug" for log() and logStrings(), else the level passed ("Warn", "Error")
    std::string source; // the tag of a "Debug" record, the source of a "Warn" or "Error" one
    int line = 0;       // the call site's line; 0 for a "Debug" record
    std::string text;   // the printf-formatted text
};

// Keeps the records logged from any thread while it is alive. Captures may nest; each keeps every
// record logged during its own life.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    void clear();

    // Called by the sinks.
    void keep(LogRecord record);

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

// "Warn Libraries/dsp4-math/BqHpf:12: text", for failure messages.
std::string describe(const LogRecord& record);

// Whether `records` hold one with this level, source and text, and this line unless it is 0.
::testing::AssertionResult holdsRecord(const std::vector<LogRecord>& records, const std::string& level,
                                       const std::string& source, const std::string& text, int line = 0);

// One record a trigger must log, with its level, source (tag or file) and text, its line where the
// record names a fixed one (0: any line), and how many times the trigger logs it: once unless the
// case says otherwise (a constructor and then the setter it runs, say), and 0 for a record repeated
// for as long as its cause lasts (one a sample, say), which must then be logged at least once.
struct ExpectedRecord {
    const char* name;
    std::function<void()> trigger;
    std::string level;
    std::string source;
    std::string text;
    int line = 0;
    int times = 1;
};

// Runs each case's trigger under a capture of its own and holds the records to the case's: a record
// logged twice where once is due fails as surely as one not logged.
void expectRecords(const std::vector<ExpectedRecord>& cases);

// Where the one record a trigger logs was logged from: its source and line, or ("", -1) when the
// trigger logs none or more than one.
std::pair<std::string, int> siteOfOnlyRecord(const std::function<void()>& trigger);

} // namespace vlx::testing
