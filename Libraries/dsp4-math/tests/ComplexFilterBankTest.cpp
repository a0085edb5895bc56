#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "dsp4-math/ComplexFilterBank.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr double kPi = 3.141592653589793;

float sine(int n, double hz, double amplitude = 0.5) {
    return static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * n / kFs));
}

std::unique_ptr<ComplexFilterBank> makeBank(float maxFreqHz = 5000.0f) {
    return std::make_unique<ComplexFilterBank>(512, kFs, 8.0f, 4.0f, maxFreqHz);
}

TEST(ComplexFilterBank, BandCountsFollowTheMaximumFrequency) {
    struct Case {
        float maxFreqHz;
        int a, b, c;
    };
    for (const Case& c :
         {Case{8000.0f, 27, 36, 45}, Case{5500.0f, 25, 33, 41}, Case{5000.0f, 24, 32, 40}, Case{20.0f, 0, 0, 0}}) {
        ComplexFilterBank bank(512, kFs, 8.0f, 4.0f, c.maxFreqHz);
        EXPECT_EQ(bank.getBandCountA(), c.a) << c.maxFreqHz;
        EXPECT_EQ(bank.getBandCountB(), c.b) << c.maxFreqHz;
        EXPECT_EQ(bank.getBandCountC(), c.c) << c.maxFreqHz;
        EXPECT_EQ(bank.getSelectedBandCount(), c.c) << "bank C is selected after construction";
    }
    ComplexFilterBank bank(512, kFs, 8.0f, 4.0f, 5000.0f);
    EXPECT_EQ(bank.getBandCountD(), 64);

    // The lowest band of every bank sits at 26.61 Hz; its Q grows with the bands per step.
    EXPECT_NEAR(bank.getBandA(0).centreHz, 26.61f, 0.01f);
    EXPECT_NEAR(bank.getBandC(0).centreHz, 26.61f, 0.01f);
    EXPECT_NEAR(bank.getBandA(0).filter.getQ(), 2.165f, 0.001f);
    EXPECT_NEAR(bank.getBandB(0).filter.getQ(), 2.887f, 0.001f);
    EXPECT_NEAR(bank.getBandC(0).filter.getQ(), 3.609f, 0.001f);
}

TEST(ComplexFilterBank, LayoutsNeedingMoreThanHundredBandsAreCut) {
    // 16 bands per ERB step up to 20 kHz would need several hundred bands; the bank stops at 100
    // (and before half the sample rate), and every sum runs over the bands it has.
    ComplexFilterBank bank(512, kFs, 16.0f, 1.0f, 20000.0f);
    EXPECT_EQ(bank.getBandCountD(), ComplexFilterBank::kMaxBands);
    ComplexFilterBank wide(512, kFs, 1.0f, 1.0f, 40000.0f);
    EXPECT_LT(wide.getBandD(wide.getBandCountD() - 1).centreHz, kFs / 2.0f);
    for (int n = 0; n < 2000; ++n) {
        const float x = sine(n, 3000.0);
        ASSERT_TRUE(std::isfinite(bank.processTrack(x)));
        ASSERT_TRUE(std::isfinite(wide.processGatedFreeze(x)));
    }
}

TEST(ComplexFilterBank, DelayCompensationPerBank) {
    const auto bank = makeBank(8000.0f);
    struct Case {
        const PitchBand& band;
        int expectedLength;
    };
    // int(min(ms·fs/1000, 882)) + 1; band 0 keeps the full 20 ms ring.
    const Case cases[] = {{bank->getBandA(0), 883},  {bank->getBandA(1), 1},    {bank->getBandA(3), 124},
                          {bank->getBandA(26), 505}, {bank->getBandB(35), 677}, {bank->getBandC(5), 1},
                          {bank->getBandC(44), 668}, {bank->getBandD(10), 883}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.band.delayLength, c.expectedLength) << c.band.centreHz;
    }
    // Only the bands a delayed sum reads hold a ring, each as long as its delay: bands from 3 up
    // to the layout's end of banks A, B and C; bank D's sums are never delayed.
    const std::pair<const PitchBand&, std::size_t> rings[] = {
        {bank->getBandA(0), 0},   {bank->getBandA(2), 0},   {bank->getBandA(3), 124},
        {bank->getBandA(26), 505}, {bank->getBandB(35), 677}, {bank->getBandC(44), 668},
        {bank->getBandD(10), 0},  {bank->getBandA(bank->getBandCountA()), 0}};
    for (const auto& [band, size] : rings) {
        EXPECT_EQ(band.delayLine.size(), size) << band.centreHz;
    }
}

