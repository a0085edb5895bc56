// Control values a delay's setter refuses (a level whose gain is no finite number, an infinite
// attenuation, line input gain, feedback or pan, a NaN mix, a shelf corner that is no finite
// number, an interval without a finite pitch ratio): the delay keeps its setting and plays sample
// for sample as its twin that never saw the value. A wet level of -infinity dB is a gain of 0 and
// is taken: only the dry input is heard.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"

#include "delay/AutoSwellDelay/AutoSwellDelay.h"
#include "delay/DM2/DM2.h"
#include "delay/DelayFilter/BoilerPlateDelayFilter.h"
#include "delay/DelayFilter/BoilerPlateStereoFilter.h"
#include "delay/Ducking/BoilerPlateDucking.h"
#include "delay/DynamicDelay/DynamicDelay.h"
#include "delay/EchoMachine/EchoMachine.h"
#include "delay/HoldDelay/HoldDelay.h"
#include "delay/HoldDelay/HoldDelayStereo.h"
#include "delay/Mono/BoilerPlateMono.h"
#include "delay/MultiTap/BoilerPlateMultiTap.h"
#include "delay/PingPong/BoilerPlatePingPong.h"
#include "delay/Polyhedron/Polyhedron.h"
#include "delay/Reverse/AcdBoilerPlateReverse.h"
#include "delay/SpaceEcho/SpaceEchoStereo.h"
#include "delay/SpectralDelay/SpectralDelay.h"
#include "delay/Stereo/BoilerPlateStereo.h"
#include "delay/TapeLite/BoilerPlateTapeLite.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
// The input is 830 * 64 = 53120 samples, 53120 / 44100 = 1.2045 s. Keeping its length a whole
// number of blocks matters: the block loops below step by kBlock with no handling for a short last
// block, so the last one starts at 53056 and ends exactly at the end.
constexpr int kBlocks = 830; // 1.2 s: past every delay's first echoes at its start-up time
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// An int has no NaN or infinity, so the largest int stands in the interval cases as the value
// whose pitch ratio is not finite. Taken as semitones, 2147483647 / 12 is about 179 million
// octaves, and 2 to that power overflows float and double alike.
constexpr int kIntMax = std::numeric_limits<int>::max();

// Built on the first call and shared by every play after it, so the twin, the refused run and the
// dry-only comparison all work from identical samples. It is handed out as a const reference and
// has to stay unchanged for that to hold.
const std::vector<float>& input() {
    static const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(kBlocks * kBlock), 23u);
    return in;
}

// Both outputs of a delay with process(inL, inR, outL, outR), left then right.
template <typename Delay> std::vector<float> playStereo(Delay& delay) {
    // A bound reference, not a copy: the delay is given only the scratch buffers l and r, which
    // are filled again for each block, so whatever process does to them cannot reach the shared
    // input.
    const std::vector<float>& in = input();
    // One vector holds both channels: left in 0 .. 53119, right in 53120 .. 106239. A single index
    // loop in the tests then covers both.
    std::vector<float> out(2 * in.size());
    std::vector<float> l(kBlock), r(kBlock);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), kBlock, l.begin());
        // The right channel gets the same samples as the left. expectDryOnly relies on this when
        // it compares both halves of the output with the one input.
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), kBlock, r.begin());
        delay.process(l.data(), r.data(), &out[at], &out[in.size() + at]);
    }
    return out;
}

// Both outputs of a ping-pong delay, whose process takes the input as a range.
std::vector<float> playPingPong(BoilerPlatePingPong& delay) {
    const std::vector<float>& in = input();
    std::vector<float> out(2 * in.size());
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        // The end of the range is written as a pointer plus kBlock because in the last block at +
        // kBlock is 53120, the size of the vector, and in[53120] would index past its end. The
        // outputs are laid out as in playStereo, so the same comparisons apply.
        delay.process(&in[at], &in[at] + kBlock, &in[at], &out[at], &out[in.size() + at]);
    }
    return out;
}

