#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "pitch/Freqout/Freqout.h"
#include "pitch/Freqout/FreqoutLFO.h"
#include "pitch/Freqout/FreqoutNoteDetector.h"
#include "pitch/Freqout/FreqoutPitchTracker.h"
#include "pitch/Freqout/FrequencyDomainDataClass.h"
#include "pitch/Freqout/FreqoutLFO.h"

static_assert(std::is_same_v<decltype(&Freqout::setFeedbackType), void (Freqout::*)(int)>);
static_assert(std::is_same_v<decltype(&Freqout::setOnset), void (Freqout::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Freqout::setLevel), void (Freqout::*)(float, bool)>);
// The ring's cursors refer to the generator's own ring, so a generator is neither copied nor
// moved: a moved one would go on writing and reading the ring it was moved from.
static_assert(!std::is_copy_constructible_v<Freqout> && !std::is_move_constructible_v<Freqout> &&
              !std::is_copy_assignable_v<Freqout> && !std::is_move_assignable_v<Freqout>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&FreqoutLFO::setLevel), void (FreqoutLFO::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FreqoutLFO::setOnset), void (FreqoutLFO::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&FreqoutNoteDetector::setOnset), void (FreqoutNoteDetector::*)(float)>);

// The generator holds its analyser as a FreqoutAnalyzer and its note tracker as a FreqoutNoteTracker,
// the pitch analysis and the note decision under the generator's names for them.
static_assert(std::is_same_v<decltype(&Freqout::getAnalyzer), const FreqoutAnalyzer& (Freqout::*)() const>);
static_assert(std::is_same_v<decltype(&Freqout::getNoteTracker), const FreqoutNoteTracker& (Freqout::*)() const>);
static_assert(std::is_base_of_v<FreqoutPitchTracker, FreqoutAnalyzer> &&
              std::is_constructible_v<FreqoutAnalyzer, int, int, float>);
static_assert(std::is_base_of_v<FreqoutNoteDetector, FreqoutNoteTracker> &&
              std::is_constructible_v<FreqoutNoteTracker, float, float>);

// The harmonic selector's block step (the direction handed back by reference) and its display read.
static_assert(std::is_same_v<decltype(&FreqoutHarmonicSelector::select),
                             float (FreqoutHarmonicSelector::*)(int, float, float, bool, float&)>);
static_assert(std::is_same_v<decltype(&FreqoutHarmonicSelector::getMultiplier),
                             float (FreqoutHarmonicSelector::*)() const>);
static_assert(std::is_constructible_v<FreqoutHarmonicSelector, float>);

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.141592653589793;

// Tells whether the generator analysed a frame since last asked: every analysis windows a new
// frame into its analyser's time buffer, so the buffer then holds other values (the inputs of the
// tests that use this never repeat a frame).
class AnalysisWatch {
public:
    explicit AnalysisWatch(const Freqout& generator)
        : frame_(generator.getAnalyzer().getFrame()), last_(static_cast<std::size_t>(frame_.preparedLength), 0.0f) {}

    bool analysedSinceAsked() {
        const float* now = frame_.timeFrame.get();
        if (std::equal(last_.begin(), last_.end(), now)) {
            return false;
        }
        std::copy(now, now + last_.size(), last_.begin());
        return true;
    }

private:
    const FrequencyDomainDataClass& frame_;
    std::vector<float> last_;
};

TEST(FftWindow, NamedCosineWindowsAndTheRectangle) {
    struct Case {
        const char* name;
        float gain;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"hanning", 1.0f, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
        {"hamming", 1.0f, {0.08f, 0.54f, 1.0f, 0.54f, 0.08f}},
        {"hanning", 3.0f, {0.0f, 1.5f, 3.0f, 1.5f, 0.0f}}, // the gain scales the cosine windows too
        {"hamming", 0.5f, {0.04f, 0.27f, 0.5f, 0.27f, 0.04f}},
        {"", 2.0f, {2.0f, 2.0f, 2.0f, 2.0f, 2.0f}},
        {"Hanning", 1.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, // the names are exact
    };
    for (const Case& c : cases) {
        const FftWindow window(c.name, 5, c.gain);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(window.coefficients[i], c.expected[i], 1e-6f) << c.name << " " << i;
        }
    }
    // 2π taken in single precision leaves the Hann window's last coefficient at about 7.7e-15.
    EXPECT_NEAR(FftWindow("hanning", 5, 1.0f).coefficients[4], 7.7e-15f, 5e-17f);
}

// The cosine windows bit for bit: each coefficient worked in double, with 2π as the float
// 6.2831854820251465 and i / (N - 1) a double division, then rounded once to float. A window worked
// in float, or with the true 2π, is a unit of the last place off at many coefficients.
TEST(FftWindow, TheCosineWindowsAreTheirDoubleFormulaRoundedOnce) {
    const struct {
        const char* name;
        int length;
        float gain;
    } rows[] = {{"hanning", 2048, 1.0f}, {"hanning", 7, 0.8f}, {"hamming", 2048, 1.0f}, {"hamming", 7, 0.8f}};
    for (const auto& row : rows) {
        const FftWindow window(row.name, row.length, row.gain);
        const bool hann = std::string(row.name) == "hanning";
        for (int i = 0; i < row.length; ++i) {
            const double c = std::cos(6.2831854820251465 * (static_cast<double>(i) / (row.length - 1.0)));
            const double want = hann ? (1.0 - c) * (static_cast<double>(row.gain) * 0.5)
                                     : (0.54 - 0.46 * c) * static_cast<double>(row.gain);
            ASSERT_EQ(window.coefficients[static_cast<std::size_t>(i)], static_cast<float>(want))
                << row.name << " " << row.length << " " << i;
        }
    }
}

// A 2048-point frame as built: 1/N as the float of its double, both flags clear, the window's
// coefficients copied, the peak finder with nothing found (its bins and threshold are held by the
// peak search below), and the peak lists, magnitudes, frame and spectra all zero.
TEST(FrequencyDomainDataClass, AFrameAsBuilt) {
    const FrequencyDomainDataClass frame(2048, kRate);
    EXPECT_EQ(frame.fftSize, 2048);
    EXPECT_EQ(frame.sampleRate, kRate);
    EXPECT_EQ(frame.inverseSize, static_cast<float>(1.0 / 2048.0));
    EXPECT_FALSE(frame.computing);
    EXPECT_FALSE(frame.spectrumReady);
    EXPECT_EQ(frame.windowCoefficients, FftWindow("hanning", 2048, 1.0f).coefficients);
    EXPECT_EQ(frame.window.length, 2048);
    EXPECT_EQ(frame.window.gain, 1.0f);
    EXPECT_EQ(frame.peakFinder.getFound(), 0);
    EXPECT_EQ(frame.peakBins, std::vector<std::int32_t>(1024, 0));
    EXPECT_EQ(frame.peakMagnitudes, std::vector<float>(1024, 0.0f));
    EXPECT_EQ(frame.magnitudes, std::vector<float>(1024, 0.0f));
    for (int i = 0; i < 2048; ++i) {
        ASSERT_EQ(frame.timeFrame[static_cast<std::size_t>(i)], 0.0f) << i;
    }
    for (int k = 0; k < 1024; ++k) {
        ASSERT_EQ(frame.spectrum[static_cast<std::size_t>(k)], std::complex<float>()) << k;
        ASSERT_EQ(frame.previousSpectrum[static_cast<std::size_t>(k)], std::complex<float>()) << k;
    }
}

// The two spectra are N / 2 complex values each (element 0 DC and Nyquist, element k bin k), not
// N loose floats.
static_assert(std::is_same_v<decltype(FrequencyDomainDataClass::spectrum)::element_type, std::complex<float>>);
static_assert(std::is_same_v<decltype(FrequencyDomainDataClass::previousSpectrum)::element_type, std::complex<float>>);

TEST(FrequencyDomainDataClass, TheTransformTakesMultiplesOf32WithFactors2To5) {
    struct Case {
        int length;
        bool accepted;
    };
    const Case cases[] = {{16, false},  {2048, true}, {8192, true}, {96, true},   {160, true},
                          {224, false}, {48, false},  {0, false},   {-64, false}, {1920, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Fft::isSmallPrimeLength(c.length), c.accepted) << c.length;
        if (c.length > 0) {
            const FrequencyDomainDataClass frame(c.length, kRate);
            EXPECT_EQ(frame.preparedLength, c.accepted ? c.length : 0) << c.length;
            // A rejected length leaves all three transform buffers empty; an accepted one gives each
            // of them 64-byte alignment.
            const void* buffers[] = {frame.timeFrame.get(), frame.spectrum.get(), frame.previousSpectrum.get()};
            for (const void* buffer : buffers) {
                EXPECT_EQ(buffer == nullptr, !c.accepted) << c.length;
                if (c.accepted) {
                    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer) % 64u, 0u) << c.length;
                }
            }
        }
    }
}

