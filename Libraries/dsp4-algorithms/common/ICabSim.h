#pragma once

// One speaker-cabinet voicing. The cabinet list owns one of each and runs the selected one.
// One owner thread; process allocates nothing.
class ICabSim {
public:
    virtual ~ICabSim() = default;
    // src and dst may be the same buffer.
    virtual void process(const float* src, float* dst, int count) = 0;
    // Clears the filter states.
    virtual void reset() = 0;
};
