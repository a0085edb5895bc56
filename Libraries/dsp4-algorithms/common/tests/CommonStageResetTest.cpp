// Resets of the shared stages run on stages that are playing. A stage driven loud under one set of
// settings, sent gliding changes and reset plays on as a fresh twin given the final settings at
// once, bit for bit, where its reset clears every state and lands every glide; a stage whose reset
// keeps a state plays as a twin that heard the same passage and had its settings jump instead, and
// otherwise than a fresh one.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "common/ChorusSine.h"
#include "common/CutFilter.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/LowPass.h"
#include "common/PalomarGraphicEqChannel.h"
#include "common/SpeakerImpedanceModels.h"
#include "common/VoicedCabSims.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 48000.0f;

// One block of noise; `gain` times as loud as the measurement kit's.
std::vector<float> noiseBlock(unsigned seed, float gain) {
    std::vector<float> x = dspmeasure::noise(kBlock, seed);
    for (float& v : x) {
        v *= gain;
    }
    return x;
}

// A stage as a row drives it: built, given its settings (jumping or gliding), one block played (out
// holds kBlock samples and may grow by a second output).
template <typename Stage> struct Drive {
    std::function<std::unique_ptr<Stage>()> make;
    std::function<void(Stage&, bool final, bool immediate)> set;
    std::function<void(Stage&, const std::vector<float>&, std::vector<float>&)> play;
};

