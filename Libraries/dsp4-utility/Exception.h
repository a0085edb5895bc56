#pragma once

#include <stdexcept>
#include <string>

#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// The one exception type of the SDK and the DSP library, for faults the code cannot continue
// from. what() reads "<source>: <line>: <formatted text>", the source in the records' form
// ("Libraries/dsp4-math/Alias: 41: ...") when thrown with VLX_THROW.
class Exception : public std::runtime_error {
public:
    Exception(const char* file, int line, const char* format, ...) VLX_PRINTF_FORMAT(4, 5);

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace vlx

#define VLX_THROW(...) throw ::vlx::Exception(VLX_SOURCE_PATH, __LINE__, __VA_ARGS__)
// For a throw whose source is another file's or a folder's.
#define VLX_THROW_AT(source, ...) throw ::vlx::Exception(source, __LINE__, __VA_ARGS__)
