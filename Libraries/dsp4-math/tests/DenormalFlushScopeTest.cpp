#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "dsp4-math/DenormalFlushScope.h"

namespace {

// Results are compared as bit patterns (bitsOf): inside a scope a comparison would itself read a
// denormal as zero.
template <typename T> using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// The operands are volatile and not const, so the compiler cannot fold the operations at build
// time, where the thread's mode does not apply.
template <typename T> struct Probe {
    volatile T tinyNormal = std::numeric_limits<T>::min(); // the smallest normal number
    volatile T half = T(0.5);
    volatile T large = T(1048576); // 2^20

    // Flush to zero: two normal operands whose product falls in the denormal range.
    Bits<T> denormalResult() { return bitsOf(tinyNormal * half); }
    // Denormals are zero: a denormal operand (made here, by the same product) whose product with
    // 2^20 is a normal number.
    Bits<T> fromDenormalOperand(Bits<T> denormal) {
        volatile T operand;
        T value;
        std::memcpy(&value, &denormal, sizeof value);
        operand = value;
        return bitsOf(operand * large);
    }
};

// What the probes give now, in the thread's current mode.
template <typename T> struct Results {
    Bits<T> denormalResult;
    Bits<T> fromDenormalOperand;
    Bits<T> normalProduct;
};

template <typename T> Results<T> probeNow() {
    Probe<T> probe;
    const Bits<T> denormal = bitsOf(std::numeric_limits<T>::min() / 2); // folded at build time
    return {probe.denormalResult(), probe.fromDenormalOperand(denormal), bitsOf(probe.tinyNormal * probe.large)};
}

template <typename T> void expectPlainMode(const Results<T>& got, const char* where) {
    EXPECT_EQ(got.denormalResult, bitsOf(std::numeric_limits<T>::min() / 2)) << where;
    EXPECT_EQ(got.fromDenormalOperand, bitsOf(std::numeric_limits<T>::min() * T(524288))) << where;
    EXPECT_EQ(got.normalProduct, bitsOf(std::numeric_limits<T>::min() * T(1048576))) << where;
}

template <typename T> void expectFlushMode(const Results<T>& got, const char* where) {
    if (!DenormalFlushScope::kFlushes) {
        expectPlainMode<T>(got, where); // nothing to flush with on this platform
        return;
    }
    EXPECT_EQ(got.denormalResult, bitsOf(T(0))) << where;
    EXPECT_EQ(got.fromDenormalOperand, bitsOf(T(0))) << where;
    EXPECT_EQ(got.normalProduct, bitsOf(std::numeric_limits<T>::min() * T(1048576))) << where;
}

template <typename T> void checkScopes() {
    expectPlainMode<T>(probeNow<T>(), "before any scope");
    Results<T> outer;
    Results<T> nested;
    Results<T> outerAgain;
    {
        const DenormalFlushScope outerScope;
        outer = probeNow<T>();
        {
            const DenormalFlushScope nestedScope;
            nested = probeNow<T>();
        }
        outerAgain = probeNow<T>();
    }
    expectFlushMode<T>(outer, "inside a scope");
    expectFlushMode<T>(nested, "inside a nested scope");
    expectFlushMode<T>(outerAgain, "back in the outer scope after the nested one ended");
    expectPlainMode<T>(probeNow<T>(), "after the scope");
}

} // namespace

TEST(DenormalFlushScope, FlushesDenormalResultsAndOperandsInsideAndRestoresTheCallersModeOnExit) {
    checkScopes<float>();
    checkScopes<double>();
}
