#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

// How the read-back tests hold a table in a hand-kept listing: the stored table beside the listed values, so
// a listing that disagrees with the one stored table fails, entry by entry.
namespace tables::tabletest {

// A stored table's entries, read when a test runs: floats, or doubles where the table holds them.
struct StoredEntries {
    const float* data;
    std::size_t size;
    const double* doubles = nullptr;
};

template <std::size_t N> StoredEntries storedEntries(const std::array<float, N>& table) {
    return {table.data(), table.size()};
}

template <std::size_t N> StoredEntries storedEntries(const std::array<double, N>& table) {
    return {nullptr, table.size(), table.data()};
}

inline StoredEntries storedEntries(const std::vector<float>& table) {
    return {table.data(), table.size()};
}

// A listing holds the stored table's entries either directly (a fixed array, whose storage exists before
// any code runs) or through a function read when the test runs (LISTED does so for every table): a listing
// is built during static initialisation, and a table held as a vector may not be built yet at that point.
struct ListedList {
    const char* name;
    const float* stored;
    std::size_t storedSize;
    std::vector<double> listed;
    StoredEntries (*entries)() = nullptr;
};

// Every listed value, rounded to a float, is the stored entry (a double entry is the listed value itself).
inline void expectListingsAreStored(std::initializer_list<const std::vector<ListedList>*> listings) {
    for (const std::vector<ListedList>* listing : listings) {
        for (const ListedList& list : *listing) {
            const StoredEntries stored =
                list.entries != nullptr ? list.entries() : StoredEntries{list.stored, list.storedSize};
            ASSERT_EQ(stored.size, list.listed.size()) << list.name;
            for (std::size_t k = 0; k < stored.size; ++k) {
                if (stored.doubles != nullptr) {
                    EXPECT_EQ(stored.doubles[k], list.listed[k]) << list.name << " entry " << k;
                } else {
                    EXPECT_EQ(stored.data[k], static_cast<float>(list.listed[k])) << list.name << " entry " << k;
                }
            }
        }
    }
}

} // namespace tables::tabletest

// A listed table by its name in namespace tables.
#define LISTED(table, ...)                                                                                             \
    ::tables::tabletest::ListedList {                                                                                  \
#table, nullptr, 0, __VA_ARGS__, [] { return ::tables::tabletest::storedEntries(::tables::table); }            \
    }