// For delays whose process takes one sample and returns one. The result is as long as the input,
// 53120 samples, not twice that; the twin test copes with either length because it compares the
// two runs with each other.
template <typename Delay> std::vector<float> playMono(Delay& delay) {
    std::vector<float> out;
    for (float x : input()) {
        out.push_back(delay.process(x));
    }
    return out;
}

// One row of the twin test. play can be called again and again: it builds a new delay on each
// call, so no line contents or smoother state pass from one run to the next and the refused values
// are the only difference between the two runs.
struct Case {
    const char* name;
    // Builds the delay, gives it the refused values when asked to, plays it.
    std::function<std::vector<float>(bool refused)> play;
};

// Delay is named by the caller since it can't be deduced from the callables; the other three types
// are. make has to return something that converts to std::unique_ptr<Delay>, while refuse and play
// receive the delay itself by reference.
template <typename Delay, typename Make, typename Refuse, typename Play>
Case makeCase(const char* name, Make make, Refuse refuse, Play play) {
    // Captured by value because the closure outlives this call: it is stored in the Case and runs
    // only when the test calls play. Capturing by reference would leave it pointing at dead
    // parameters.
    return {name, [=](bool refused) {
                std::unique_ptr<Delay> delay = make();
                if (refused) {
                    refuse(*delay);
                }
                // The delay is destroyed as this returns, so only the output vector is left and no
                // two of the delays built here are alive at the same time.
                return play(*delay);
            }};
}

// The refused values for a level in dB, with both flags, after a level of -6 dB (-infinity dB, a
// wet gain of 0, is taken: see below).
template <typename Delay> auto refusedLevels(void (Delay::*setLevel)(float, bool)) {
    // The member pointer is captured by value and applied to whichever delay the case has just
    // built; nothing here is tied to one object.
    return [setLevel](Delay& delay) {
        // 1e9 is a finite level with a gain that is not: 10^(1e9 / 20) = 10^50000000, far above
        // the largest float of about 3.4e38. It therefore catches a setter that tests only the dB
        // value and not the gain made from it.
        for (float dB : {1e9f, kInf, kNan}) {
            (delay.*setLevel)(dB, true);
            (delay.*setLevel)(dB, false);
        }
    };
}

// Delay is deduced from the member pointer unless the caller names it. A pointer to an inherited
// member carries the type of the class that declares it, so for such a setter the class to build
// has to be named; otherwise the base would be built and its unique_ptr would not convert to the
// one makeCase wants.
template <typename Delay> auto atMinus6Db(void (Delay::*setLevel)(float, bool), float maxDelaySec) {
    return [setLevel, maxDelaySec] {
        // For delays constructed from block size, rate and a longest delay time. The level then
        // set, -6 dB, is a gain of about 0.501, clearly apart from both 0 and 1, so a setter that
        // fell back to silence or to full level would change the output.
        auto delay = std::make_unique<Delay>(kBlock, kRate, maxDelaySec);
        (delay.get()->*setLevel)(-6.0f, true);
        return delay;
    };
}

// The same for the dB setters that return the gain they set (the wrappers' dry and wet levels).
template <typename Delay> auto refusedLevels(float (Delay::*setLevel)(float, bool)) {
    // The return type inside the member pointer picks between this overload and the void one, so
    // callers write the same name for both kinds of setter. The gain the setter returns is
    // dropped; the case is judged by the sound alone.
    return [setLevel](Delay& delay) {
        for (float dB : {1e9f, kInf, kNan}) {
            (delay.*setLevel)(dB, true);
            (delay.*setLevel)(dB, false);
        }
    };
}

