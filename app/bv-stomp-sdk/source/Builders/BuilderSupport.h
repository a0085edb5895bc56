#pragma once

// Helpers of the generated builders only; not part of the builders' public surface.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vlx {
namespace builders {

// A singular float field holding -0.0 is written by this protobuf runtime but left out by the
// device's, so the builders store +0.0 to keep the bytes on the wire the device's.
inline float positiveZero(float value) {
    return value == 0.0f ? 0.0f : value;
}

// Converts an SDK value to the type of the field that carries it: enumerations give their
// number, signed numbers keep their bit pattern in unsigned fields, floats stored in integer
// fields are truncated toward zero. A float that no integer of the field can hold (NaN,
// negative for an unsigned field, too large) would make the plain conversion undefined; it is
// saturated instead.
template <typename To, typename From> To wireValue(From value) {
    if constexpr (std::is_enum_v<From>) {
        return static_cast<To>(static_cast<std::underlying_type_t<From>>(value));
    } else if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To>) {
        if (std::isnan(value) || value <= static_cast<From>(std::numeric_limits<To>::min())) {
            return std::isnan(value) ? To{0} : std::numeric_limits<To>::min();
        }
        if (value >= static_cast<From>(std::numeric_limits<To>::max())) {
            return std::numeric_limits<To>::max();
        }
        return static_cast<To>(value);
    } else {
        return static_cast<To>(value);
    }
}

} // namespace builders
} // namespace vlx
