// Control values a filter's setter refuses (a level whose gain is no finite number, an infinite
// cut, centre, resonance, cutoff or dropout depth, a wobble depth whose taper is infinite, a rate
// whose hundredths are no int): the filter keeps its setting and plays sample for sample as its
// twin that never saw the value. A level of -infinity dB is a gain of 0 and is taken.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "FilterTestSignals.h"

#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "filter/HighLowPass/HighLowPass.h"
#include "filter/HighPass/HighPass.h"
#include "filter/LoFi/LoFi.h"
#include "filter/LowPass/LowPass.h"
#include "filter/MicroTronIV/MicroTronIV.h"
#include "filter/NotchFilter/NotchFilter.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kBlocks = 200;
constexpr float kInf = std::numeric_limits<float>::infinity();

const std::vector<float>& input() {
    static const std::vector<float> in = filtertest::noise(kBlocks * kBlock, 31u);
    return in;
}

// Both outputs of a filter with process(inL, inR, outL, outR), left then right.
template <typename Filter> std::vector<float> playStereo(Filter& filter) {
    const std::vector<float>& in = input();
    std::vector<float> out(2 * in.size());
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        filter.process(&in[at], &in[at], &out[at], &out[in.size() + at]);
    }
    return out;
}

struct Case {
    const char* name;
    // Builds the filter at its setting, gives it the refused values when asked to, plays it.
    std::function<std::vector<float>(bool refused)> play;
};

template <typename Filter, typename Set, typename Refuse> Case stereoCase(const char* name, Set set, Refuse refuse) {
    return {name, [=](bool refused) {
                Filter filter(kBlock, kRate);
                set(filter);
                if (refused) {
                    refuse(filter);
                }
                return playStereo(filter);
            }};
}