TEST(FreqoutNoteDetector, AStablePitchStartsANoteOnItsSeventeenthFrame) {
    FreqoutNoteDetector detector(0.5f, kRate);
    bool active = false;
    float direction = 0.0f;
    float frequency = 0.0f;
    bool use = false;
    for (int frame = 1; frame <= 17; ++frame) {
        frequency = -7.0f; // a voting frame hands out no frequency and leaves the caller's alone
        detector.process(220.0f, 0.002f, active, direction, frequency, use);
        EXPECT_EQ(active, frame == 17) << frame; // the first frame is judged against 100 Hz
        EXPECT_FALSE(use) << frame;
        EXPECT_EQ(frequency, -7.0f) << frame;
    }
    EXPECT_EQ(detector.getStateCode(), 1.0f);
    EXPECT_EQ(direction, 1.0f);

    // Inside the window the note follows the pitch (state 2); one frame out of the window keeps
    // the note and its frequency (state 4); back inside resets the count.
    detector.process(220.0f, 0.002f, active, direction, frequency, use);
    EXPECT_EQ(detector.getStateCode(), 2.0f);
    EXPECT_TRUE(use);
    EXPECT_EQ(frequency, 220.0f);
    detector.process(300.0f, 0.002f, active, direction, frequency, use);
    EXPECT_TRUE(active);
    EXPECT_EQ(detector.getStateCode(), 4.0f);
    EXPECT_EQ(frequency, 220.0f);
    detector.process(220.0f, 0.002f, active, direction, frequency, use);
    EXPECT_EQ(detector.getStateCode(), 2.0f);
    detector.process(60.0f, 0.002f, active, direction, frequency, use); // below 79 Hz, out of the window
    detector.process(220.0f, 0.002f, active, direction, frequency, use);
    EXPECT_TRUE(active);
    detector.process(300.0f, 0.002f, active, direction, frequency, use);
    detector.process(300.0f, 0.002f, active, direction, frequency, use);
    EXPECT_FALSE(active);
    EXPECT_EQ(detector.getStateCode(), 5.0f);
    EXPECT_EQ(direction, -1.0f);
    EXPECT_TRUE(use);
    EXPECT_EQ(frequency, 220.0f);
}

TEST(FreqoutNoteDetector, AFadedNoteHoldsItsFrequencyForTheHoldFrames) {
    struct OnsetCase {
        float sampleRate;
        float onset;
        int expectedHoldFrames;
    };
    // Built, before any onset, the detector holds a released note's frequency for 28 frames.
    EXPECT_EQ(FreqoutNoteDetector(0.5f, kRate).getHoldFrames(), 28);
    // 5 plus the whole 512-sample hops in the fall time 0.41 onset + 0.09 s at the detector's own
    // rate, the fraction dropped: at 48 kHz 8.44, 31.5 and 46.88 hops, at 96 kHz 16.88, 63.0 and 93.75.
    const OnsetCase onsets[] = {{kRate, 0.0f, 12},   {kRate, 0.6f, 33},   {kRate, 1.0f, 48},
                                {48000.0f, 0.0f, 13}, {48000.0f, 0.6f, 36}, {48000.0f, 1.0f, 51},
                                {96000.0f, 0.0f, 21}, {96000.0f, 0.6f, 68}, {96000.0f, 1.0f, 98}};
    for (const OnsetCase& c : onsets) {
        FreqoutNoteDetector detector(0.5f, c.sampleRate);
        detector.setOnset(c.onset);
        EXPECT_EQ(detector.getHoldFrames(), c.expectedHoldFrames) << c.sampleRate << " " << c.onset;
    }
    // The generator's own detector: half a semitone wide, built at onset 0.6 (33 frames) at the
    // generator's sample rate, and every later onset reaches it.
    Freqout freqout(64, kRate);
    EXPECT_EQ(freqout.getNoteTracker().getToleranceSemitones(), 0.5f);
    EXPECT_EQ(freqout.getNoteTracker().getHoldFrames(), 33);
    freqout.setOnset(1.0f, false);
    EXPECT_EQ(freqout.getNoteTracker().getHoldFrames(), 48);
    EXPECT_EQ(Freqout(64, 48000.0f).getNoteTracker().getHoldFrames(), 36);
    FreqoutNoteDetector detector(0.5f, kRate);
    detector.setOnset(0.0f);
    bool active = false;
    float direction = 0.0f;
    float frequency = 0.0f;
    bool use = false;
    for (int frame = 0; frame < 17; ++frame) {
        detector.process(220.0f, 0.002f, active, direction, frequency, use);
    }
    ASSERT_TRUE(active);
    detector.process(220.0f, 0.0001f, active, direction, frequency, use);
    EXPECT_FALSE(active);
    EXPECT_EQ(direction, -1.0f);
    EXPECT_EQ(detector.getStateCode(), 2.0f);
    for (int frame = 0; frame < 12; ++frame) {
        frequency = 0.0f;
        detector.process(500.0f, 0.0f, active, direction, frequency, use);
        EXPECT_TRUE(use) << frame;
        EXPECT_EQ(frequency, 220.0f) << frame;
        EXPECT_EQ(detector.getStateCode(), 2.0f) << "a hold keeps the last state, frame " << frame;
    }
    detector.process(500.0f, 0.0f, active, direction, frequency, use);
    EXPECT_FALSE(use);
}

TEST(FreqoutHarmonicSelector, FixedMultiplesAndTheNoteSequences) {
    float direction = 1.0f;
    EXPECT_EQ(FreqoutHarmonicSelector(kRate).getMultiplier(), 1.0f); // as built
    for (const auto& [type, expected] : {std::pair<int, float>{0, 220.0f},
                                         {1, 440.0f},
                                         {2, 880.0f},
                                         {3, 1320.0f},
                                         {4, 2200.0f},
                                         {9, 440.0f},
                                         {-1, 440.0f}}) {
        FreqoutHarmonicSelector selector(kRate);
        EXPECT_EQ(selector.select(type, 440.0f, 0.01f, false, direction), expected) << type;
        EXPECT_EQ(selector.getMultiplier(), expected / 440.0f) << type; // the multiple the display reads
    }

    // "high": before any note the multiple is 1; a loud first note picks strong 5 and weak 1.
    FreqoutHarmonicSelector high(kRate);
    EXPECT_EQ(high.select(6, 200.0f, 0.03f, false, direction), 200.0f);
    EXPECT_EQ(high.select(6, 200.0f, 0.03f, true, direction), 1000.0f);
    EXPECT_EQ(high.select(6, 200.0f, 0.01f, true, direction), 1000.0f);
    EXPECT_EQ(high.select(6, 200.0f, 0.003f, true, direction), 200.0f);
    // A quiet first note gets no weaker alternative.
    FreqoutHarmonicSelector quiet(kRate);
    EXPECT_EQ(quiet.select(6, 200.0f, 0.01f, true, direction), 1000.0f);
    EXPECT_EQ(quiet.select(6, 200.0f, 0.003f, true, direction), 1000.0f);

    // "low", first note loud: strong 2 (x2), weak 1 (x1); in the hand-over band the envelope is
    // sent down.
    FreqoutHarmonicSelector low(kRate);
    low.select(5, 200.0f, 0.03f, true, direction);
    direction = 1.0f;
    EXPECT_EQ(low.select(5, 200.0f, 0.0045f, true, direction), 400.0f);
    EXPECT_EQ(direction, -1.0f);

    // The 21st note starts the sequence again.
    FreqoutHarmonicSelector cycle(kRate);
    std::vector<float> first;
    for (int note = 0; note < 21; ++note) {
        cycle.select(6, 100.0f, 0.03f, false, direction);
        first.push_back(cycle.select(6, 100.0f, 0.03f, true, direction));
    }
    EXPECT_EQ(first[20], first[0]);
}

// Each sequence walks its twenty entries, one a note, strong and weak, and starts again at the
// first; a note under a fixed type moves no sequence, which resumes where it left off.
TEST(FreqoutHarmonicSelector, EverySequenceEntryInTurnAndAResumedSequence) {
    const float multiples[5] = {0.5f, 1.0f, 2.0f, 3.0f, 5.0f};
    const struct {
        int type;
        int strong[20];
        int weak[20];
    } sequences[] = {
        {5, {2, 1, 2, 1, 1, 3, 2, 2, 3, 1, 2, 2, 3, 3, 1, 2, 2, 2, 2, 3}, {1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2}},
        {6, {4, 2, 3, 2, 4, 2, 2, 2, 3, 2, 2, 3, 3, 3, 4, 2, 3, 3, 2, 3}, {1, 1, 3, 1, 3, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1}},
    };
    float direction = 0.0f;
    for (const auto& sequence : sequences) {
        FreqoutHarmonicSelector selector(kRate);
        for (int note = 0; note < 41; ++note) {
            selector.select(sequence.type, 100.0f, 0.03f, false, direction);
            selector.select(sequence.type, 100.0f, 0.03f, true, direction); // a loud onset
            const int entry = note % 20;
            EXPECT_EQ(selector.select(sequence.type, 100.0f, 0.01f, true, direction),
                      100.0f * multiples[sequence.strong[entry]])
                << sequence.type << " note " << note;
            EXPECT_EQ(selector.select(sequence.type, 100.0f, 0.003f, true, direction),
                      100.0f * multiples[sequence.weak[entry]])
                << sequence.type << " note " << note;
        }
    }

    // "high": the first note picks entry 0 (x5); a note under type 2 sounds x2 and moves nothing;
    // back on "high" the held note keeps x5 and the next note takes entry 1 (x2), not entry 2 (x3).
    FreqoutHarmonicSelector resumed(kRate);
    resumed.select(6, 100.0f, 0.03f, true, direction);
    resumed.select(2, 100.0f, 0.03f, false, direction);
    EXPECT_EQ(resumed.select(2, 100.0f, 0.03f, true, direction), 200.0f);
    EXPECT_EQ(resumed.select(6, 100.0f, 0.03f, true, direction), 500.0f);
    resumed.select(6, 100.0f, 0.03f, false, direction);
    EXPECT_EQ(resumed.select(6, 100.0f, 0.03f, true, direction), 200.0f);
}

