#pragma once

#include <string>
#include <unordered_set>

// The control ids of a block's first and second cabinet: the parameters page moves them to the
// cabinet panels, and the assignment filter counts the first cabinet's only on a block that has a
// cabinet. Read-only after their first use, so any thread may read them.
namespace cabinet_controls {

inline const std::unordered_set<std::string>& first() {
    static const std::unordered_set<std::string> ids{"cabsimid", "mic", "micposition", "micdistance",
                                                     "micaxis",  "lpf", "hpf",         "pancab1"};
    return ids;
}

inline const std::unordered_set<std::string>& second() {
    static const std::unordered_set<std::string> ids{"cab2simid", "miccab2", "micpositioncab2", "micdistancecab2",
                                                     "micaxiscab2", "lpfcab2", "hpfcab2", "pancab2",
                                                     "dualcabblend", "cabsim2enabled"};
    return ids;
}

} // namespace cabinet_controls
