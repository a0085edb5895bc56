#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include "AllocationCounter.h"

#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqPeakProportionalQDouble.h"
#include "dsp4-math/SmoothedValue.h"
#include "filter/BVBassGraphicEQ7/BVBassGraphicEQ7.h"
#include "filter/BVGraphicEQ7Wide/BVGraphicEQ7Wide.h"
#include "filter/TenBandEQ/TenBandEQMono.h"
#include "filter/TenBandEQ/TenBandEQStereo.h"

// Every band and gain setter of the seven- and ten-band equalisers takes the init flag.
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand1), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand2), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand3), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand4), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand5), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand6), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setBand7), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVBassGraphicEQ7::setGain), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand1), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand2), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand3), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand4), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand5), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand6), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setBand7), void (GraphicEQ7Pair::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVGraphicEQ7Wide::setGain), void (GraphicEQ7Pair::*)(float, bool)>);
using MonoSetters = TenBandEQSetters<TenBandEQMono>;
using StereoSetters = TenBandEQSetters<TenBandEQStereo>;
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain31Hz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain62Hz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain125Hz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain250Hz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain500Hz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain1kHz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain2kHz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain4kHz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain8kHz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setGain16kHz), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQMono::setOverallGain), void (MonoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain31Hz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain62Hz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain125Hz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain250Hz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain500Hz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain1kHz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain2kHz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain4kHz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain8kHz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setGain16kHz), void (StereoSetters::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQStereo::setOverallGain), void (StereoSetters::*)(float, bool)>);
// The channel cores' own setters take it as well; the ten-band core's band setters take the band index first.
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand1), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand2), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand3), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand4), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand5), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand6), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setBand7), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GraphicEQ7::setGain), void (GraphicEQ7::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQ::setBandGain), void (TenBandEQ::*)(int, float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQ::setOverallGain), void (TenBandEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQ::setBandKnob), void (TenBandEQ::*)(int, float, bool)>);
static_assert(std::is_same_v<decltype(&TenBandEQ::setOverallKnob), void (TenBandEQ::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979;

std::vector<float> sine(float hz, int count) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
    }
    return v;
}

// Settled gain in dB of one channel at hz: a sine through the channel block by block, measured by a
// single-bin correlation over the second half.
template <typename Channel> float gainDbAt(Channel& channel, float hz) {
    std::vector<float> in = sine(hz, kBlock * 700);
    std::vector<float> out(in.size());
    for (std::size_t start = 0; start < in.size(); start += kBlock) {
        channel.process(in.data() + start, in.data() + start + kBlock, out.data() + start);
    }
    double re = 0.0;
    double im = 0.0;
    const std::size_t from = in.size() / 2;
    const auto cycles = static_cast<std::size_t>(std::floor((in.size() - from) * hz / kRate));
    const auto count = static_cast<std::size_t>(cycles * kRate / hz);
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * kPi * hz * static_cast<double>(from + i) / kRate;
        re += out[from + i] * std::cos(phase);
        im += out[from + i] * std::sin(phase);
    }
    return static_cast<float>(20.0 * std::log10(2.0 * std::sqrt(re * re + im * im) / count / 0.1));
}

using Setter = std::function<void(float, bool)>;

struct SevenBandCase {
    const char* name;
    std::function<GraphicEQ7Pair*()> make;
    float centres[6];
};

// Each peak at its centre gives its set gain; the bands' limits hold at +-15 dB; all at 0 dB is flat.
TEST(GraphicEQ7, EachPeakAtItsCentreGivesItsGainWithinTheLimits) {
    const SevenBandCase cases[] = {
        {"BVBassGraphicEQ7", [] { return new BVBassGraphicEQ7(kBlock, kRate); }, {62, 125, 250, 500, 1000, 2000}},
        {"BVGraphicEQ7Wide", [] { return new BVGraphicEQ7Wide(kBlock, kRate); }, {50, 120, 400, 563, 800, 4950}},
    };
    for (const SevenBandCase& c : cases) {
        for (int band = 0; band < 6; ++band) {
            for (float db : {12.0f, -12.0f, 20.0f}) {
                std::unique_ptr<GraphicEQ7Pair> eq(c.make());
                const Setter setters[] = {
                    [&](float v, bool i) { eq->setBand1(v, i); }, [&](float v, bool i) { eq->setBand2(v, i); },
                    [&](float v, bool i) { eq->setBand3(v, i); }, [&](float v, bool i) { eq->setBand4(v, i); },
                    [&](float v, bool i) { eq->setBand5(v, i); }, [&](float v, bool i) { eq->setBand6(v, i); },
                };
                setters[band](db, true);
                const float expected = std::clamp(db, -15.0f, 15.0f);
                // Neighbouring bands add a little at the centre; the tolerance covers that.
                EXPECT_NEAR(gainDbAt(eq->getLeftChannel(), c.centres[band]), expected, 1.0f)
                    << c.name << " band " << band + 1 << " " << db;
                EXPECT_NEAR(gainDbAt(eq->getRightChannel(), c.centres[band]), expected, 1.0f)
                    << c.name << " band " << band + 1 << " right";
            }
        }
        std::unique_ptr<GraphicEQ7Pair> flat(c.make());
        for (float hz : {30.0f, 300.0f, 3000.0f, 15000.0f}) {
            EXPECT_NEAR(gainDbAt(flat->getLeftChannel(), hz), 0.0f, 1e-3f) << c.name << " " << hz;
        }
        // The overall gain reaches both cores and is limited to +-15 dB on either side.
        for (float overall : {-30.0f, 30.0f}) {
            const float limited = std::clamp(overall, -15.0f, 15.0f);
            std::unique_ptr<GraphicEQ7Pair> shelf(c.make());
            shelf->setBand7(9.0f, true);
            shelf->setGain(overall, true);
            for (GraphicEQ7* core : {&shelf->getLeftChannel(), &shelf->getRightChannel()}) {
                EXPECT_NEAR(gainDbAt(*core, 18000.0f), 9.0f + limited, 0.5f) << c.name << " " << overall;
                EXPECT_NEAR(gainDbAt(*core, 40.0f), limited, 0.5f) << c.name << " " << overall;
            }
        }
    }
}

