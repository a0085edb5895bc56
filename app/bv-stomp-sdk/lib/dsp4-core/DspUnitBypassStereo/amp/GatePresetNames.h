#pragma once

#include <string>

// The names of the amp units' "gatePreset" control. Each amp base maps them to its gate's
// preset index; the thresholds behind an index are the gate's own.
namespace gatepreset {

constexpr int kUnknown = -1;
constexpr int kCustom = 5; // leaves the gate and the stored text as they are

// "off" 0, "low" 1, "mid" 2, "high" 3, "super" 4, "custom" 5, anything else kUnknown.
// Exact, case-sensitive match.
inline int indexOf(const std::string& text) {
    static const char* const kNames[] = {"off", "low", "mid", "high", "super", "custom"};
    for (int i = 0; i < 6; ++i) {
        if (text == kNames[i]) {
            return i;
        }
    }
    return kUnknown;
}

} // namespace gatepreset
