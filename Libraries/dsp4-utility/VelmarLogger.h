#pragma once

#include <string>

#include "dsp4-utility/SourcePath.h"

// Logging front end shared by the SDK and the DSP library.
//
// Every diagnostic of the device link, the handlers, the translators and the DSP code passes
// through here with its level, call site and printf-style text. The sinks of this front end
// discard every record: the SDK reports failures to the application through return values,
// signals and callbacks, and the application keeps its own log file. The call sites still
// matter: their texts document the limits and failures of the code that emits them.
//
// All operations may be called from any thread; they keep no state beyond two flags that are
// written once at start-up. None of them throws.

#if defined(__GNUC__)
#define VLX_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define VLX_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

namespace vlx::VelmarLogger {

// Informational and debug records, tagged with the reporting class ("ConnectionManager").
void log(const char* tag, const char* format, ...) noexcept VLX_PRINTF_FORMAT(2, 3);

// Warnings ("Warn") and errors ("Error") with the call site's file and line. Use the
// VLX_LOG_WARN / VLX_LOG_WARN_FLUSHED / VLX_LOG_ERROR macros below, which also keep the flush
// convention.
void logAt(const char* level, const char* file, int line, const char* format, ...) noexcept VLX_PRINTF_FORMAT(4, 5);

void logStrings(std::string tag, std::string message) noexcept;
void logAtStrings(std::string level, std::string file, int line, std::string message) noexcept;

// Records nothing; algorithm constructors announce their names through it.
void noteName(const char* name) noexcept;

void enable() noexcept;              // sets extendedLogs
void enableAll() noexcept;           // sets loggingEnabled and extendedLogs
void disableExtendedLogs() noexcept; // clears extendedLogs

// Calls enable() when any argument equals "--extended-logs" exactly.
void applyArguments(int argc, const char* const* argv) noexcept;

bool loggingEnabled() noexcept;
bool extendedLogs() noexcept;

// Flushes standard output; an "Error" record is always followed by this, and so is the "Warn"
// record of a caller whose warnings flush (VLX_LOG_WARN_FLUSHED).
void flushAfterError() noexcept;

} // namespace vlx::VelmarLogger

// VLX_LOG_WARN and VLX_LOG_ERROR name the calling file in the records' form (VLX_SOURCE_PATH,
// "Libraries/dsp4-math/BqHpf"). The _AT forms name the source themselves, for the records that
// belong to another file's or a folder's source.
//
// An "Error" record is followed by a flush of standard output; a "Warn" record is not, except from
// the callers whose warnings flush as their errors do, which use the _FLUSHED forms.
#define VLX_LOG_WARN_AT(source, ...) ::vlx::VelmarLogger::logAt("Warn", source, __LINE__, __VA_ARGS__)
#define VLX_LOG_WARN_FLUSHED_AT(source, ...)                                                                           \
    do {                                                                                                               \
        ::vlx::VelmarLogger::logAt("Warn", source, __LINE__, __VA_ARGS__);                                             \
        ::vlx::VelmarLogger::flushAfterError();                                                                        \
    } while (false)
#define VLX_LOG_ERROR_AT(source, ...)                                                                                  \
    do {                                                                                                               \
        ::vlx::VelmarLogger::logAt("Error", source, __LINE__, __VA_ARGS__);                                            \
        ::vlx::VelmarLogger::flushAfterError();                                                                        \
    } while (false)
#define VLX_LOG_WARN(...) VLX_LOG_WARN_AT(VLX_SOURCE_PATH, __VA_ARGS__)
#define VLX_LOG_WARN_FLUSHED(...) VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, __VA_ARGS__)
#define VLX_LOG_ERROR(...) VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, __VA_ARGS__)