// Needed beside the void form because a member pointer's return type is part of its type and does
// not convert. The factory works as the other one does, with the returned gain ignored.
template <typename Delay> auto atMinus6Db(float (Delay::*setLevel)(float, bool), float maxDelaySec) {
    return [setLevel, maxDelaySec] {
        auto delay = std::make_unique<Delay>(kBlock, kRate, maxDelaySec);
        (delay.get()->*setLevel)(-6.0f, true);
        return delay;
    };
}

// Delay appears in no parameter, so callers have to name it, as in
// refusedAttenuation<BoilerPlateMono>(). The same goes for the two helpers that follow.
template <typename Delay> auto refusedAttenuation() {
    return [](Delay& delay) {
        // Both signs are tried, since a limit on one side only would let the other infinity
        // through.
        for (float gain : {kInf, -kInf}) {
            delay.setAttenuate(gain, true);
            delay.setAttenuate(gain, false);
        }
    };
}

template <typename Delay> auto refusedFeedback() {
    return [](Delay& delay) {
        for (float feedback : {kInf, -kInf}) {
            // The flagged call comes first and the unflagged one second, so both the immediate
            // path and the gliding path of the setter meet each value.
            delay.setFeedback(feedback, true);
            delay.setFeedback(feedback, false);
        }
    };
}

template <typename Delay> auto refusedInputGains() {
    return [](Delay& delay) {
        // NaN joins the infinities here. It compares false with every number, so a check written
        // as "below the minimum or above the maximum" does not stop it.
        for (float gain : {kNan, kInf, -kInf}) {
            delay.setInputGain(gain, true);
            delay.setInputGain(gain, false);
        }
    };
}