std::vector<Case> cases() {
    return {
        stereoCase<FiveBandParamEQ>(
            "FiveBandParamEQ level", [](FiveBandParamEQ& eq) { eq.setLevelDB(3.0f, true); },
            [](FiveBandParamEQ& eq) {
                for (float db : {1e9f, kInf}) {
                    eq.setLevelDB(db, true);
                    eq.setLevelDB(db, false);
                }
            }),
        // A band gain the shelves and the bell cannot design at any Q (past about 770.6 dB, or below
        // about -1806 dB), refused with and without the flag on a bell and on both shelves (bands 1
        // to 3), both channels.
        stereoCase<FiveBandParamEQ>(
            "FiveBandParamEQ band gains",
            [](FiveBandParamEQ& eq) {
                eq.setFilter1Type(1);
                eq.setFilter2Type(2);
                eq.setFilter3Type(3);
                eq.setFilter1Frequency(200.0f, true);
                eq.setFilter2Frequency(1500.0f, true);
                eq.setFilter3Frequency(5000.0f, true);
                eq.setFilter1GainDB(4.0f, true);
                eq.setFilter2GainDB(-9.0f, true);
                eq.setFilter3GainDB(6.0f, true);
                eq.setFilter1Bypass(false, true);
                eq.setFilter2Bypass(false, true);
                eq.setFilter3Bypass(false, true);
            },
            [](FiveBandParamEQ& eq) {
                for (float db : {771.0f, -1810.0f, 1e30f, -1e30f, kInf, -kInf}) {
                    for (bool immediate : {true, false}) {
                        eq.setFilter1GainDB(db, immediate);
                        eq.setFilter2GainDB(db, immediate);
                        eq.setFilter3GainDB(db, immediate);
                    }
                }
            }),
        // An infinite band frequency or Q, refused with and without the flag on a low cut, both
        // shelves, a bell and a high cut (the cut bands take no Q in any case).
        stereoCase<FiveBandParamEQ>(
            "FiveBandParamEQ band frequencies and Qs",
            [](FiveBandParamEQ& eq) {
                eq.setFilter1Type(0);
                eq.setFilter2Type(1);
                eq.setFilter3Type(2);
                eq.setFilter4Type(3);
                eq.setFilter5Type(4);
                eq.setFilter1Frequency(120.0f, true);
                eq.setFilter2Frequency(300.0f, true);
                eq.setFilter3Frequency(1500.0f, true);
                eq.setFilter4Frequency(5000.0f, true);
                eq.setFilter5Frequency(9000.0f, true);
                eq.setFilter2Q(2.0f, true);
                eq.setFilter3Q(3.0f, true);
                eq.setFilter4Q(0.5f, true);
                eq.setFilter2GainDB(5.0f, true);
                eq.setFilter3GainDB(-7.0f, true);
                eq.setFilter4GainDB(4.0f, true);
                eq.setFilter1Bypass(false, true);
                eq.setFilter2Bypass(false, true);
                eq.setFilter3Bypass(false, true);
                eq.setFilter4Bypass(false, true);
                eq.setFilter5Bypass(false, true);
            },
            [](FiveBandParamEQ& eq) {
                for (float v : {kInf, -kInf}) {
                    for (bool immediate : {true, false}) {
                        eq.setFilter1Frequency(v, immediate);
                        eq.setFilter2Frequency(v, immediate);
                        eq.setFilter3Frequency(v, immediate);
                        eq.setFilter4Frequency(v, immediate);
                        eq.setFilter5Frequency(v, immediate);
                        eq.setFilter2Q(v, immediate);
                        eq.setFilter3Q(v, immediate);
                        eq.setFilter4Q(v, immediate);
                    }
                }
            }),
        stereoCase<NotchFilter>(
            "NotchFilter cut and centre",
            [](NotchFilter& notch) {
                notch.setCutDB(-12.0f, true);
                notch.setFc(500.0f, true);
            },
            [](NotchFilter& notch) {
                for (float x : {kInf, -kInf}) {
                    for (bool immediate : {true, false}) {
                        notch.setCutDB(x, immediate);
                        notch.setFc(x, immediate);
                    }
                }
            }),
        // An infinite Q, refused with and without the flag: taken, it stays in the smoother through
        // the later gliding settings (the bells then lose their cut, the cut filters' sections their
        // damping).
        stereoCase<NotchFilter>(
            "NotchFilter Q",
            [](NotchFilter& notch) {
                notch.setCutDB(-18.0f, true);
                notch.setFc(1200.0f, true);
                notch.setQ(2.0f, true);
            },
            [](NotchFilter& notch) {
                for (float q : {kInf, -kInf}) {
                    notch.setQ(q, true);
                    notch.setQ(q, false);
                }
            }),
        stereoCase<HighPass>(
            "HighPass Q at 12 dB/octave",
            [](HighPass& filter) {
                filter.setOrder(0, true);
                filter.setCutoff(800.0f, true);
                filter.setQ(3.0f, true);
            },
            [](HighPass& filter) {
                for (float q : {kInf, -kInf}) {
                    filter.setQ(q, true);
                    filter.setQ(q, false);
                }
            }),
        stereoCase<LowPass>(
            "LowPass Q at 24 dB/octave",
            [](LowPass& filter) {
                filter.setOrder(1, true);
                filter.setCutoff(800.0f, true);
                filter.setQ(3.0f, true);
            },
            [](LowPass& filter) {
                for (float q : {kInf, -kInf}) {
                    filter.setQ(q, true);
                    filter.setQ(q, false);
                }
            }),
        stereoCase<HighLowPass>(
            "HighLowPass cutoffs",
            [](HighLowPass& pair) {
                pair.setHpfFc(300.0f, true);
                pair.setLpfFc(3000.0f, true);
            },
            [](HighLowPass& pair) {
                for (float hz : {kInf, -kInf}) {
                    for (bool immediate : {true, false}) {
                        pair.setHpfFc(hz, immediate);
                        pair.setLpfFc(hz, immediate);
                    }
                }
            }),
        stereoCase<HighPass>(
            "HighPass cutoff", [](HighPass& filter) { filter.setCutoff(400.0f, true); },
            [](HighPass& filter) {
                for (float hz : {kInf, -kInf}) {
                    filter.setCutoff(hz, true);
                    filter.setCutoff(hz, false);
                }
            }),
        stereoCase<LowPass>(
            "LowPass cutoff", [](LowPass& filter) { filter.setCutoff(400.0f, true); },
            [](LowPass& filter) {
                for (float hz : {kInf, -kInf}) {
                    filter.setCutoff(hz, true);
                    filter.setCutoff(hz, false);
                }
            }),
        stereoCase<LoFi>(
            "LoFi dropout and wobble depths and the two rates",
            [](LoFi& lofi) {
                lofi.setMix(0.5f, true);
                lofi.setDrive(0.5f, true);
                lofi.setProfile(0.5f, true);
                lofi.setWobbleDepth(0.5f, true);
                lofi.setNoiseLevel(0.2f, true);
                lofi.setDropoutDepth(0.7f, true);
                lofi.setDropoutRate(0.3f);
                lofi.setWobbleRate(0.6f);
            },
            [](LoFi& lofi) {
                for (float x : {kInf, -kInf}) {
                    lofi.setDropoutDepth(x, true);
                    lofi.setDropoutDepth(x, false);
                }
                // A wobble depth whose "t30" is infinite (an infinite knob, or 100).
                for (float x : {kInf, 100.0f}) {
                    lofi.setWobbleDepth(x, true);
                    lofi.setWobbleDepth(x, false);
                }
                for (float x : {kInf, -kInf, 1e9f, -1e9f}) {
                    lofi.setDropoutRate(x);
                    lofi.setWobbleRate(x);
                }
            }),
        {"MicroTronIV level",
         [](bool refused) {
             MicroTronIV filter(kBlock, kRate);
             filter.setLevel(0.7f, true);
             if (refused) {
                 for (float x : {1e9f, kInf}) {
                     filter.setLevel(x, true);
                     filter.setLevel(x, false);
                 }
             }
             std::vector<float> out;
             for (float x : input()) {
                 out.push_back(filter.process(x));
             }
             return out;
         }},
    };
}

