#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ICabSim.h"
#include "dsp4-math/SmoothedValue.h"

// The cabinets by short id, and the one selected. The maps and pointers never own.
struct CabSimMap {
    // The placeholder before the first selection: copies its input.
    class NullCabSim : public ICabSim {
    public:
        void process(const float* src, float* dst, int count) override;
        void reset() override {}
    };

    explicit CabSimMap(float sampleRate);

    std::map<std::string, ICabSim*> cabinetsById;
    std::vector<std::string> ids; // registration order
    NullCabSim nullCabinet;
    std::string currentId;
    ICabSim* current;
    ICabSim* target;
    SmoothedValue changeGain; // stepped once per output sample
};

// The cabinet stage of the KV and RW amp units: 49 cabinets under short, case-sensitive ids
// ("none" passes the signal at 0 dB), one of them current. A change fades the output out with a
// 5 ms time constant, swaps in the new cabinet from cleared states once the gain is below 0.1,
// and fades back in.
//
// Pointers point into the list, so it is neither copied nor moved. One owner thread: switching
// and process must not run concurrently. Switching allocates nothing.
class CabSimList {
public:
    using NullCabSim = CabSimMap::NullCabSim;

    explicit CabSimList(float sampleRate);
    CabSimList(const CabSimList&) = delete;
    CabSimList& operator=(const CabSimList&) = delete;

    // An id not in the list logs "invalid cab=%s" and changes nothing; the current id changes
    // nothing either.
    void setCab(std::string id); // with the fade
    void initCab(std::string id); // at once, from cleared states
    // src and dst may be the same buffer. The block in which the swap happens is computed by the
    // old cabinet; the new one is first heard in the next block.
    void process(const float* src, float* dst, int count);
    // Clears the current cabinet only: a pending target, the current id and the fade go on.
    void reset() { map.current->reset(); }

    std::string getCurrentCab() const { return map.currentId; }
    std::vector<std::string> getCabIds() const { return map.ids; }

private:
    void addCab(const std::string& id, ICabSim* cabinet);

    CabSimMap map;
    std::vector<std::unique_ptr<ICabSim>> cabinets;
};