// The envelope is sent down only inside the hand-over band (0.004, 0.005], only while the two
// multiples differ and only from a rising direction; the multiple itself changes at 0.004.
TEST(FreqoutHarmonicSelector, TheHandOverBandSendsTheEnvelopeDown) {
    const struct {
        float onset;     // the first note's magnitude: 0.03 gives "low" strong 2 (x2), weak 1 (x1)
        float magnitude; // a quiet onset (0.01) gives both x2
        float direction;
        float directionAfter;
        float frequency;
    } cases[] = {
        {0.03f, 0.0045f, 1.0f, -1.0f, 400.0f}, {0.03f, 0.005f, 1.0f, -1.0f, 400.0f},
        {0.03f, 0.0051f, 1.0f, 1.0f, 400.0f},  {0.03f, 0.0035f, 1.0f, 1.0f, 200.0f},
        {0.03f, 0.0045f, 0.0f, 0.0f, 400.0f},  {0.03f, 0.0045f, -0.5f, -0.5f, 400.0f},
        {0.01f, 0.0045f, 1.0f, 1.0f, 400.0f},  {0.01f, 0.0035f, 1.0f, 1.0f, 400.0f},
    };
    for (const auto& c : cases) {
        FreqoutHarmonicSelector selector(kRate);
        float direction = 0.0f;
        selector.select(5, 200.0f, c.onset, true, direction);
        direction = c.direction;
        EXPECT_EQ(selector.select(5, 200.0f, c.magnitude, true, direction), c.frequency)
            << c.onset << " " << c.magnitude << " " << c.direction;
        EXPECT_EQ(direction, c.directionAfter) << c.onset << " " << c.magnitude << " " << c.direction;
    }
}

TEST(FreqoutLFO, TheSwellCurveAndASilentToneWithoutANote) {
    struct Case {
        float x, expected;
    };
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.5f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}, Case{-1.5f, 0.0f}}) {
        EXPECT_FLOAT_EQ(FreqoutLFO::shape(c.x), c.expected) << c.x;
    }
    // Between its ends the curve is 0.5 (1 + tanh(2x / (1 - x^2))): the fraction and the tangent
    // in float, the halving in double.
    for (float x : {-0.99f, -0.7f, -0.3f, -0.05f, 0.05f, 0.3f, 0.5f, 0.7f, 0.99f}) {
        const float t = std::tanh(2.0f * x / (1.0f - x * x));
        EXPECT_EQ(FreqoutLFO::shape(x), static_cast<float>(0.5 * (1.0 + static_cast<double>(t)))) << x;
        EXPECT_NEAR(FreqoutLFO::shape(x), 0.5 * (1.0 + std::tanh(2.0 * x / (1.0 - double(x) * x))), 2e-7) << x;
    }
    FreqoutLFO voice(64, 512, kRate);
    voice.setLevel(1.0f, true);
    voice.setOnset(0.0f, true);
    std::vector<float> out(64);
    // Only a direction above 0 is a rising swell: 0 falls (stays silent) as a negative one does.
    for (int b = 0; b < 100; ++b) {
        voice.process(440.0f, b < 50 ? -1.0f : 0.0f, out.data());
        for (float v : out) {
            ASSERT_EQ(v, 0.0f) << "block " << b;
        }
    }
    // Direction up at the fastest onset: after 0.09 s the tone sounds at full level (0.5).
    float peak = 0.0f;
    for (int b = 0; b < 200; ++b) {
        voice.process(440.0f, 1.0f, out.data());
        for (float v : out) {
            peak = b > 100 ? std::max(peak, std::fabs(v)) : peak;
        }
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);

    // A level past 1 plays as 1 and one below 0 as 0 (silence), an onset past 1 as 1 and one below
    // 0 as 0, sample for sample.
    const auto play = [&out](float level, float onset, bool thenNotANumber = false) {
        FreqoutLFO tone(64, 512, kRate);
        tone.setLevel(level, true);
        tone.setOnset(onset, true);
        if (thenNotANumber) {
            tone.setLevel(std::numeric_limits<float>::quiet_NaN(), true);
            tone.setOnset(std::numeric_limits<float>::quiet_NaN(), false);
        }
        std::vector<float> all;
        for (int b = 0; b < 300; ++b) {
            tone.process(440.0f, b < 250 ? 1.0f : -1.0f, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    EXPECT_EQ(play(1.2f, 0.0f), play(1.0f, 0.0f));
    EXPECT_EQ(play(-0.2f, 0.0f), std::vector<float>(300 * 64, 0.0f));
    EXPECT_EQ(play(1.0f, 1.5f), play(1.0f, 1.0f));
    EXPECT_EQ(play(1.0f, -0.5f), play(1.0f, 0.0f));
    EXPECT_NE(play(1.0f, 0.5f), play(1.0f, 0.0f));
    // A NaN position is no position: taken in, it would stay in the glides (and the tone) for good,
    // so the generator keeps the level and onset it had, sample for sample.
    EXPECT_EQ(play(0.6f, 0.2f, true), play(0.6f, 0.2f));
}

// The onset and level laws, read against a second generator with the same tone held at full gain
// (its swell at the top): their ratio is the first one's gain. The swell's curve passes 0.5 halfway
// up its ramp, so the rise (0.09 + 4.21 x onset s) and the fall (0.09 + 0.41 x onset s) are twice
// the samples the gain takes to cross 0.5: 4.3 s (about 189630 samples) up and 0.5 s down at onset
// 1, 0.09 s both ways at 0, 2.195 s and 0.295 s at 0.5. The level is 0.5 x (9^x - 1) / 8: about
// 0.0583 at the owner's initial 0.3.
TEST(FreqoutLFO, TheOnsetSetsTheSwellTimesAndTheLevelItsHeight) {
    constexpr int kBlock = 64;
    constexpr float kHz = 1000.0f;
    std::vector<float> out(kBlock), held(kBlock);
    // Blocks of both, the reference always up; each sample's gain ratio (where the reference tone is
    // not near a zero) to sample, until it returns true. The samples run, or -1.
    const auto run = [&](FreqoutLFO& voice, FreqoutLFO& reference, bool up, int blocks, const auto& sample) {
        for (int b = 0; b < blocks; ++b) {
            voice.process(kHz, up ? 1.0f : -1.0f, out.data());
            reference.process(kHz, 1.0f, held.data());
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (std::fabs(held[k]) > 0.1f && sample(out[k] / held[k])) {
                    return b * kBlock + i;
                }
            }
        }
        return -1;
    };
    const auto never = [](float) { return false; };
    const struct {
        float onset;
        float riseSec;
        float fallSec;
    } cases[] = {{1.0f, 4.3f, 0.5f}, {0.0f, 0.09f, 0.09f}, {0.5f, 2.195f, 0.295f}};
    // The ramp's float steps leave a full swing within about 1.2 ms of its time; 2 ms holds the
    // slopes 4.21 and 0.41 s and the floor 0.09 s to their last digit (4.22 s would fail at onset 1).
    constexpr float kSwingSeconds = 0.002f;
    for (const auto& c : cases) {
        FreqoutLFO voice(kBlock, 512, kRate);
        FreqoutLFO reference(kBlock, 512, kRate);
        for (FreqoutLFO* v : {&voice, &reference}) {
            v->setLevel(1.0f, true);
        }
        voice.setOnset(c.onset, true);
        reference.setOnset(0.0f, true);
        // The reference swells to the top while the generator stays silent at the bottom.
        run(voice, reference, false, 100, never);
        const int up = run(voice, reference, true, 20000, [](float g) { return g >= 0.5f; });
        EXPECT_NEAR(2.0f * static_cast<float>(up) / kRate, c.riseSec, kSwingSeconds) << c.onset;
        if (c.onset == 1.0f) {
            EXPECT_NEAR(2.0f * static_cast<float>(up), 189630.0f, kSwingSeconds * kRate);
        }
        run(voice, reference, true, static_cast<int>(c.riseSec * kRate) / kBlock + 100, never);
        const int down = run(voice, reference, false, 20000, [](float g) { return g <= 0.5f; });
        EXPECT_NEAR(2.0f * static_cast<float>(down) / kRate, c.fallSec, kSwingSeconds) << c.onset;
    }
    FreqoutLFO voice(kBlock, 512, kRate);
    FreqoutLFO reference(kBlock, 512, kRate);
    voice.setLevel(0.3f, true);
    reference.setLevel(1.0f, true);
    for (FreqoutLFO* v : {&voice, &reference}) {
        v->setOnset(0.0f, true);
    }
    float ratio = 0.0f;
    run(voice, reference, true, 200, [&](float g) {
        ratio = g;
        return false;
    });
    // The reference's level at 1 is 0.5 (held above).
    EXPECT_NEAR(0.5f * ratio, 0.0583f, 5e-5f);
}

// A fresh generator, its onset and level set to glide, sample for sample against its parts: the
// rise, fall and level smoothers start at 0 and step once a block through their 49.73592 Hz corner
// at the block rate, the swell starts at -1 and the 100 Hz sine at phase 0 with amplitude 1 and no
// offset (its frequency and amplitude taken from each block); up for 300 blocks, then down.
TEST(FreqoutLFO, AFreshGeneratorsGlidesStartAtZeroAndStepOnceABlock) {
    constexpr int kBlock = 64;
    constexpr float kBlockRate = kRate / kBlock;
    FreqoutLFO voice(kBlock, 512, kRate);
    voice.setOnset(0.6f, false);
    voice.setLevel(1.0f, false);
    SmoothedValue rise(0.0f, 49.73592f, kBlockRate);
    SmoothedValue fall(0.0f, 49.73592f, kBlockRate);
    SmoothedValue level(0.0f, 49.73592f, kBlockRate);
    rise.setTarget(0.09f + 4.21f * 0.6f);
    fall.setTarget(0.09f + 0.41f * 0.6f);
    level.setTarget(0.5f * StandardTaper("t25").calc(1.0f));
    LfoSine tone(100.0f, 0.0f, kRate, 1.0f, 0.0f);
    LinearRamp swell(1.0f, 1.0f, kRate, -1.0f, 1.0f, -1.0f);
    std::vector<float> out(kBlock), sine(kBlock);
    for (int b = 0; b < 400; ++b) {
        const bool up = b < 300;
        voice.process(440.0f, up ? 1.0f : -1.0f, out.data());
        const float r = rise.process();
        const float f = fall.process();
        tone.setFreq(440.0f);
        tone.setAmplitude(level.process());
        swell.setRiseTime(r);
        swell.setFallTime(f);
        tone.processBlock(sine.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], FreqoutLFO::shape(swell.step(up)) * sine[k]) << "block " << b << " sample " << i;
        }
    }
}