TEST(RefusedControls, AFilterKeepsItsSettingAndPlaysAsItsTwinThatNeverSawTheValue) {
    for (const Case& c : cases()) {
        const std::vector<float> twin = c.play(false);
        const std::vector<float> refused = c.play(true);
        ASSERT_EQ(refused.size(), twin.size()) << c.name;
        float loudest = 0.0f;
        for (std::size_t i = 0; i < twin.size(); ++i) {
            ASSERT_EQ(refused[i], twin[i]) << c.name << " sample " << i;
            loudest = std::fmax(loudest, std::fabs(twin[i]));
        }
        EXPECT_GT(loudest, 0.01f) << c.name << " plays nothing";
    }
}

// The MicroTronIV's level knob of -infinity is -infinity dB, a gain of 0: with the flag the level
// is 0 at once and every sample is 0; without it the level glides down from the one set, every
// sample a number, until the filter is silent.
TEST(RefusedControls, AMicroTronIVLevelKnobOfMinusInfinityIsAGainOfZero) {
    for (bool immediate : {true, false}) {
        MicroTronIV filter(kBlock, kRate);
        filter.setLevel(0.7f, true);
        filter.setLevel(-kInf, immediate);
        const std::vector<float>& in = input();
        float first = 0.0f;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float y = filter.process(in[i]);
            ASSERT_TRUE(immediate ? y == 0.0f : std::isfinite(y)) << immediate << " sample " << i;
            if (i < 64) {
                first = std::fmax(first, std::fabs(y));
            }
        }
        if (immediate) {
            EXPECT_EQ(filter.getCurrentLevel(), 0.0f);
        } else {
            EXPECT_GT(first, 0.0f) << "no glide from the level set";
            EXPECT_LT(filter.getCurrentLevel(), 1e-6f);
        }
    }
}

} // namespace
