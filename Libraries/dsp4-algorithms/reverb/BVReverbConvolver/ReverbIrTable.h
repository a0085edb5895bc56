#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The impulse responses an engine knows, by the names its users select them with. Each row also
// names the mono WAV file the device keeps the response in, in the device's response folder; an
// engine reads every file when it is built. The files are not part of this program: where one is
// missing, its row has an empty response.
struct ReverbIrRow {
    std::string_view name;
    std::string_view file; // within the response folder
};

constexpr std::string_view kReverbIrFolder = "/home/root/brevik-stomp-reverb-irs/";

// The row's file in a folder (ending in '/'), by default the device's.
std::string reverbIrPath(const ReverbIrRow& row, std::string_view folder = kReverbIrFolder);

constexpr std::size_t kReverbIrCount = 20;
extern const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable;

// The row of that name, or null.
const ReverbIrRow* findReverbIr(std::string_view name);
