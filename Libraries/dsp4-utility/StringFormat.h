#pragma once

#include <cstdarg>
#include <string>

#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// printf-style formatting into a std::string. A format that cannot be formatted gives "".
std::string formatString(const char* format, ...) VLX_PRINTF_FORMAT(1, 2);
std::string formatStringV(const char* format, va_list args);

} // namespace vlx