// Runs a steady sine at the centre of band k of bank C through the shift sum and returns that
// band after a second.
TEST(ComplexFilterBank, SteadySineAtABandCentreAdvancesByThatBandsPhaseStep) {
    for (int k : {5, 12, 30}) {
        const auto bank = makeBank();
        const double hz = bank->getBandC(k).centreHz;
        for (int n = 0; n < 44100; ++n) {
            bank->processShift(sine(n, hz));
        }
        const double expected = 2.0 * kPi * hz / kFs;
        EXPECT_NEAR(bank->getBandC(k).phaseStep, expected, 0.01 * expected) << "band " << k << " at " << hz << " Hz";
        EXPECT_NEAR(bank->getSelectedMagnitude(k), 0.5, 0.1) << "band " << k;

        // An octave up doubles the step.
        bank->setTranspose(12);
        for (int n = 0; n < 100; ++n) {
            bank->processShift(sine(44100 + n, hz));
        }
        EXPECT_NEAR(bank->getBandC(k).phaseStep, 2.0 * expected, 0.02 * expected) << "band " << k;
    }
}

TEST(ComplexFilterBank, TrackSumResynthesisesTheInputPartial) {
    // The track sum plays each band's partial at its own frequency: a 440 Hz sine comes back as
    // mostly 440 Hz (measured by correlation with the input over the last 0.1 s).
    const auto bank = makeBank();
    bank->setAll(0.005f);
    double inPhase = 0.0;
    double quadrature = 0.0;
    double energy = 0.0;
    for (int n = 0; n < 22050; ++n) {
        const float y = bank->processTrack(sine(n, 440.0));
        if (n >= 17640) {
            inPhase += y * std::sin(2.0 * kPi * 440.0 * n / kFs);
            quadrature += y * std::cos(2.0 * kPi * 440.0 * n / kFs);
            energy += double(y) * y;
        }
    }
    const double atTone = 2.0 * (inPhase * inPhase + quadrature * quadrature) / 4410.0;
    EXPECT_GT(atTone / energy, 0.8);
}

TEST(ComplexFilterBank, TypeAndFineTuneChangesThatAreIgnored) {
    const auto bank = makeBank(8000.0f);
    for (int t : {2, 3, -1}) {
        bank->setType(t);
        EXPECT_EQ(bank->getSelectedType(), 2) << t;
        EXPECT_EQ(bank->getSelectedBandCount(), 45) << t;
    }
    bank->setType(0);
    EXPECT_EQ(bank->getSelectedBandCount(), 27);
    bank->setType(1);
    EXPECT_EQ(bank->getSelectedBandCount(), 36);

    bank->setTranspose(0);
    bank->setFineTune(0.0f);
    EXPECT_EQ(bank->getBandA(3).ratio, 1.0f);
    bank->setFineTune(9.0f); // same 10-cent step
    EXPECT_EQ(bank->getBandA(3).ratio, 1.0f);
    bank->setFineTune(25.0f);
    EXPECT_FLOAT_EQ(bank->getBandD(50).ratio, std::pow(2.0f, 0.25f / 12.0f));
    bank->setTranspose(-12);
    EXPECT_FLOAT_EQ(bank->getBandB(99).ratio, std::pow(2.0f, -11.75f / 12.0f));
    bank->setChordB(7);
    EXPECT_FLOAT_EQ(bank->getBandC(10).chordRatioB, std::pow(2.0f, 7.0f / 12.0f));
    EXPECT_EQ(bank->getBandD(10).chordRatioB, 1.0f);
}

TEST(ComplexFilterBank, EmptySumsAndReductions) {
    const auto empty = makeBank(20.0f);
    const auto full = makeBank(5000.0f);
    full->setDualReduction(40.0f / 15.0f); // 40 of 40 bands removed
    full->setChordReduction(-1.0f);        // a negative reduction adds no bands
    full->setGatedReduction(100.0f);
    for (int n = 0; n < 2000; ++n) {
        const float x = sine(n, 440.0);
        EXPECT_EQ(empty->processShift(x), 0.0f);
        EXPECT_EQ(empty->processTrack(x), 0.0f);
        EXPECT_EQ(empty->processFreeze(x), 0.0f);
        EXPECT_EQ(empty->processDeepFreeze(x), 0.0f);
        EXPECT_EQ(empty->processGatedFreeze(x), 0.0f);
        EXPECT_EQ(empty->processOctaves(x), (std::array<float, 6>{}));
        EXPECT_EQ(empty->processChord(x), (std::array<float, 3>{}));
        EXPECT_EQ(full->processDual(x), (std::array<float, 2>{}));
        EXPECT_EQ(full->processGatedFreeze(x), 0.0f);
        ASSERT_TRUE(std::isfinite(full->processChord(x)[0]));
    }
}

