#pragma once

#include <string>
#include <vector>

#include "filter/CryBaby/CryBaby.h"

// The wah core voiced by a range switch, an inductor switch and a Q knob: each quantity's heel and
// toe are read for the inductor and range at the two ends of the Q knob and blended by it
// (tables::cryBabyQ535Voicing). Each setter recomputes the voicing once and the sweep glides to it.
class CryBabyQ535 : public CryBaby {
public:
    CryBabyQ535(int blockSize, float sampleRate)
        : CryBaby(blockSize, sampleRate, 2), rangeNames(CryBaby::rangeNames), inductorNames(CryBaby::inductorNames) {}

    // A name outside the list ("Low" .. "High"; "Standard" .. "Yellow") selects the first entry. The
    // name is not remembered in the list's map: the map would then grow by one allocated entry with
    // every unknown name the editor or a preset sends, without bound, where the core allocates nothing
    // once built; a remembered name would read 0 again, so nothing else would differ.
    // Each takes its own copy of the text, as the unit hands it over.
    void setFreqRange(std::string name);
    void setInductor(std::string name);
    // Held within 0.01..1; NaN acts as 0 and so as 0.01.
    void setQ(float q);

    int getRangeIndex() const { return rangeIndex; }
    int getInductorIndex() const { return inductorIndex; }
    float getQ() const { return q; }
    // The two lists, for the owner.
    const std::vector<std::string>& getRangeNames() const { return rangeNames; }
    const std::vector<std::string>& getInductorNames() const { return inductorNames; }

private:
    std::vector<std::string> rangeNames;
    std::vector<std::string> inductorNames;
};