// With every band and the overall gain at 0 dB each section is at unit gain and the channel passes
// its input sample for sample, both voicings and both channels: as built, and set back to 0 dB at
// once after other settings.
TEST(GraphicEQ7, AllAtZeroDecibelsPassesTheInputBitForBit) {
    const std::function<GraphicEQ7Pair*()> makers[] = {[] { return new BVBassGraphicEQ7(kBlock, kRate); },
                                                        [] { return new BVGraphicEQ7Wide(kBlock, kRate); }};
    std::vector<float> in(kBlock * 40);
    std::uint32_t seed = 11;
    for (float& v : in) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    for (const auto& make : makers) {
        for (const bool setBack : {false, true}) {
            std::unique_ptr<GraphicEQ7Pair> eq(make());
            if (setBack) {
                const Setter setters[] = {
                    [&](float v, bool i) { eq->setBand1(v, i); }, [&](float v, bool i) { eq->setBand2(v, i); },
                    [&](float v, bool i) { eq->setBand3(v, i); }, [&](float v, bool i) { eq->setBand4(v, i); },
                    [&](float v, bool i) { eq->setBand5(v, i); }, [&](float v, bool i) { eq->setBand6(v, i); },
                    [&](float v, bool i) { eq->setBand7(v, i); }, [&](float v, bool i) { eq->setGain(v, i); },
                };
                for (const Setter& set : setters) {
                    set(9.0f, true);
                    set(0.0f, true);
                }
            }
            for (GraphicEQ7* core : {&eq->getLeftChannel(), &eq->getRightChannel()}) {
                std::vector<float> buffer = in, out(in.size());
                for (std::size_t at = 0; at < in.size(); at += kBlock) {
                    core->process(buffer.data() + at, buffer.data() + at + kBlock, out.data() + at);
                }
                EXPECT_EQ(out, in) << (setBack ? "set back to 0 dB" : "as built");
            }
        }
    }
}

// Every band is limited to ±15 dB: 20 dB gives the bits of 15 dB (A = 10^0.375) and -20 dB those of
// -15 dB, while 14.9 dB is heard apart, on all seven bands of both voicings; the overall gain (the
// eighth setting here) likewise.
TEST(GraphicEQ7, EveryBandAndTheOverallGainAreLimitedToFifteenDecibels) {
    const std::function<GraphicEQ7Pair*()> makers[] = {[] { return new BVBassGraphicEQ7(kBlock, kRate); },
                                                        [] { return new BVGraphicEQ7Wide(kBlock, kRate); }};
    const std::vector<float> in = sine(700.0f, kBlock * 4);
    for (const auto& make : makers) {
        for (int band = 0; band < 8; ++band) {
            const auto run = [&](float db) {
                std::unique_ptr<GraphicEQ7Pair> eq(make());
                const Setter setters[] = {
                    [&](float v, bool i) { eq->setBand1(v, i); }, [&](float v, bool i) { eq->setBand2(v, i); },
                    [&](float v, bool i) { eq->setBand3(v, i); }, [&](float v, bool i) { eq->setBand4(v, i); },
                    [&](float v, bool i) { eq->setBand5(v, i); }, [&](float v, bool i) { eq->setBand6(v, i); },
                    [&](float v, bool i) { eq->setBand7(v, i); }, [&](float v, bool i) { eq->setGain(v, i); },
                };
                setters[band](db, true);
                std::vector<float> buffer = in, out(in.size());
                for (std::size_t at = 0; at < in.size(); at += kBlock) {
                    eq->getLeftChannel().process(buffer.data() + at, buffer.data() + at + kBlock, out.data() + at);
                }
                return out;
            };
            const std::string setting = band < 7 ? "band " + std::to_string(band + 1) : std::string("overall gain");
            EXPECT_EQ(run(20.0f), run(15.0f)) << setting;
            EXPECT_EQ(run(-20.0f), run(-15.0f)) << setting;
            EXPECT_NE(run(14.9f), run(15.0f)) << setting;
            EXPECT_NE(run(-14.9f), run(-15.0f)) << setting;
        }
    }
}

// One setter of a stereo equaliser and the same call on one of its cores.
template <typename Pair, typename Core> struct SideSetter {
    const char* name;
    std::function<void(Pair&, bool)> onPair;
    std::function<void(Core&, bool)> onCore;
};

// Every setter reaches both cores with its flag: with the two inputs apart, each side plays bit for
// bit as a lone core given the same call and fed that side's input alone, whether the value jumps
// or glides (the first blocks are on the glide), and the setting is heard on the right.
template <typename Pair, typename Core>
void expectEachSideAsALoneCore(const char* name, const std::function<Pair*()>& make,
                               const std::function<Core*()>& makeCore,
                               const std::vector<SideSetter<Pair, Core>>& setters) {
    for (const auto& setter : setters) {
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(std::string(name) + " " + setter.name + (immediate ? ", at once" : ", gliding"));
            std::unique_ptr<Pair> eq(make());
            std::unique_ptr<Core> loneLeft(makeCore()), loneRight(makeCore()), plain(makeCore());
            setter.onPair(*eq, immediate);
            setter.onCore(*loneLeft, immediate);
            setter.onCore(*loneRight, immediate);
            std::uint32_t seed = 11;
            bool heard = false;
            for (int b = 0; b < 8; ++b) {
                std::vector<float> inL(kBlock), inR(kBlock);
                for (int i = 0; i < kBlock; ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    inL[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                    inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
                }
                std::vector<float> outL(kBlock), outR(kBlock), wantL(kBlock), wantR(kBlock), plainR(kBlock);
                std::vector<float> l = inL, r = inR, loneL = inL, loneR = inR, plainIn = inR;
                eq->getLeftChannel().process(l.data(), l.data() + kBlock, outL.data());
                eq->getRightChannel().process(r.data(), r.data() + kBlock, outR.data());
                loneLeft->process(loneL.data(), loneL.data() + kBlock, wantL.data());
                loneRight->process(loneR.data(), loneR.data() + kBlock, wantR.data());
                plain->process(plainIn.data(), plainIn.data() + kBlock, plainR.data());
                ASSERT_EQ(outL, wantL) << "left, block " << b;
                ASSERT_EQ(outR, wantR) << "right, block " << b;
                heard = heard || outR != plainR;
            }
            EXPECT_TRUE(heard);
        }
    }
}