// A level set to glide reaches the tone once a block through the smoothers' 49.73592 Hz corner at
// the block rate: the tone's gain against a second generator held at full level, block by block.
TEST(FreqoutLFO, ALevelSetToGlideMovesOnceABlock) {
    constexpr int kBlock = 64;
    FreqoutLFO voice(kBlock, 512, kRate);
    FreqoutLFO reference(kBlock, 512, kRate);
    for (FreqoutLFO* v : {&voice, &reference}) {
        v->setLevel(1.0f, true);
        v->setOnset(0.0f, true);
    }
    std::vector<float> out(kBlock), held(kBlock);
    for (int b = 0; b < 200; ++b) { // both swell to the top
        voice.process(1000.0f, 1.0f, out.data());
        reference.process(1000.0f, 1.0f, held.data());
    }
    voice.setLevel(0.3f, false);
    SmoothedValue level(0.0f, 49.73592f, kRate / kBlock);
    level.setTarget(0.5f, true);
    level.setTarget(0.5f * StandardTaper("t25").calc(0.3f));
    for (int b = 0; b < 40; ++b) {
        voice.process(1000.0f, 1.0f, out.data());
        reference.process(1000.0f, 1.0f, held.data());
        const float expected = level.process() / 0.5f;
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (std::fabs(held[k]) > 0.1f) {
                // A quotient of two rounded outputs: a few float steps of 1 (6e-8 seen).
                ASSERT_NEAR(out[k] / held[k], expected, 5e-7f) << "block " << b << " sample " << i;
            }
        }
    }
}

// The onset and the level jump with the init flag and glide without it, mid-swell: the onset moves
// the swell's slope (and so its place for good), the level the tone's height.
TEST(FreqoutLFO, TheOnsetAndTheLevelJumpWithTheFlagAndGlideWithout) {
    static constexpr int kBlock = 64;
    const auto make = [] {
        auto voice = std::make_unique<FreqoutLFO>(kBlock, 512, kRate);
        voice->setOnset(0.3f, true);
        voice->setLevel(0.5f, true);
        return voice;
    };
    const auto run = [](FreqoutLFO& voice, int) {
        std::vector<float> out(kBlock);
        voice.process(440.0f, 1.0f, out.data());
        return out;
    };
    const struct {
        const char* what;
        void (*set)(FreqoutLFO&, bool);
        double arrived;
    } rows[] = {{"onset", [](FreqoutLFO& v, bool f) { v.setOnset(0.9f, f); }, -1.0},
                // the level's glide lands on the jumped value's bits
                {"level", [](FreqoutLFO& v, bool f) { v.setLevel(0.8f, f); }, 0.0}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, run, 400, 100, row.arrived);
    }
}

// Each analysis reads the latest 2048 mono samples, oldest first (silence before the first
// input): a tracker and note detector of their own, fed those frames, give the generator's
// detected frequency at every analysis, for blocks that divide the hop or not.
TEST(Freqout, EachAnalysisReadsTheLatestFrameInOrder) {
    for (int block : {64, 512, 100}) {
        Freqout freqout(block, kRate);
        FreqoutAnalyzer tracker(512, 2048, kRate);
        FreqoutNoteDetector detector(0.5f, kRate);
        detector.setOnset(0.6f);
        std::vector<float> history(2048, 0.0f);
        std::vector<float> inL(static_cast<std::size_t>(block)), inR(inL.size()), outL(inL.size()), outR(inL.size());
        AnalysisWatch watch(freqout);
        int n = 0;
        int analyses = 0;
        for (int b = 0; b < 40 * 512 / block; ++b) {
            for (int i = 0; i < block; ++i, ++n) {
                // A note that glides and swells, with an unrelated partial on one side.
                const double t = static_cast<double>(n) / kRate;
                const double swell = std::min(1.0, t / 0.2);
                inL[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * swell * std::sin(2.0 * kPi * (180.0 * t + 200.0 * t * t)));
                inR[static_cast<std::size_t>(i)] = static_cast<float>(0.1 * std::sin(2.0 * kPi * 530.0 * t));
                history.push_back((inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f);
            }
            freqout.process(inL.data(), inR.data(), outL.data(), outR.data());
            if (!watch.analysedSinceAsked()) {
                continue;
            }
            ++analyses;
            // The frame ends with the block just given: on a hop boundary where the block size
            // divides the hop, past it (by the rest kept toward the next analysis) where not.
            const std::size_t end = history.size();
            if (512 % block == 0) {
                ASSERT_EQ(end, 2048 + static_cast<std::size_t>(analyses) * 512) << block;
            }
            float level = 0.0f;
            float hz = tracker.analyze(history.data() + end - 2048, level);
            bool on = false;
            float sign = 0.0f;
            float held = hz;
            bool replace = false;
            detector.process(hz, level, on, sign, held, replace);
            if (replace) {
                hz = held;
            }
            ASSERT_EQ(freqout.getDetectedFrequency(), hz) << block << " analysis " << analyses;
        }
        EXPECT_GT(analyses, 30) << block;
    }
}

// A sustained 220 Hz note: the analysis finds it, a note starts, and the default type (the
// octave up) swells in at 440 Hz over the dry signal; with 64-sample blocks the analysis runs
// every eighth block, with 512-sample blocks every block.
TEST(Freqout, ASustainedNoteGrowsAnOctaveUpFeedbackTone) {
    for (int block : {64, 512}) {
        Freqout freqout(block, kRate);
        freqout.setLevel(1.0f, true);
        freqout.setOnset(0.0f, true);
        std::vector<float> in(static_cast<std::size_t>(block)), outL(in.size()), outR(in.size()), synth;
        AnalysisWatch watch(freqout);
        int analyses = 0;
        int n = 0;
        for (int b = 0; b < 3 * 44100 / block; ++b) {
            for (int i = 0; i < block; ++i, ++n) {
                in[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 220.0 * n / kRate));
            }
            freqout.process(in.data(), in.data(), outL.data(), outR.data());
            if (watch.analysedSinceAsked()) {
                ++analyses;
                EXPECT_EQ(n % 512, 0) << block << ": an analysis only on a hop boundary";
            }
            if (n >= 2 * 44100) {
                for (int i = 0; i < block; ++i) {
                    synth.push_back(outL[static_cast<std::size_t>(i)] - in[static_cast<std::size_t>(i)]);
                }
            }
        }
        EXPECT_EQ(analyses, n / 512) << block;
        EXPECT_TRUE(freqout.isNoteOn()) << block;
        EXPECT_NEAR(freqout.getDetectedFrequency(), 220.0f, 2.0f) << block;
        EXPECT_NEAR(freqout.getOutputFrequency(), 440.0f, 4.0f) << block;
        EXPECT_EQ(freqout.getReadout(9), 2.0f) << block; // the octave-up ratio in use
        double re = 0.0;
        double im = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < synth.size(); ++i) {
            re += synth[i] * std::cos(2.0 * kPi * 440.0 * static_cast<double>(i) / kRate);
            im += synth[i] * std::sin(2.0 * kPi * 440.0 * static_cast<double>(i) / kRate);
            energy += synth[i] * synth[i];
        }
        const double amplitude = 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(synth.size());
        EXPECT_GT(amplitude, 0.4) << block; // level 1: 0.5 at full swell
        EXPECT_NEAR(energy / static_cast<double>(synth.size()), amplitude * amplitude / 2.0, 0.02) << block;
    }
}

// The dry gain rises from 0 to 1 as built along a 3.2 ms glide stepped once a block (at fs / N),
// while no note has started the tone; half a unit of the time constant's last digit either side
// reads apart.
TEST(Freqout, TheDryGainGlidesInOnceABlockAt3Point2Ms) {
    constexpr int kBlockSize = 64;
    const float blockRate = kRate / static_cast<float>(kBlockSize);
    const auto glide = [blockRate](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, blockRate); };
    Freqout freqout(kBlockSize, kRate);
    SmoothedValue dry = glide(0.0032f), shorter = glide(0.00315f), longer = glide(0.00325f);
    for (SmoothedValue* g : {&dry, &shorter, &longer}) {
        g->setTarget(1.0f);
    }
    const std::vector<float> in(kBlockSize, 0.5f);
    std::vector<float> outL(kBlockSize), outR(kBlockSize);
    for (int b = 0; b < 4; ++b) {
        freqout.process(in.data(), in.data(), outL.data(), outR.data());
        const float expected = 0.5f * dry.process();
        EXPECT_EQ(outL[0], expected) << b;
        EXPECT_EQ(outL[kBlockSize - 1], outL[0]) << b << ": one gain a block";
        EXPECT_EQ(outR[0], outL[0]) << b;
        EXPECT_GT(std::fabs(outL[0] - 0.5f * shorter.process()), 1e-5f) << b;
        EXPECT_GT(std::fabs(outL[0] - 0.5f * longer.process()), 1e-5f) << b;
    }
}

