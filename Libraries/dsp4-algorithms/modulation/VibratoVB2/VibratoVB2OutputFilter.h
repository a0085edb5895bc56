#pragma once

// The vibrato's de-emphasis output filter at the 88,200 Hz internal rate. VibratoVB2 holds its five
// sections (states and coefficients) and runs them; this is where the filter's coefficient set
// refuses any other internal rate, its own file the exception's source.
class VibratoVB2OutputFilter {
public:
    static constexpr float kSupportedInternalRate = 88200.0f;

private:
    // The vibrato's constructor asks this once, after building its members.
    friend class VibratoVB2;
    // Throws vlx::Exception unless internalRate is the rate the coefficient set exists for.
    static void checkRate(float internalRate);
};
