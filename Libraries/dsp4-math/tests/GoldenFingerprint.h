#pragma once

// FNV-1a over the bytes of floating-point values, for the golden tests that pin a filter's
// coefficients and output bit for bit.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace filtertest {

class Fingerprint {
public:
    template <typename V> void add(V value) {
        static_assert(std::is_floating_point_v<V>);
        // A NaN (a design with Q 0) hashes alike whatever its sign and payload: those bits
        // depend on the instruction sequence the optimiser picks, not on the formula.
        if (std::isnan(value)) {
            value = std::numeric_limits<V>::quiet_NaN();
        }
        unsigned char bytes[sizeof(V)];
        std::memcpy(bytes, &value, sizeof(V));
        for (unsigned char b : bytes) {
            hash_ = (hash_ ^ b) * 1099511628211ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace filtertest
