// Bit-exact fingerprints of every designed biquad section. Each case drives one section
// through its constructors and setters and hashes, after every step, the bits of its five
// coefficients, of its getters and of a block of output. The hashes were recorded from the
// per-class implementations before the float and double members came to share one template;
// a change in which precision any step rounds to, in an operation order or in a π constant
// changes them.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FilterResponse.h"
#include "GoldenFingerprint.h"
#include "dsp4-math/BqBandPass.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqHighShelfSVQ.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqLowShelfSVQ.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/BqPeak2Double.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/BqPeakProportionalQDouble.h"

namespace {

constexpr float kFs = 44100.0f;

// Optional setters a section offers besides setFreq, setGain and setQ.
enum Offers : unsigned {
    kSetAll = 1u << 0,     // setAllParameters
    kGainLinear = 1u << 1, // setGainLinear
    kSampleRate = 1u << 2, // setSampleRate and the parameterless constructor
    kSetAllDb = 1u << 3,   // setAllParametersDb
};

using filtertest::Fingerprint;

struct Setting {
    float gainDb;
    float freqHz;
    float q;
};

// Boost, a deep narrow low cut, a frequency past Nyquist (truncation), a gain under 0.4 dB
// (the proportional-Q floor) and a frequency just above the SVQ shelves' limit.
const Setting kSettings[] = {
    {6.0f, 1000.0f, 0.7f}, {-12.0f, 60.0f, 8.0f},   {3.0f, 30000.0f, 0.5f},
    {0.2f, 5000.0f, 2.0f}, {-4.5f, 21900.0f, 1.3f},
};

template <typename Section, typename Coefficient, typename Param, unsigned kOffers> std::uint64_t fingerprint() {
    Fingerprint fp;
    const std::vector<float> x = filtertest::testSignal(67); // not a multiple of 8
    std::vector<float> y(x.size());
    auto record = [&](Section& s) {
        Coefficient c[5];
        s.getCoefficients(c);
        for (Coefficient v : c) {
            fp.add(v);
        }
        fp.add(s.getGain());
        fp.add(s.getFreq());
        fp.add(s.getQ());
        s.process(x.data(), x.data() + x.size(), y.data());
        for (float v : y) {
            fp.add(v);
        }
    };
    for (const Setting& st : kSettings) {
        const Param g = st.gainDb, f = st.freqHz, q = st.q;
        Section s(g, f, q, Param(kFs));
        record(s);
        s.setFreq(Param(1.5f * st.freqHz));
        record(s);
        s.setGain(Param(-st.gainDb));
        record(s);
        s.setQ(Param(2.0f * st.q));
        record(s);
        if constexpr ((kOffers & kGainLinear) != 0) {
            s.setGainLinear(Param(1.3f));
            record(s);
            s.setGainLinear(Param(0.6f));
            record(s);
        }
        if constexpr ((kOffers & kSetAll) != 0) {
            s.setAllParameters(Param(0.8f), Param(0.7f * st.freqHz), Param(1.1f));
            record(s);
            s.setAllParameters(Param(2.5f), Param(25000.0f), Param(0.3f));
            record(s);
        }
        if constexpr ((kOffers & kSetAllDb) != 0) {
            s.setAllParametersDb(Param(st.gainDb), Param(st.freqHz), Param(st.q));
            record(s);
        }
        if constexpr ((kOffers & kSampleRate) != 0) {
            s.setSampleRate(Param(48000.0f));
            s.setFreq(Param(st.freqHz));
            record(s);
        }
        s.reset();
        record(s);

        Section undesigned{Param(kFs)};
        record(undesigned);
        undesigned.setGain(g);
        record(undesigned);
    }
    if constexpr ((kOffers & kSampleRate) != 0) {
        Section parameterless;
        record(parameterless);
        parameterless.setGain(Param(6.0f));
        record(parameterless);
        parameterless.setQ(Param(3.0f));
        record(parameterless);
    }
    return fp.value();
}

} // namespace

TEST(BiQuadGolden, EverySectionReproducesItsRecordedBits) {
    const filtertest::GoldenCase cases[] = {
        {"BqHpf", fingerprint<BqHpf, float, float, kSetAll>, 0x53c075eb4f75bff9ull},
        {"BqLpf", fingerprint<BqLpf, float, float, kSetAll>, 0x33cbc262e0b7db97ull},
        {"BqBandPass", fingerprint<BqBandPass, float, float, 0>, 0x1e8ac8da4ce768bfull},
        {"BqPeak", fingerprint<BqPeak, float, float, kSetAll | kGainLinear | kSampleRate>, 0x42461944026e1d88ull},
        {"BqPeak2", fingerprint<BqPeak2, float, float, kSetAll>, 0x29106dbe7e23ab84ull},
        {"BqPeakProportionalQ", fingerprint<BqPeakProportionalQ, float, float, kSetAll | kGainLinear>,
         0x2ccc9bc244508ff1ull},
        {"BqHighShelf", fingerprint<BqHighShelf, float, float, kSetAll | kGainLinear>, 0x98fa750cf4edb77full},
        {"BqLowShelf", fingerprint<BqLowShelf, float, float, kSetAll | kGainLinear>, 0x43b6899040834bb2ull},
        {"BqHighShelfSVQ", fingerprint<BqHighShelfSVQ, float, float, kSetAll | kGainLinear | kSetAllDb>,
         0x3d016d8b3ad97f18ull},
        {"BqLowShelfSVQ", fingerprint<BqLowShelfSVQ, float, float, kSetAll | kGainLinear | kSetAllDb>,
         0x8cf3153cfb40c0f9ull},
        {"BqPeakDouble", fingerprint<BqPeakDouble, double, double, kSetAll | kGainLinear | kSampleRate>,
         0x48c457a14ffae155ull},
        {"BqPeak2Double", fingerprint<BqPeak2Double, double, double, kSetAll>, 0xcbc03e4289e2429dull},
        {"BqPeakProportionalQDouble", fingerprint<BqPeakProportionalQDouble, double, double, kSetAll | kGainLinear>,
         0x28d3234bb0a25214ull},
        {"BqHighShelfDouble", fingerprint<BqHighShelfDouble, double, float, kSetAll | kGainLinear>,
         0x3a8f0b82eac33069ull},
        {"BqLowShelfDouble", fingerprint<BqLowShelfDouble, double, double, 0>, 0x553769adabbd7ec6ull},
    };
    filtertest::expectRecordedFingerprints(cases);
}
