/*
 * Replaces the logging sinks with ones that hand each record to the captures alive at that moment,
 * and provides the checks tests run on what was kept. A capture enters a global list when
 * constructed and leaves it when destroyed. A sink first looks at an atomic count, formats the
 * text only if a capture is alive, and then delivers the record under the list's mutex. Each
 * capture guards its own records with a second mutex, so tests can read them while other threads
 * log.
 */
#include "LogCapture.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <utility>

#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

namespace vlx::testing {
namespace {

std::mutex gCapturesMutex;
std::vector<LogCapture*> gCaptures; // the live captures, under gCapturesMutex
// Equals the size of gCaptures and changes under the same mutex; being atomic, it lets the sinks
// find that nobody listens without taking the lock.
std::atomic<int> gLiveCaptures{0};

// Whether the record has this level, source and text, and this line unless it is 0.
bool matches(const LogRecord& r, const std::string& level, const std::string& source, const std::string& text,
             int line) {
    return r.level == level && r.source == source && r.text == text && (line == 0 || r.line == line);
}

void keepEverywhere(LogRecord record) {
    // Held for the whole delivery, so a capture cannot finish its destructor while keep() runs on
    // it. The lock order is this mutex, then the capture's own; code that holds a capture's mutex
    // must not log, or the order would be reversed.
    const std::lock_guard<std::mutex> lock(gCapturesMutex);
    for (LogCapture* capture : gCaptures) {
        capture->keep(record);
    }
}

} // namespace

LogCapture::LogCapture() {
    const std::lock_guard<std::mutex> lock(gCapturesMutex);
    gCaptures.push_back(this);
    ++gLiveCaptures;
}

LogCapture::~LogCapture() {
    const std::lock_guard<std::mutex> lock(gCapturesMutex);
    // Once this thread has the lock no delivery is under way, and after the erase no later one can
    // reach this object.
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
    --gLiveCaptures;
}

std::vector<LogRecord> LogCapture::records() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    return records_;
}

void LogCapture::clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

void LogCapture::keep(LogRecord record) {
    const std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::move(record));
}

std::string describe(const LogRecord& record) {
    return record.level + " " + record.source + ":" + std::to_string(record.line) + ": " + record.text;
}

::testing::AssertionResult holdsRecord(const std::vector<LogRecord>& records, const std::string& level,
                                       const std::string& source, const std::string& text, int line) {
    for (const LogRecord& r : records) {
        if (matches(r, level, source, text, line)) {
            return ::testing::AssertionSuccess();
        }
    }
    auto failure = ::testing::AssertionFailure() << "no record " << level << " " << source << ":"
                                                 << (line != 0 ? std::to_string(line) : "<line>") << ": \"" << text
                                                 << "\" among " << records.size() << ":";
    // Lists what was logged instead, so that a changed text or line shows in the failure message
    // itself.
    for (const LogRecord& r : records) {
        failure << "\n  " << describe(r);
    }
    return failure;
}

void expectRecords(const std::vector<ExpectedRecord>& cases) {
    for (const ExpectedRecord& c : cases) {
        // Constructed inside the loop, so a case never sees the records of the one before it.
        LogCapture capture;
        c.trigger();
        const std::vector<LogRecord> records = capture.records();
        const ::testing::AssertionResult held = holdsRecord(records, c.level, c.source, c.text, c.line);
        EXPECT_TRUE(held) << c.name;
        // A record that is absent has already failed above and would only fail again on its count;
        // with times 0, being present once is enough.
        if (!held || c.times == 0) {
            continue;
        }
        const auto count = std::count_if(records.begin(), records.end(), [&c](const LogRecord& r) {
            return matches(r, c.level, c.source, c.text, c.line);
        });
        EXPECT_EQ(count, c.times) << c.name << ": " << describe({c.level, c.source, c.line, c.text}) << " logged "
                                  << count << " times, not " << c.times;
    }
}

std::pair<std::string, int> siteOfOnlyRecord(const std::function<void()>& trigger) {
    LogCapture capture;
    trigger();
    const std::vector<LogRecord> kept = capture.records();
    // The size is tested first because front() needs a record to be there.
    return kept.size() == 1u ? std::pair<std::string, int>{kept.front().source, kept.front().line}
                             : std::pair<std::string, int>{"", -1};
}

} // namespace vlx::testing

// The sinks, in place of the library's discarding ones.
namespace vlx::VelmarLogger {

void log(const char* tag, const char* format, ...) noexcept {
    if (testing::gLiveCaptures == 0) {
        // Leaves before any formatting. A capture that ends after this check is no hazard, since
        // delivery reads the list again under its lock.
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    // A null tag becomes "", as a std::string must not be built from a null pointer.
    testing::keepEverywhere({"Debug", tag != nullptr ? tag : "", 0, std::move(text)});
}

void logAt(const char* level, const char* file, int line, const char* format, ...) noexcept {
    if (testing::gLiveCaptures == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    testing::keepEverywhere({level != nullptr ? level : "", file != nullptr ? file : "", line, std::move(text)});
}

void logStrings(std::string tag, std::string message) noexcept {
    if (testing::gLiveCaptures != 0) {
        testing::keepEverywhere({"Debug", std::move(tag), 0, std::move(message)});
    }
}

void logAtStrings(std::string level, std::string file, int line, std::string message) noexcept {
    if (testing::gLiveCaptures != 0) {
        testing::keepEverywhere({std::move(level), std::move(file), line, std::move(message)});
    }
}

// Keeps nothing here either: a name is not a record.
void noteName(const char*) noexcept {}

bool willKeep(const char*, const char*) noexcept {
    // Ignores level and category because the sinks above do too: while a capture lives they keep
    // records of every kind.
    return testing::gLiveCaptures != 0;
}

} // namespace vlx::VelmarLogger
