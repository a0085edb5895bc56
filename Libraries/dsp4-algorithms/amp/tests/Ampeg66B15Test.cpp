#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "DspMeasure.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Ampeg66B15/Ampeg66B15.h"
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

using dspmeasure::rms;

// The gain ahead of the power amp is the two fixed powers of ten, each its nearest float, in turn
// (together -21.75 dB, not the -21.78 dB of a single rounded figure).
TEST(Ampeg66B15, TheGainAheadOfThePowerAmpIsItsTwoPowersOfTen) {
    EXPECT_EQ(Ampeg66B15Core::kPreToPowerAmp1, static_cast<float>(std::pow(10.0, -0.6)));
    EXPECT_EQ(Ampeg66B15Core::kPreToPowerAmp2, static_cast<float>(std::pow(10.0, -0.4875)));
}

TEST(Ampeg66B15, SlotOneIsTheDefaultBodyWhileTheKVSetsItsVolume) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    Ampeg66B15 plain(kBlock, kRate, 1.0f), plainGained(kBlock, kRate, 1.0f);
    IStandardAmpAlgorithmInterface& slots = plainGained;
    slots.setGain(1.0f, true);
    EXPECT_EQ(amptest::playStereo(plainGained, in, kBlock), amptest::playStereo(plain, in, kBlock))
        << "the plain amp's gain slot changes nothing";
    Ampeg66B15 loud(kBlock, kRate, 1.0f);
    loud.setVolume(1.0f, true);
    EXPECT_GT(rms(amptest::playStereo(loud, in, kBlock)), 1.5 * rms(amptest::playStereo(plain, in, kBlock)));

    Ampeg66B15KVACD kv(kBlock, kRate, 1.0f), kvLoud(kBlock, kRate, 1.0f);
    kv.setGain(0.2f, true);
    IStandardAmpAlgorithmInterface& kvSlots = kvLoud;
    kvSlots.setGain(1.0f, true);
    EXPECT_GT(rms(amptest::playStereo(kvLoud, in, kBlock)), 1.5 * rms(amptest::playStereo(kv, in, kBlock)));
}

