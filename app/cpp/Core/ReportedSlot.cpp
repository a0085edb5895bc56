/*
 * Turns slot numbers from device events into list rows. The two reporting functions rely on
 * rowOfSlot for the range check and add one warning when it gives no row.
 */
#include "Core/ReportedSlot.h"

#include <string>

#include "Logging/AppLogger.h"

namespace {

void logOutsideList(const char* event, const std::string& slots, int rows) {
    AppLogger::instance().log(LogCategory::Generic, spdlog::level::warn,
                              std::string(event) + " ignored: " + slots + " in a list of " + std::to_string(rows));
}

} // namespace

std::optional<int> rowOfSlot(std::uint32_t slot, int rows) {
    // Zero is refused because slot - 1 would wrap around, and rows must be positive before the
    // cast, which would turn a negative count into a huge one. In a list of 3, slot 3 gives row 2
    // and slot 4 gives none.
    if (slot == 0 || rows <= 0 || slot > static_cast<std::uint32_t>(rows)) {
        return std::nullopt;
    }
    return static_cast<int>(slot - 1);
}

std::optional<int> rowOfReportedSlot(const char* event, std::uint32_t slot, int rows) {
    const std::optional<int> row = rowOfSlot(slot, rows);
    if (!row) {
        logOutsideList(event, "no slot " + std::to_string(slot), rows);
    }
    return row;
}

std::optional<ReportedMove> rowsOfReportedMove(const char* event, std::uint32_t fromSlot, std::uint32_t toSlot,
                                               int rows) {
    const std::optional<int> from = rowOfSlot(fromSlot, rows);
    const std::optional<int> to = rowOfSlot(toSlot, rows);
    if (!from || !to) {
        logOutsideList(event, "no move from slot " + std::to_string(fromSlot) + " to " + std::to_string(toSlot), rows);
        return std::nullopt;
    }
    return ReportedMove{*from, *to};
}