// Each side is its own dry signal under the 3.2 ms glide plus one tone, the generator's voice fed
// the tracked pitch and note sign block by block: a voice of its own, given the same settings with
// the same flags (an onset and a level each at once and gliding, mid-swell), gives that tone to
// the bit. Diagnostic entry 5 follows the note tracker's state.
TEST(Freqout, EachSideIsItsDrySignalPlusTheVoicesTone) {
    constexpr int kBlockSize = 64;
    Freqout freqout(kBlockSize, kRate);
    FreqoutLFO voice(kBlockSize, 512, kRate);
    voice.setOnset(0.6f, false);
    voice.setLevel(0.3f, false);
    SmoothedValue dry(TimeConstantSec{0.0032f}, kRate / static_cast<float>(kBlockSize));
    dry.setTarget(1.0f);
    const auto setOnset = [&](float value, bool immediate) {
        freqout.setOnset(value, immediate);
        voice.setOnset(value, immediate);
    };
    const auto setLevel = [&](float value, bool immediate) {
        freqout.setLevel(value, immediate);
        voice.setLevel(value, immediate);
    };
    setOnset(0.0f, true);
    setLevel(1.0f, true);
    std::vector<float> inL(kBlockSize), inR(kBlockSize), outL(kBlockSize), outR(kBlockSize), tone(kBlockSize);
    int n = 0;
    int noteBlock = -1;
    float loudest = 0.0f;
    std::vector<float> states;
    for (int b = 0; b < 1400; ++b) {
        // A 220 Hz note for 1.2 s on both sides, apart in level and phase, then silence.
        for (int i = 0; i < kBlockSize; ++i, ++n) {
            const double phase = 2.0 * kPi * 220.0 * n / kRate;
            const bool sounding = n < 52920;
            inL[static_cast<std::size_t>(i)] = sounding ? static_cast<float>(0.3 * std::sin(phase)) : 0.0f;
            inR[static_cast<std::size_t>(i)] = sounding ? static_cast<float>(0.2 * std::sin(phase + 0.7)) : 0.0f;
        }
        if (noteBlock >= 0) {
            const int since = b - noteBlock;
            if (since == 10) {
                setOnset(0.3f, true);
            } else if (since == 20) {
                setOnset(0.6f, false);
            } else if (since == 300) {
                setLevel(0.4f, true);
            } else if (since == 340) {
                setLevel(0.8f, false);
            }
        }
        freqout.process(inL.data(), inR.data(), outL.data(), outR.data());
        voice.process(freqout.getOutputFrequency(), freqout.getNoteSign(), tone.data());
        const float d = dry.process();
        for (int i = 0; i < kBlockSize; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(outL[k], d * inL[k] + tone[k]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], d * inR[k] + tone[k]) << "block " << b << " sample " << i;
            loudest = std::max(loudest, std::fabs(tone[k]));
        }
        if (noteBlock < 0 && freqout.isNoteOn()) {
            noteBlock = b;
        }
        ASSERT_EQ(freqout.getReadout(5), freqout.getNoteTracker().getStateCode()) << "block " << b;
        if (states.empty() || states.back() != freqout.getReadout(5)) {
            states.push_back(freqout.getReadout(5));
        }
    }
    ASSERT_GE(noteBlock, 0);
    EXPECT_FALSE(freqout.isNoteOn());
    EXPECT_GT(loudest, 0.1f);
    EXPECT_GE(states.size(), 3u) << "the readout moves with the tracker";
}

// With the dry signal off and no note yet (the tone is silent), nothing comes out.
TEST(Freqout, TheDryOffSwitchSilencesTheUntouchedSignal) {
    Freqout freqout(64, kRate);
    freqout.setDryOn(false);
    std::vector<float> in(64), outL(64), outR(64);
    int n = 0;
    float loudest = 0.0f;
    for (int b = 0; b < 50; ++b) {
        for (float& v : in) {
            v = static_cast<float>(0.3 * std::sin(2.0 * kPi * 220.0 * n++ / kRate));
        }
        freqout.process(in.data(), in.data(), outL.data(), outR.data());
        if (b >= 40) {
            for (float v : outL) {
                loudest = std::max(loudest, std::fabs(v));
            }
        }
    }
    EXPECT_LT(loudest, 1e-6f);
    freqout.setDryOn(true);
    for (int b = 0; b < 20; ++b) {
        freqout.process(in.data(), in.data(), outL.data(), outR.data());
    }
    EXPECT_NEAR(outL[63], in[63], 1e-4f);
}