TEST(GraphicEqualisers, EverySetterReachesBothCoresWithItsFlag) {
    using Seven = SideSetter<GraphicEQ7Pair, GraphicEQ7>;
    const auto seven = [](void (GraphicEQ7Pair::*onPair)(float, bool), void (GraphicEQ7::*onCore)(float, bool),
                          const char* name, float db) {
        return Seven{name, [=](GraphicEQ7Pair& eq, bool i) { (eq.*onPair)(db, i); },
                     [=](GraphicEQ7& core, bool i) { (core.*onCore)(db, i); }};
    };
    const std::vector<Seven> sevenBand = {
        seven(&GraphicEQ7Pair::setBand1, &GraphicEQ7::setBand1, "band 1", 9.0f),
        seven(&GraphicEQ7Pair::setBand2, &GraphicEQ7::setBand2, "band 2", -9.0f),
        seven(&GraphicEQ7Pair::setBand3, &GraphicEQ7::setBand3, "band 3", 9.0f),
        seven(&GraphicEQ7Pair::setBand4, &GraphicEQ7::setBand4, "band 4", -9.0f),
        seven(&GraphicEQ7Pair::setBand5, &GraphicEQ7::setBand5, "band 5", 9.0f),
        seven(&GraphicEQ7Pair::setBand6, &GraphicEQ7::setBand6, "band 6", -9.0f),
        seven(&GraphicEQ7Pair::setBand7, &GraphicEQ7::setBand7, "band 7", 9.0f),
        seven(&GraphicEQ7Pair::setGain, &GraphicEQ7::setGain, "gain", -9.0f),
    };
    expectEachSideAsALoneCore<GraphicEQ7Pair, GraphicEQ7>(
        "BVBassGraphicEQ7", [] { return new BVBassGraphicEQ7(kBlock, kRate); },
        [] { return new GraphicEQ7(kBlock, kRate, BVBassGraphicEQ7::kBands, 15.0f); }, sevenBand);
    expectEachSideAsALoneCore<GraphicEQ7Pair, GraphicEQ7>(
        "BVGraphicEQ7Wide", [] { return new BVGraphicEQ7Wide(kBlock, kRate); },
        [] { return new GraphicEQ7(kBlock, kRate, BVGraphicEQ7Wide::kBands, 15.0f); }, sevenBand);

    using Ten = SideSetter<TenBandEQStereo, TenBandEQ>;
    using Named = void (StereoSetters::*)(float, bool);
    const Named named[TenBandEQ::kBands] = {&TenBandEQStereo::setGain31Hz,  &TenBandEQStereo::setGain62Hz,
                                            &TenBandEQStereo::setGain125Hz, &TenBandEQStereo::setGain250Hz,
                                            &TenBandEQStereo::setGain500Hz, &TenBandEQStereo::setGain1kHz,
                                            &TenBandEQStereo::setGain2kHz,  &TenBandEQStereo::setGain4kHz,
                                            &TenBandEQStereo::setGain8kHz,  &TenBandEQStereo::setGain16kHz};
    const char* const names[TenBandEQ::kBands] = {"31 Hz", "62 Hz", "125 Hz", "250 Hz", "500 Hz",
                                                  "1 kHz", "2 kHz", "4 kHz",  "8 kHz",  "16 kHz"};
    std::vector<Ten> tenBand;
    for (int band = 0; band < TenBandEQ::kBands; ++band) {
        const float db = band % 2 == 0 ? 9.0f : -9.0f;
        const Named set = named[band];
        tenBand.push_back({names[band], [=](TenBandEQStereo& eq, bool i) { (eq.*set)(db, i); },
                           [=](TenBandEQ& core, bool i) { core.setBandGain(band, db, i); }});
    }
    tenBand.push_back({"overall", [](TenBandEQStereo& eq, bool i) { eq.setOverallGain(-9.0f, i); },
                       [](TenBandEQ& core, bool i) { core.setOverallGain(-9.0f, i); }});
    expectEachSideAsALoneCore<TenBandEQStereo, TenBandEQ>(
        "TenBandEQStereo", [] { return new TenBandEQStereo(kBlock, kRate); },
        [] { return new TenBandEQ(kBlock, kRate, TenBandEQ::kOctaveBands); }, tenBand);
}

// A chain of reference sections built from the equaliser's band rows (frequency, Q), each at the
// gain set on the equaliser, run in series over the block: the equaliser must answer as it does
// off the centres too, where a band's Q shapes the skirts.
struct ReferenceChain {
    std::vector<BqPeakProportionalQDouble> peaks;
    std::vector<BqHighShelfDouble> shelves;
    void process(float* first, float* last, float* out) {
        for (BqPeakProportionalQDouble& peak : peaks) {
            peak.process(first, last, first);
        }
        for (BqHighShelfDouble& shelf : shelves) {
            shelf.process(first, last, first);
        }
        std::copy(first, last, out);
    }
};

constexpr float kProbesHz[] = {40.0f, 90.0f, 170.0f, 330.0f, 450.0f, 680.0f, 1400.0f, 3000.0f, 6500.0f, 12000.0f};

TEST(GraphicEQ7, EveryBandHasItsFrequencyAndQ) {
    struct Row {
        float hz;
        float q;
    };
    struct Case {
        const char* name;
        std::function<GraphicEQ7Pair*()> make;
        Row rows[7];
    };
    const Case cases[] = {
        {"BVBassGraphicEQ7", [] { return new BVBassGraphicEQ7(kBlock, kRate); },
         {{62, 1.0f}, {125, 1.3f}, {250, 1.3f}, {500, 1.5f}, {1000, 1.3f}, {2000, 1.3f}, {2500, 4.0f}}},
        {"BVGraphicEQ7Wide", [] { return new BVGraphicEQ7Wide(kBlock, kRate); },
         {{50, 0.7f}, {120, 0.9f}, {400, 2.6f}, {563, 3.0f}, {800, 2.6f}, {4950, 1.5f}, {5000, 1.7f}}},
    };
    const float gainsDb[7] = {9.0f, -6.0f, 12.0f, -9.0f, 6.0f, -12.0f, 7.5f};
    for (const Case& c : cases) {
        std::unique_ptr<GraphicEQ7Pair> eq(c.make());
        const Setter setters[] = {
            [&](float v, bool i) { eq->setBand1(v, i); }, [&](float v, bool i) { eq->setBand2(v, i); },
            [&](float v, bool i) { eq->setBand3(v, i); }, [&](float v, bool i) { eq->setBand4(v, i); },
            [&](float v, bool i) { eq->setBand5(v, i); }, [&](float v, bool i) { eq->setBand6(v, i); },
            [&](float v, bool i) { eq->setBand7(v, i); },
        };
        for (int band = 0; band < 7; ++band) {
            setters[band](gainsDb[band], true);
        }
        for (float hz : kProbesHz) {
            ReferenceChain reference;
            for (int band = 0; band < 6; ++band) {
                reference.peaks.emplace_back(gainsDb[band], c.rows[band].hz, c.rows[band].q, kRate);
            }
            reference.shelves.emplace_back(gainsDb[6], c.rows[6].hz, c.rows[6].q, kRate);
            EXPECT_NEAR(gainDbAt(eq->getLeftChannel(), hz), gainDbAt(reference, hz), 0.01f) << c.name << " " << hz;
        }
    }
}

// The two seven-band voicings' rows as the bands are built from them: initial gain 0 dB, frequency,
// Q and the 15 dB limit per band, each entry as written.
TEST(GraphicEQ7, EachVoicingsTableHoldsItsRowsAsWritten) {
    const struct {
        const char* name;
        const GraphicEQ7::BandTable& table;
        float rows[7][2];
    } voicings[] = {
        {"BVBassGraphicEQ7",
         BVBassGraphicEQ7::kBands,
         {{62, 1.0f}, {125, 1.3f}, {250, 1.3f}, {500, 1.5f}, {1000, 1.3f}, {2000, 1.3f}, {2500, 4.0f}}},
        {"BVGraphicEQ7Wide",
         BVGraphicEQ7Wide::kBands,
         {{50, 0.7f}, {120, 0.9f}, {400, 2.6f}, {563, 3.0f}, {800, 2.6f}, {4950, 1.5f}, {5000, 1.7f}}},
    };
    for (const auto& v : voicings) {
        for (int band = 0; band < 7; ++band) {
            const GraphicEQ7::Band& row = v.table[static_cast<std::size_t>(band)];
            EXPECT_EQ(row.gainDb, 0.0f) << v.name << " band " << band + 1;
            EXPECT_EQ(row.frequencyHz, v.rows[band][0]) << v.name << " band " << band + 1;
            EXPECT_EQ(row.q, v.rows[band][1]) << v.name << " band " << band + 1;
            EXPECT_EQ(row.limitDb, 15.0f) << v.name << " band " << band + 1;
        }
    }
}

