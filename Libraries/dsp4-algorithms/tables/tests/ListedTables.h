#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

// How the read-back tests hold a table as a listing gave it: the stored table beside the listed values, so a
// listing that disagrees with the one stored table fails, entry by entry.
namespace tables::tabletest {

struct ListedList {
    const char* name;
    const float* stored;
    std::size_t storedSize;
    std::vector<double> listed;
};

// Every listed value, rounded to a float, is the stored entry.
inline void expectListingsAreStored(std::initializer_list<const std::vector<ListedList>*> listings) {
    for (const std::vector<ListedList>* listing : listings) {
        for (const ListedList& list : *listing) {
            ASSERT_EQ(list.storedSize, list.listed.size()) << list.name;
            for (std::size_t k = 0; k < list.storedSize; ++k) {
                EXPECT_EQ(list.stored[k], static_cast<float>(list.listed[k])) << list.name << " entry " << k;
            }
        }
    }
}

} // namespace tables::tabletest

// A listed table by its name in namespace tables.
#define LISTED(table, ...)                                                                                             \
    ::tables::tabletest::ListedList {                                                                                  \
#table, ::tables::table.data(), ::tables::table.size(), __VA_ARGS__                                            \
    }