// Building the list constructs no delay: each row holds only a name and closures. To add a row,
// start the delay from a setting that is audible in the output, so that a change to it would show,
// and give refuse only values the setter has to leave without effect.
std::vector<Case> cases() {
    // A function template can't be passed as a deduced argument, so playStereo is wrapped in a
    // generic lambda that picks the instance from the delay it is given. playPingPong is an
    // ordinary function and is passed as it is.
    const auto stereo = [](auto& d) { return playStereo(d); };
    const auto mono = [](auto& d) { return playMono(d); };
    return {
        makeCase<BoilerPlateDelayFilter>("BoilerPlateDelayFilter level",
                                         atMinus6Db(&BoilerPlateDelayFilter::setLevel, 1.11f),
                                         refusedLevels(&BoilerPlateDelayFilter::setLevel), stereo),
        makeCase<BoilerPlateStereoFilter>(
            "BoilerPlateStereoFilter level",
            atMinus6Db<BoilerPlateStereoFilter>(&BoilerPlateStereoFilter::setLevel, 1.11f),
            refusedLevels<BoilerPlateStereoFilter>(&BoilerPlateStereoFilter::setLevel), stereo),
        makeCase<BoilerPlateDucking>("BoilerPlateDucking level", atMinus6Db(&BoilerPlateDucking::setLevel, 1.5f),
                                     refusedLevels(&BoilerPlateDucking::setLevel), stereo),
        makeCase<BoilerPlateTapeLite>(
            "BoilerPlateTapeLite wet level", atMinus6Db(&BoilerPlateTapeLite::setWetLvl, 1.5f),
            refusedLevels(&BoilerPlateTapeLite::setWetLvl), [](BoilerPlateTapeLite& d) { return playStereo(d); }),
        makeCase<BoilerPlateMultiTap>(
            "BoilerPlateMultiTap level",
            [] {
                // Constructed from block size and rate alone, whereas atMinus6Db also passes a
                // longest delay time, so this factory is written out by hand with the same -6 dB
                // start.
                auto delay = std::make_unique<BoilerPlateMultiTap>(kBlock, kRate);
                delay->setLevel(-6.0f, true);
                return delay;
            },
            refusedLevels(&BoilerPlateMultiTap::setLevel), [](BoilerPlateMultiTap& d) { return playStereo(d); }),
        makeCase<BoilerPlatePingPong>(
            "BoilerPlatePingPong wet level", atMinus6Db(&BoilerPlatePingPong::setWetLvl, 1.5f),
            refusedLevels(&BoilerPlatePingPong::setWetLvl),
            playPingPong),
        // The wrappers' own dry and wet dB setters, which no unit control reaches: the core's gain
        // smoother refuses a level whose gain is no finite number as the controls' setters do.
        makeCase<BoilerPlateMono>("BoilerPlateMono wet level", atMinus6Db(&BoilerPlateMono::setWetLevel, 2.0f),
                                  refusedLevels(&BoilerPlateMono::setWetLevel), stereo),
        makeCase<BoilerPlateMono>("BoilerPlateMono dry level", atMinus6Db(&BoilerPlateMono::setDryLevel, 2.0f),
                                  refusedLevels(&BoilerPlateMono::setDryLevel), stereo),
        makeCase<BoilerPlateStereo>("BoilerPlateStereo wet level", atMinus6Db(&BoilerPlateStereo::setWetLevel, 2.0f),
                                    refusedLevels(&BoilerPlateStereo::setWetLevel), stereo),
        makeCase<BoilerPlateStereo>("BoilerPlateStereo dry level", atMinus6Db(&BoilerPlateStereo::setDryLevel, 2.0f),
                                    refusedLevels(&BoilerPlateStereo::setDryLevel), stereo),
        makeCase<BoilerPlatePingPong>("BoilerPlatePingPong dry level",
                                      atMinus6Db(&BoilerPlatePingPong::setDryLevel, 1.5f),
                                      refusedLevels(&BoilerPlatePingPong::setDryLevel), playPingPong),
        makeCase<BoilerPlateTapeLite>("BoilerPlateTapeLite dry level",
                                      atMinus6Db(&BoilerPlateTapeLite::setDryLevel, 1.5f),
                                      refusedLevels(&BoilerPlateTapeLite::setDryLevel), stereo),
        // A line input gain that is no finite number, with both flags: it would stay in the gain's
        // smoother for good and the line would hold no number.
        makeCase<BoilerPlateMultiTap>(
            "BoilerPlateMultiTap input gain",
            [] {
                auto delay = std::make_unique<BoilerPlateMultiTap>(kBlock, kRate);
                delay->setLevel(-6.0f, true);
                // 0.5 is the setting under test, the value that has to survive the refused gains.
                // The wet level above it keeps the line's output audible, since the input gain
                // acts on what enters the line.
                delay->setInputGain(0.5f, true);
                return delay;
            },
            refusedInputGains<BoilerPlateMultiTap>(), [](BoilerPlateMultiTap& d) { return playStereo(d); }),
        makeCase<BoilerPlatePingPong>(
            "BoilerPlatePingPong input gain",
            [] {
                // The second pair of parentheses calls the factory at once: atMinus6Db returns a
                // closure, and here its delay is needed straight away to set the input gain on it.
                auto delay = atMinus6Db(&BoilerPlatePingPong::setWetLvl, 1.5f)();
                delay->setInputGain(0.5f, true);
                return delay;
            },
            refusedInputGains<BoilerPlatePingPong>(),
            playPingPong),
        // An infinite line input gain, with both flags: in the gain's smoother it would overflow
        // the line every block for good.
        makeCase<BoilerPlateMono>(
            "BoilerPlateMono attenuation",
            [] {
                auto d = std::make_unique<BoilerPlateMono>(kBlock, kRate);
                // 0.1 s is 4410 samples, so the first echo falls in the 69th block of 830 and most
                // of the run has echoes in it. With the mix at 0.5 they reach the output, where a
                // changed line gain would be heard.
                d->setDelayTime(0.1f, true);
                d->setAttenuate(0.5f, true);
                d->setMix(0.5f, true);
                return d;
            },
            refusedAttenuation<BoilerPlateMono>(), stereo),
        makeCase<BoilerPlateStereo>(
            "BoilerPlateStereo attenuation",
            [] {
                auto d = std::make_unique<BoilerPlateStereo>(kBlock, kRate);
                d->setDelayTimeLeft(0.1f, true);
                // The right time differs from the left, 6615 samples against 4410. As both
                // channels get the same input, this is what makes their echoes fall at different
                // places, so each half of the output checks its own line.
                d->setDelayTimeRight(0.15f, true);
                d->setAttenuate(0.5f, true);
                d->setMix(0.5f, true);
                return d;
            },
            refusedAttenuation<BoilerPlateStereo>(), stereo),
        makeCase<AcdBoilerPlateReverse>(
            "AcdBoilerPlateReverse attenuation",
            [] {
                auto d = std::make_unique<AcdBoilerPlateReverse>(kBlock, kRate);
                d->setAttenuate(0.5f, true);
                return d;
            },
            refusedAttenuation<AcdBoilerPlateReverse>(), stereo),
        // An infinite feedback, with both flags: in the feedback smoother it would run the line away
        // and have it cleared every block for good.
        makeCase<HoldDelay>(
            "HoldDelay feedback",
            [] {
                auto d = std::make_unique<HoldDelay>(kBlock, kRate);
                d->setDelayTime(0.1f, true);
                // At 0.1 s a pass, about twelve passes round the loop fit into the 1.2 s played,
                // so a feedback that had moved from 0.5 would have many repeats to show in.
                d->setFeedback(0.5f, true);
                d->setMix(0.5f, true);
                return d;
            },
            refusedFeedback<HoldDelay>(), stereo),
        makeCase<HoldDelayStereo>(
            "HoldDelayStereo feedback",
            [] {
                auto d = std::make_unique<HoldDelayStereo>(kBlock, kRate);
                d->setDelayTimeLeft(0.1f, true);
                d->setDelayTimeRight(0.15f, true);
                d->setFeedback(0.5f, true);
                d->setMix(0.5f, true);
                return d;
            },
            refusedFeedback<HoldDelayStereo>(), stereo),
        // A shelf corner that is no finite number: the shelves' states would be no number for good.
        makeCase<AutoSwellDelay>(
            "AutoSwellDelay shelf corners",
            [] {
                auto d = std::make_unique<AutoSwellDelay>(kBlock, kRate);
                d->setDelayTime(0.1f, true);
                d->setFeedback(0.5f, true);
                d->setMix(0.5f, true);
                d->setTone(0.2f);
                // 300 Hz and 3000 Hz are the corners that have to survive. They are given
                // explicitly so that the case does not rest on what the delay starts with.
                d->setLowShelfFreq(300.0f);
                d->setHighShelfFreq(3000.0f);
                return d;
            },
            [](AutoSwellDelay& d) {
                // These setters take no init flag, so one call for each value and shelf is enough.
                for (float hz : {kInf, -kInf, kNan}) {
                    d.setLowShelfFreq(hz);
                    d.setHighShelfFreq(hz);
                }
            },
            stereo),
        makeCase<DynamicDelay>(
            "DynamicDelay attenuation",
            [] {
                auto delay = std::make_unique<DynamicDelay>(kBlock, kRate);
                delay->setAttenuationDB(-30.0f);
                delay->setThreshold(0.5f);
                delay->setReleaseSeconds(0.2f);
                return delay;
            },
            [](DynamicDelay& d) {
                // Minus infinity is on this list though it is left out of the level lists: there
                // it means a wet gain of 0 and is taken, while this setter has to keep its -30 dB,
                // a gain of about 0.032.
                for (float dB : {-kInf, 1e9f, kInf, kNan}) {
                    d.setAttenuationDB(dB);
                }
            },
            stereo),
        makeCase<DM2>(
            "DM2 mix",
            [] {
                auto d = std::make_unique<DM2>(kBlock, kRate);
                d->setMix(0.5f, true);
                return d;
            },
            [](DM2& d) {
                // NaN is tried with the flag and then without it. Both calls have to leave the mix
                // at 0.5, because a NaN in the mix would turn every output sample into NaN.
                d.setMix(kNan, true);
                d.setMix(kNan, false);
            },
            mono),
        makeCase<EchoMachine>(
            "EchoMachine mix",
            [] {
                auto d = std::make_unique<EchoMachine>(kBlock, kRate);
                d->setMix(0.5f, true);
                return d;
            },
            [](EchoMachine& d) {
                d.setMix(kNan, true);
                d.setMix(kNan, false);
            },
            mono),
        makeCase<SpaceEchoStereo>(
            "SpaceEchoStereo head pans",
            [] {
                auto d = std::make_unique<SpaceEchoStereo>(kBlock, kRate);
                d->setMode(3);
                d->setDelayTime(0.1f, true);
                d->setRecordLevel(0.8f, true);
                d->setMix(1.0f, true);
                d->setSustain(0.3f, true);
                // Each head gets its own pan, 0.2, 0.5 and 0.9, so a change to one of them can't
                // be hidden by another head standing at the same place.
                d->setPanHead1(0.2f, true);
                d->setPanHead2(0.5f, true);
                d->setPanHead3(0.9f, true);
                return d;
            },
            [](SpaceEchoStereo& d) {
                // Two values by two flags by three heads make twelve refused calls, and after all
                // of them the three pans above still have to stand.
                for (float x : {kInf, -kInf}) {
                    for (bool immediate : {true, false}) {
                        d.setPanHead1(x, immediate);
                        d.setPanHead2(x, immediate);
                        d.setPanHead3(x, immediate);
                    }
                }
            },
            [](SpaceEchoStereo& delay) {
                const std::vector<float>& in = input();
                std::vector<float> out(2 * in.size());
                for (std::size_t at = 0; at < in.size(); at += kBlock) {
                    // This process takes one input and writes two outputs, so playStereo, which
                    // passes two inputs, does not fit. The outputs are placed one after the other
                    // in the same way.
                    delay.process(&in[at], &out[at], &out[in.size() + at]);
                }
                return out;
            }),
        makeCase<Polyhedron>(
            "Polyhedron voices",
            [] {
                auto d = std::make_unique<Polyhedron>(kBlock, kRate);
                d->setBlend(1.0f, true);
                d->setAttack(0.0f);
                d->setLoFi(0.0f);
                d->setStereo(0.5f, true);
                d->setDelayTimeLeft(0.1f, true);
                d->setDelayTimeRight(0.1f, true);
                d->setFeedback(0.5f, true);
                // The voices start at two different intervals, one up and one down, so the output
                // depends on each of them and a change to either would show.
                d->setVoice1(7);
                d->setVoice2(-5);
                return d;
            },
            [](Polyhedron& d) {
                d.setVoice1(kIntMax);
                d.setVoice2(kIntMax);
            },
            stereo),
        makeCase<SpectralDelay>(
            "SpectralDelay pitch",
            [] {
                auto d = std::make_unique<SpectralDelay>(kBlock, kRate);
                // A shift other than 0 is set first, so a setter that answered the refused value
                // by going back to no shift would be told apart from one that keeps its setting.
                d->setPitch(5);
                return d;
            },
            [](SpectralDelay& d) { d.setPitch(kIntMax); }, stereo),
    };
}

