// An interval whose pitch ratio 2^(n/12) is not a finite float (INT_MAX semitones): the pitch
// engine keeps its interval and plays sample for sample as its twin that never saw the value.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "pitch/DeepFreeze/DeepFreeze.h"
#include "pitch/PolyChord/PolyChord.h"
#include "pitch/PolyPitchShifter/PolyPitchShifter.h"

namespace {

// Each case builds its own engine, feeds it a fixed two-tone signal and returns every output
// sample. The test runs a case twice, without and with the out-of-range setter calls halfway, and
// compares the runs for exact equality. The runs share no engine, so deterministic engines can
// differ only through those calls.
constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSamples = 16384;
constexpr int kIntMax = std::numeric_limits<int>::max();

// Depends on n alone, so both runs hear identical input; the peak stays within 0.3 + 0.2 = 0.5.
float chordSample(int n) {
    const double t = static_cast<double>(n) / kRate;
    return static_cast<float>(0.3 * std::sin(2.0 * M_PI * 196.0 * t) + 0.2 * std::sin(2.0 * M_PI * 247.0 * t));
}

// Plays the engine, calling refuse(engine) halfway when asked to.
template <typename Engine> std::vector<float> play(Engine& engine, bool refused, const std::function<void()>& refuse) {
    std::vector<float> out;
    for (int n = 0; n < kSamples; ++n) {
        // The call lands before sample 8192, which is 128 whole blocks of 64; samples 0 to 8191
        // are therefore played before it, and only later ones can show its effect.
        if (n == kSamples / 2 && refused) {
            refuse();
        }
        out.push_back(engine.process(chordSample(n)));
    }
    return out;
}

TEST(RefusedIntervals, APitchEngineKeepsItsIntervalAndPlaysAsItsTwinThatNeverSawTheValue) {
    struct Case {
        const char* name;
        std::function<std::vector<float>(bool)> play;
    };
    const Case cases[] = {
        {"PolyPitchShifter coarse shift",
         [](bool refused) {
             PolyPitchShifter shifter(kBlock, kRate, 8000.0f);
             shifter.setPitchShiftCoarse(5);
             return play(shifter, refused, [&] { shifter.setPitchShiftCoarse(kIntMax); });
         }},
        {"PolyChord voices",
         [](bool refused) {
             PolyChord chord(kBlock, kRate);
             chord.setBlend(1.0f, true);
             chord.setAttack(0.0f);
             chord.setLoFi(0.0f);
             chord.setVoice1(4);
             chord.setVoice2(7);
             chord.setVoice3(-12);
             return play(chord, refused, [&] {
                 chord.setVoice1(kIntMax);
                 chord.setVoice2(kIntMax);
                 chord.setVoice3(kIntMax);
             });
         }},
        {"DeepFreeze pitch",
         [](bool refused) {
             DeepFreeze freeze(kBlock, kRate, 8.0f);
             freeze.setFreezeMode(0);
             freeze.setFreezePitch(3);
             freeze.setFreeze(0);
             std::vector<float> out;
             for (int n = 0; n < kSamples / 4; ++n) {
                 out.push_back(freeze.process(chordSample(n)));
             }
             freeze.setFreeze(1); // captures the note and holds it
             // play() counts from 0 again, so the input restarts its phase here. After the 4096
             // samples above, the refused pitch arrives at index 4096 + 8192 = 12288 of 20480 in
             // the returned output.
             const std::vector<float> held = play(freeze, refused, [&] { freeze.setFreezePitch(kIntMax); });
             out.insert(out.end(), held.begin(), held.end());
             return out;
         }},
    };
    for (const Case& c : cases) {
        const std::vector<float> twin = c.play(false);
        const std::vector<float> refused = c.play(true);
        float loudest = 0.0f;
        for (std::size_t i = 0; i < twin.size(); ++i) {
            // Exact comparison also fails on NaN, which never equals itself. ASSERT ends the whole
            // test at the first mismatch, leaving later cases unplayed.
            ASSERT_EQ(refused[i], twin[i]) << c.name << " sample " << i;
            loudest = std::fmax(loudest, std::fabs(twin[i]));
        }
        // Two silent runs would match sample for sample, so the twin must also be heard.
        EXPECT_GT(loudest, 0.01f) << c.name << " plays nothing";
    }
}

} // namespace