TEST(TenBandEQ, EveryBandHasItsFrequencyAndQ) {
    const float hz[10] = {31.25f, 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};
    const float q[10] = {2.23f, 2.43f, 2.65f, 2.07f, 2.09f, 2.22f, 2.51f, 2.65f, 1.98f, 2.0f};
    const float gainsDb[10] = {9.0f, -6.0f, 12.0f, -9.0f, 6.0f, -12.0f, 7.5f, -4.5f, 10.0f, -8.0f};
    TenBandEQStereo eq(kBlock, kRate);
    for (int band = 0; band < 10; ++band) {
        eq.forEachCore([&](TenBandEQ& core) { core.setBandGain(band, gainsDb[band], true); });
    }
    for (float probe : kProbesHz) {
        ReferenceChain reference;
        for (int band = 0; band < 10; ++band) {
            reference.peaks.emplace_back(gainsDb[band], hz[band], q[band], kRate);
        }
        EXPECT_NEAR(gainDbAt(eq.getLeftChannel(), probe), gainDbAt(reference, probe), 0.01f) << probe;
    }
}

// The octave table as the bands are built from it: gain 0 dB, frequency and Q per band, each entry
// as written (a response comparison cannot tell 31.25 Hz from 31.255 Hz).
TEST(TenBandEQ, TheOctaveTableHoldsEachBandsFrequencyAndQ) {
    const TenBandEQ::BandTable table{
        0.0f, 31.25f,  2.23f, 0.0f, 62.5f,   2.43f, 0.0f, 125.0f,  2.65f, 0.0f, 250.0f,  2.07f, 0.0f, 500.0f,   2.09f,
        0.0f, 1000.0f, 2.22f, 0.0f, 2000.0f, 2.51f, 0.0f, 4000.0f, 2.65f, 0.0f, 8000.0f, 1.98f, 0.0f, 16000.0f, 2.0f,
    };
    for (std::size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(TenBandEQ::kOctaveBands[k], table[k]) << "band " << k / 3 << ", entry " << k % 3;
    }
}

// Each octave band at its centre equals its set gain within 1 dB (the neighbours' skirts), limited to
// +-12 dB; both forms, both sides.
TEST(TenBandEQ, EachBandAtItsCentreGivesItsGainLimitedToTwelveDecibels) {
    const float centres[10] = {31.25f, 62.5f, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int band = 0; band < 10; ++band) {
        for (float db : {9.0f, -9.0f, 15.0f, -30.0f}) {
            TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
            core.setBandGain(band, db, true);
            EXPECT_NEAR(gainDbAt(core, centres[band]), std::clamp(db, -12.0f, 12.0f), 1.0f) << band << " " << db;
        }
    }
    TenBandEQ flat(kBlock, kRate, TenBandEQ::kOctaveBands);
    for (float hz : {20.0f, 440.0f, 10000.0f}) {
        EXPECT_NEAR(gainDbAt(flat, hz), 0.0f, 1e-3f) << hz;
    }
    // Every band and the overall gain at 0 dB pass the signal unchanged, sample for sample, through
    // either block form (a gain a few parts in a hundred thousand off unity passes the reading above).
    {
        TenBandEQ inPlace(kBlock, kRate, TenBandEQ::kOctaveBands);
        TenBandEQ apart(kBlock, kRate, TenBandEQ::kOctaveBands);
        std::uint32_t seed = 3;
        for (int b = 0; b < 40; ++b) {
            std::vector<float> in(kBlock);
            for (float& v : in) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
            std::vector<float> block(in), source(in), out(kBlock);
            inPlace.process(block.data());
            apart.process(source.data(), source.data() + kBlock, out.data());
            ASSERT_EQ(block, in) << "in place, block " << b;
            ASSERT_EQ(out, in) << "into the output, block " << b;
        }
    }
    TenBandEQ knob(kBlock, kRate, TenBandEQ::kOctaveBands);
    knob.setBandKnob(12, 1.0f, true); // index above 9 is band 9; knob 1 is +12 dB
    knob.setOverallKnob(0.25f, true); // -6 dB
    EXPECT_NEAR(gainDbAt(knob, 16000.0f), 12.0f - 6.0f, 1.0f);
    // The knob forms pass the flag on: with it the band and the factor stand at once, without it
    // they glide.
    for (const bool immediate : {true, false}) {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands), overall(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setBandKnob(3, 1.0f, immediate);
        overall.setOverallKnob(0.25f, immediate);
        std::vector<float> block(kBlock, 0.0f), ones(kBlock, 1.0f);
        core.process(block.data());
        overall.process(ones.data());
        const float band = core.currentBandGains()[3];
        if (immediate) {
            EXPECT_EQ(band, 12.0f);
            EXPECT_NEAR(ones.back(), 0.50118723, 5e-8);
        } else {
            EXPECT_GT(band, 0.0f);
            EXPECT_LT(band, 12.0f);
            EXPECT_GT(ones.back(), 0.50118723f + 1e-3f);
        }
    }
}