TEST(Freqout, SilenceFallsBackTo82HzAndTheControlsAreLimited) {
    Freqout freqout(64, kRate);
    std::vector<float> zeros(64, 0.0f), outL(64), outR(64);
    for (int b = 0; b < 200; ++b) {
        freqout.process(zeros.data(), zeros.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(freqout.getDetectedFrequency(), 82.0f);
    EXPECT_FALSE(freqout.isNoteOn());
    EXPECT_EQ(outL, zeros);
    EXPECT_EQ(Freqout(64, kRate).getFeedbackType(), 2) << "as built";
    for (const int outside : {9, 7, -1}) {
        freqout.setFeedbackType(6);
        freqout.setFeedbackType(outside);
        EXPECT_EQ(freqout.getFeedbackType(), 1) << outside;
    }
    // Every type 0 to 6 is kept as it is, both ends included.
    for (const int type : {0, 2, 6}) {
        freqout.setFeedbackType(4);
        freqout.setFeedbackType(type);
        EXPECT_EQ(freqout.getFeedbackType(), type) << type;
    }
}

// As built the tone has onset 0.6 and level 0.3 (set gliding) and the tracker onset 0.6: a generator
// left at its start plays a note as one given those settings. An onset or level past 0..1 plays as
// the nearer end; a nearby setting plays otherwise.
TEST(Freqout, TheStartSettingsAndTheKnobsHeldAtTheirEnds) {
    {
        // Before any block: 100 Hz detected and sent out, no note, the sign at -1.
        const Freqout built(64, kRate);
        EXPECT_EQ(built.getDetectedFrequency(), 100.0f);
        EXPECT_EQ(built.getOutputFrequency(), 100.0f);
        EXPECT_FALSE(built.isNoteOn());
        EXPECT_EQ(built.getNoteSign(), -1.0f);
        EXPECT_EQ(built.getFeedbackType(), 2);
    }
    const auto play = [](const std::function<void(Freqout&)>& set) {
        Freqout freqout(64, kRate);
        set(freqout);
        std::vector<float> in(64), outL(64), outR(64), kept;
        int n = 0;
        for (int b = 0; b < 2 * 44100 / 64; ++b) {
            for (float& v : in) {
                v = static_cast<float>(0.3 * std::sin(2.0 * kPi * 220.0 * n++ / kRate));
            }
            freqout.process(in.data(), in.data(), outL.data(), outR.data());
            kept.insert(kept.end(), outL.begin(), outL.end());
        }
        return kept;
    };
    const struct Case {
        const char* name;
        std::function<void(Freqout&)> set, same, other;
    } cases[] = {
        {"as built", [](Freqout&) {}, [](Freqout& f) { f.setOnset(0.6f, false); f.setLevel(0.3f, false); },
         [](Freqout& f) { f.setLevel(0.31f, false); }},
        {"onset below 0", [](Freqout& f) { f.setOnset(-0.5f, true); }, [](Freqout& f) { f.setOnset(0.0f, true); },
         [](Freqout& f) { f.setOnset(0.02f, true); }},
        {"onset above 1", [](Freqout& f) { f.setOnset(1.5f, true); }, [](Freqout& f) { f.setOnset(1.0f, true); },
         [](Freqout& f) { f.setOnset(0.98f, true); }},
        {"level below 0", [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(-0.5f, true); },
         [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(0.0f, true); },
         [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(0.02f, true); }},
        {"level above 1", [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(2.0f, true); },
         [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(1.0f, true); },
         [](Freqout& f) { f.setOnset(0.0f, true); f.setLevel(0.98f, true); }},
    };
    for (const Case& c : cases) {
        const std::vector<float> out = play(c.set);
        EXPECT_EQ(out, play(c.same)) << c.name;
        EXPECT_NE(out, play(c.other)) << c.name;
    }
}

TEST(Freqout, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    Freqout freqout(64, kRate);
    std::vector<float> inL(64), inR(64), outL(64), outR(64);
    int n = 0;
    for (float v : values) {
        freqout.setFeedbackType(std::isfinite(v) ? static_cast<int>(v * 3.0f) : 12);
        freqout.setOnset(v, true);
        freqout.setLevel(v, false);
        AllocationCounter allocations;
        for (int b = 0; b < 400; ++b) {
            for (int i = 0; i < 64; ++i, ++n) {
                inL[static_cast<std::size_t>(i)] =
                    (n / 20000) % 2 == 1 ? static_cast<float>(0.4 * std::sin(2.0 * kPi * 330.0 * n / kRate)) : 0.0f;
                inR[static_cast<std::size_t>(i)] = inL[static_cast<std::size_t>(i)];
            }
            freqout.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < 64; ++i) {
                ASSERT_TRUE(std::isfinite(outL[static_cast<std::size_t>(i)])) << v;
                ASSERT_LT(std::fabs(outL[static_cast<std::size_t>(i)]) + std::fabs(outR[static_cast<std::size_t>(i)]),
                          4.0f)
                    << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

// A bin is a peak when it is at least its upper neighbour, above its lower one and above the
// threshold the frame builds its finder with, 7.007849e-5 (to half a unit of its last digit: a
// magnitude of 7.0078485e-5, the threshold's own float, is no peak; one of 7.0078495e-5 is). The
// search runs from bin 2 at the lowest up to, not including, binLimit - 2.
TEST(FindPeaks, LocalMaximaAboveTheThresholdBetweenTheBounds) {
    FrequencyDomainDataClass frame(2048, kRate);
    const struct Case {
        int bin;
        float value;
        int lower, upper;
        bool found;
    } cases[] = {
        {10, 7.00775e-5f, 4, 69, false}, {10, 7.00785e-5f, 4, 69, true}, {1, 1.0f, 0, 69, false},
        {10, 7.0078485e-5f, 4, 69, false}, {10, 7.0078495e-5f, 4, 69, true},
        {2, 1.0f, 0, 69, true},          {68, 1.0f, 4, 69, true},         {69, 1.0f, 4, 69, false},
        {1021, 1.0f, 4, 5000, true},     {1022, 1.0f, 4, 5000, false},
    };
    for (const Case& c : cases) {
        std::vector<float> magnitudes(1024, 0.0f);
        magnitudes[static_cast<std::size_t>(c.bin)] = c.value;
        const int count = frame.peakFinder.findpeaks(magnitudes.data(), c.lower, c.upper, frame.peakBins.data(),
                                                     frame.peakMagnitudes.data());
        EXPECT_EQ(count, c.found ? 1 : 0) << c.bin << " " << c.value;
        if (c.found && count == 1) {
            EXPECT_EQ(frame.peakBins[0], c.bin);
            EXPECT_EQ(frame.peakMagnitudes[0], c.value);
        }
    }
    // Of two equal neighbours only the lower one counts.
    std::vector<float> plateau(1024, 0.0f);
    plateau[20] = plateau[21] = 0.5f;
    EXPECT_EQ(frame.peakFinder.findpeaks(plateau.data(), 4, 69, frame.peakBins.data(), frame.peakMagnitudes.data()), 1);
    EXPECT_EQ(frame.peakBins[0], 20);
}

// A frame holding a sine centred on one bin of the 2048-point transform.
std::vector<float> binSine(double bin, double amplitude) {
    std::vector<float> frame(2048);
    for (std::size_t n = 0; n < frame.size(); ++n) {
        frame[n] = static_cast<float>(amplitude * std::sin(2.0 * kPi * bin * static_cast<double>(n) / 2048.0));
    }
    return frame;
}

// At 44.1 kHz the analysis searches bins 4 (ceil of 70 Hz) up to 69 (floor of 1500 Hz), the
// upper one excluded: a tone on bin 3 or 69 has no peak there (82 Hz, level 0), one on bin 4 or
// 68 has. A note is tracked from a largest peak of 0.0013968 and let go at 0.0002 or below.
TEST(FreqoutPitchTracker, TheSearchedBinsAndTheNoteLevels) {
    {
        // As built: the sizes and rate, the hop period, not tracking, no frames counted, no views
        // into the frame, both bins 0 and the three 1024-entry vote arrays zeroed and 32-byte
        // aligned; the analysis reads and writes these members itself.
        const FreqoutPitchTracker built(512, 2048, kRate);
        EXPECT_EQ(built.hopSize, 512);
        EXPECT_EQ(built.fftSize, 2048);
        EXPECT_EQ(built.sampleRate, kRate);
        EXPECT_EQ(built.frame.fftSize, 2048);
        EXPECT_EQ(built.hopPeriod, 512.0f / kRate);
        EXPECT_FALSE(built.tracking);
        EXPECT_EQ(built.framesSinceReset, 0);
        EXPECT_EQ(built.peakMagnitudeView, nullptr);
        EXPECT_EQ(built.peakBinView, nullptr);
        EXPECT_EQ(built.magnitudeView, nullptr);
        EXPECT_EQ(built.currentBin, 0);
        EXPECT_EQ(built.previousBin, 0);
        EXPECT_EQ(built.binHits.size(), 1024u);
        for (const void* votes : {static_cast<const void*>(built.binHits.data()),
                                  static_cast<const void*>(built.binMagnitudeSums.data()),
                                  static_cast<const void*>(built.candidateBins.data())}) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(votes) % 32, 0u);
        }
        for (int b = 0; b < FreqoutPitchTracker::kVoteBins; ++b) {
            ASSERT_EQ(built.binHits[b], 0) << b;
            ASSERT_EQ(built.binMagnitudeSums[b], 0.0f) << b;
            ASSERT_EQ(built.candidateBins[b], 0) << b;
        }
    }
    for (const auto& [bin, found] : {std::pair<int, bool>{3, false}, {4, true}, {68, true}, {69, false}}) {
        FreqoutAnalyzer tracker(512, 2048, kRate);
        float level = -1.0f;
        const float hz = tracker.analyze(binSine(bin, 0.01).data(), level);
        EXPECT_EQ(level > 0.0f, found) << bin;
        if (!found) {
            EXPECT_EQ(hz, 82.0f) << bin;
            EXPECT_EQ(level, 0.0f) << bin;
        }
    }
    // The largest peak's level is proportional to the tone's amplitude; amplitudes that put it
    // 3e-5 (relative) either side of 0.0013968 start tracking or not.
    float unitLevel = 0.0f;
    FreqoutAnalyzer(512, 2048, kRate).analyze(binSine(20, 1.0).data(), unitLevel);
    ASSERT_GT(unitLevel, 0.0f);
    {
        // That level is the peak's magnitude: sqrt(2) x |X_20| / 2048 of the Hann-windowed frame.
        const FftWindow hann("hanning", 2048, 1.0f);
        const std::vector<float> frame = binSine(20, 1.0);
        double re = 0.0, im = 0.0;
        for (std::size_t n = 0; n < frame.size(); ++n) {
            const double x = static_cast<double>(hann.coefficients[n]) * frame[n];
            re += x * std::cos(2.0 * kPi * 20.0 * static_cast<double>(n) / 2048.0);
            im -= x * std::sin(2.0 * kPi * 20.0 * static_cast<double>(n) / 2048.0);
        }
        EXPECT_NEAR(unitLevel, std::sqrt(2.0) * std::hypot(re, im) / 2048.0, 1e-6 * unitLevel);
    }
    for (const auto& [factor, tracks] : {std::pair<double, bool>{1.0 - 3e-5, false}, {1.0 + 3e-5, true}}) {
        FreqoutAnalyzer tracker(512, 2048, kRate);
        float level = 0.0f;
        tracker.analyze(binSine(20, 0.0013968 / unitLevel * factor).data(), level);
        EXPECT_EQ(tracker.isTracking(), tracks) << factor;
    }
    // A tracked note let go (a peak at 0.0002 or below, or no peak at all) clears its votes; one
    // still tracked has counted its bin in both frames.
    for (const auto& [target, tracks] : {std::pair<double, bool>{0.000199, false}, {0.000201, true}, {0.0, false}}) {
        FreqoutAnalyzer tracker(512, 2048, kRate);
        float level = 0.0f;
        tracker.analyze(binSine(20, 0.01 / unitLevel).data(), level);
        ASSERT_TRUE(tracker.isTracking());
        ASSERT_EQ(tracker.getBinHits()[20], 1);
        tracker.analyze(binSine(20, target / unitLevel).data(), level);
        EXPECT_EQ(tracker.isTracking(), tracks) << target;
        EXPECT_EQ(tracker.getBinHits()[20], tracks ? 2 : 0) << target;
        EXPECT_EQ(tracker.getBinMagnitudeSums()[20] > 0.0f, tracks) << target;
    }
}

// An analysed frame's magnitudes: element 0 is the plain modulus of the transform's element 0, whose
// two parts are the DC and Nyquist sums of the windowed frame, unscaled (the other bins' sqrt(2) / N
// is held by the note levels below). The frame is then marked ready and no longer computing.
TEST(FreqoutAnalyzer, TheFramesMagnitudesAsAnalysed) {
    std::vector<float> samples = binSine(20, 0.01);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        samples[n] += 0.3f + (n % 2 == 0 ? 0.2f : -0.2f);
    }
    FreqoutAnalyzer tracker(512, 2048, kRate);
    float level = 0.0f;
    tracker.analyze(samples.data(), level);
    const FrequencyDomainDataClass& frame = tracker.getFrame();
    EXPECT_TRUE(frame.spectrumReady);
    EXPECT_FALSE(frame.computing);
    const FftWindow hann("hanning", 2048, 1.0f);
    double dc = 0.0, nyquist = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double x = static_cast<double>(hann.coefficients[n]) * samples[n];
        dc += x;
        nyquist += n % 2 == 0 ? x : -x;
    }
    ASSERT_GT(std::fabs(nyquist), 100.0);
    EXPECT_NEAR(frame.magnitudes[0], std::hypot(dc, nyquist), 1e-5 * std::hypot(dc, nyquist));
}

// While a note is tracked the bin is chosen from the counts and summed magnitudes of the frames'
// peaks: with the fundamental in every other frame and its octave in all, the octave's bin has the
// largest count and its sum S; the fundamental (counted in more than a quarter as many frames) is
// chosen while its sum exceeds 0.25 S (a level over half the octave's), else the octave is. The
// first-peak rule of an untracked frame would take the fundamental either way. The octave, steady
// from frame to frame, is refined by its phase advance over the 512-sample hop to 430 Hz, off its
// bin's 430.66 Hz.
TEST(FreqoutAnalyzer, ATrackedNotesBinComesFromTheCountsAndSums) {
    const double fundamentalHz = 10.0 * kRate / 2048.0;
    const double octaveHz = 430.0;
    for (const auto& [share, fundamentalWins] : {std::pair<double, bool>{0.6, true}, {0.4, false}}) {
        FreqoutAnalyzer tracker(512, 2048, kRate);
        std::vector<float> frame(2048);
        for (int k = 0; k < 22; ++k) {
            for (std::size_t n = 0; n < frame.size(); ++n) {
                const double t = static_cast<double>(512 * k + static_cast<int>(n)) / kRate;
                double x = 0.01 * std::sin(2.0 * kPi * octaveHz * t);
                if (k % 2 == 0) {
                    x += share * 0.01 * std::sin(2.0 * kPi * fundamentalHz * t);
                }
                frame[n] = static_cast<float>(x);
            }
            float level = 0.0f;
            const float hz = tracker.analyze(frame.data(), level);
            ASSERT_TRUE(tracker.isTracking()) << k;
            if (k < 12) {
                continue;
            }
            // Every 20 frames the counts start again: frame 20 alone counts both bins once, and the
            // first of them, the fundamental, has the top count and passes its own quarter.
            if (fundamentalWins || k == 20) {
                EXPECT_LT(std::fabs(hz - fundamentalHz), std::fabs(hz - octaveHz)) << share << " frame " << k;
            } else {
                EXPECT_NEAR(hz, octaveHz, 0.5) << share << " frame " << k;
            }
        }
    }
}

// An untracked frame (its largest peak under the note-on level) takes the first peak, in ascending
// bin order, above the release level 0.0002, not the largest one; a peak at or under 0.0002 is
// passed over, and with every peak there the largest peak's bin is taken.
TEST(FreqoutAnalyzer, AnUntrackedFrameTakesItsFirstPeakAboveTheReleaseLevel) {
    float unitLevel = 0.0f;
    FreqoutAnalyzer(512, 2048, kRate).analyze(binSine(20, 1.0).data(), unitLevel);
    ASSERT_GT(unitLevel, 0.0f);
    const struct {
        double lowLevel;  // the peak on bin 10
        double highLevel; // the peak on bin 30, the largest
        int chosen;
    } cases[] = {{0.0004, 0.001, 10}, {0.00015, 0.0008, 30}, {0.0001, 0.00018, 30}};
    for (const auto& c : cases) {
        const std::vector<float> low = binSine(10, c.lowLevel / unitLevel);
        const std::vector<float> high = binSine(30, c.highLevel / unitLevel);
        std::vector<float> frame(2048);
        for (std::size_t n = 0; n < frame.size(); ++n) {
            frame[n] = low[n] + high[n];
        }
        FreqoutAnalyzer tracker(512, 2048, kRate);
        float level = 0.0f;
        tracker.analyze(frame.data(), level);
        ASSERT_FALSE(tracker.isTracking()) << c.lowLevel;
        EXPECT_NEAR(level, c.highLevel, 1e-3 * c.highLevel) << c.lowLevel;
        EXPECT_EQ(tracker.getCurrentBin(), c.chosen) << c.lowLevel;
    }
}

// The phase refinement weighs 16 candidates, j = 0 to 15 whole turns over the 512-sample hop plus
// the bin's phase advance: a steady 1,000 Hz tone reads as itself, while a 1,450 Hz one (bin 67, in
// the searched band) reads no higher than the last candidate, 16 turns a hop (1,378.13 Hz).
TEST(FreqoutAnalyzer, ThePhaseRefinementWeighsSixteenTurnsAHop) {
    const double ceilingHz = 16.0 * kRate / 512.0;
    for (const double toneHz : {1000.0, 1450.0}) {
        FreqoutAnalyzer tracker(512, 2048, kRate);
        std::vector<float> frame(2048);
        for (int k = 0; k < 12; ++k) {
            for (std::size_t n = 0; n < frame.size(); ++n) {
                const double t = static_cast<double>(512 * k + static_cast<int>(n)) / kRate;
                frame[n] = static_cast<float>(0.01 * std::sin(2.0 * kPi * toneHz * t + 0.3));
            }
            float level = 0.0f;
            const float hz = tracker.analyze(frame.data(), level);
            if (k == 0) {
                continue; // no previous spectrum yet
            }
            ASSERT_GT(level, 0.0f) << toneHz << " frame " << k;
            if (toneHz < ceilingHz) {
                EXPECT_NEAR(hz, toneHz, 0.5) << " frame " << k;
            } else {
                EXPECT_LT(hz, ceilingHz + 1e-3) << " frame " << k;
                EXPECT_GT(toneHz - hz, 70.0) << " frame " << k;
            }
        }
    }
}

// The detector's edges: a frame votes above 0.0013968025 (the float of it does not) and within
// half a semitone of the previous frame's pitch, 100 Hz at first (its edges included); an active
// note is let go below 0.0002 (not at it), and inside its window a pitch below 79 Hz keeps the
// previous one.
TEST(FreqoutNoteDetector, TheVoteAndReleaseLevelsAndThePitchEdges) {
    bool active = false;
    float direction = 0.0f;
    float frequency = 0.0f;
    bool use = false;
    // The frame on which a run of frames at f and m starts a note (0: none in 20 frames).
    const auto startFrame = [&](float f, float m) {
        FreqoutNoteDetector detector(0.5f, kRate);
        for (int frame = 1; frame <= 20; ++frame) {
            detector.process(f, m, active, direction, frequency, use);
            if (active) {
                return frame;
            }
        }
        return 0;
    };
    const float low = static_cast<float>(100.0 * std::exp2(-0.5 / 12.0));
    const float high = static_cast<float>(100.0 * std::exp2(0.5 / 12.0));
    const struct {
        float f, m;
        int start;
    } cases[] = {
        {100.0f, 0.0013968025f, 0},
        {100.0f, std::nextafter(0.0013968025f, 1.0f), 16},
        {low, 0.002f, 16},
        {std::nextafter(low, 0.0f), 0.002f, 17},
        {high, 0.002f, 16},
        {std::nextafter(high, 1000.0f), 0.002f, 17},
        {std::numeric_limits<float>::quiet_NaN(), 0.002f, 0}, // a NaN frequency never votes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startFrame(c.f, c.m), c.start) << c.f << " " << c.m;
    }
    EXPECT_NEAR(low, 97.1532, 5e-4);
    EXPECT_NEAR(high, 102.930, 5e-4);

    for (const auto& [m, released] : {std::pair<float, bool>{0.0002f, false}, {std::nextafter(0.0002f, 0.0f), true}}) {
        FreqoutNoteDetector detector(0.5f, kRate);
        for (int frame = 0; frame < 17; ++frame) {
            detector.process(220.0f, 0.002f, active, direction, frequency, use);
        }
        ASSERT_TRUE(active);
        detector.process(220.0f, m, active, direction, frequency, use);
        EXPECT_EQ(active, !released) << m;
    }

    FreqoutNoteDetector detector(0.5f, kRate);
    for (int frame = 0; frame < 17; ++frame) {
        detector.process(79.5f, 0.002f, active, direction, frequency, use);
    }
    ASSERT_TRUE(active);
    detector.process(std::nextafter(79.0f, 0.0f), 0.002f, active, direction, frequency, use);
    EXPECT_EQ(detector.getStateCode(), 2.0f);
    EXPECT_EQ(frequency, 79.5f);
    detector.process(79.0f, 0.002f, active, direction, frequency, use);
    EXPECT_EQ(frequency, 79.0f);
}

// The window is the tolerance either side of the last pitch, and an active note's window moves
// with it: a note gliding in steps inside its tolerance stays active frame after frame (state 2,
// each frame's pitch handed out) however far it goes from where it started; steps past the
// tolerance are out of the window twice and release it (state 5). A detector built one semitone
// wide starts on a 105.5 Hz run a frame sooner than one half a semitone wide: its first frame,
// judged against 100 Hz, already votes.
TEST(FreqoutNoteDetector, AnActiveNotesWindowFollowsItsPitchAtTheBuiltTolerance) {
    bool active = false;
    float direction = 0.0f;
    float frequency = 0.0f;
    bool use = false;
    for (const auto& [tolerance, start] : {std::pair{1.0f, 16}, std::pair{0.5f, 17}}) {
        FreqoutNoteDetector detector(tolerance, kRate);
        int frame = 1;
        for (; frame <= 20; ++frame) {
            detector.process(105.5f, 0.002f, active, direction, frequency, use);
            if (active) {
                break;
            }
        }
        EXPECT_EQ(frame, start) << tolerance;
    }
    const struct {
        float tolerance, step;
        bool followed;
    } glides[] = {{1.0f, 0.9f, true}, {0.5f, 0.4f, true}, {0.5f, 0.6f, false}, {1.0f, 1.1f, false}};
    for (const auto& g : glides) {
        FreqoutNoteDetector detector(g.tolerance, kRate);
        // The note starts on the 17th frame and its first active frame, at the same pitch, holds it.
        for (int frame = 0; frame < 18; ++frame) {
            detector.process(220.0f, 0.002f, active, direction, frequency, use);
        }
        ASSERT_TRUE(active) << g.tolerance;
        ASSERT_EQ(frequency, 220.0f) << g.tolerance;
        for (int k = 1; k <= 12; ++k) {
            const float f = static_cast<float>(220.0 * std::exp2(k * static_cast<double>(g.step) / 12.0));
            frequency = 0.0f;
            detector.process(f, 0.002f, active, direction, frequency, use);
            if (g.followed) {
                ASSERT_TRUE(active) << g.tolerance << " " << g.step << " frame " << k;
                ASSERT_EQ(detector.getStateCode(), 2.0f) << g.tolerance << " " << g.step << " frame " << k;
                ASSERT_EQ(frequency, f) << g.tolerance << " " << g.step << " frame " << k;
            } else if (k == 1) {
                EXPECT_TRUE(active) << g.tolerance << " " << g.step;
                EXPECT_EQ(detector.getStateCode(), 4.0f) << g.tolerance << " " << g.step;
                EXPECT_EQ(frequency, 220.0f) << g.tolerance << " " << g.step;
            } else {
                EXPECT_FALSE(active) << g.tolerance << " " << g.step;
                EXPECT_EQ(detector.getStateCode(), 5.0f) << g.tolerance << " " << g.step;
                EXPECT_EQ(frequency, 220.0f) << g.tolerance << " " << g.step;
                break;
            }
        }
    }
}

// Only a frame inside the window clears the count of frames outside it; a release does not. A note
// let go by two frames outside its window (state 5) and one let go by its level in a frame outside
// the window (state 4, the frame counted) each pass the count on: after the hold and 16 fresh votes
// the next note is let go by its first frame outside (state 5 at once), where a note that follows
// no such release stays on through it (state 4).
TEST(FreqoutNoteDetector, TheCountOfFramesOutsideTheWindowOutlivesARelease) {
    bool active = false;
    float direction = 0.0f;
    float frequency = 0.0f;
    bool use = false;
    const struct {
        const char* release;
        float f, m;
        float releaseState;
        float nextNoteState;
    } cases[] = {{"none", 220.0f, 0.002f, 2.0f, 4.0f},
                 {"two frames outside the window", 300.0f, 0.002f, 5.0f, 5.0f},
                 {"the level, outside the window", 300.0f, 0.0001f, 4.0f, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        FreqoutNoteDetector detector(0.5f, kRate);
        detector.setOnset(0.0f); // a hold of 12 frames
        // The note starts on the 17th frame; the 18th, inside its window, gives it its 220 Hz.
        for (int frame = 0; frame < 18; ++frame) {
            detector.process(220.0f, 0.002f, active, direction, frequency, use);
        }
        ASSERT_TRUE(active);
        const int releaseFrames = c.m < 0.0002f ? 1 : 2;
        for (int frame = 0; frame < releaseFrames; ++frame) {
            detector.process(c.f, c.m, active, direction, frequency, use);
        }
        EXPECT_EQ(detector.getStateCode(), c.releaseState);
        EXPECT_EQ(frequency, 220.0f);
        if (c.releaseState == 2.0f) {
            ASSERT_TRUE(active);
        } else {
            ASSERT_FALSE(active);
            for (int frame = 0; frame < 12; ++frame) {
                detector.process(220.0f, 0.002f, active, direction, frequency, use);
                ASSERT_TRUE(use) << "hold frame " << frame;
            }
            // The votes were cleared: the window, around the held 220 Hz, takes 16 fresh ones.
            for (int frame = 1; frame <= 16; ++frame) {
                detector.process(220.0f, 0.002f, active, direction, frequency, use);
                ASSERT_EQ(active, frame == 16) << "vote " << frame;
            }
        }
        detector.process(300.0f, 0.002f, active, direction, frequency, use);
        EXPECT_EQ(detector.getStateCode(), c.nextNoteState);
        EXPECT_EQ(active, c.nextNoteState == 4.0f);
        EXPECT_EQ(frequency, 220.0f);
    }
}

// The two sequences, note by note: each loud note (0.03) takes the next of the 20 entries, sounding
// its strong multiple at 0.004 and above and its weak one below.
TEST(FreqoutHarmonicSelector, EachNoteTakesTheNextEntryOfItsSequence) {
    const float multipliers[5] = {0.5f, 1.0f, 2.0f, 3.0f, 5.0f};
    const int sequences[2][2][20] = {
        {{2, 1, 2, 1, 1, 3, 2, 2, 3, 1, 2, 2, 3, 3, 1, 2, 2, 2, 2, 3},  // "low", strong
         {1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2}}, // "low", weak
        {{4, 2, 3, 2, 4, 2, 2, 2, 3, 2, 2, 3, 3, 3, 4, 2, 3, 3, 2, 3},  // "high", strong
         {1, 1, 3, 1, 3, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1}}, // "high", weak
    };
    for (const int type : {5, 6}) {
        FreqoutHarmonicSelector selector(kRate);
        float direction = -1.0f;
        for (int note = 0; note < 20; ++note) {
            selector.select(type, 100.0f, 0.03f, false, direction);
            selector.select(type, 100.0f, 0.03f, true, direction);
            const int* strong = sequences[type - 5][0];
            const int* weak = sequences[type - 5][1];
            EXPECT_EQ(selector.select(type, 100.0f, 0.01f, true, direction), 100.0f * multipliers[strong[note]])
                << type << " note " << note;
            // The display reads the multiple each call chose, the strong one and then the weak one.
            EXPECT_EQ(selector.getMultiplier(), multipliers[strong[note]]) << type << " note " << note;
            EXPECT_EQ(selector.select(type, 100.0f, 0.003f, true, direction), 100.0f * multipliers[weak[note]])
                << type << " note " << note;
            EXPECT_EQ(selector.getMultiplier(), multipliers[weak[note]]) << type << " note " << note;
        }
    }
}

// The selector's magnitude edges under "high" (first entry: strong 5, weak 1): a note starting at
// 0.025 or more gets the weak alternative, one below it none; 0.004 and more sounds the strong
// multiple; the envelope is sent down for 0.004 < m <= 0.005 only, the edges taken as the decimal
// figures: the float nearest 0.004 lies above it (inside the band), the float nearest 0.005 below it.
TEST(FreqoutHarmonicSelector, TheMagnitudeEdges) {
    const auto afterLoudStart = [](float onsetMagnitude) {
        FreqoutHarmonicSelector selector(kRate);
        float direction = -1.0f;
        selector.select(6, 100.0f, onsetMagnitude, true, direction);
        return selector;
    };
    const struct {
        float onset, m, expected;
    } picks[] = {
        {0.025f, 0.003f, 100.0f},
        {std::nextafter(0.025f, 0.0f), 0.003f, 500.0f},
        {0.03f, 0.004f, 500.0f},
        {0.03f, std::nextafter(0.004f, 0.0f), 100.0f},
    };
    for (const auto& c : picks) {
        FreqoutHarmonicSelector selector = afterLoudStart(c.onset);
        float direction = -1.0f;
        EXPECT_EQ(selector.select(6, 100.0f, c.m, true, direction), c.expected) << c.onset << " " << c.m;
    }
    for (const auto& [m, down] : {std::pair<float, bool>{std::nextafter(0.004f, 0.0f), false},
                                  {0.004f, true},
                                  {0.005f, true},
                                  {std::nextafter(0.005f, 1.0f), false}}) {
        FreqoutHarmonicSelector selector = afterLoudStart(0.03f);
        float direction = 1.0f;
        selector.select(6, 100.0f, m, true, direction);
        EXPECT_EQ(direction, down ? -1.0f : 1.0f) << m;
    }
    // Only a rising envelope (direction above 0) is sent down: 0 stays, 0.5 goes to -1.
    for (const auto& [before, after] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, -1.0f}, std::pair{-1.0f, -1.0f}}) {
        FreqoutHarmonicSelector selector = afterLoudStart(0.03f);
        float direction = before;
        EXPECT_EQ(selector.select(6, 100.0f, 0.0045f, true, direction), 500.0f) << before;
        EXPECT_EQ(direction, after) << before;
    }
    // Only the sequence types hand over: a fixed type in the band leaves a rising envelope alone, even
    // with the sequence's two indexes apart.
    for (const int fixed : {0, 2, 4}) {
        FreqoutHarmonicSelector selector = afterLoudStart(0.03f);
        float direction = 1.0f;
        selector.select(fixed, 100.0f, 0.0045f, true, direction);
        EXPECT_EQ(direction, 1.0f) << fixed;
    }
    // A quiet start leaves both indexes at 5: no hand-over, so the band sends nothing down.
    FreqoutHarmonicSelector quiet = afterLoudStart(0.01f);
    float direction = 1.0f;
    EXPECT_EQ(quiet.select(6, 100.0f, 0.0045f, true, direction), 500.0f);
    EXPECT_EQ(direction, 1.0f);
}

