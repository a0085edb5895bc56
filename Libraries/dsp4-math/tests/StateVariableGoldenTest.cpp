// Bit-exact fingerprints of every state-variable response. Each case drives one filter through
// its constructor and setters (invalid Q values included) and hashes, after every step, the bits
// of its active coefficients, its output mix, its two states and a block of output. A change in
// an operation order, in which value replaces an invalid Q or in when a redesign happens changes
// them. The hashes were recorded from the per-response classes, one class per response; any
// shared implementation must reproduce them.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "FilterResponse.h"
#include "GoldenFingerprint.h"
#include "dsp4-math/SVBandPass.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"

namespace {

constexpr float kFs = 44100.0f;

struct Setting {
    float gainDb;
    float freqHz;
    float q;
};

// Boost, a deep narrow low cut, a frequency close to Nyquist, a Q of 0 and a negative Q (both
// replaced on construction).
const Setting kSettings[] = {
    {6.0f, 1000.0f, 0.7f}, {-12.0f, 60.0f, 8.0f}, {3.0f, 21000.0f, 0.5f}, {0.2f, 5000.0f, 0.0f}, {-4.5f, 300.0f, -1.0f},
};

// The setters a response offers besides setFreq and setQ.
enum class Setters {
    FreqAndQ, // setFreqAndQ: the pass responses
    Gain,     // setGainDB and setAllParameters: the bell and the shelves
};

template <typename Filter, Setters kSetters> std::uint64_t fingerprint() {
    filtertest::Fingerprint fp;
    const std::vector<float> x = filtertest::testSignal(67);
    std::vector<float> y(x.size());
    auto record = [&](Filter& f) {
        const SVCore::LaneForm form = f.getLaneForm();
        for (float v : {form.a1, form.a2, form.a3, form.m0, form.m1, form.m2, form.ic1eq, form.ic2eq}) {
            fp.add(v);
        }
        f.process(x.data(), x.data() + x.size(), y.data());
        for (float v : y) {
            fp.add(v);
        }
    };
    for (const Setting& st : kSettings) {
        Filter f(st.gainDb, st.freqHz, st.q, kFs);
        record(f);
        f.setFreq(1.5f * st.freqHz);
        record(f);
        f.setQ(2.0f * st.q);
        record(f);
        f.setQ(0.0f);
        record(f);
        if constexpr (kSetters == Setters::Gain) {
            f.setGainDB(-st.gainDb);
            record(f);
            f.setAllParameters(0.5f * st.gainDb, 0.7f * st.freqHz, 1.1f);
            record(f);
            f.setAllParameters(st.gainDb, st.freqHz, -2.0f);
            record(f);
        } else {
            f.setFreqAndQ(0.7f * st.freqHz, 1.1f);
            record(f);
            f.setFreqAndQ(st.freqHz, -2.0f);
            record(f);
        }
        f.reset();
        record(f);
    }
    Filter noRate(3.0f, 1000.0f, 1.0f, 0.0f); // designs with tan(inf): NaN coefficients
    record(noRate);
    return fp.value();
}

} // namespace

TEST(StateVariableGolden, EveryResponseReproducesItsRecordedBits) {
    const filtertest::GoldenCase cases[] = {
        {"SVLpf", fingerprint<SVLpf, Setters::FreqAndQ>, 0xd6bde293f051605bull},
        {"SVHpf", fingerprint<SVHpf, Setters::FreqAndQ>, 0x4f5311c0bfc4aa87ull},
        {"SVBandPass", fingerprint<SVBandPass, Setters::FreqAndQ>, 0x59f06280a5ef6463ull},
        {"SVBell", fingerprint<SVBell, Setters::Gain>, 0xf9432e64d9955cdeull},
        {"SVLowShelf", fingerprint<SVLowShelf, Setters::Gain>, 0x62641c12d5c0d674ull},
        {"SVHighShelf", fingerprint<SVHighShelf, Setters::Gain>, 0x5a32461eb4bca631ull},
    };
    filtertest::expectRecordedFingerprints(cases);
}