TEST(Ampeg66B15, InputJackAndKnobLimits) {
    const std::vector<float> in = noise(kBlock * 40, 5u);
    const auto run = [&](auto adjust) {
        Ampeg66B15 amp(kBlock, kRate, 1.0f);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    // Any text but "guitar" and "bass", compared exactly (case counts, an empty one too), is the
    // bass position.
    for (const char* unknown : {"keyboard", "Guitar", "", "guitar "}) {
        EXPECT_EQ(run([unknown](Ampeg66B15& a) { a.setInputJack(unknown); }),
                  run([](Ampeg66B15& a) { a.setInputJack("bass"); }))
            << "'" << unknown << "'";
    }
    EXPECT_NE(run([](Ampeg66B15& a) { a.setInputJack("guitar"); }), run([](Ampeg66B15& a) { a.setInputJack("bass"); }));
    // The KV amp's jack alike: an unknown text ("Guitar", case counts) is the bass position.
    const auto runKv = [&](const char* jack) {
        Ampeg66B15KVACD amp(kBlock, kRate, 1.0f);
        amp.setGain(0.5f, true);
        amp.setInputJack(jack);
        return amptest::playStereo(amp, in, kBlock);
    };
    for (const char* unknown : {"Guitar", "", "keyboard"}) {
        EXPECT_EQ(runKv(unknown), runKv("bass")) << "'" << unknown << "'";
    }
    EXPECT_NE(runKv("guitar"), runKv("bass"));
    EXPECT_EQ(run([](Ampeg66B15& a) { a.setMid(2.0f, true); }), run([](Ampeg66B15& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](Ampeg66B15& a) { a.setMid(0.0f, true); }), run([](Ampeg66B15& a) { a.setMid(1.0f, true); }));
    const std::vector<float> quiet = run([](Ampeg66B15& a) { a.setVolume(0.0f, true); });
    EXPECT_GT(rms(quiet), 0.0) << "the preamp gain never falls below 0.01";
}

// A new amp stands on the bass jack with its knobs at 0.5, taken at once: the B-15 with its volume,
// the KV amp with its three tone knobs and not its volume.
TEST(Ampeg66B15, ANewAmpStartsOnTheBassJackWithItsKnobsCentred) {
    const std::vector<float> in = noise(kBlock * 40, 6u);
    const auto centred = [](auto& amp) {
        amp.setBass(0.5f, true);
        amp.setMid(0.5f, true);
        amp.setTreb(0.5f, true);
    };
    Ampeg66B15 fresh(kBlock, kRate, 1.0f), set(kBlock, kRate, 1.0f);
    centred(set);
    set.setInputJack("bass");
    set.setVolume(0.5f, true);
    EXPECT_EQ(amptest::playStereo(fresh, in, kBlock), amptest::playStereo(set, in, kBlock));
    Ampeg66B15KVACD freshKv(kBlock, kRate, 1.0f), setKv(kBlock, kRate, 1.0f), gainedKv(kBlock, kRate, 1.0f);
    centred(setKv);
    setKv.setInputJack("bass");
    const std::vector<float> freshOut = amptest::playStereo(freshKv, in, kBlock);
    EXPECT_EQ(freshOut, amptest::playStereo(setKv, in, kBlock));
    // The KV amp's constructor leaves its volume (the gain slot) alone: at 0.5 it plays otherwise.
    centred(gainedKv);
    gainedKv.setInputJack("bass");
    gainedKv.setGain(0.5f, true);
    EXPECT_NE(freshOut, amptest::playStereo(gainedKv, in, kBlock));
}

TEST(Ampeg66B15, SilenceIsExactlySilentAndAThirteenSampleBlockMatches) {
    Ampeg66B15KVACD amp(kBlock, kRate, 1.0f);
    amp.setGain(0.8f, true);
    const std::vector<float> out = amptest::playStereo(amp, std::vector<float>(kBlock * 20, 0.0f), kBlock);
    EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));

    const std::vector<float> in = noise(13 * 40, 6u);
    Ampeg66B15 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TEST(Ampeg66B15, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Ampeg66B15 amp(kBlock, kRate, 1.0f);
    Ampeg66B15KVACD kv(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> left(kBlock), right(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setVolume(bad, true);
        kv.setGain(bad, true);
        for (Ampeg66B15Core* a : {static_cast<Ampeg66B15Core*>(&amp), static_cast<Ampeg66B15Core*>(&kv)}) {
            a->setBass(bad, false);
            a->setMid(bad, true);
            a->setTreb(bad, false);
        }
        amp.setDevSag(bad > 0.0f ? 9 : -9);
        for (Ampeg66B15Core* a : {static_cast<Ampeg66B15Core*>(&amp), static_cast<Ampeg66B15Core*>(&kv)}) {
            amptest::expectBlocksBounded(

                [&](const float* in) -> const std::vector<float>& {
                    a->process(in, in, left.data(), right.data());

                    return left;
                },

                loud, silence, bad, 100.0f);
        }
    }
}

// Bass and treble are the first and third controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid; the middle knob is a gain of its own): the table is that network's
// response at the grid's own points, met at a level where the amp is linear enough.
TEST(Ampeg66B15, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Ampeg66B15>(
        {{"bass",
          &Ampeg66B15::setBass,
          {{100.0, -14.29, -11.78, -7.71},
           {500.0, -11.48, -12.25, -12.91},
           {2000.0, -8.73, -8.83, -8.93},
           {5000.0, -8.26, -8.28, -8.29}}},
         {"treble",
          &Ampeg66B15::setTreb,
          {{100.0, -11.63, -11.78, -11.80},
           {500.0, -17.32, -12.25, -10.59},
           {2000.0, -27.09, -8.83, -4.26},
           {5000.0, -34.09, -8.28, -2.89}}}},
        [](Ampeg66B15&) {}, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// The mono process runs the stereo path on its one input without the mean, the output scaling and the
// copy: the stereo outputs of equal inputs are its output times the amp's scale (the KV's two factors
// one after the other), in place or not.
template <typename Amp> void expectMonoIsTheStereoPathUnscaled(float scale, float scale2 = 1.0f) {
    Amp stereo(kBlock, kRate, 2.0f), mono(kBlock, kRate, 2.0f), inPlace(kBlock, kRate, 2.0f);
    for (Ampeg66B15Core* a : {static_cast<Ampeg66B15Core*>(&stereo), static_cast<Ampeg66B15Core*>(&mono),
                              static_cast<Ampeg66B15Core*>(&inPlace)}) {
        a->setGain(0.7f, true); // the KV's volume; the plain amp's slot does nothing
        a->setTreb(0.8f, true);
        a->setMid(0.3f, true);
    }
    std::vector<float> outL(kBlock), outR(kBlock), out(kBlock);
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> in = noise(kBlock, 40u + static_cast<unsigned>(b));
        std::vector<float> block = in;
        stereo.process(in.data(), in.data(), outL.data(), outR.data());
        mono.processMono(in.data(), out.data());
        inPlace.processMono(block.data(), block.data());
        ASSERT_EQ(block, out) << "block " << b;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(i)] * scale * scale2)
                << "block " << b << " sample " << i;
        }
        ASSERT_EQ(outL, outR);
    }
    EXPECT_GT(rms(out), 0.0);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs in volts, the input jack filter, the preamp, the tone,
