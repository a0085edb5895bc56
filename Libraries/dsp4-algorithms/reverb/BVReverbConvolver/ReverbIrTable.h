#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The impulse responses an engine knows, by the names its users select them with. Each row also
// gives the full path of the mono WAV file the device keeps the response in, in the device's
// response folder; an engine reads every file when it is built. The files are not part of this
// program: where one is missing, its row has a response without taps.
struct ReverbIrRow {
    std::string_view name;
    std::string_view path; // in kReverbIrFolder
};

constexpr std::string_view kReverbIrFolder = "/home/root/brevik-stomp-reverb-irs/";

// The row's file in a folder (ending in '/'), by default the device's own path.
std::string reverbIrPath(const ReverbIrRow& row, std::string_view folder = kReverbIrFolder);

constexpr std::size_t kReverbIrCount = 20;
extern const std::array<ReverbIrRow, kReverbIrCount> ReverbIrTable;