TEST(ComplexFilterBank, OctavesAreBoundedAtHighBandsAndLargeRatios) {
    // Four times the advance of a band near half the sample rate is a phase step above 2π; the
    // phase must still be wrapped into [-π, π] for the parabolic sine.
    ComplexFilterBank bank(512, kFs, 8.0f, 4.0f, 20000.0f);
    bank.setRatio(16.0f);
    for (int n = 0; n < 20000; ++n) {
        const float x = sine(n, 15000.0) + sine(n, 19000.0);
        for (float v : bank.processOctaves(x)) {
            ASSERT_LT(std::fabs(v), 200.0f) << n;
        }
        ASSERT_LT(std::fabs(bank.processShift(x)), 200.0f) << n;
    }
}

TEST(ComplexFilterBank, PeakGroupingMovesNeighboursToTheStrongestFrequency) {
    const auto bank = makeBank();
    const auto stepFor = [](float hz) { return 6.2831855f * hz / kFs; };
    bank->getBandD(30).heldStep = stepFor(1000.0f);
    bank->getBandD(30).heldAmp = 0.5f;
    bank->getBandD(31).heldStep = stepFor(1020.0f);
    bank->getBandD(31).heldAmp = 0.8f;
    bank->getBandD(40).heldStep = stepFor(3000.0f);
    bank->getBandD(40).heldAmp = 0.2f;
    bank->getBandD(20).heldStep = stepFor(1010.0f); // below band 25: never grouped
    bank->getBandD(20).heldAmp = 0.9f;
    bank->setHoldFixed(true, true);
    EXPECT_EQ(bank->getPeakCount(), 3);
    EXPECT_NEAR(bank->getBandD(30).heldStep, stepFor(1020.0f), 1e-6f);
    EXPECT_NEAR(bank->getBandD(31).heldStep, stepFor(1020.0f), 1e-6f);
    EXPECT_NEAR(bank->getBandD(40).heldStep, stepFor(3000.0f), 1e-6f);
    EXPECT_NEAR(bank->getBandD(20).heldStep, stepFor(1010.0f), 1e-6f);

    // More qualifying bands than the list holds: the list stops at 50.
    ComplexFilterBank wide(512, kFs, 16.0f, 4.0f, 20000.0f);
    for (int i = 0; i < wide.getBandCountD(); ++i) {
        wide.getBandD(i).heldStep = stepFor(100.0f + 10.0f * i);
        wide.getBandD(i).heldAmp = 0.01f;
    }
    wide.capture(true);
    EXPECT_EQ(wide.getPeakCount(), ComplexFilterBank::kMaxPeaks);
}

TEST(ComplexFilterBank, DeepFreezeHoldsTheCapturedPartial) {
    const auto bank = makeBank();
    bank->setHoldEnabled(true);
    for (int n = 0; n < 22050; ++n) {
        bank->processDeepFreeze(sine(n, 440.0));
    }
    bank->capture(false);
    bank->processDeepFreeze(sine(22050, 440.0));
    int loudest = 1;
    for (int i = 1; i < bank->getBandCountD(); ++i) {
        loudest = bank->getBandD(i).heldAmp > bank->getBandD(loudest).heldAmp ? i : loudest;
    }
    const float held = bank->getBandD(loudest).heldAmp;
    EXPECT_GT(held, 0.1f);
    EXPECT_NEAR(bank->getBandD(loudest).heldStep, 2.0 * kPi * 440.0 / kFs, 0.01);

    // Silence afterwards: the fixed hold keeps the captured values and the sum keeps sounding.
    double energy = 0.0;
    for (int n = 0; n < 22050; ++n) {
        const float y = bank->processDeepFreeze(0.0f);
        energy += n > 11025 ? double(y) * y : 0.0;
    }
    EXPECT_EQ(bank->getBandD(loudest).heldAmp, held);
    EXPECT_GT(energy / 11025.0, 0.001);

    bank->clearHeld();
    for (int n = 0; n < 22050; ++n) {
        bank->processDeepFreeze(0.0f);
    }
    EXPECT_LT(std::fabs(bank->processDeepFreeze(0.0f)), 1e-4f);
}

TEST(ComplexFilterBank, GatedFreezeHoldsUntilTheSwitchReleases) {
    const auto bank = makeBank();
    bank->setFreezeMode(0);
    for (int n = 0; n < 22050; ++n) {
        bank->processGatedFreeze(sine(n, 440.0));
    }
    bank->setFreezeSwitch(1);
    for (int n = 0; n < 100; ++n) {
        bank->processGatedFreeze(sine(22050 + n, 440.0));
    }
    int frozen = 0;
    for (int i = 1; i < bank->getBandCountD(); ++i) {
        frozen += bank->getBandD(i).latch.hold ? 1 : 0;
    }
    EXPECT_EQ(frozen, bank->getBandCountD() - 1); // threshold 0 in mode 0: every summed band
    double energy = 0.0;
    for (int n = 0; n < 22050; ++n) {
        const float y = bank->processGatedFreeze(0.0f);
        energy += n > 11025 ? double(y) * y : 0.0;
    }
    EXPECT_GT(energy / 11025.0, 1e-3);

    bank->setFreezeSwitch(0);
    EXPECT_FALSE(bank->getBandD(5).latch.hold);
    EXPECT_TRUE(bank->getBandD(5).latch.first);
    float y = 0.0f;
    for (int n = 0; n < 44100; ++n) {
        y = bank->processGatedFreeze(0.0f);
    }
    EXPECT_LT(std::fabs(y), 1e-3f);
}