// 10^-0.6 and 10^-0.4875, the power amp and the output scale; the volume and tone glide and the
// guitar jack's filter fades in from block 8.
TEST(Ampeg66B15, TheBlockIsItsStepsBitForBit) {
    const float volts = 2.5f;
    Ampeg66B15 amp(kBlock, kRate, volts);
    Ampeg66B15InputJackPushbuttonFilter jack(kBlock, kRate);
    Ampeg66B15Preamp preamp(kBlock, kRate, "Ampeg66B15Preamp");
    Ampeg66B15Tone tone(kBlock, kRate);
    Ampeg66B15PowerAmp power(kBlock, kRate);
    const auto set = [&](float volume, float bass, float mid, float treb, bool immediate) {
        amp.setVolume(volume, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        preamp.setGain(volume, immediate);
        tone.setBass(bass, immediate);
        tone.setMid(mid, immediate);
        tone.setTreb(treb, immediate);
    };
    set(0.5f, 0.5f, 0.5f, 0.5f, true);
    jack.setEnabled(false);
    set(0.8f, 0.3f, 0.7f, 0.6f, true);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            set(0.3f, 0.9f, 0.1f, 0.2f, false);
            amp.setInputJack("guitar");
            jack.setEnabled(true);
        }
        const std::vector<float> inL = noise(kBlock, 40u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 140u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            x[i] = (inL[i] + inR[i]) * 0.5f * volts;
        }
        jack.process(x.data());
        preamp.process(x.data());
        tone.process(x.data());
        for (float& v : x) {
            v = v * 0.25118864f * 0.32546178f;
        }
        power.process(x.data());
        for (float& v : x) {
            v = v * 0.0985734f;
        }
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

TEST(Ampeg66B15, TheMonoProcessIsTheStereoPathWithoutTheMeanScaleAndCopy) {
    expectMonoIsTheStereoPathUnscaled<Ampeg66B15>(0.0985734f);
    expectMonoIsTheStereoPathUnscaled<Ampeg66B15KVACD>(0.05f, 4.24f);
}

// Both amps play 0.5 inL + 0.5 inR: the left input alone gives, on both outputs, what half of it on
// both inputs gives (on the guitar jack, so that its pad is in the path too).
TEST(Ampeg66B15, BothAmpsPlayTheInputsMean) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Ampeg66B15>([](Ampeg66B15& amp) {
        amp.setVolume(0.7f, true);
        amp.setInputJack("guitar");
    });
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Ampeg66B15KVACD>([](Ampeg66B15KVACD& amp) {
        amp.setGain(0.7f, true);
        amp.setInputJack("guitar");
    });
}

} // namespace
