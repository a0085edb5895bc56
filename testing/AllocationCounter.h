#pragma once

#include <cstddef>

// Counts the calls to the global operator new (every form: plain and array, nothrow, aligned)
// made on the current thread while the counter lives, and the bytes they asked for, so a test
// can state that a block routine allocates nothing, or what building something costs:
//
//     AllocationCounter allocations;
//     gate.process(key, in, out, n);
//     EXPECT_EQ(allocations.count(), 0u);
//
// The operators are replaced in AllocationCounter.cpp, which a test executable must list among
// its sources; the replacements allocate with malloc, so the sanitizers still see every block.
// Direct malloc calls are not counted. Counters may nest; each counts from its own construction.
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Calls on this thread since construction.
    std::size_t count() const;
    // The bytes those calls asked for (before any rounding of an aligned form); freeing
    // subtracts nothing.
    std::size_t bytes() const;

private:
    std::size_t start;
    std::size_t startBytes;
};
