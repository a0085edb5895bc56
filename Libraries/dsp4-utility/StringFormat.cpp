/*
 * Formats printf-style text in two passes over the arguments, one that measures and one that
 * writes into a buffer of the measured size.
 */
#include "dsp4-utility/StringFormat.h"

#include <cstdio>
#include <vector>

namespace vlx {

std::string formatStringV(const char* format, va_list args) {
    if (format == nullptr) {
        return {};
    }
    // Measure first with a call that writes nothing; a failed measurement formats nothing.
    va_list measureArgs;
    // vsnprintf uses up the list it is given, so each pass reads its own copy of args.
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    if (length <= 0) {
        return {};
    }
    // One byte more than the length, for the terminator: "abc" measures 3 and needs 4.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    va_list writeArgs;
    va_copy(writeArgs, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, writeArgs);
    va_end(writeArgs);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

} // namespace vlx