// A fixed type between notes of a sequence keeps its place: notes played under type 2 sound
// twice the pitch and take no entry, and back under "high" the last entry sounds until the next
// note takes the one after it.
TEST(FreqoutHarmonicSelector, AFixedTypeBetweenSequenceNotesKeepsThePlace) {
    FreqoutHarmonicSelector selector(kRate);
    float direction = -1.0f;
    const auto note = [&](int type) {
        selector.select(type, 100.0f, 0.03f, false, direction);
        return selector.select(type, 100.0f, 0.03f, true, direction);
    };
    EXPECT_EQ(note(6), 500.0f); // entry 0: strong 5
    EXPECT_EQ(note(6), 200.0f); // entry 1: strong 2
    EXPECT_EQ(note(6), 300.0f); // entry 2: strong 3
    EXPECT_EQ(note(2), 200.0f);
    EXPECT_EQ(note(2), 200.0f);
    EXPECT_EQ(selector.select(6, 100.0f, 0.03f, true, direction), 300.0f); // still entry 2
    EXPECT_EQ(selector.select(6, 100.0f, 0.003f, true, direction), 300.0f); // its weak 3
    EXPECT_EQ(note(6), 200.0f); // entry 3: strong 2
    EXPECT_EQ(selector.select(6, 100.0f, 0.003f, true, direction), 100.0f); // its weak 1

    // Every call keeps the active flag, a fixed type's too: a note that begins under a fixed type is
    // no new note for a sequence type taken up while it sounds, which waits for the next onset.
    FreqoutHarmonicSelector fresh(kRate);
    EXPECT_EQ(fresh.select(6, 100.0f, 0.03f, false, direction), 100.0f);
    EXPECT_EQ(fresh.select(2, 100.0f, 0.03f, true, direction), 200.0f); // the onset, under "2nd"
    EXPECT_EQ(fresh.select(6, 100.0f, 0.03f, true, direction), 100.0f); // no onset: still the built 1
    EXPECT_EQ(fresh.select(6, 100.0f, 0.03f, false, direction), 100.0f);
    EXPECT_EQ(fresh.select(6, 100.0f, 0.03f, true, direction), 500.0f); // the next onset: entry 0
}

} // namespace