// A band set past 12 dB applies 12 dB, and past -12 dB -12 dB (the dB the block applies, exactly);
// likewise the knob forms past their ends.
// At 32 kHz the 16 kHz band lies at half the rate: its construction warns and the band sits at
// 0.99 x 16000 = 15840 Hz.
TEST(TenBandEQ, BandsAreHeldWithinTwelveDecibelsAndTheTopBandBelowHalfTheRate) {
    for (const auto& [db, held] : {std::pair{15.0f, 12.0f}, {-30.0f, -12.0f}, {11.5f, 11.5f}}) {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setBandGain(4, db, true);
        std::vector<float> block(kBlock, 0.0f);
        core.process(block.data());
        EXPECT_EQ(core.currentBandGains()[4], held) << db;
    }
    // A band index above 9 sets band 9.
    {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setBandGain(12, 7.0f, true);
        std::vector<float> block(kBlock, 0.0f);
        core.process(block.data());
        EXPECT_EQ(core.currentBandGains()[9], 7.0f);
        EXPECT_EQ(core.currentBandGains()[8], 0.0f);
    }
    // Below 0 it sets band 0, as the index would otherwise reach before the first band; a NaN gain
    // or knob leaves the band and the overall gain where they were set.
    {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setBandGain(-3, -5.0f, true);
        core.setBandGain(2, 4.0f, true);
        core.setOverallGain(-6.0f, true);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        core.setBandGain(2, nan, true);
        core.setBandKnob(2, nan, false);
        core.setOverallGain(nan, true);
        core.setOverallKnob(nan, false);
        TenBandEQ twin(kBlock, kRate, TenBandEQ::kOctaveBands);
        twin.setBandGain(0, -5.0f, true);
        twin.setBandGain(2, 4.0f, true);
        twin.setOverallGain(-6.0f, true);
        std::vector<float> ones(kBlock, 1.0f), twinOnes(ones);
        core.process(ones.data());
        twin.process(twinOnes.data());
        EXPECT_EQ(core.currentBandGains()[0], -5.0f);
        EXPECT_EQ(core.currentBandGains()[1], 0.0f);
        EXPECT_EQ(core.currentBandGains()[2], 4.0f);
        EXPECT_EQ(ones, twinOnes);
    }
    // The knob forms: 0..1 is -12..12 dB, a knob past either end gives that end's dB.
    for (const auto& [knob, held] : {std::pair{1.5f, 12.0f}, {-0.5f, -12.0f}, {0.25f, -6.0f}, {0.75f, 6.0f}}) {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setBandKnob(4, knob, true);
        std::vector<float> block(kBlock, 0.0f);
        core.process(block.data());
        EXPECT_EQ(core.currentBandGains()[4], held) << "knob " << knob;
    }
    for (const auto& [knob, factor] : {std::pair{1.5f, 3.9810717}, {-0.5f, 0.25118864}, {0.25f, 0.50118723}}) {
        TenBandEQ core(kBlock, kRate, TenBandEQ::kOctaveBands);
        core.setOverallKnob(knob, true);
        std::vector<float> block(kBlock, 1.0f);
        core.process(block.data());
        EXPECT_NEAR(block[kBlock - 1], factor, 5e-7 * factor) << "overall knob " << knob;
    }
    vlx::testing::LogCapture capture;
    TenBandEQ low(kBlock, 32000.0f, TenBandEQ::kOctaveBands);
    bool warned = false;
    for (const auto& record : capture.records()) {
        warned = warned || (record.level == "Warn" && record.text == "truncating freqHz=16000.000000Hz to 15840.000000Hz");
    }
    EXPECT_TRUE(warned);
    vlx::testing::LogCapture none;
    TenBandEQ usual(kBlock, kRate, TenBandEQ::kOctaveBands);
    EXPECT_TRUE(none.records().empty());
}

// Each named setter of a form reaches its own octave band, 31 Hz band 0 up to 16 kHz band 9, on
// every core of the form and no other band; the overall gain sets every core's factor.
template <typename Form> void expectNamedSettersReachTheirBands(const char* name) {
    using Set = void (TenBandEQSetters<Form>::*)(float, bool);
    const Set setters[TenBandEQ::kBands] = {&Form::setGain31Hz, &Form::setGain62Hz, &Form::setGain125Hz,
                                            &Form::setGain250Hz, &Form::setGain500Hz, &Form::setGain1kHz,
                                            &Form::setGain2kHz, &Form::setGain4kHz, &Form::setGain8kHz,
                                            &Form::setGain16kHz};
    for (int band = 0; band < TenBandEQ::kBands; ++band) {
        Form eq(kBlock, kRate);
        const float db = 2.0f + static_cast<float>(band);
        (eq.*setters[band])(db, true);
        int cores = 0;
        eq.forEachCore([&](TenBandEQ& core) {
            ++cores;
            std::vector<float> block(kBlock, 0.0f);
            core.process(block.data());
            for (int other = 0; other < TenBandEQ::kBands; ++other) {
                EXPECT_EQ(core.currentBandGains()[static_cast<std::size_t>(other)], other == band ? db : 0.0f)
                    << name << " setter " << band << ", band " << other << ", core " << cores;
            }
        });
        // Without the flag the band glides there: one block leaves it on the way.
        Form gliding(kBlock, kRate);
        (gliding.*setters[band])(db, false);
        gliding.forEachCore([&](TenBandEQ& core) {
            std::vector<float> block(kBlock, 0.0f);
            core.process(block.data());
            const float now = core.currentBandGains()[static_cast<std::size_t>(band)];
            EXPECT_GT(now, 0.0f) << name << " gliding setter " << band;
            EXPECT_LT(now, db) << name << " gliding setter " << band;
        });
    }
    Form eq(kBlock, kRate);
    eq.setOverallGain(-6.0f, true);
    eq.forEachCore([&](TenBandEQ& core) {
        std::vector<float> ones(kBlock, 1.0f);
        core.process(ones.data());
        EXPECT_NEAR(ones.back(), 0.50118723, 5e-8) << name << " overall";
    });
    Form gliding(kBlock, kRate);
    gliding.setOverallGain(-6.0f, false);
    gliding.forEachCore([&](TenBandEQ& core) {
        std::vector<float> ones(kBlock, 1.0f);
        core.process(ones.data());
        EXPECT_GT(ones.back(), 0.50118723f + 1e-3f) << name << " overall, gliding";
        EXPECT_LT(ones.back(), 1.0f) << name << " overall, gliding";
    });
}

TEST(TenBandEQ, EachNamedSetterOfBothFormsReachesItsOwnBand) {
    expectNamedSettersReachTheirBands<TenBandEQMono>("mono");
    expectNamedSettersReachTheirBands<TenBandEQStereo>("stereo");
}

// Every band gain (in dB, from 0) and the overall gain (as a factor, from 1) glide with a 0.0032 s
// time constant, one step a block: after k blocks each has come 1 - exp(-k n / (0.0032 fs)) of the way,
// and the overall factor stands still within a block.
TEST(TenBandEQ, EveryBandAndTheOverallGainGlideOnceABlockOverThreePointTwoMilliseconds) {
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.0032 * kRate));
    TenBandEQ bands(kBlock, kRate, TenBandEQ::kOctaveBands);
    TenBandEQ overall(kBlock, kRate, TenBandEQ::kOctaveBands);
    double targets[TenBandEQ::kBands];
    for (int band = 0; band < TenBandEQ::kBands; ++band) {
        targets[band] = 11.0 - 2.5 * band; // 11 dB down to -11.5 dB
        bands.setBandGain(band, static_cast<float>(targets[band]), false);
    }
    overall.setOverallGain(-6.0f, false);
    const double factor = std::pow(10.0, -6.0 / 20.0);
    double left = 1.0;
    for (int b = 1; b <= 6; ++b) {
        std::vector<float> block(kBlock, 0.0f), ones(kBlock, 1.0f);
        bands.process(block.data());
        overall.process(ones.data());
        left *= keep;
        for (int band = 0; band < TenBandEQ::kBands; ++band) {
            const double expected = targets[band] * (1.0 - left);
            EXPECT_NEAR(bands.currentBandGains()[static_cast<std::size_t>(band)], expected, 1e-4 * std::fabs(targets[band]))
                << "band " << band << ", block " << b;
        }
        const double g = factor + (1.0 - factor) * left;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_NEAR(ones[static_cast<std::size_t>(i)], g, 1e-4 * (1.0 - factor)) << "block " << b << ", sample " << i;
        }
    }
}

