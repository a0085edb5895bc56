#pragma once

// FNV-1a over the bytes of floating-point values, for the golden tests that pin a filter's
// coefficients and output bit for bit, and the table those tests check.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ios>
#include <type_traits>

#include <gtest/gtest.h>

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

// One filter's recorded fingerprint; `run` computes it afresh.
struct GoldenCase {
    const char* name;
    std::uint64_t (*run)();
    std::uint64_t expected;
};

// Every case must reproduce its recorded fingerprint; a failure names the case and prints the
// hash it got.
template <std::size_t N> void expectRecordedFingerprints(const GoldenCase (&cases)[N]) {
    for (const GoldenCase& c : cases) {
        const std::uint64_t got = c.run();
        EXPECT_EQ(got, c.expected) << c.name << ": 0x" << std::hex << got;
    }
}

} // namespace filtertest
