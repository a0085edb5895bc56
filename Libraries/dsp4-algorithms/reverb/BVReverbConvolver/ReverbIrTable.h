#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The impulse responses an engine knows, by the names its users select them with. Each row also
// names the mono WAV file the device keeps the response in; this program never opens those paths
// (they exist on the device only), so a response reaches an engine only when a control thread
// hands it the samples (BVReverbConvolver::loadImpulseResponse).
struct ReverbIrRow {
    std::string_view name;
    std::string_view file;
};

constexpr std::size_t kReverbIrCount = 20;
extern const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable;

// The row of that name, or null.
const ReverbIrRow* findReverbIr(std::string_view name);
