/*
 * Builds the whole message once, in the constructor, so that what() only returns a stored string;
 * the base class text stays empty.
 */
#include "dsp4-utility/Exception.h"

#include <cstdarg>
#include <sstream>

#include "dsp4-utility/StringFormat.h"

namespace vlx {

Exception::Exception(const char* file, int line, const char* format, ...) : std::runtime_error("") {
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args);
    va_end(args);

    std::ostringstream stream;
    stream << (file != nullptr ? file : "") << ": " << line << ": " << text;
    message_ = stream.str();
}

} // namespace vlx