// Forty loud blocks under the first settings, then (as `jump` says) the final settings gliding and a
// reset, or the final settings at once and a reset; the thirty blocks played next.
template <typename Stage> std::vector<float> after(const Drive<Stage>& d, Stage& stage, bool heard, bool jump) {
    d.set(stage, false, true);
    std::vector<float> out(kBlock);
    if (heard) {
        for (int b = 0; b < 40; ++b) {
            out.assign(kBlock, 0.0f);
            d.play(stage, noiseBlock(700u + static_cast<unsigned>(b), 3.0f), out);
        }
    }
    d.set(stage, true, jump);
    stage.reset();
    std::vector<float> all;
    for (int b = 0; b < 30; ++b) {
        out.assign(kBlock, 0.0f);
        d.play(stage, noiseBlock(900u + static_cast<unsigned>(b), 0.5f), out);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

template <typename Stage> std::function<void()> freshTwinCase(Drive<Stage> d) {
    return [d] {
        auto used = d.make();
        auto fresh = d.make();
        const std::vector<float> played = after(d, *used, true, false);
        EXPECT_NE(played, std::vector<float>(played.size(), 0.0f)) << "the stage played only silence";
        EXPECT_EQ(played, after(d, *fresh, false, true));
    };
}

template <typename Stage> std::function<void()> keptStateCase(Drive<Stage> d) {
    return [d] {
        auto used = d.make();
        auto jumped = d.make();
        auto fresh = d.make();
        const std::vector<float> played = after(d, *used, true, false);
        EXPECT_EQ(played, after(d, *jumped, true, true)) << "the reset left a glide going";
        EXPECT_NE(played, after(d, *fresh, false, true)) << "the kept state was cleared";
    };
}

struct Row {
    std::string name;
    std::function<void()> check;
};

TEST(CommonStageReset, AResetStagePlaysAsAFreshTwinGivenItsSettingsAtOnce) {
    const std::vector<Row> rows{
        // Both paths' sections cleared; the controls are set at once, as the reset leaves their
        // smoothers where they stand.
        {"LowPass", freshTwinCase<LowPass>({[] { return std::make_unique<LowPass>(kBlock, kRate); },
                                            [](LowPass& f, bool final, bool) {
                                                f.setOrder(final ? 1 : 0, true);
                                                f.setCutoff(final ? 900.0f : 2500.0f, true);
                                                f.setQ(final ? 2.5f : 0.9f, true);
                                            },
                                            [](LowPass& f, const std::vector<float>& in, std::vector<float>& out) {
                                                std::vector<float> right(in.size());
                                                f.processStereo(in.data(), in.data(), out.data(), right.data());
                                                std::vector<float> mono(in.size());
                                                f.processBlock(in.data(), mono.data(), kBlock);
                                                out.insert(out.end(), right.begin(), right.end());
                                                out.insert(out.end(), mono.begin(), mono.end());
                                            }})},
        // Every section's state; levels and coefficients stay.
        {"CabSimJubilee", freshTwinCase<CabSimJubilee>(
                              {[] { return std::make_unique<CabSimJubilee>(-8.0f, kRate); },
                               [](CabSimJubilee&, bool, bool) {},
                               [](CabSimJubilee& cab, const std::vector<float>& in, std::vector<float>& out) {
                                   cab.process(in.data(), out.data(), kBlock);
                               }})},
        // The impedance curve's seven sections (the three knob-driven ones are the power amps').
        {"Corvint112SpeakerModel", freshTwinCase<Corvint112SpeakerModel>(
                                       {[] { return std::make_unique<Corvint112SpeakerModel>(kBlock, kRate); },
                                        [](Corvint112SpeakerModel& model, bool final, bool) {
                                            model.setPresence(final ? 0.8f : 0.2f, true);
                                            model.setResonance(final ? 0.3f : 0.9f, true);
                                        },
                                        [](Corvint112SpeakerModel& model, const std::vector<float>& in,
                                           std::vector<float>& out) { model.process(in.data(), out.data()); }})},
        // The bands cleared, every amplitude and the gain landed on its target.
        {"PalomarFiveBandEq",
         freshTwinCase<PalomarFiveBandEq>(
             {[] {
                  return std::make_unique<PalomarFiveBandEq>(kBlock, kRate, tables::kPalomarFiveBandEqBands,
                                                             PalomarFiveBandEq::Start::fromSilence);
              },
              [](PalomarFiveBandEq& eq, bool final, bool immediate) {
                  for (std::size_t band = 0; band < 5; ++band) {
                      eq.setBand(band, (final ? 9.0f : -6.0f) + static_cast<float>(band), immediate);
                  }
                  eq.setGain(final ? -3.0f : 4.0f, immediate);
              },
              [](PalomarFiveBandEq& eq, const std::vector<float>& in, std::vector<float>& out) {
                  eq.processConst(in.data(), in.data() + in.size(), out.data());
              }})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

TEST(CommonStageReset, AResetThatKeepsAStateLandsItsGlidesAndPlaysOnFromTheState) {
    const std::vector<Row> rows{
        // The line silenced, both oscillators back at their phases, the seven glides landed: the two
        // tap smoothers on the delays the oscillators last gave them, from which the taps glide on.
        {"ChorusSine", keptStateCase<ChorusSine>(
                           {[] { return std::make_unique<ChorusSine>(kBlock, kRate); },
                            [](ChorusSine& c, bool final, bool immediate) {
                                c.setRate(final ? 3.1f : 0.7f, immediate);
                                c.setDepth(final ? 0.8f : 0.3f, immediate);
                                c.setDelay(final ? 0.2f : 0.6f, immediate);
                                c.setLRPhase(final ? 0.75f : 0.25f, immediate);
                                c.setWetLvl(final ? 0.9f : 0.4f, immediate);
                            },
                            [](ChorusSine& c, const std::vector<float>& in, std::vector<float>& out) {
                                std::vector<float> right(in.size());
                                const std::vector<float> inR(in.rbegin(), in.rend());
                                c.process(in.data(), inR.data(), out.data(), right.data());
                                out.insert(out.end(), right.begin(), right.end());
                            }})},
        // The DC blocker and the four cascades cleared and the master landed; the tube stages'
        // couplings carry on.
        {"DrovinV2PowerAmp", keptStateCase<DrovinV2PowerAmp>(
                                 {[] { return std::make_unique<DrovinV2PowerAmp>(kBlock, kRate); },
                                  [](DrovinV2PowerAmp& amp, bool final, bool immediate) {
                                      amp.setMasterVolume(final ? 0.9f : 0.4f, immediate);
                                      amp.setBias(final ? 0.7f : 0.3f);
                                  },
                                  [](DrovinV2PowerAmp& amp, const std::vector<float>& in, std::vector<float>& out) {
                                      out = in;
                                      for (float& x : out) {
                                          x *= 4.0f;
                                      }
                                      amp.process(out.data());
                                  }})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

} // namespace
