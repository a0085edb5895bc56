#pragma once

#include <cstdint>
#include <optional>

// The device numbers the places of its lists from 1 and the models keep rows from 0. A slot in a
// device event arrives as the device sent it: these turn it into a row of a list of `rows` rows
// without overflow for any 32-bit value, and give none for a slot that names no row (0, or beyond
// the list), which the model then treats as nothing to do.

// The row of `slot`, or none.
std::optional<int> rowOfSlot(std::uint32_t slot, int rows);

// As rowOfSlot; a slot outside the list is logged on the Generic logger, naming the event.
std::optional<int> rowOfReportedSlot(const char* event, std::uint32_t slot, int rows);

struct ReportedMove {
    int from;
    int to;
};

// The rows of a move the device reported, or none (logged once) when either slot is outside the list.
std::optional<ReportedMove> rowsOfReportedMove(const char* event, std::uint32_t fromSlot, std::uint32_t toSlot,
                                               int rows);
