#pragma once

// Whether a call flushes standard output, for the tests of the callers whose levelled records are
// followed by a flush (VLX_LOG_ERROR, VLX_LOG_WARN_FLUSHED, flushAfterError). Part of the object
// library dsp4-utility-log-capture.

#include <functional>

namespace vlx::testing {

// A character left in stdout's buffer (it ends no line, so neither a line-buffered nor a fully
// buffered stdout writes it by itself) reaches the file behind stdout only through a flush: true
// when it is there once `call` returns.
bool flushesStandardOutput(const std::function<void()>& call);

} // namespace vlx::testing
