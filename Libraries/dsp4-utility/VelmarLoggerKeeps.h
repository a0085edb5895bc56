#pragma once

// The logging front end's answer to "will a sink keep this record?", for the callers whose
// arguments cost more than the record itself (the text form of a protocol message). Such a
// caller asks first and builds its arguments only when the answer is yes. Apart from
// VelmarLogger.h so that only those callers see it.

namespace vlx::VelmarLogger {

// Whether a sink will keep a record of `level` ("Debug" for the tagged records of log(),
// "Warn", "Error") under `category` (the tag of a log() record, the source of a logAt() one).
// Answers without formatting or locking, from any thread; false for every level and category
// while the sinks discard every record.
bool willKeep(const char* level, const char* category) noexcept;

} // namespace vlx::VelmarLogger