TEST(ComplexFilterBank, BankDAloneSoundsAsTheFullBankAndItsSelectedSumsAreSilent) {
    // The same setters on a full bank and on one built with bank D alone: each track and freeze
    // sum gives the same bits, block form and one-sample form alike.
    using Sum = void (*)(ComplexFilterBank&, const float*, float*, int);
    const std::pair<const char*, Sum> sums[] = {
        {"track", [](ComplexFilterBank& b, const float* in, float* out, int n) { b.processTrackBlock(in, out, n); }},
        {"freeze", [](ComplexFilterBank& b, const float* in, float* out, int n) { b.processFreezeBlock(in, out, n); }},
        {"deep freeze",
         [](ComplexFilterBank& b, const float* in, float* out, int n) {
             for (int i = 0; i < n; ++i) {
                 out[i] = b.processDeepFreeze(in[i]);
             }
         }},
        {"gated freeze",
         [](ComplexFilterBank& b, const float* in, float* out, int n) { b.processGatedFreezeBlock(in, out, n); }},
    };
    constexpr int kSamples = 3000;
    std::vector<float> in(kSamples);
    for (int n = 0; n < kSamples; ++n) {
        in[static_cast<std::size_t>(n)] = sine(n, 330.0) + sine(n, 1250.0, 0.2);
    }
    for (const auto& [name, run] : sums) {
        ComplexFilterBank full(512, kFs, 5.0f, 4.0f, 8000.0f);
        ComplexFilterBank alone(512, kFs, 5.0f, 4.0f, 8000.0f, ComplexFilterBank::Banks::onlyD);
        for (ComplexFilterBank* bank : {&full, &alone}) {
            bank->setAll(0.05f);
            bank->setTranspose(7);
            bank->setBankParameter(4);
            bank->setOutputBank(0.02f);
            bank->setHoldEnabled(true);
        }
        std::vector<float> fromFull(kSamples);
        std::vector<float> fromAlone(kSamples);
        // Halfway the held partials are taken, so that the freeze sums sound too.
        constexpr int kHalf = kSamples / 2;
        for (ComplexFilterBank* bank : {&full, &alone}) {
            std::vector<float>& out = bank == &full ? fromFull : fromAlone;
            run(*bank, in.data(), out.data(), kHalf);
            bank->update(true);
            bank->capture(true);
            bank->setFreezeSwitch(1);
            run(*bank, in.data() + kHalf, out.data() + kHalf, kSamples - kHalf);
        }
        EXPECT_EQ(0, std::memcmp(fromFull.data(), fromAlone.data(), sizeof(float) * kSamples)) << name;
        EXPECT_TRUE(std::any_of(fromAlone.begin(), fromAlone.end(), [](float y) { return y != 0.0f; })) << name;
    }

    ComplexFilterBank alone(512, kFs, 5.0f, 4.0f, 8000.0f, ComplexFilterBank::Banks::onlyD);
    EXPECT_EQ(alone.getBandCountA() + alone.getBandCountB() + alone.getBandCountC(), 0);
    EXPECT_GT(alone.getBandCountD(), 0);
    std::vector<float> shifted(64, 1.0f);
    std::vector<std::array<float, 6>> octaves(64, std::array<float, 6>{1.0f});
    std::vector<std::array<float, 3>> chords(64, std::array<float, 3>{1.0f});
    for (int type = 0; type < 3; ++type) {
        alone.setType(type);
        EXPECT_EQ(alone.processShift(0.5f), 0.0f);
        EXPECT_EQ(alone.processOctaves(0.5f), (std::array<float, 6>{}));
        EXPECT_EQ(alone.processChord(0.5f), (std::array<float, 3>{}));
        EXPECT_EQ(alone.processDual(0.5f), (std::array<float, 2>{}));
        EXPECT_EQ(alone.getSelectedMagnitude(1), 0.0f);
        alone.processShiftBlock(in.data(), shifted.data(), 64);
        alone.processOctavesBlock(in.data(), octaves.data(), 64);
        alone.processChordBlock(in.data(), chords.data(), 64);
        EXPECT_EQ(shifted, std::vector<float>(64, 0.0f));
        EXPECT_EQ(octaves, (std::vector<std::array<float, 6>>(64)));
        EXPECT_EQ(chords, (std::vector<std::array<float, 3>>(64)));
    }
}

} // namespace
