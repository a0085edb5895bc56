/*
 * Logs a refused tap as an error, falling back to its own line number when the given one is not
 * positive.
 */
#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"

#include <cstdio>

#include "dsp4-utility/VelmarLogger.h"

namespace acd {

void refuseTap(const char* source, int line) {
    vlx::VelmarLogger::logAt("Error", source, line > 0 ? line : __LINE__, "nonsense value detected");
    std::fflush(stdout);
}

} // namespace acd
