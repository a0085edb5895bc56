#pragma once

#include <cstdint>

#include "source/Shared/Clock.h"

namespace vlx {

class CurrentPresetModel;
struct PresetLists;

// When the core object was built: a 64-bit count, 0 at construction, and the time on the core's
// steady clock. Owned by the core object; no handler writes it.
struct StartTime {
    std::int64_t value = 0;
    Clock::TimePoint time{};
};

// What each area handler (but the MIDI handler) is given of the core object's models: plain
// pointers into the core object, which outlives every handler.
struct ModelRefs {
    PresetLists* dataSyncStatus = nullptr;
    CurrentPresetModel* currentPresetModel = nullptr;
    StartTime* startTime = nullptr;
};

} // namespace vlx