TEST(RefusedControls, ADelayKeepsItsSettingAndPlaysAsItsTwinThatNeverSawTheValue) {
    for (const Case& c : cases()) {
        const std::vector<float> twin = c.play(false);
        const std::vector<float> refused = c.play(true);
        // Checked before the loop because the loop runs over the twin's length and indexes both
        // vectors.
        ASSERT_EQ(refused.size(), twin.size()) << c.name;
        float loudest = 0.0f;
        for (std::size_t i = 0; i < twin.size(); ++i) {
            // Exact equality is meant: both runs do the same arithmetic on the same input, so a
            // refused value that leaves no trace gives identical floats. NaN is not equal to
            // itself, so a NaN in either output fails here too. A failed ASSERT ends the whole
            // test, and the cases after it are not run.
            ASSERT_EQ(refused[i], twin[i]) << c.name << " sample " << i;
            loudest = std::fmax(loudest, std::fabs(twin[i]));
        }
        // Two silent outputs would also be equal, so this guards against a case that passes
        // without testing anything. It is an EXPECT, so the remaining cases still run.
        EXPECT_GT(loudest, 0.01f) << c.name << " plays nothing";
    }
}

// A wet level of -infinity dB after -6 dB: with the flag the wet gain is 0 at once and both outputs
// are the dry input (at its 0 dB) sample for sample; the echoes the -6 dB would give are gone.
template <typename Delay, typename SetLevel, typename Play>
void expectDryOnly(const char* name, std::unique_ptr<Delay> delay, SetLevel setLevel, Play play) {
    ((*delay).*setLevel)(-6.0f, true);
    ((*delay).*setLevel)(-kInf, true);
    // No twin is needed here, as the expected output is known: the input itself. The delay was
    // passed in by value, so this function owns it and it is destroyed on return.
    const std::vector<float> out = play(*delay);
    const std::vector<float>& in = input();
    // A failed ASSERT leaves only this helper, not the test that called it, so the other delays
    // are still checked.
    ASSERT_EQ(out.size(), 2 * in.size()) << name;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The modulo folds the right half back onto the input: i = 53120 compares the first right
        // sample with in[0]. Equality without tolerance requires a dry gain of exactly 1 and
        // nothing at all added from the line.
        ASSERT_EQ(out[i], in[i % in.size()]) << name << " sample " << i;
    }
}

