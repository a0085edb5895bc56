#pragma once

// Checked reading of the numbers and enumerations that come from outside: preset documents,
// assignment documents, files. The JSON library converts with a plain cast, which is undefined
// for a floating value the target cannot hold and wraps an integer silently; documents come from
// the device and from files, so every value is checked against the target before it is converted.
// A value that does not fit throws vlx::Exception ("Number out of range: ..."); a boolean where a
// number belongs throws vlx::Exception "Number expected: boolean" (readOrBoolean takes one as 0 or
// 1, for the fields whose documents may hold either; readEnum the library's type error) and any
// other non-number the library's type error; the caller refuses the section (or the message) it was reading.
// A floating value read into an integer is cut toward zero, as the library does.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "dsp4-utility/Exception.h"

namespace vlx::jsonnumbers {

template <typename T, typename Json> T read(const Json& value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "numbers only");
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        if constexpr (std::is_integral_v<T>) {
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                VLX_THROW("Number out of range: %llu", static_cast<unsigned long long>(number));
            }
        }
        return static_cast<T>(number); // every 64-bit integer is finite in float and double
    }
    if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if constexpr (std::is_integral_v<T>) {
            const bool fits = std::is_signed_v<T>
                                  ? number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                        number <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                                  : number >= 0 && static_cast<std::uint64_t>(number) <=
                                                       static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (!fits) {
                VLX_THROW("Number out of range: %lld", static_cast<long long>(number));
            }
        }
        return static_cast<T>(number);
    }
    if (value.is_number_float()) {
        const double number = value.template get<double>();
        bool fits = false;
        if constexpr (std::is_integral_v<T>) {
            // The cut value must lie in [min, 2^digits); both ends are exact in double for every
            // integer type, where max + 1.0 would round for 64 bits. NaN compares false.
            const double cut = std::trunc(number);
            fits = cut >= static_cast<double>(std::numeric_limits<T>::min()) &&
                   cut < std::ldexp(1.0, std::numeric_limits<T>::digits);
        } else {
            fits = std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max());
        }
        if (!fits) {
            VLX_THROW("Number out of range: %g", number);
        }
        return static_cast<T>(number);
    }
    if (value.is_boolean()) {
        VLX_THROW("Number expected: boolean");
    }
    return value.template get<T>(); // the library's type error for a text, a structure or null
}

// A number, or a boolean as 0 or 1.
template <typename T, typename Json> T readOrBoolean(const Json& value) {
    if (value.is_boolean()) {
        return static_cast<T>(value.template get<bool>() ? 1 : 0);
    }
    return read<T>(value);
}

// An enumeration's number: any number its underlying type holds becomes the enumeration value,
// named or not (documents carry values the reader need not know). Only a number the underlying
// type cannot hold throws, as read() does. A boolean, which the library's own enumeration
// conversion refuses, gets that refusal: type error 302 "type must be number, but is boolean".
template <typename Enum, typename Json> Enum readEnum(const Json& value) {
    if (value.is_boolean()) {
        return value.template get<Enum>();
    }
    return static_cast<Enum>(read<std::underlying_type_t<Enum>>(value));
}

} // namespace vlx::jsonnumbers