// The ten-band block, bit for bit, while every band and the overall gain glide (3.2 ms at the block
// rate, a step a block): the overall smoother steps, then each band's smoother in order and its
// section takes that gain in dB; the ten sections run in series over the block; each sample is then
// scaled by the overall factor.
TEST(TenBandEQ, TheBlockIsItsSectionsInSeriesAtTheirGlidingGains) {
    TenBandEQ eq(kBlock, kRate, TenBandEQ::kOctaveBands);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue overall(1.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
    std::vector<SmoothedValue> gains;
    std::vector<BqPeakProportionalQDouble> sections;
    for (int band = 0; band < TenBandEQ::kBands; ++band) {
        const auto k = static_cast<std::size_t>(3 * band);
        sections.emplace_back(TenBandEQ::kOctaveBands[k], TenBandEQ::kOctaveBands[k + 1], TenBandEQ::kOctaveBands[k + 2], kRate);
        gains.emplace_back(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
        const float db = band % 2 == 0 ? 9.0f - 2.0f * static_cast<float>(band) : -7.5f + static_cast<float>(band);
        eq.setBandGain(band, db, false);
        gains.back().setTarget(db);
    }
    eq.setOverallGain(-4.5f, false);
    overall.setTarget(std::pow(10.0f, -4.5f / 20.0f));
    std::vector<float> block(kBlock), out(kBlock), expected(kBlock);
    std::uint32_t seed = 9;
    for (int b = 0; b < 60; ++b) {
        for (float& v : block) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        expected = block;
        eq.process(block.data(), block.data() + kBlock, out.data());
        const float g = overall.process();
        for (std::size_t band = 0; band < sections.size(); ++band) {
            sections[band].setGain(gains[band].process());
        }
        for (BqPeakProportionalQDouble& section : sections) {
            section.process(expected.data(), expected.data() + kBlock, expected.data());
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)] * g) << "block " << b << ", sample " << i;
        }
    }
}

// A seven-band channel's block, bit for bit, for both voicings' tables, while every band and the
// overall gain glide (3.2 ms at the block rate, from 1): each band's amplitude 10^(0.025 g) steps
// into its section (six proportional-Q peaks, then the high shelf), the overall factor 10^(0.05 g)
// steps, the peaks and then the shelf run in series over the block, and each sample is scaled.
TEST(GraphicEQ7, TheBlockIsItsSectionsInSeriesAtTheirGlidingAmplitudes) {
    for (const GraphicEQ7::BandTable* table : {&BVBassGraphicEQ7::kBands, &BVGraphicEQ7Wide::kBands}) {
        GraphicEQ7 eq(kBlock, kRate, *table, 15.0f);
        const float blockRate = kRate / static_cast<float>(kBlock);
        std::vector<BqPeakProportionalQDouble> peaks;
        std::vector<SmoothedValue> amplitudes;
        const float dbs[GraphicEQ7::kBands] = {6.0f, -8.0f, 4.5f, -3.0f, 9.0f, -10.0f, 5.0f};
        for (int band = 0; band < GraphicEQ7::kBands; ++band) {
            const GraphicEQ7::Band& row = (*table)[static_cast<std::size_t>(band)];
            if (band < GraphicEQ7::kBands - 1) {
                peaks.emplace_back(row.gainDb, row.frequencyHz, row.q, kRate);
            }
            const float db = std::clamp(dbs[band], -row.limitDb, row.limitDb);
            using Setter = void (GraphicEQ7::*)(float, bool);
            const Setter setters[] = {&GraphicEQ7::setBand1, &GraphicEQ7::setBand2, &GraphicEQ7::setBand3, &GraphicEQ7::setBand4,
                                      &GraphicEQ7::setBand5, &GraphicEQ7::setBand6, &GraphicEQ7::setBand7};
            (eq.*setters[band])(db, false);
            amplitudes.emplace_back(1.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
            amplitudes.back().setTarget(std::pow(10.0f, 0.025f * db));
        }
        const GraphicEQ7::Band& top = (*table)[GraphicEQ7::kBands - 1];
        BqHighShelfDouble shelf(top.gainDb, top.frequencyHz, top.q, kRate);
        eq.setGain(-7.0f, false);
        SmoothedValue overall(1.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
        overall.setTarget(std::pow(10.0f, 0.05f * -7.0f));
        std::vector<float> block(kBlock), out(kBlock), expected(kBlock);
        std::uint32_t seed = 4;
        for (int b = 0; b < 60; ++b) {
            for (float& v : block) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
            expected = block;
            eq.process(block.data(), block.data() + kBlock, out.data());
            for (std::size_t band = 0; band < peaks.size(); ++band) {
                peaks[band].setGainLinear(amplitudes[band].process());
            }
            shelf.setGainLinear(amplitudes.back().process());
            const float g = overall.process();
            for (BqPeakProportionalQDouble& peak : peaks) {
                peak.process(expected.data(), expected.data() + kBlock, expected.data());
            }
            shelf.process(expected.data(), expected.data() + kBlock, expected.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)] * g)
                    << "block " << b << ", sample " << i;
            }
        }
    }
}

// A NaN band or overall gain leaves the setting where it was, jumping or gliding: kept, it would pass
// the limit and stay in the smoother, and every later block would be no number. Both voicings, every
// band, both channels: the equaliser plays bit for bit as its twin that never saw the NaN.
TEST(GraphicEQ7, ANaNGainLeavesTheSettingAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::function<GraphicEQ7Pair*()> makers[] = {[] { return new BVBassGraphicEQ7(kBlock, kRate); },
                                                        [] { return new BVGraphicEQ7Wide(kBlock, kRate); }};
    for (const auto& make : makers) {
        for (int setting = 0; setting < 8; ++setting) {
            std::unique_ptr<GraphicEQ7Pair> eq(make()), twin(make());
            const auto set = [setting](GraphicEQ7Pair& pair, float v, bool i) {
                const Setter setters[] = {
                    [&](float x, bool j) { pair.setBand1(x, j); }, [&](float x, bool j) { pair.setBand2(x, j); },
                    [&](float x, bool j) { pair.setBand3(x, j); }, [&](float x, bool j) { pair.setBand4(x, j); },
                    [&](float x, bool j) { pair.setBand5(x, j); }, [&](float x, bool j) { pair.setBand6(x, j); },
                    [&](float x, bool j) { pair.setBand7(x, j); }, [&](float x, bool j) { pair.setGain(x, j); },
                };
                setters[setting](v, i);
            };
            set(*eq, 6.0f, true);
            set(*twin, 6.0f, true);
            set(*eq, -9.0f, false); // the NaN comes while the setting glides
            set(*twin, -9.0f, false);
            const std::vector<float> in = sine(700.0f, kBlock * 20);
            for (std::size_t at = 0; at < in.size(); at += kBlock) {
                if (at == 2 * kBlock) {
                    set(*eq, nan, false);
                    set(*eq, nan, true);
                }
                std::vector<float> l(in.begin() + at, in.begin() + at + kBlock), r = l, tl = l, tr = l;
                std::vector<float> outL(kBlock), outR(kBlock), wantL(kBlock), wantR(kBlock);
                eq->getLeftChannel().process(l.data(), l.data() + kBlock, outL.data());
                eq->getRightChannel().process(r.data(), r.data() + kBlock, outR.data());
                twin->getLeftChannel().process(tl.data(), tl.data() + kBlock, wantL.data());
                twin->getRightChannel().process(tr.data(), tr.data() + kBlock, wantR.data());
                ASSERT_EQ(outL, wantL) << "setting " << setting + 1 << ", sample " << at;
                ASSERT_EQ(outR, wantR) << "setting " << setting + 1 << ", sample " << at;
            }
        }
    }
}

