#pragma once

#include <string>

namespace vlx {

// The preset document the simulated device reports as the current preset's data, whatever
// preset is current: one AC30 Brilliant amp in G1 of the guitar/mic series template, with
// the settings, assignments and output routing of a new preset. Compact JSON text, members
// in a fixed order. Built once; safe to call from any thread.
const std::string& demoPresetJson();

// The same document as one LZ4 block without a size prefix, the form in which preset data
// travels to the SDK. Empty when compression failed (logged).
const std::string& demoPresetJsonCompressed();

} // namespace vlx
