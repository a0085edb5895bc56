#pragma once

#include <array>
#include <string>

// The names of the amp units' "gatePreset" control. Each amp base maps them to its gate's
// preset index; the thresholds behind an index are the gate's own.
namespace gatepreset {

constexpr int kUnknown = -1;
constexpr int kCustom = 5; // leaves the gate and the stored text as they are

// The names a preset may hold, in index order: the items of the control's list in the model
// descriptors. "custom" is accepted as well but never stored.
constexpr std::array<const char*, 5> kListItems{"off", "low", "mid", "high", "super"};
constexpr const char* kDefault = "off";

// "off" 0, "low" 1, "mid" 2, "high" 3, "super" 4, "custom" 5, anything else kUnknown.
// Exact, case-sensitive match.
inline int indexOf(const std::string& text) {
    for (std::size_t i = 0; i < kListItems.size(); ++i) {
        if (text == kListItems[i]) {
            return static_cast<int>(i);
        }
    }
    return text == "custom" ? kCustom : kUnknown;
}

} // namespace gatepreset