// A seven-band channel given an input and an output filters the input in place and writes the
// scaled result to the output.
TEST(GraphicEQ7, AChannelFiltersItsInputInPlaceAndScalesIntoTheOutput) {
    BVBassGraphicEQ7 eq(kBlock, kRate);
    eq.setBand5(6.0f, true);
    eq.setGain(-6.0f, true);
    const std::vector<float> in = sine(1000.0f, kBlock);
    std::vector<float> filtered = in;
    std::vector<float> out(kBlock);
    eq.getLeftChannel().process(filtered.data(), filtered.data() + kBlock, out.data());
    EXPECT_NE(filtered, in);
    const float g = std::pow(10.0f, 0.05f * -6.0f);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], filtered[static_cast<std::size_t>(i)] * g) << i;
    }
}

// A core's three-argument form scales into a separate output sixteen samples a turn and the rest one
// by one: the same samples as in place, whatever the count.
TEST(TenBandEQ, AnOutputApartGetsTheSameSamplesAsInPlace) {
    for (const int count : {1, 15, 16, 17, 33, kBlock}) {
        TenBandEQ apart(kBlock, kRate, TenBandEQ::kOctaveBands);
        TenBandEQ inPlace(kBlock, kRate, TenBandEQ::kOctaveBands);
        for (TenBandEQ* core : {&apart, &inPlace}) {
            core->setBandGain(5, 7.0f, true);
            core->setOverallGain(-5.0f, true);
        }
        std::vector<float> filtered = sine(1000.0f, count);
        std::vector<float> same = filtered;
        std::vector<float> out(filtered.size(), -1.0f);
        apart.process(filtered.data(), filtered.data() + count, out.data());
        inPlace.process(same.data(), same.data() + count, same.data());
        EXPECT_EQ(out, same) << count;
    }
}

// A range longer than the block size is filtered and scaled to its end, as one block of its length.
TEST(TenBandEQ, ARangeLongerThanABlockRunsToItsEnd) {
    TenBandEQ blockOf64(kBlock, kRate, TenBandEQ::kOctaveBands);
    TenBandEQ blockOf128(2 * kBlock, kRate, TenBandEQ::kOctaveBands);
    for (TenBandEQ* core : {&blockOf64, &blockOf128}) {
        core->setBandGain(3, 6.0f, true);
        core->setOverallGain(-4.0f, true);
    }
    std::vector<float> a = sine(250.0f, 2 * kBlock);
    std::vector<float> b = a;
    std::vector<float> outA(a.size(), -1.0f);
    std::vector<float> outB(b.size(), -1.0f);
    blockOf64.process(a.data(), a.data() + a.size(), outA.data());
    blockOf128.process(b.data(), b.data() + b.size(), outB.data());
    EXPECT_EQ(outA, outB);
}

// The stereo forms keep their sides apart; the mono form runs in place on its own buffer. A core
// given an input and an output filters the input in place and writes the scaled result to the output.
TEST(GraphicEqualisers, SidesStayApartAndTheMonoFormRunsInPlace) {
    TenBandEQStereo stereo(kBlock, kRate);
    stereo.setGain1kHz(6.0f, true);
    stereo.setOverallGain(-6.0f, true);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock, 1.0f);
    const std::vector<float> in = sine(1000.0f, kBlock);
    std::vector<float> leftIn = in;
    std::vector<float> leftOut(kBlock);
    stereo.getLeftChannel().process(leftIn.data(), leftIn.data() + kBlock, leftOut.data());
    stereo.getRightChannel().process(silence.data(), silence.data() + kBlock, out.data());
    EXPECT_EQ(out, silence);
    EXPECT_NE(leftIn, in);
    const float g = std::pow(10.0f, -6.0f / 20.0f);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(leftOut[static_cast<std::size_t>(i)], leftIn[static_cast<std::size_t>(i)] * g) << i;
    }

    TenBandEQMono mono(kBlock, kRate);
    TenBandEQ reference(kBlock, kRate, TenBandEQ::kOctaveBands);
    mono.setGain250Hz(-7.0f, true);
    reference.setBandGain(3, -7.0f, true);
    std::copy(in.begin(), in.end(), mono.getMonoBuffer());
    std::vector<float> expected(kBlock);
    std::vector<float> referenceIn = in;
    reference.process(referenceIn.data(), referenceIn.data() + kBlock, expected.data());
    AllocationCounter allocations;
    mono.process(mono.getMonoBuffer());
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(std::vector<float>(mono.getMonoBuffer(), mono.getMonoBuffer() + kBlock), expected);
}

// With every band at 0 dB the sections are flat, so the output is the input times the overall
// factor: 10^(dB / 20) of the level held to the equaliser's limit (-12..12 dB for the ten-band
// core, -15..15 dB for a seven-band channel).
TEST(GraphicEqualisers, TheOverallFactorIsTheHeldLevelInDecibels) {
    struct Case {
        const char* name;
        bool tenBand;
        float levelDb;
        double factor;
    };
    const Case cases[] = {
        {"ten-band -12 dB", true, -12.0f, 0.25118864}, {"ten-band 20 dB held at 12", true, 20.0f, 3.9810717},
        {"ten-band -30 dB held at -12", true, -30.0f, 0.25118864}, {"ten-band 0 dB", true, 0.0f, 1.0},
        {"seven-band -20 dB held at -15", false, -20.0f, 0.17782794}, {"seven-band 15 dB", false, 15.0f, 5.6234133},
        {"seven-band 20 dB held at 15", false, 20.0f, 5.6234133},
    };
    for (const Case& c : cases) {
        TenBandEQ ten(kBlock, kRate, TenBandEQ::kOctaveBands);
        BVGraphicEQ7Wide seven(kBlock, kRate);
        ten.setOverallGain(c.levelDb, true);
        seven.setGain(c.levelDb, true);
        std::vector<float> in = sine(440.0f, kBlock);
        const std::vector<float> kept = in;
        std::vector<float> out(kBlock);
        if (c.tenBand) {
            ten.process(in.data(), in.data() + kBlock, out.data());
        } else {
            seven.getLeftChannel().process(in.data(), in.data() + kBlock, out.data());
        }
        for (int i = 1; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_NEAR(out[k] / kept[k], c.factor, 1e-6 * c.factor) << c.name << ", sample " << i;
        }
    }
}

