#pragma once

// Number reading for the assignment documents. The JSON library converts a floating value to
// an integer or float field with a plain cast, which is undefined for values the field cannot
// hold; documents come from the device and from files, so such a value is refused here.
// Everything else converts exactly as the library does: an integer field takes any number or
// a boolean (a floating value is cut toward zero), other values raise the library's type error.

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "dsp4-utility/Exception.h"

namespace vlx::jsonnumbers {

template <typename T> T read(const nlohmann::json& value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "numbers only");
    if (value.is_number_float()) {
        const double number = value.get<double>();
        bool fits = false;
        if constexpr (std::is_integral_v<T>) {
            // Truncation toward zero keeps (min - 1, max + 1) in range.
            fits = number > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                   number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        } else {
            fits = std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max());
        }
        if (!fits) {
            VLX_THROW("Number out of range: %g", number);
        }
        return static_cast<T>(number);
    }
    return value.get<T>();
}

template <typename Enum> Enum readEnum(const nlohmann::json& value) {
    return static_cast<Enum>(read<std::underlying_type_t<Enum>>(value));
}

} // namespace vlx::jsonnumbers
