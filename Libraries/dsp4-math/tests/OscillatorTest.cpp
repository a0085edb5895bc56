/*
 * Pins down SynthOsc and WaveMorphOsc through their public calls: how frequency and phase are
 * limited, what shape comes out, how much it aliases, and how tables are read. Most tests set up
 * an oscillator, collect samples one process call at a time and compare them with a closed form or
 * with a second oscillator in the same state. Since each process call can move the phase, the
 * order of reads, copies and runs is part of what is tested. The lane tests compare block
 * processing with copies taken beforehand and run sample by sample, so the copies must be made
 * before the block call. Aliasing is judged from a spectrum, by summing the energy that lies away
 * from the harmonics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp4-math/Fft.h"
#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/SynthWavetables.h"
#include "dsp4-math/WaveMorphOsc.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr double kPi = 3.141592653589793;

// Takes the oscillator by reference, so its phase carries on from one call to the next: run(osc,
// 37) followed by run(osc, 50) gives samples 0 to 36, then 37 to 86. The count must not be
// negative, as it is cast to an unsigned size.
std::vector<float> run(SynthOsc& osc, int count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (float& v : out) {
        v = osc.process();
    }
    return out;
}

TEST(SynthOsc, IncrementIsLimitedToHalfTheSampleRate) {
    struct Case {
        const char* name;
        float freqHz;
        float expectedDt;
    };
    // Frequencies are held to 0..0.5 cycles per sample: 30000 / 44100 is about 0.68 and comes back
    // as 0.5, while -440 Hz comes back as 0, so the phase stands still instead of running
    // backwards.
    const Case cases[] = {
        {"1 kHz", 1000.0f, 1000.0f / kFs},
        {"exactly half the rate", kFs / 2.0f, 0.5f},
        {"above half the rate", 30000.0f, 0.5f},
        {"far above", 1e9f, 0.5f},
        {"zero", 0.0f, 0.0f},
        {"negative holds the phase", -440.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SynthOsc osc(kFs, 1, c.freqHz);
        EXPECT_FLOAT_EQ(osc.getNormFreq(), c.expectedDt) << c.name << " (constructor)";
        EXPECT_FLOAT_EQ(osc.getTableIncrement(), 2048.0f * c.expectedDt) << c.name;
        // Starts at 100 Hz, a value none of the cases expects, so a setter that left the old
        // frequency in place would show.
        SynthOsc other(kFs, 1, 100.0f);
        other.setFreq(c.freqHz);
        EXPECT_FLOAT_EQ(other.getNormFreq(), c.expectedDt) << c.name << " (setFreq)";
        other.setNormFreq(c.freqHz / kFs);
        EXPECT_FLOAT_EQ(other.getNormFreq(), c.expectedDt) << c.name << " (setNormFreq)";
    }
    // A table type steps through 2048 entries per cycle, so the limit of 0.5 gives 2048 * 0.5 =
    // 1024, which is exact in float and can be compared with EXPECT_EQ.
    SynthOsc top(kFs, 3, 22050.0f);
    EXPECT_EQ(top.getTableIncrement(), 1024.0f);
}

TEST(SynthOsc, SampleRateChangeKeepsTheFrequencyInHzUnlessAboveHalfTheNewRate) {
    // The increment has to be recomputed for the new rate: 1000 / 48000 is about 0.0208 and 1000 /
    // 44100 about 0.0227. Keeping the old increment would lower the pitch to about 919 Hz.
    SynthOsc osc(48000.0f, 1, 1000.0f);
    osc.setSampleRate(44100.0f);
    EXPECT_NEAR(osc.getFreq(), 1000.0f, 0.01f);
    EXPECT_NEAR(osc.getNormFreq(), 1000.0f / 44100.0f, 1e-7f);

    // 20000 / 22050 is about 0.907, so the limit of 0.5 applies, and getFreq then reports the
    // limited 11025 Hz rather than the 20 kHz asked for.
    SynthOsc high(48000.0f, 1, 20000.0f);
    high.setSampleRate(22050.0f);
    EXPECT_FLOAT_EQ(high.getNormFreq(), 0.5f);
    EXPECT_FLOAT_EQ(high.getFreq(), 11025.0f);
}

TEST(SynthOsc, SetPhaseKeepsTheFractionAndCountsNegativeValuesBackFromOne) {
    // The result stays in [0, 1): -1.25 has the fraction -0.25, which counts back from one to
    // 0.75, while the whole number -3 must give 0 and not 1.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},    {0.25f, 0.25f},  {2.5f, 0.5f},
                                             {-0.25f, 0.75f}, {-1.25f, 0.75f}, {-3.0f, 0.0f}};
    for (const auto& [in, expected] : cases) {
        SynthOsc osc(kFs, 1, 100.0f);
        osc.setPhase(in);
        EXPECT_FLOAT_EQ(osc.getPhase(), expected) << "setPhase(" << in << ")";
    }
}

TEST(SynthOsc, AdvancePhaseReportsTheWrap) {
    // With 0.3 cycles a sample the first step goes from 0.5 to 0.8 and returns 0; the second
    // reaches 1.1, wraps to 0.1 and returns 1. The last check uses a fixed tolerance because
    // taking 1 off leaves a rounding error that is large relative to 0.1.
    SynthOsc osc(kFs, 1, 0.3f * kFs);
    osc.setPhase(0.5f);
    EXPECT_EQ(osc.advancePhase(), 0.0f);
    EXPECT_FLOAT_EQ(osc.getPhase(), 0.8f);
    EXPECT_EQ(osc.advancePhase(), 1.0f);
    EXPECT_NEAR(osc.getPhase(), 0.1f, 1e-6f);
}

TEST(SynthOsc, TypesOutsideTheTableGiveTheRisingSawtooth) {
    SynthOsc reference(kFs, 0, 431.0f);
    const std::vector<float> expected = run(reference, 300);
    EXPECT_EQ(expected[0], 0.0f); // p = 0 is the middle of the ramp
    for (int type : {21, 22, 99, -1}) {
        SynthOsc osc(kFs, 1, 431.0f);
        // The type is changed after construction as type 1, so the fallback must also work through
        // setWaveform. The vectors are compared exactly, sample for sample, with type 0.
        osc.setWaveform(type);
        EXPECT_EQ(run(osc, 300), expected) << "type " << type;
    }
}

TEST(SynthOsc, SquareIsExactAwayFromItsStepsAndCorrectedOnlyNearThem) {
    const float dt = 0.01f;
    SynthOsc osc(kFs, 1, dt * kFs);
    osc.setAmplitude(0.8f);
    int corrected = 0;
    for (int n = 0; n < 400; ++n) {
        // The phase must be read before process, which advances it; read afterwards, it would
        // belong to the next sample.
        const float p = osc.getPhase();
        const float y = osc.process();
        // The square steps at the wrap (0 and 1) and at 0.5, and a correction may reach one
        // increment to either side of each. With dt = 0.01 that leaves roughly 0.01 to 0.49 and
        // 0.51 to 0.99, where the output must be exactly plus or minus the amplitude.
        const bool nearStep = p < dt || p > 1.0f - dt || std::fabs(p - 0.5f) < dt;
        if (nearStep) {
            corrected += std::fabs(std::fabs(y) - 0.8f) > 1e-6f ? 1 : 0;
        } else {
            ASSERT_EQ(y, p < 0.5f ? 0.8f : -0.8f) << "sample " << n << " phase " << p;
        }
    }
    // Without this a plain uncorrected square would pass too, since the loop accepts whatever
    // value it finds near a step.
    EXPECT_GT(corrected, 0);
}

TEST(SynthOsc, NoiseLeavesThePhaseWhereItWas) {
    SynthOsc osc(kFs, 18, 1234.0f);
    // Moves the phase off its starting value, so a noise type that reset the phase would be
    // noticed as well as one that advanced it.
    run(osc, 37);
    const float phase = osc.getPhase();
    osc.setWaveform(11);
    const std::vector<float> noise = run(osc, 1000);
    EXPECT_EQ(osc.getPhase(), phase);
    float peak = 0.0f;
    for (float v : noise) {
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.27f);
    EXPECT_GT(peak, 0.2f);

    osc.setWaveform(18);
    // Runs the same 37 samples without the noise in between; the two must then agree exactly for
    // the next 50, as though the noise had never been played.
    SynthOsc continuous(kFs, 18, 1234.0f);
    run(continuous, 37);
    EXPECT_EQ(run(osc, 50), run(continuous, 50));
}

TEST(SynthOsc, WidthLimitsOfTheShapedWaveforms) {
    struct Case {
        int type;
        float width;
        float equivalent;
    };
    // Extreme widths are held just inside the range: type 13 treats 0 as 0.0001 and 1 as 0.9999,
    // and type 20 treats 5 as 0.9999. Equal output from both oscillators shows where the limit
    // lies without reading the width back.
    for (const Case& c :
         {Case{13, 0.0f, 0.0001f}, Case{13, 1.0f, 0.9999f}, Case{20, 1.0f, 0.9999f}, Case{20, 5.0f, 0.9999f}}) {
        SynthOsc a(kFs, c.type, 523.0f);
        SynthOsc b(kFs, c.type, 523.0f);
        a.setWidth(c.width);
        b.setWidth(c.equivalent);
        EXPECT_EQ(run(a, 500), run(b, 500)) << "type " << c.type << " width " << c.width;
    }
    // Type 17 is different: width 0 is not raised to a small minimum but gives exact silence.
    SynthOsc pulse(kFs, 17, 523.0f);
    pulse.setWidth(0.0f);
    for (float v : run(pulse, 500)) {
        ASSERT_EQ(v, 0.0f);
    }
}

// Energy outside the harmonics of f, relative to the total, of a Hann-windowed 65,536-point
// spectrum.
double aliasingDb(const std::vector<float>& y, double f) {
    const int n = static_cast<int>(y.size());
    std::vector<float> windowed(y.size());
    for (int i = 0; i < n; ++i) {
        windowed[static_cast<std::size_t>(i)] =
            static_cast<float>(y[static_cast<std::size_t>(i)] * 0.5 * (1.0 - std::cos(2.0 * kPi * i / n)));
    }
    Fft fft(n);
    std::vector<float> spectrum(y.size());
    fft.forward(windowed.data(), spectrum.data());
    double total = 0.0;
    double outside = 0.0;
    // Starts at bin 1 to leave out any constant offset. Bin k has its real part at 2k and its
    // imaginary part at 2k + 1.
    for (int k = 1; k < n / 2; ++k) {
        const double re = spectrum[static_cast<std::size_t>(2 * k)];
        const double im = spectrum[static_cast<std::size_t>(2 * k + 1)];
        const double e = re * re + im * im;
        const double hz = static_cast<double>(k) * kFs / n;
        const double harmonic = std::round(hz / f);
        total += e;
        // Bins are 44100 / 65536, about 0.67 Hz, apart, so 30 Hz covers about 45 bins on each side
        // of a harmonic, ample for the Hann window's spread. Bins below f / 2 round to harmonic 0
        // and count as outside, since folded energy can land there too.
        if (harmonic < 1.0 || std::fabs(hz - harmonic * f) > 30.0) {
            outside += e;
        }
    }
    return 10.0 * std::log10(outside / total);
}

// The corrections must take out most of what the naive waveform aliases at 3.1 kHz (naive
// square, sawtooth and three-level step alias at -11 to -15 dB, the kinked waveforms at about
// -24 to -39 dB).
TEST(SynthOsc, CorrectionsKeepAliasingLow) {
    struct Case {
        int type;
        float width;
        double maxDb;
    };
    const Case cases[] = {{1, 0.5f, -30.0},  {0, 0.5f, -25.0},  {18, 0.5f, -25.0}, {12, 0.5f, -48.0},
                          {19, 0.5f, -48.0}, {15, 0.5f, -33.5}, {16, 0.5f, -37.0}, {13, 0.3f, -42.0},
                          {17, 0.3f, -37.0}, {20, 0.3f, -54.0}, {14, 0.3f, -26.0}, {14, 0.7f, -36.0}};
    // The rate is not a multiple of this frequency, so folded harmonics miss the real ones. The
    // 15th, at 46504.5 Hz, folds to 2404.5 Hz, about 696 Hz from the nearest harmonic, and is
    // counted as aliasing.
    const double f = 3100.3;
    for (const Case& c : cases) {
        SynthOsc osc(kFs, c.type, static_cast<float>(f));
        osc.setWidth(c.width);
        EXPECT_LT(aliasingDb(run(osc, 65536), f), c.maxDb) << "type " << c.type << " width " << c.width;
    }
}

TEST(SynthOsc, WavetablesInterpolateTheSharedCyclesAtTwiceTheAmplitude) {
    const float* tables = synthOscWavetables();
    for (int k = 0; k < synthwavetables::kOscTableCount; ++k) {
        float peak = 0.0f;
        for (int i = 0; i < synthwavetables::kTableLength; ++i) {
            peak = std::max(peak, std::fabs(tables[k * 2048 + i]));
        }
        EXPECT_FLOAT_EQ(peak, 1.0f) << "table " << k;
    }
    // Table 0 is a sine; at 1/2048 of a cycle per half sample the reads fall between samples.
    SynthOsc osc(kFs, 3, kFs / 4096.0f);
    osc.tables = tables;
    osc.setAmplitude(0.5f);
    for (int n = 0; n < 8192; ++n) {
        const double expected = std::sin(2.0 * kPi * n / 4096.0);
        ASSERT_NEAR(osc.process(), expected, 1e-4) << n;
    }
    // A table type whose tables pointer was not assigned here must output 0.
    SynthOsc silent(kFs, 5, 440.0f);
    EXPECT_EQ(silent.process(), 0.0f);
}

TEST(SynthOsc, RisingSawLanesGiveTheBitsOfTheOscillatorsRunOneByOne) {
    // Seven lanes of eight, with increments that change from sample to sample, include 0 and
    // 0.5 and wrap on many samples; the copies run sample by sample.
    constexpr int kLanes = 7;
    constexpr int kLength = 200;
    std::vector<SynthOsc> lanes;
    for (int v = 0; v < kLanes; ++v) {
        // Lane 3 has type 25, which falls back to the rising sawtooth, so the lane call must
        // accept it alongside type 0.
        lanes.emplace_back(kFs, v == 3 ? 25 : 0, 100.0f);
        lanes.back().setPhase(0.13f * static_cast<float>(v));
        lanes.back().setAmplitude(0.2f + 0.1f * static_cast<float>(v));
    }
    // Copied before the block call, because that call moves the phases of the originals.
    std::vector<SynthOsc> copies = lanes;
    std::vector<float> increments(8 * kLength, 0.0f);
    for (int j = 0; j < kLength; ++j) {
        for (int v = 0; v < kLanes; ++v) {
            // For j = 1, v = 2 the increment is (7 + 6) % 11 * 0.031 = 0.062; j = v = 0 gives 0.5.
            // Values are stored in rows of eight per sample, so the index is 8 * j + v even though
            // only seven lanes are used.
            const float dt = (j + v) % 17 == 0 ? 0.5f : static_cast<float>((j * 7 + v * 3) % 11) * 0.031f;
            increments[static_cast<std::size_t>(8 * j + v)] = dt;
        }
    }
    std::vector<float> out(8 * kLength, 0.0f);
    SynthOsc* pointers[kLanes];
    for (int v = 0; v < kLanes; ++v) {
        // Pointers are taken once the vector is complete, since growing it could move the
        // oscillators.
        pointers[v] = &lanes[static_cast<std::size_t>(v)];
    }
    ASSERT_TRUE(SynthOsc::processRisingSawLanes(pointers, kLanes, increments.data(), out.data(), kLength));
    for (int v = 0; v < kLanes; ++v) {
        SynthOsc& copy = copies[static_cast<std::size_t>(v)];
        for (int j = 0; j < kLength; ++j) {
            copy.setNormFreq(increments[static_cast<std::size_t>(8 * j + v)]);
            const float expected = copy.process();
            const float got = out[static_cast<std::size_t>(8 * j + v)];
            // Compares bytes rather than values, so 0 and -0 count as different.
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "lane " << v << " sample " << j;
        }
        EXPECT_EQ(lanes[static_cast<std::size_t>(v)].getPhase(), copy.getPhase()) << "lane " << v;
    }

    // One lane that is not a rising sawtooth makes the whole call return false, and its phase must
    // not have moved.
    SynthOsc square(kFs, 1, 100.0f);
    const float phase = square.getPhase();
    pointers[2] = &square;
    EXPECT_FALSE(SynthOsc::processRisingSawLanes(pointers, kLanes, increments.data(), out.data(), kLength));
    EXPECT_EQ(square.getPhase(), phase);
}

TEST(SynthOsc, RisingSawLaneSetsRunTogetherGiveTheBitsOfEachOscillatorRunAlone) {
    // One to three sets of seven lanes, each set with its own phases, amplitudes and increments
    // (0 and 0.5 included, wrapping often), against copies run sample by sample.
    constexpr int kLanes = 7;
    constexpr int kLength = 150;
    for (int sets = 1; sets <= SynthOsc::kMaxSawSets; ++sets) {
        std::vector<std::vector<SynthOsc>> oscs(static_cast<std::size_t>(sets));
        std::vector<std::vector<float>> increments(static_cast<std::size_t>(sets), std::vector<float>(8 * kLength));
        std::vector<std::vector<float>> out(static_cast<std::size_t>(sets), std::vector<float>(8 * kLength));
        SynthOsc* pointers[SynthOsc::kMaxSawSets][kLanes];
        SynthOsc* const* setPointers[SynthOsc::kMaxSawSets];
        const float* setIncrements[SynthOsc::kMaxSawSets];
        float* setOut[SynthOsc::kMaxSawSets];
        for (int s = 0; s < sets; ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            for (int v = 0; v < kLanes; ++v) {
                oscs[si].emplace_back(kFs, 0, 100.0f);
                // Later sets pass 1 here: set 2, lane 6 asks for 0.11 * 12 = 1.32, of which
                // setPhase keeps the fraction 0.32.
                oscs[si].back().setPhase(0.11f * static_cast<float>(v + 3 * s));
                oscs[si].back().setAmplitude(0.3f + 0.1f * static_cast<float>(v) + 0.05f * static_cast<float>(s));
            }
            for (int j = 0; j < kLength; ++j) {
                for (int v = 0; v < kLanes; ++v) {
                    // The multiplier of j is 5, 7 or 9 depending on the set, so sets mixed up with
                    // one another would give different bits.
                    const int k = j * (5 + 2 * s) + v * 3;
                    increments[si][static_cast<std::size_t>(8 * j + v)] =
                        (j + v + s) % 13 == 0 ? 0.5f : static_cast<float>(k % 11) * 0.029f;
                }
            }
            for (int v = 0; v < kLanes; ++v) {
                pointers[s][v] = &oscs[si][static_cast<std::size_t>(v)];
            }
            setPointers[s] = pointers[s];
            setIncrements[s] = increments[si].data();
            setOut[s] = out[si].data();
        }
        std::vector<std::vector<SynthOsc>> copies = oscs;
        ASSERT_TRUE(SynthOsc::processRisingSawLaneSets(sets, setPointers, kLanes, setIncrements, setOut, kLength));
        for (int s = 0; s < sets; ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            for (int v = 0; v < kLanes; ++v) {
                SynthOsc& copy = copies[si][static_cast<std::size_t>(v)];
                for (int j = 0; j < kLength; ++j) {
                    copy.setNormFreq(increments[si][static_cast<std::size_t>(8 * j + v)]);
                    const float expected = copy.process();
                    const float got = out[si][static_cast<std::size_t>(8 * j + v)];
                    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
                        << sets << " sets, set " << s << " lane " << v << " sample " << j;
                }
                EXPECT_EQ(oscs[si][static_cast<std::size_t>(v)].getPhase(), copy.getPhase());
            }
        }
        EXPECT_FALSE(SynthOsc::processRisingSawLaneSets(0, setPointers, kLanes, setIncrements, setOut, kLength));
        // The pointer arrays hold only kMaxSawSets entries, so a larger count has to be refused
        // before any set is read.
        EXPECT_FALSE(SynthOsc::processRisingSawLaneSets(SynthOsc::kMaxSawSets + 1, setPointers, kLanes, setIncrements,
                                                        setOut, kLength));
    }
    // A square in the last set: nothing runs, no phase moves.
    std::vector<SynthOsc> saws(2, SynthOsc(kFs, 0, 100.0f));
    SynthOsc square(kFs, 1, 100.0f);
    SynthOsc* first[1] = {&saws[0]};
    SynthOsc* last[1] = {&square};
    SynthOsc* const* sets[2] = {first, last};
    float increments[8] = {0.1f};
    float out[8] = {};
    const float* setIncrements[2] = {increments, increments};
    float* setOut[2] = {out, out};
    // The unsuitable set comes last, so every set has to be checked before the first one runs;
    // otherwise the first sawtooth would already have moved off phase 0.
    EXPECT_FALSE(SynthOsc::processRisingSawLaneSets(2, sets, 1, setIncrements, setOut, 1));
    EXPECT_EQ(saws[0].getPhase(), 0.0f);
}

TEST(WaveMorphOsc, IncrementBankAndCrossfade) {
    WaveMorphOsc limits(kFs, 0, 30000.0f);
    EXPECT_EQ(limits.getIncrement(), 1024.0f);
    limits.setNormFreq(-0.1f);
    EXPECT_EQ(limits.getIncrement(), 0.0f);
    limits.setFreq(441.0f);
    EXPECT_FLOAT_EQ(limits.getIncrement(), 2048.0f * 0.01f);

    // Wave sets 0 to 6 select the bank of the same number; 7 and -3 fall back to bank 0.
    for (const auto& [set, bank] : {std::pair{0, 0}, {1, 1}, {6, 6}, {7, 0}, {-3, 0}}) {
        WaveMorphOsc osc(kFs, set, 440.0f);
        EXPECT_EQ(osc.getBank(), bank) << "wave set " << set;
    }

    // Tables filled with their own index: the output is the crossfaded index times 2·amplitude.
    std::vector<float> tables(static_cast<std::size_t>(7 * 32 * 2048));
    for (int b = 0; b < 7; ++b) {
        for (int t = 0; t < 32; ++t) {
            std::fill_n(tables.begin() + (b * 32 + t) * 2048, 2048, static_cast<float>(b * 100 + t));
        }
    }
    struct Case {
        float morph;
        float expected; // in bank 2, amplitude 1
    };
    // Morph wraps modulo 32: 3.25 gives 0.75 * 203 + 0.25 * 204 = 203.25, 31.5 gives (231 + 200) /
    // 2 = 215.5, and -0.5 is the same place as 31.5. 1e9 is a multiple of 32 and exact in float,
    // so it lands on table 0.
    const Case cases[] = {
        {0.0f, 200.0f},  {3.25f, 203.25f}, {30.5f, 230.5f}, {31.5f, 215.5f}, // halfway between table 31 and table 0
        {32.0f, 200.0f}, {35.5f, 203.5f},  {-0.5f, 215.5f}, {1e9f, 200.0f}};
    for (const Case& c : cases) {
        WaveMorphOsc osc(kFs, 2, 1000.0f);
        osc.tables = tables.data();
        osc.setAmplitude(0.5f);
        EXPECT_FLOAT_EQ(osc.process(c.morph), c.expected) << "morph " << c.morph;
    }
    WaveMorphOsc nanMorph(kFs, 2, 1000.0f);
    nanMorph.tables = tables.data();
    // A NaN morph reads as table 0 of bank 2: 200 times 2, with the amplitude left as constructed.
    EXPECT_FLOAT_EQ(nanMorph.process(std::nanf("")), 400.0f);
}

TEST(WaveMorphOsc, MorphTablesAreNormalisedCycles) {
    const float* tables = waveMorphTables();
    for (int t = 0; t < 7 * 32; ++t) {
        float peak = 0.0f;
        double mean = 0.0;
        for (int i = 0; i < 2048; ++i) {
            peak = std::max(peak, std::fabs(tables[t * 2048 + i]));
            // A mean near zero shows that a table carries no constant offset, which would
            // otherwise shift the output as the morph moves. The sum is kept in double so that
            // adding 2048 floats does not blur the 1e-4 limit.
            mean += tables[t * 2048 + i];
        }
        ASSERT_FLOAT_EQ(peak, 1.0f) << "table " << t;
        ASSERT_NEAR(mean / 2048.0, 0.0, 1e-4) << "table " << t;
    }
}

} // namespace
