#pragma once

#include <cmath>
#include <type_traits>

#include "dsp4-math/SVCore.h"

// One filter class for every state-variable response designed from (gain, frequency, Q). A
// member is given by a Shape: its name in messages, whether it keeps a gain, and its design
// function; the named responses (SVLpf, SVBell, ...) are aliases declared beside their shapes.
//
// A Shape provides:
//   static constexpr const char* kName;  the name the error messages carry ("SVBell")
//   static constexpr const char* kSource; the source its records name, the member's header
//   static constexpr bool kHasGain;       keeps the gain as A = 10^(dB/40) and offers
//                                         setGainDB and setAllParameters; without it the
//                                         constructor's gainDb is unused and setFreqAndQ is
//                                         offered instead
//   static Design design(float freqHz, float sampleRate, float a, float q);
//
// Every setter redesigns at once and leaves the two integrator states alone (SVCore). The
// members are defined in SVDesignedSection.cpp and instantiated there for every named
// response, never inline at a call site: a design inlined where its arguments are constants
// would be folded by the compiler rather than computed by the C library, and could differ
// in the last bit from the same design made at run time.
namespace svdesign {

struct Design {
    Coefficients coefficients;
    Mix mix;
};

} // namespace svdesign

template <typename Shape> class SVDesignedSection : public SVCore {
    // Optional setters exist only where the shape offers them; `template <bool G = ..., If<G> = 0>`
    // defers the test to the member's own instantiation.
    template <bool kOffered> using If = std::enable_if_t<kOffered, int>;

public:
    // A sample rate <= 0 is logged as an error; a Q <= 0 is logged and replaced by 0.707.
    SVDesignedSection(float gainDb, float freqHz, float q, float sampleRate);

    // A Q <= 0 is logged and replaced by 1. None of the setters touches the state.
    void setFreq(float freqHz);
    float getFreqHz() const { return freqHz_; }
    float getQ() const { return q_; }
    void setQ(float q);
    // setFreq(freqHz), bit for bit; where twin holds the same frequency, Q, gain and sample rate
    // (the same bits), its design is taken instead of designing again.
    void setFreqLike(const SVDesignedSection& twin, float freqHz);

    template <bool G = Shape::kHasGain, If<!G> = 0> void setFreqAndQ(float freqHz, float q) { setFreqQ(freqHz, q); }
    // setFreqAndQ(freqHz, q), bit for bit; where twin, a pass response of any kind (low-pass,
    // band-pass or high-pass), holds the same frequency, Q and sample rate (the same bits), its
    // coefficients are taken (the pass responses share them; only the output mix differs)
    // instead of designing again. Defined for the pass responses.
    template <typename Other> void setFreqAndQLike(const SVDesignedSection<Other>& twin, float freqHz, float q);

    template <bool G = Shape::kHasGain, If<G> = 0> void setAllParameters(float gainDb, float freqHz, float q) {
        setAll(gainDb, freqHz, q);
    }
    template <bool G = Shape::kHasGain, If<G> = 0> void setGainDB(float gainDb) { setGain(gainDb); }
    // The gain in dB, read back from the kept A = 10^(dB/40).
    template <bool G = Shape::kHasGain, If<G> = 0> float getGainDb() const { return 40.0f * std::log10(gain_); }

    // The frequency the section was last designed for (as getFreqHz).
    float getFreq() const { return freqHz_; }

private:
    template <typename> friend class SVDesignedSection;

    void setFreqQ(float freqHz, float q);
    void setAll(float gainDb, float freqHz, float q);
    void setGain(float gainDb);
    void storeQ(float q);
    void design();

    float gain_ = 1.0f; // A = 10^(dB/40); stays 1 where the shape keeps no gain
    float freqHz_;
    float q_;
    float sampleRate_;
};