TEST(RefusedControls, AWetLevelOfMinusInfinityDbLeavesTheDryInputAlone) {
    const auto stereo = [](auto& d) { return playStereo(d); };
    expectDryOnly("BoilerPlateDelayFilter", std::make_unique<BoilerPlateDelayFilter>(kBlock, kRate, 1.11f),
                  &BoilerPlateDelayFilter::setLevel, stereo);
    expectDryOnly("BoilerPlateStereoFilter", std::make_unique<BoilerPlateStereoFilter>(kBlock, kRate, 1.11f),
                  &BoilerPlateStereoFilter::setLevel, stereo);
    expectDryOnly("BoilerPlateDucking", std::make_unique<BoilerPlateDucking>(kBlock, kRate, 1.5f),
                  &BoilerPlateDucking::setLevel, stereo);
    expectDryOnly("BoilerPlateTapeLite", std::make_unique<BoilerPlateTapeLite>(kBlock, kRate, 1.5f),
                  &BoilerPlateTapeLite::setWetLvl, stereo);
    // The member pointer has its own template parameter in expectDryOnly, so setters returning
    // void or the gain, and ones inherited from a base, can all be passed without overloads.
    expectDryOnly("BoilerPlateMultiTap", std::make_unique<BoilerPlateMultiTap>(kBlock, kRate),
                  &BoilerPlateMultiTap::setLevel, stereo);
    expectDryOnly("BoilerPlatePingPong", std::make_unique<BoilerPlatePingPong>(kBlock, kRate, 1.5f),
                  &BoilerPlatePingPong::setWetLvl, [](BoilerPlatePingPong& delay) {
                      const std::vector<float>& in = input();
                      std::vector<float> out(2 * in.size());
                      // The block walk is the one in playPingPong, with both outputs laid end to
                      // end so that the modulo in expectDryOnly finds the second channel.
                      for (std::size_t at = 0; at < in.size(); at += kBlock) {
                          delay.process(&in[at], &in[at] + kBlock, &in[at], &out[at], &out[in.size() + at]);
                      }
                      return out;
                  });
}

} // namespace