// The seven-band core starts with every gain at 1 (0 dB), so a fresh equaliser passes its input
// sample for sample on both sides of both voicings (a gain a part in a million off unity would pass
// a reading to a tolerance); its overall factor glides from 1 toward 10^(dB / 20) by
// 1 - exp(-n / (0.0032 fs)) a block, and a band's amplitude 10^(dB / 40) likewise, reaching the
// sections a block later.
TEST(GraphicEQ7, StartsFlatAndGlidesWithTheBlockRateSmoother) {
    const double step = 1.0 - std::exp(-kBlock / (0.0032 * kRate));
    const std::function<GraphicEQ7Pair*()> makers[] = {[] { return new BVBassGraphicEQ7(kBlock, kRate); },
                                                        [] { return new BVGraphicEQ7Wide(kBlock, kRate); }};
    for (const auto& make : makers) {
        std::unique_ptr<GraphicEQ7Pair> fresh(make());
        for (GraphicEQ7* core : {&fresh->getLeftChannel(), &fresh->getRightChannel()}) {
            std::uint32_t seed = 21;
            for (int b = 0; b < 100; ++b) {
                std::vector<float> in(kBlock);
                for (float& v : in) {
                    seed = seed * 1664525u + 1013904223u;
                    v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                }
                std::vector<float> block = in, out(kBlock);
                core->process(block.data(), block.data() + kBlock, out.data());
                ASSERT_EQ(out, in) << "block " << b;
            }
        }
    }
    double expected = 1.0;
    const double factor = std::pow(10.0, 12.0 / 20.0);
    BVGraphicEQ7Wide gliding(kBlock, kRate);
    gliding.setGain(12.0f, false);
    for (int b = 0; b < 4; ++b) {
        std::vector<float> ones(kBlock, 1.0f);
        gliding.getLeftChannel().process(ones.data(), ones.data() + kBlock, ones.data());
        expected += (factor - expected) * step;
        EXPECT_NEAR(ones[kBlock - 1], expected, 1e-4 * expected) << "block " << b;
    }
    // Each band set to 12 dB runs its first block at the smoother's first step of 10^(12/40): as the
    // band set at once to that amplitude's decibels, on every band of both voicings, heard at the
    // band's own frequency; a tenth less of a step is told apart.
    const double amplitude = 1.0 + (std::pow(10.0, 12.0 / 40.0) - 1.0) * step;
    const double shorter = 1.0 + (std::pow(10.0, 12.0 / 40.0) - 1.0) * step * 0.9;
    struct Voicing {
        const char* name;
        std::function<GraphicEQ7Pair*()> make;
        const GraphicEQ7::BandTable& bands;
    };
    const Voicing voicings[] = {{"bass", [] { return new BVBassGraphicEQ7(kBlock, kRate); }, BVBassGraphicEQ7::kBands},
                                {"wide", [] { return new BVGraphicEQ7Wide(kBlock, kRate); }, BVGraphicEQ7Wide::kBands}};
    for (const Voicing& voicing : voicings) {
        for (int band = 0; band < GraphicEQ7::kBands; ++band) {
            const auto firstBlock = [&](float db, bool immediate) {
                std::unique_ptr<GraphicEQ7Pair> eq(voicing.make());
                const Setter setters[] = {
                    [&](float v, bool i) { eq->setBand1(v, i); }, [&](float v, bool i) { eq->setBand2(v, i); },
                    [&](float v, bool i) { eq->setBand3(v, i); }, [&](float v, bool i) { eq->setBand4(v, i); },
                    [&](float v, bool i) { eq->setBand5(v, i); }, [&](float v, bool i) { eq->setBand6(v, i); },
                    [&](float v, bool i) { eq->setBand7(v, i); },
                };
                setters[band](db, immediate);
                std::vector<float> x = sine(voicing.bands[static_cast<std::size_t>(band)].frequencyHz, kBlock);
                eq->getLeftChannel().process(x.data(), x.data() + kBlock, x.data());
                return x;
            };
            const std::vector<float> gliding = firstBlock(12.0f, false);
            const std::vector<float> once = firstBlock(static_cast<float>(40.0 * std::log10(amplitude)), true);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(gliding[static_cast<std::size_t>(i)], once[static_cast<std::size_t>(i)])
                    << voicing.name << " band " << band + 1 << ", sample " << i;
            }
            const std::vector<float> slower = firstBlock(static_cast<float>(40.0 * std::log10(shorter)), true);
            double apart = 0.0;
            for (int i = 0; i < kBlock; ++i) {
                apart = std::max(apart, std::fabs(static_cast<double>(slower[static_cast<std::size_t>(i)]) -
                                                  gliding[static_cast<std::size_t>(i)]));
            }
            EXPECT_GT(apart, 1e-5) << voicing.name << " band " << band + 1 << ": a tenth less of a step is told apart";
        }
    }
}

// Without immediate a band glides: its first block is far from the target, a few hundred ms later it
// is there; a 13-sample block equals thirteen one-sample blocks at rest.
TEST(GraphicEqualisers, GainsGlideAndOddBlocksMatchSingleSamples) {
    BVBassGraphicEQ7 gliding(kBlock, kRate);
    gliding.setBand4(12.0f, false);
    std::vector<float> in = sine(500.0f, kBlock);
    std::vector<float> first(kBlock);
    gliding.getLeftChannel().process(in.data(), in.data() + kBlock, first.data());
    float firstPeak = 0.0f;
    for (float x : first) {
        firstPeak = std::max(firstPeak, std::fabs(x));
    }
    EXPECT_LT(firstPeak, 0.2f); // 12 dB would be about 0.4
    EXPECT_NEAR(gainDbAt(gliding.getLeftChannel(), 500.0f), 12.0f, 1.0f);

    TenBandEQ thirteen(13, kRate, TenBandEQ::kOctaveBands);
    TenBandEQ single(1, kRate, TenBandEQ::kOctaveBands);
    for (TenBandEQ* core : {&thirteen, &single}) {
        core->setBandGain(4, 8.0f, true);
        core->setOverallGain(-3.0f, true);
    }
    const std::vector<float> signal = sine(700.0f, 13 * 40);
    std::vector<float> a(signal.size()), b(signal.size());
    std::vector<float> inA = signal, inB = signal;
    for (std::size_t s = 0; s < signal.size(); s += 13) {
        thirteen.process(inA.data() + s, inA.data() + s + 13, a.data() + s);
    }
    for (std::size_t s = 0; s < signal.size(); ++s) {
        single.process(inB.data() + s, inB.data() + s + 1, b.data() + s);
    }
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // The gains step once a call, and an immediate value can rest a float step off: apart by rounding.
        ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
    }
}

} // namespace
