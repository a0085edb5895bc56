#include <array>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/Rockman/Rockman.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "common/LowPass.h"
#include "tables/fitted/RockmanCurves.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The effects selection takes the value alone: the paths always cross-fade, and the unit hands it
// no flag.
static_assert(std::is_same_v<decltype(&Rockman::setEffects), void (Rockman::*)(int)>);
// The mode, the volume and the input gain take the unit's init flag: at once on initialisation,
// smoothed (or, for the mode, faded) on a later change.
static_assert(std::is_same_v<decltype(&Rockman::setMode), void (Rockman::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&Rockman::setVolume), void (Rockman::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Rockman::setInputGain), void (Rockman::*)(float, bool)>);

struct Knobs {
    int mode;
    float volume;
    float gain;
    int effects;
};

// The effect paths' ramps always move in block steps; warm runs 0.3 s of silence first so that they
// rest.
Factory factoryOf(const Knobs& k, bool immediate = true, bool warm = true) {
    return [k, immediate, warm](int blockSize) {
        auto amp = std::make_shared<Rockman>(blockSize, kRate);
        amp->setMode(k.mode, immediate);
        amp->setVolume(k.volume, immediate);
        amp->setInputGain(k.gain, immediate);
        amp->setEffects(k.effects);
        auto left = std::make_shared<std::vector<float>>(static_cast<std::size_t>(blockSize));
        auto right = std::make_shared<std::vector<float>>(static_cast<std::size_t>(blockSize));
        BlockRun run = [amp, left, right, blockSize](const float* in, float* out) {
            amp->process(in, in, out, right->data());
        };
        if (warm) {
            warmUp(run, blockSize, 0.3f);
        }
        return run;
    };
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// Each knob taper meets its endpoints at equally spaced knob positions: the input gain's A to J
// (dB, Hz or the remapped knob) and the volume's K.
TEST(Rockman, KnobTapersMeetTheirEndpoints) {
    const Rockman rockman(kBlock, kRate);
    const std::vector<std::pair<char, std::vector<float>>> tapers{
        {'A', {-9.0f, -5.0f, 0.0f, 3.0f, 6.25f}},
        {'B', {0.1f, 0.5f, 1.0f}},
        {'C', {10000.0f, 10000.0f, 10000.0f, 9500.0f, 9500.0f}},
        {'D', {14000.0f, 14000.0f, 12000.0f, 12000.0f, 10000.0f}},
        {'E', {4.0f, 3.5f, 0.0f, -1.0f, -3.33f}},
        {'F', {-0.7f, -0.7f, -0.5f, -0.3f, -0.2f}},
        {'G', {2300.0f, 1950.0f, 1500.0f, 1225.0f, 1050.0f}},
        {'H', {-2.0f, -1.0f, 0.0f, 0.0f, 0.0f}},
        {'I', {8.0f, 8.0f, 10.0f}},
        {'J', {-9.0f, -9.0f, -11.0f}},
        {'K', {0.0001f, 1.3f, 2.0f}},
    };
    for (const auto& [name, points] : tapers) {
        const TaperPiecewiseLinear& taper = rockman.getTaper(name);
        const float last = static_cast<float>(points.size() - 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float tolerance = 1e-5f * std::max(1.0f, std::fabs(points[i]));
            EXPECT_NEAR(taper.calc(static_cast<float>(i) / last), points[i], tolerance) << name << " " << i;
        }
        // Between two endpoints the taper is the straight line through them.
        EXPECT_NEAR(taper.calc(0.5f / last), 0.5f * (points[0] + points[1]),
                    1e-5f * std::max(1.0f, std::fabs(points[0])))
            << name;
    }
}

// The voicings' fixed gains, the chorus's lift and clock law, the echo's trims, and the LowPass that
// ends the EDGE and DIST voicings: built at 10000 Hz and order 4, its mono chain at 10000 x 1.51 Hz.
TEST(Rockman, TheFixedGainsAndTheEndingLowPassesAreTheirFigures) {
    EXPECT_EQ(Rockman::kHeadTrim, 0.5957f);
    EXPECT_EQ(Rockman::kClean2Trim, 0.3981f);
    EXPECT_EQ(Rockman::kClean1Trim, 0.4411f);
    EXPECT_EQ(Rockman::kClipDrive, 158.49f);
    EXPECT_EQ(Rockman::kClipTrim, 0.004467f);
    EXPECT_EQ(Rockman::kChorusWetLift, 1.7783f);
    EXPECT_EQ(Rockman::kChorusClockSpan, 7857.0f);
    EXPECT_EQ(Rockman::kChorusClockBase, 22260.0f);
    EXPECT_EQ(Rockman::kEchoTrim, 0.08925f);
    EXPECT_EQ(Rockman::kEchoRightShare, 0.7f);
    const Rockman amp(kBlock, kRate);
    // The chorus: a 0.526 Hz triangle of amplitude 0.77 from phase 0 clocks a 1024-stage line built at
    // 25000 Hz with 0.125, 1/18 and 0.125, between two 7857 Hz Q 0.707 low-passes.
    EXPECT_EQ(amp.getChorusLfo().getFreq(), 0.526f);
    EXPECT_EQ(amp.getChorusLfo().getAmplitude(), 0.77f);
    EXPECT_EQ(amp.getChorusLfo().getPhase(), 0.0f);
    EXPECT_EQ(amp.getChorusLfo().getOffset(), 0.0f);
    EXPECT_EQ(amp.getChorusLine().getBucketCount(), 1024 / 2); // a 1024-stage line holds 512 buckets
    EXPECT_EQ(amp.getChorusLine().getClockRate(), 25000.0f);
    EXPECT_EQ(amp.getChorusLine().getParameter1(), 0.125f);
    EXPECT_EQ(amp.getChorusLine().getParameter2(), 1.0f / 18.0f);
    EXPECT_EQ(amp.getChorusLine().getParameter3(), 0.125f);
    EXPECT_EQ(amp.getChorusLine().getNoiseAmount(), 0.0f); // noise depth 0
    EXPECT_NEAR(20.0 * std::log10(amp.getChorusLine().getNoiseLevel()), -60.0, 0.5); // hiss at depth 1
    for (int which : {0, 1}) {
        SVLpf built = amp.getChorusLowPass(which);
        SVLpf figures(0.0f, 7857.0f, 0.707f, kRate);
        for (int i = 0; i < 256; ++i) {
            float x = std::sin(0.37f * static_cast<float>(i)), a = 0.0f, b = 0.0f;
            built.process(&x, &x + 1, &a);
            figures.process(&x, &x + 1, &b);
            ASSERT_EQ(a, b) << "chorus low-pass " << which << ", sample " << i;
        }
    }
    // The echo's lines: fs x 0.2 samples for the six taps, fs x 0.1 for the 50 ms one.
    EXPECT_EQ(amp.getEchoLine(0).getMaxDelay(), static_cast<std::uint32_t>(kRate * 0.2f));
    EXPECT_EQ(amp.getEchoLine(1).getMaxDelay(), static_cast<std::uint32_t>(kRate * 0.1f));
    // The echo's input gate: 0.1 s fade, 0.25 s rise, 0.01 s fall, -67 dB with no hysteresis.
    EnvelopeGate gate = amp.getEchoGate();
    EnvelopeGate gateFigures(kRate, 0.1f, 0.25f, 0.01f);
    gateFigures.setThreshold(-67.0f);
    gateFigures.setHysteresis(0.0f);
    const float levels[] = {0.0f, 2e-4f, 0.0f, 5e-4f, 0.0f, 1e-3f, 0.0f, 1e-2f};
    for (int i = 0; i < 8 * 22050; ++i) {
        const float x = levels[i / 22050] * std::sin(0.05f * static_cast<float>(i));
        ASSERT_EQ(gate.process(x, x), gateFigures.process(x, x)) << "echo gate, sample " << i;
    }
    for (const LowPass* ending : {&amp.getEdgeLowPass(), &amp.getDistLowPass()}) {
        EXPECT_EQ(ending->getOrder(), 4);
        EXPECT_EQ(ending->getCutoff(), 10000.0f);
        EXPECT_FLOAT_EQ(ending->getChainHz(), 15100.0f);
    }
}

// A voicing's chain built here from its figures, one block at a time, for a signal so small that the
// drive compressor sits at its curve's gain at rest (45) and the clipper's knees pass it unchanged;
// the clean compressor follows its side chain at any level (its curve moves off 210 at once). The input gain knob g sets, through the tapers A to J (c = B(g)): the clean
// drive A(g) and the edge drive A(c) in dB, the head's high-pass C(c), its second shelf's centre D(g)
// and top gain E(g), the compressor's gains I(g) in and J(g) out, the distortion's drive F(g), its
// high-passes G(g) and its bell H(g). At 0.5: drives 0 dB, 10000 Hz, 12000 Hz and 0 dB, +8 and -9 dB,
// -0.5 dB, 1500 Hz and 0 dB.
class VoicingReference {
public:
    explicit VoicingReference(int mode, float gainKnob = 0.5f)
        : mode(mode), cleanDrive(dbToGain(lerp({-9.0f, -5.0f, 0.0f, 3.0f, 6.25f}, gainKnob))),
          edgeDrive(dbToGain(lerp({-9.0f, -5.0f, 0.0f, 3.0f, 6.25f}, lerp({0.1f, 0.5f, 1.0f}, gainKnob)))),
          distDrive(dbToGain(lerp({-0.7f, -0.7f, -0.5f, -0.3f, -0.2f}, gainKnob))),
          compressorIn(dbToGain(lerp({8.0f, 8.0f, 10.0f}, gainKnob))),
          compressorOut(dbToGain(lerp({-9.0f, -9.0f, -11.0f}, gainKnob))),
          headHighPass{lerp({10000.0f, 10000.0f, 10000.0f, 9500.0f, 9500.0f}, lerp({0.1f, 0.5f, 1.0f}, gainKnob)), kRate,
                       kBlock},
          headShelf2{kBlock, kRate, 0.0f, lerp({4.0f, 3.5f, 0.0f, -1.0f, -3.33f}, gainKnob),
                     lerp({14000.0f, 14000.0f, 12000.0f, 12000.0f, 10000.0f}, gainKnob)},
          distHighPass1{lerp({2300.0f, 1950.0f, 1500.0f, 1225.0f, 1050.0f}, gainKnob), kRate, kBlock},
          distHighPass2{lerp({2300.0f, 1950.0f, 1500.0f, 1225.0f, 1050.0f}, gainKnob), kRate, kBlock},
          distInputBell{lerp({-2.0f, -1.0f, 0.0f, 0.0f, 0.0f}, gainKnob), 2500.0f, 0.5f, kRate} {}

    // The five gains a fraction `left` of the way back from those of knob `to` toward those of knob
    // `from`, as the gliding smoothers hold them; the filters stay as built.
    void glideGains(float from, float to, double left) {
        const auto between = [left](float start, float end) {
            return static_cast<float>(end + (static_cast<double>(start) - end) * left);
        };
        const VoicingReference a(mode, from), b(mode, to);
        cleanDrive = between(a.cleanDrive, b.cleanDrive);
        edgeDrive = between(a.edgeDrive, b.edgeDrive);
        distDrive = between(a.distDrive, b.distDrive);
        compressorIn = between(a.compressorIn, b.compressorIn);
        compressorOut = between(a.compressorOut, b.compressorOut);
    }

    // From here on the drive compressor follows the level and the clipper's knees bend, as for a signal
    // loud enough to move them (the clean compressor always follows): each envelope steps toward its
    // level (the clean one's side chain
    // Bell(2, 195, 0.5) into HShelf(15, 6000, 0.707) on the input-gained signal, the drive one's the
    // signal itself) by 1 - exp(-1 / (fs x 0.012 / 2.2)) rising and 1 - exp(-1 / (fs x 0.05 / 2.2))
    // falling, and the gain is its curve at the envelope held to 0..0.138.
    void atWork() { working = true; }
    // Runs another voicing from the next block on, on the stages it has in common with this one.
    void switchTo(int next) { mode = next; }
    // The largest envelope either compressor reached.
    float largestEnvelope() const { return largest; }

    // One block of the mono input; the voicing buffer as the amp leaves it.
    void run(std::vector<float>& b) {
        const int n = kBlock;
        if (mode == 3) {
            distHighPass1.processBlock(b.data(), b.data());
            distHighPass2.processBlock(b.data(), b.data());
            distShelf1.processBlock(b.data());
            distShelf2.processBlock(b.data());
            distInputBell.processInPlace(b.data(), n);
            scale(b, distDrive);
            driveBody(b, distWide, distNarrow1, distNarrow2);
            for (SVBell* bell : {&distBell1, &distBell2, &distBell3, &distBell4, &distBell5, &distBell6}) {
                bell->processInPlace(b.data(), n);
            }
            distHighPass40.processBlock(b.data(), b.data());
            for (BqPeak* peak : {&distPeak1, &distPeak2, &distPeak3, &distPeak4, &distPeak5}) {
                peak->process(b.data(), b.data() + n, b.data());
            }
            for (float& x : b) {
                x = distEnding.processSample(x);
            }
            return;
        }
        headHighPass.processBlock(b.data(), b.data());
        headShelf1.processBlock(b.data());
        headShelf2.processBlock(b.data());
        headBell.processInPlace(b.data(), n);
        const float drive = mode == 2 ? edgeDrive : cleanDrive;
        for (float& x : b) {
            x = x * drive * 0.5957f; // the voicing's drive gain, then the head's 0.5957
        }
        if (mode == 2) {
            driveBody(b, edgeWide, edgeNarrow1, edgeNarrow2);
            for (SVBell* bell : {&edgeBell1, &edgeBell2, &edgeBell3}) {
                bell->processInPlace(b.data(), n);
            }
            for (float& x : b) {
                x = ending.processSample(x);
            }
            return;
        }
        // The clean compressor follows its envelope even on the smallest signal: its curve leaves
        // 210 from an envelope of 0 on, so no constant at rest gives the same bits.
        for (float& sample : b) {
            const float x = sample * compressorIn;
            cleanEnvelope = follow(cleanEnvelope, std::fabs(sideShelf.processSample(sideBell.processSample(x))));
            sample = cleanCurve.calc(std::min(cleanEnvelope, 0.138f)) * x * compressorOut;
        }
        cleanHighPass.processBlock(b.data(), b.data());
        if (mode == 0) {
            clean2Shelf1.processBlock(b.data());
            clean2Shelf2.processBlock(b.data());
            for (SVBell* bell : {&clean2Bell1, &clean2Bell2, &clean2Bell3}) {
                bell->processInPlace(b.data(), n);
            }
            scale(b, 0.3981f);
        } else {
            clean1Shelf1.processBlock(b.data());
            clean1Shelf2.processBlock(b.data());
            clean1Shelf3.processBlock(b.data());
            for (SVBell* bell : {&clean1Bell1, &clean1Bell2, &clean1Bell3, &clean1Bell4, &clean1Bell5, &clean1Bell6}) {
                bell->processInPlace(b.data(), n);
            }
            scale(b, 0.4411f);
        }
    }

private:
    // From the drive compressor (at rest, 45) to the last of the clipper's filters, with the
    // voicing's own three low-passes ahead of the 800 Hz high-pass.
    void driveBody(std::vector<float>& b, OnePoleLpfWithZero& wide, OnePoleLpfWithZero& narrow1,
                   OnePoleLpfWithZero& narrow2) {
        const int n = kBlock;
        if (working) {
            for (float& x : b) {
                driveEnvelope = follow(driveEnvelope, std::fabs(x));
                x = driveCurve.calc(std::min(driveEnvelope, 0.138f)) * x;
            }
        } else {
            scale(b, 45.0f);
        }
        driveBell.processInPlace(b.data(), n);
        for (OnePoleLpfWithZero* lpz : {&wide, &narrow1, &narrow2}) {
            lpz->processBlock(b.data(), b.data());
        }
            driveHighPass800.processInPlace(b.data(), n);
            driveHighPass93.processBlock(b.data(), b.data());
            for (float& x : b) {
                x = clipShelf2.process(clipShelf1.process(clipLowPass.process(x))) * 158.49f;
            }
            std::vector<float> up(static_cast<std::size_t>(5 * n));
            oversampler.getUpsampler().upsample(b.data(), up.data(), n, 5);
            oversampler.getUpFilter()->process(up.data(), up.data() + up.size(), up.data());
            for (std::size_t i = 0; working && i < up.size(); ++i) {
                up[i] = Rockman::clip(up[i]); // at rest the knees pass it
            }
            oversampler.getDownFilter()->process(up.data(), up.data() + up.size(), up.data());
            oversampler.getDownsampler().downsample(up.data(), b.data(), n, 5);
            for (float& x : b) {
                x = clipShelf5.process(clipShelf4.process(clipShelf3.process(x))) * 0.004467f;
            }
            driveHighShelf.processInPlace(b.data(), n);
            driveShelf.processBlock(b.data());
            driveLowPass1.processBlock(b.data(), b.data());
            driveLowPass2.processBlock(b.data(), b.data());
            driveCut.processInPlace(b.data(), n);
    }

    float follow(float e, float level) {
        e += (level - e) * (level > e ? kAttack : kRelease);
        largest = std::max(largest, e);
        return e;
    }
    static PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    }
    static void scale(std::vector<float>& b, float g) {
        for (float& x : b) {
            x *= g;
        }
    }
    // A taper of equally spaced points at a knob held to 0..1.
    static float lerp(std::vector<float> points, float knob) {
        const float at = std::min(std::max(knob, 0.0f), 1.0f) * static_cast<float>(points.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(at), points.size() - 2);
        return points[i] + (at - static_cast<float>(i)) * (points[i + 1] - points[i]);
    }
    static float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
    static LowPass makeEnding() {
        LowPass filter(kBlock, kRate);
        filter.setCutoff(10000.0f, false);
        filter.setOrder(4, false);
        return filter;
    }

    int mode;
    float cleanDrive, edgeDrive, distDrive, compressorIn, compressorOut;
    bool working = false;
    // Worked in single precision, as the amp works them (their figures are held to 1e-6 below).
    const float kAttack = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(kRate) * 0.012 / 2.2)));
    const float kRelease = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(kRate) * 0.05 / 2.2)));
    float cleanEnvelope = 0.0f, driveEnvelope = 0.0f, largest = 0.0f;
    PiecewiseCubic cleanCurve = curveOf(tables::kRockmanCleanCompressorCurve);
    PiecewiseCubic driveCurve = curveOf(tables::kRockmanDriveCompressorCurve);
    SVBell sideBell{2.0f, 195.0f, 0.5f, kRate};
    SVHighShelf sideShelf{15.0f, 6000.0f, 0.707f, kRate};
    OnePoleHpf headHighPass;
    FirstOrderShelf headShelf1{kBlock, kRate, -3.0f, 0.0f, 2000.0f};
    FirstOrderShelf headShelf2;
    SVBell headBell{-1.8f, 4000.0f, 0.5f, kRate};
    OnePoleHpf cleanHighPass{20.0f, kRate, kBlock};
    FirstOrderShelf clean2Shelf1{kBlock, kRate, 25.0f, 0.0f, 125.0f};
    FirstOrderShelf clean2Shelf2{kBlock, kRate, -7.0f, 0.0f, 80.0f};
    SVBell clean2Bell1{-2.0f, 18000.0f, 0.4f, kRate}, clean2Bell2{0.5f, 3500.0f, 0.2f, kRate},
        clean2Bell3{-1.0f, 300.0f, 0.2f, kRate};
    FirstOrderShelf clean1Shelf1{kBlock, kRate, 0.0f, 12.0f, 4000.0f};
    FirstOrderShelf clean1Shelf2{kBlock, kRate, 0.0f, -55.0f, 12000.0f};
    FirstOrderShelf clean1Shelf3{kBlock, kRate, 10.0f, 0.0f, 60.0f};
    SVBell clean1Bell1{5.5f, 580.0f, 1.5f, kRate}, clean1Bell2{-5.5f, 1400.0f, 0.65f, kRate},
        clean1Bell3{23.5f, 4200.0f, 1.0f, kRate}, clean1Bell4{5.0f, 3150.0f, 2.0f, kRate},
        clean1Bell5{3.3f, 20000.0f, 0.5f, kRate}, clean1Bell6{-53.5f, 11800.0f, 2.6f, kRate};
    OnePoleHpf distHighPass1, distHighPass2;
    FirstOrderShelf distShelf1{kBlock, kRate, 15.0f, 0.0f, 21.0f};
    FirstOrderShelf distShelf2{kBlock, kRate, 5.5f, 0.0f, 500.0f};
    SVBell distInputBell;
    OnePoleLpfWithZero edgeWide{20000.0f, kRate, kBlock}, edgeNarrow1{4750.0f, kRate, kBlock},
        edgeNarrow2{4750.0f, kRate, kBlock};
    SVBell edgeBell1{-11.0f, 1500.0f, 0.5f, kRate}, edgeBell2{6.0f, 550.0f, 1.0f, kRate},
        edgeBell3{35.3f, 3800.0f, 0.4f, kRate};
    SVBell driveBell{1.25f, 2000.0f, 0.85f, kRate};
    OnePoleLpfWithZero distWide{20000.0f, kRate, kBlock}, distNarrow1{4500.0f, kRate, kBlock},
        distNarrow2{4500.0f, kRate, kBlock};
    SVHpf driveHighPass800{0.0f, 800.0f, 0.707f, kRate};
    OnePoleHpf driveHighPass93{93.0f, kRate, kBlock};
    OnePoleLpfWithZero clipLowPass{1000.0f, kRate, kBlock};
    FirstOrderShelf clipShelf1{kBlock, kRate, 29.0f, 0.0f, 100.0f}, clipShelf2{kBlock, kRate, 0.0f, -6.5f, 700.0f},
        clipShelf3{kBlock, kRate, 0.0f, 3.5f, 700.0f}, clipShelf4{kBlock, kRate, -29.0f, 0.0f, 100.0f},
        clipShelf5{kBlock, kRate, 0.0f, 23.0f, 2500.0f};
    UpDownSampler oversampler{kBlock, 5, 10};
    SVHighShelf driveHighShelf{50.0f, 18500.0f, 1.25f, kRate};
    FirstOrderShelf driveShelf{kBlock, kRate, 60.0f, 0.0f, 600.0f};
    OnePoleLpfWithZero driveLowPass1{6000.0f, kRate, kBlock}, driveLowPass2{6000.0f, kRate, kBlock};
    SVBell driveCut{-45.0f, 8000.0f, 0.25f, kRate};
    SVBell distBell1{-12.0f, 1500.0f, 0.5f, kRate}, distBell2{6.0f, 550.0f, 1.0f, kRate},
        distBell3{36.75f, 3800.0f, 0.4f, kRate}, distBell4{1.87f, 4894.0f, 7.0f, kRate},
        distBell5{1.8f, 493.0f, 2.97f, kRate}, distBell6{-2.0f, 148.0f, 5.0f, kRate};
    OnePoleHpf distHighPass40{40.0f, kRate, kBlock};
    BqPeak distPeak1{-2.39f, 10859.0f, 7.071068f, kRate}, distPeak2{3.87f, 7908.0f, 5.946768f, kRate},
        distPeak3{-3.28f, 3724.0f, 9.99849f, kRate}, distPeak4{-2.48f, 212.0f, 7.071068f, kRate},
        distPeak5{-6.15f, 10.0f, 0.44194174f, kRate};
    LowPass ending = makeEnding();
    LowPass distEnding = makeEnding(); // DIST ends on a low-pass of its own
};

// Plays in through the amp and its voicing's reference chain, block by block, and sums the squared
// difference of the left output from the chain's output x 1.3 x 0.6, and that output's energy, from
// sample skip on (before it the chorus and echo paths fade out over 0.05 s). With `mismatches`, it
// also counts the samples whose bits differ from 1.3 x (0.6 x the chain's output), the mix with the
// dry path alone at volume 1.3.
std::pair<double, double> voicingError(Rockman& amp, VoicingReference& reference, const std::vector<float>& in,
                                       std::size_t skip, std::size_t* mismatches = nullptr) {
    double error = 0.0;
    double energy = 0.0;
    std::vector<float> outL(kBlock), outR(kBlock), block(kBlock);
    for (std::size_t first = 0; first < in.size(); first += kBlock) {
        amp.process(in.data() + first, in.data() + first, outL.data(), outR.data());
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(first),
                  in.begin() + static_cast<std::ptrdiff_t>(first + kBlock), block.begin());
        reference.run(block);
        if (first < skip) {
            continue;
        }
        for (int i = 0; i < kBlock; ++i) {
            const double expected = 1.3 * 0.6 * static_cast<double>(block[static_cast<std::size_t>(i)]);
            error += (outL[static_cast<std::size_t>(i)] - expected) * (outL[static_cast<std::size_t>(i)] - expected);
            energy += expected * expected;
            if (mismatches != nullptr && outL[static_cast<std::size_t>(i)] != 1.3f * (0.6f * block[static_cast<std::size_t>(i)])) {
                ++*mismatches;
            }
        }
    }
    return {error, energy};
}

// The four voicings on a small noise against their chains built from the figures: the dry path
// alone (effects 0) carries volume 1.3 (knob 0.5) x 0.6 x the voicing. The input gain as built (0.5)
// and set at its ends, between the tapers' points and past its range.
TEST(Rockman, EachVoicingIsItsChainOfFigures) {
    const float unset = std::numeric_limits<float>::quiet_NaN();
    for (const float gain : {unset, 0.0f, 0.3f, 0.8f, 1.0f, -0.5f, 1.5f})
    for (const int mode : {0, 1, 2, 3}) {
        Rockman amp(kBlock, kRate);
        amp.setMode(mode, true);
        amp.setEffects(0);
        if (!std::isnan(gain)) {
            amp.setInputGain(gain, true);
        }
        VoicingReference reference(mode, std::isnan(gain) ? 0.5f : gain);
        std::vector<float> in = noise(kBlock * 400, 11u);
        for (float& x : in) {
            x *= 1e-7f;
        }
        std::size_t mismatches = 0;
        const auto [error, energy] = voicingError(amp, reference, in, in.size() / 4, &mismatches);
        ASSERT_GT(energy, 0.0) << mode;
        EXPECT_LT(std::sqrt(error / energy), 1e-3) << "mode " << mode << ", input gain " << gain;
        // Every stage in its place, bit for bit (a pair of filters swapped would still pass the
        // error above).
        EXPECT_EQ(mismatches, 0u) << "mode " << mode << ", input gain " << gain;
    }
}

// Played loud, the compressors follow the level through their curves (the envelope beyond the curves'
// last figure, 0.138, holds the gain there) and the clipper's knees bend: each voicing against its
// chain built from the figures, with both at work, bit for bit (every stage in its place), at the
// input gain as built and set low, between the tapers' points and at the top.
TEST(Rockman, EachVoicingIsItsChainWithTheCompressorsAtWork) {
    const float unset = std::numeric_limits<float>::quiet_NaN();
    for (const float gain : {unset, 0.0f, 0.3f, 1.0f})
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "input gain " << gain);
        Rockman amp(kBlock, kRate);
        amp.setMode(mode, true);
        amp.setEffects(0);
        if (!std::isnan(gain)) {
            amp.setInputGain(gain, true);
        }
        VoicingReference reference(mode, std::isnan(gain) ? 0.5f : gain);
        reference.atWork();
        std::vector<float> in = noise(kBlock * 400, 11u);
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] *= i < in.size() / 2 ? 1.0f : 0.05f; // loud, then a quieter stretch the envelope falls to
        }
        std::size_t mismatches = 0;
        const auto [error, energy] = voicingError(amp, reference, in, in.size() / 8, &mismatches);
        ASSERT_GT(energy, 0.0) << mode;
        EXPECT_EQ(mismatches, 0u) << "mode " << mode << ": bit for bit with the compressor and knees at work";
        if (std::isnan(gain)) { // at the built gain and above; EDGE stays inside the curve at lower gains
            EXPECT_GT(reference.largestEnvelope(), 0.138f) << "mode " << mode << ": the envelope passes the curve's end";
        }
        EXPECT_LT(std::sqrt(error / energy), 1e-3) << "mode " << mode;
    }
}

// The voicings run on one set of the stages they have in common, so a mode taken at once carries
// their states over: played loud through EDGE, DIST, CLEAN2, CLEAN1 and EDGE again, each switch at a
// block boundary, the amp is, bit for bit, one chain of figures whose shared stages (the head, the
// clean and the drive compressors' envelopes, HP1(20), the drive body and the clipper) were never
// cleared, and whose two ending low-passes are apart.
TEST(Rockman, AModeTakenAtOnceCarriesTheSharedStagesOver) {
    Rockman amp(kBlock, kRate);
    amp.setMode(2, true);
    amp.setEffects(0);
    VoicingReference reference(2);
    reference.atWork();
    const std::vector<float> in = noise(kBlock * 600, 29u);
    std::vector<float> outL(kBlock), outR(kBlock), block(kBlock);
    std::size_t mismatches = 0;
    for (int k = 0; k < 600; ++k) {
        if (k > 0 && k % 120 == 0) {
            const int next = (std::array<int, 4>{3, 0, 1, 2})[static_cast<std::size_t>(k / 120 - 1)];
            amp.setMode(next, true);
            reference.switchTo(next);
        }
        const float* x = in.data() + k * kBlock;
        amp.process(x, x, outL.data(), outR.data());
        std::copy(x, x + kBlock, block.begin());
        reference.run(block);
        for (int i = 0; k >= 60 && i < kBlock; ++i) { // after the effect paths have faded out
            if (outL[static_cast<std::size_t>(i)] != 1.3f * (0.6f * block[static_cast<std::size_t>(i)])) {
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// Set live, the volume and the five gains of the input gain glide as one-poles at 49.74 Hz stepped
// once a block: each block takes one step of the per-sample coefficient, e^(-2 pi 49.74 / fs) of the
// way left kept, ahead of the block. The input gain goes from 0 to 1 (its filters retuned at once),
// the volume from 0.5 (1.3) to 1 (2); the paths at rest with the dry path alone.
TEST(Rockman, TheVolumeAndTheGainsGlideOneSampleStepABlock) {
    const double keep = std::exp(-2.0 * 3.14159265358979 * 49.74 / kRate);
    for (const int mode : {0, 2, 3}) {
        Rockman amp(kBlock, kRate);
        amp.setMode(mode, true);
        amp.setInputGain(0.0f, true);
        amp.setEffects(0);
        std::vector<float> outL(kBlock), outR(kBlock), block(kBlock);
        const std::vector<float> silence(kBlock, 0.0f);
        for (int b = 0; b < static_cast<int>(0.3f * kRate) / kBlock; ++b) {
            amp.process(silence.data(), silence.data(), outL.data(), outR.data());
        }
        amp.setInputGain(1.0f, false);
        amp.setVolume(1.0f, false);
        VoicingReference reference(mode, 1.0f);
        std::vector<float> in = noise(kBlock * 300, 23u);
        for (float& x : in) {
            x *= 1e-7f;
        }
        double error = 0.0;
        double energy = 0.0;
        for (std::size_t first = 0, k = 1; first < in.size(); first += kBlock, ++k) {
            amp.process(in.data() + first, in.data() + first, outL.data(), outR.data());
            const double left = std::pow(keep, static_cast<double>(k));
            reference.glideGains(0.0f, 1.0f, left);
            std::copy(in.begin() + static_cast<std::ptrdiff_t>(first),
                      in.begin() + static_cast<std::ptrdiff_t>(first + kBlock), block.begin());
            reference.run(block);
            const double volume = 2.0 - 0.7 * left;
            for (int i = 0; i < kBlock; ++i) {
                const double expected = volume * 0.6 * static_cast<double>(block[static_cast<std::size_t>(i)]);
                const double got = outL[static_cast<std::size_t>(i)];
                error += (got - expected) * (got - expected);
                energy += expected * expected;
            }
        }
        ASSERT_GT(energy, 0.0) << mode;
        EXPECT_LT(std::sqrt(error / energy), 1e-3) << "mode " << mode;
    }
}

TEST(Rockman, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{3, 1.0f, 1.0f, 3}, Knobs{0, 1.0f, 1.0f, 0}, Knobs{1, 0.5f, 0.5f, 1}, Knobs{2, 1.0f, 0.0f, 2}}) {
        // The clipper holds the edge and distortion voicings; the clean ones are compressed, not
        // limited, so a loud input comes through at up to about 1.8 times its size. The echo's taps
        // and feedback ring for a few tenths of a second.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 20.0f, 1500, "Rockman", 2.0f);
    }
    // The chorus's bucket-brigade line is built for the block size and is heard differently in blocks of
    // 13 and of 1; every other stage agrees, checked with the chorus path faded out.
    for (const Knobs& k : {Knobs{3, 1.0f, 1.0f, 2}, Knobs{0, 1.0f, 1.0f, 0}, Knobs{1, 0.5f, 0.5f, 2}}) {
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "Rockman");
    }
    // Every voicing and path hears (left + right) x 0.5: the chorus and the echo give their own sides.
    for (const int mode : {0, 3}) {
        expectStereoFormHearsTheAverage<Rockman>(
            [mode] {
                auto amp = std::make_shared<Rockman>(kBlock, kRate);
                amp->setMode(mode, true);
                amp->setEffects(3);
                return amp;
            },
            kBlock, "Rockman");
    }
}

// With only the dry path both sides are alike once the effect paths have faded out, and the volume taper scales them: 2
// at volume 1, 1.3 at 0.5, 0.0001 at 0.
// The clipper's knees: below the diode knee's thresholds (1.46 up, 1.29 down) a sample passes;
// over the width 0.3 it bends as T + W (2b - b^2), half way in by three quarters of the width, onto
// the ceiling 1.76 and the floor -1.59, which everything beyond keeps (the rail knee, 4.94 + 0.2 and
// -3.96 - 0.2, lies beyond them).
TEST(Rockman, TheClipperBendsOntoItsDiodeCeilingAndFloor) {
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},        {1.0f, 1.0f},       {-1.2f, -1.2f},    {1.46f, 1.46f},   {1.61f, 1.685f},
        {1.76f, 1.76f},      {2.0f, 1.76f},      {5.04f, 1.76f},    {100.0f, 1.76f},  {-1.44f, -1.515f},
        {-1.59f, -1.59f},    {-3.0f, -1.59f},    {-4.06f, -1.59f},  {-100.0f, -1.59f},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_NEAR(Rockman::clip(in), out, 1e-6f) << in;
    }
}

TEST(Rockman, DryPathIsMonoAndTheVolumeScalesIt) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 100);
    Rockman amp(kBlock, kRate);
    amp.setMode(2, true);
    amp.setVolume(1.0f, true);
    amp.setInputGain(0.5f, true);
    amp.setEffects(0);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    for (int b = 0; b < 100; ++b) {
        amp.process(in.data() + b * kBlock, in.data() + b * kBlock, left.data(), right.data());
        if (b >= 50) { // once the chorus and echo paths have faded out (0.05 s)
            ASSERT_EQ(left, right) << b;
        }
    }
    const std::vector<float> loud = runOf({2, 1.0f, 0.5f, 0}, in);
    const std::vector<float> half = runOf({2, 0.5f, 0.5f, 0}, in);
    const std::vector<float> least = runOf({2, 0.0f, 0.5f, 0}, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], loud[i] * 1.3f / 2.0f, 1e-5f) << i;
        ASSERT_NEAR(least[i], loud[i] * 0.0001f / 2.0f, 1e-7f) << i;
    }
}

// The effects selection: 0 the dry path alone, 1 the chorus alone, 2 dry and echo, any other value
// chorus and echo without the dry path. Every path runs whatever the selection, so once the path
// ramps rest each output is the sum of the selected paths: the dry path alone is mono, the chorus
// is not, the echo is what 2 adds to 0 and what 3 adds to 1, and other values sound as 3.
// A mode outside 0..3 runs the default voicing, that of mode 0.
TEST(Rockman, AModeOutsideItsRangeRunsModeZero) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 100);
    const auto run = [&](int mode) {
        Rockman amp(kBlock, kRate);
        amp.setMode(mode, true);
        amp.setVolume(0.5f, true);
        amp.setInputGain(0.5f, true);
        amp.setEffects(0);
        std::vector<float> out(2 * in.size());
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            amp.process(&in[i], &in[i], &out[i], &out[in.size() + i]);
        }
        return out;
    };
    const std::vector<float> zero = run(0);
    EXPECT_NE(run(1), zero);
    for (const int other : {-1, 4, 9}) {
        EXPECT_EQ(run(other), zero) << other;
    }
}

// As built the amp runs DIST with the chorus and the echo and without the dry path (mode and effects
// 3), at input gain and volume 0.5: one never set plays, from its first block, as one given those
// settings at once; DIST with the dry path alone sounds otherwise.
TEST(Rockman, TheAmpAsBuiltRunsDistWithChorusAndEcho) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 100);
    const auto run = [&](Rockman& amp) {
        std::vector<float> out(2 * in.size());
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            amp.process(&in[i], &in[i], &out[i], &out[in.size() + i]);
        }
        return out;
    };
    Rockman unset(kBlock, kRate);
    const std::vector<float> heard = run(unset);
    ASSERT_GT(peakOf(heard), 1e-3f);
    Rockman set(kBlock, kRate);
    set.setMode(3, true);
    set.setEffects(3);
    set.setInputGain(0.5f, true);
    set.setVolume(0.5f, true);
    EXPECT_EQ(heard, run(set));
    Rockman dryOnly(kBlock, kRate);
    dryOnly.setEffects(0);
    EXPECT_NE(heard, run(dryOnly));
    Rockman clean(kBlock, kRate);
    clean.setMode(0, true);
    EXPECT_NE(heard, run(clean));

    // The path ramps start at 1 and fall 1 in 0.05 s a block step at a time: a fresh amp set to the
    // chorus alone starts with the dry path at 1 - fall, one set to the dry path alone with the chorus
    // there. Before the bucket-brigade line's first output (12 ms) the chorus's left side is the voicing
    // times s = 0.0692 x 6.67, so the two outputs stand in the ratio (s + 0.6 f) / (s f + 0.6).
    const auto leftOf = [&](int effects) {
        Rockman amp(kBlock, kRate);
        amp.setMode(0, true);
        amp.setEffects(effects);
        std::vector<float> left(in.size()), right(kBlock);
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            amp.process(&in[i], &in[i], &left[i], right.data());
        }
        return left;
    };
    const std::vector<float> chorusAlone = leftOf(1), dryAlone = leftOf(0);
    const double s = 0.0692 * 6.67, fall = kBlock / (0.05 * kRate);
    for (int b = 0; b * kBlock < static_cast<int>(0.012f * kRate) - kBlock; ++b) {
        double along = 0.0, energy = 0.0;
        for (int i = b * kBlock; i < (b + 1) * kBlock; ++i) {
            along += static_cast<double>(chorusAlone[static_cast<std::size_t>(i)]) * dryAlone[static_cast<std::size_t>(i)];
            energy += static_cast<double>(dryAlone[static_cast<std::size_t>(i)]) * dryAlone[static_cast<std::size_t>(i)];
        }
        ASSERT_GT(energy, 0.0) << "block " << b;
        const double f = 1.0 - (b + 1) * fall;
        EXPECT_NEAR(along / energy, (s + 0.6 * f) / (s * f + 0.6), 1e-4) << "block " << b;
    }
}

TEST(Rockman, EffectsSelectThePaths) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 400);
    const auto stereoOf = [&](int effects) {
        Rockman amp(kBlock, kRate);
        amp.setMode(0, true);
        amp.setVolume(0.5f, true);
        amp.setInputGain(0.5f, true);
        amp.setEffects(effects);
        const std::vector<float> silence(kBlock, 0.0f);
        std::vector<float> left(kBlock), right(kBlock);
        for (int b = 0; b < 200; ++b) { // the ramps rest after 0.1 s
            amp.process(silence.data(), silence.data(), left.data(), right.data());
        }
        std::vector<float> out(2 * in.size());
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            amp.process(&in[i], &in[i], &out[i], &out[in.size() + i]);
        }
        return out;
    };
    const std::vector<float> dry = stereoOf(0), chorus = stereoOf(1), dryEcho = stereoOf(2), both = stereoOf(3);
    const std::size_t n = in.size();
    EXPECT_TRUE(std::equal(dry.begin(), dry.begin() + n, dry.begin() + n)) << "the dry path is mono";
    EXPECT_FALSE(std::equal(chorus.begin(), chorus.begin() + n, chorus.begin() + n)) << "the chorus is stereo";
    const float scale = peakOf(both);
    float echoPeak = 0.0f;
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const float echo = dryEcho[i] - dry[i];
        echoPeak = std::max(echoPeak, std::fabs(echo));
        ASSERT_NEAR(both[i] - chorus[i], echo, 1e-5f * scale) << i;
    }
    EXPECT_GT(echoPeak, 0.01f * scale) << "the echo sounds";
    for (int other : {-1, 4, 7}) {
        EXPECT_EQ(stereoOf(other), both) << other;
    }
}

// The chorus and the echo as their chains, on the CLEAN2 voicing built from its figures: each path at
// rest, over the volume 1.3 (the echo beside the dry path's 0.6 of the voicing), bit for bit against
// the chain built here, so that no two stages of a path can trade places. The chorus:
// the triangle clocks the line at (lfo + 1) x 7857 x 0.5 + 22260 Hz between its two low-passes, the
// wet lifted by 1.7783 and mixed (w 0.0174 + x 0.0692) x 6.67 and (w 0.0495 + x 0.0237) x 7.47. The
// echo: the gated voicing plus feedback 1 through LPZ(4000) and two SVLP(4000) into the 200 ms line,
// six taps, the 50 ms line on t6 plus feedback 2 (0.15 of it back, and 0.5 of its 200 Hz high-pass
// into the first line), each side's taps through its LPZ(4000), two SVLP(4000) and HP1(80), times
// 0.08925 (and 0.7 on the right).
TEST(Rockman, TheChorusAndTheEchoAreTheirChains) {
    // Silence first, while the paths come to rest (they start fully up and the dry path at 0, as
    // effects 3 is built), then noise.
    const int blocks = 300;
    const std::size_t from = static_cast<std::size_t>(0.15f * kRate);
    std::vector<float> in = noise(kBlock * blocks, 5u, 0.2f);
    std::fill(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(from), 0.0f);
    const auto runOf = [&](int effects) {
        Rockman amp(kBlock, kRate);
        amp.setMode(0, true);
        amp.setEffects(effects);
        std::vector<float> left(in.size()), right(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            amp.process(&in[at], &in[at], &left[at], &right[at]);
        }
        return std::pair{left, right};
    };
    const Rockman built(kBlock, kRate);
    const auto [chorusL, chorusR] = runOf(1);
    const auto [echoL, echoR] = runOf(2);

    LfoTriangle lfo = built.getChorusLfo();
    BbdDelay line = built.getChorusLine();
    SVLpf pre = built.getChorusLowPass(0), post = built.getChorusLowPass(1);
    EnvelopeGate gate(kRate, 0.1f, 0.25f, 0.01f);
    gate.setThreshold(-67.0f);
    gate.setHysteresis(0.0f);
    OnePoleLpfWithZero inputLpz(4000.0f, kRate, kBlock), leftLpz(4000.0f, kRate, kBlock), rightLpz(4000.0f, kRate, kBlock);
    SVLpf input1(0.0f, 4000.0f, 0.707f, kRate), input2 = input1, left1 = input1, left2 = input1, right1 = input1,
                                                 right2 = input1;
    OnePoleHpf feedbackHighPass(200.0f, kRate, kBlock), leftHighPass(80.0f, kRate, kBlock), rightHighPass(80.0f, kRate, kBlock);
    FractionalDelay line1(static_cast<std::size_t>(kRate * 0.2f), FractionalDelay::kLinear);
    FractionalDelay line2(static_cast<std::size_t>(kRate * 0.1f), FractionalDelay::kLinear);
    const auto sv = [](SVLpf& f, float x) {
        float y = 0.0f;
        f.process(&x, &x + 1, &y);
        return y;
    };
    float feedback1 = 0.0f, feedback2 = 0.0f;
    // The CLEAN2 voicing both paths take, from its chain of figures (held bit for bit above).
    VoicingReference clean2(0);
    clean2.atWork();
    std::size_t chorusMismatches = 0, echoMismatches = 0;
    float echoPeak = 0.0f;
    std::vector<float> clocks(kBlock), wet(kBlock), voicing(kBlock);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + kBlock),
                  voicing.begin());
        clean2.run(voicing);
        for (int i = 0; i < kBlock; ++i) {
            clocks[static_cast<std::size_t>(i)] = (lfo.process() + 1.0f) * 7857.0f * 0.5f + 22260.0f;
            wet[static_cast<std::size_t>(i)] = sv(pre, voicing[i]);
        }
        line.processBlock(wet.data(), clocks.data(), 256000.0f, wet.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = at + static_cast<std::size_t>(i);
            const float x = voicing[static_cast<std::size_t>(i)];
            const float w = sv(post, wet[static_cast<std::size_t>(i)]) * 1.7783f;
            const float cl = (w * 0.0174f + x * 0.0692f) * 6.67f, cr = (w * 0.0495f + x * 0.0237f) * 7.47f;

            const float g = gate.process(x, x);
            line1.write(sv(input2, sv(input1, inputLpz.process(g + feedback1))));
            float t[6];
            const float taps[6] = {0.0314f, 0.0525f, 0.0789f, 0.105f, 0.131f, 0.158f};
            for (int j = 0; j < 6; ++j) {
                t[j] = line1.read(kRate * taps[j]);
            }
            const float y2 = line2.process(t[5] + feedback2, kRate * 0.05f);
            feedback2 = y2 * 0.15f;
            feedback1 = feedbackHighPass.process(y2) * 0.5f;
            const float el =
                leftHighPass.process(sv(left2, sv(left1, leftLpz.process(t[5] * 0.667f + t[3] * 0.833f + t[1])))) * 0.08925f;
            const float er = rightHighPass.process(sv(right2, sv(right1, rightLpz.process(t[4] * 0.667f + t[2] * 0.833f +
                                                                                             t[0] + y2 * 0.78f)))) *
                              0.7f * 0.08925f;
            if (k < from) {
                continue;
            }
            // At rest, volume 1.3: the chorus alone, and the dry path (0.6 of the voicing) with the echo.
            chorusMismatches += (chorusL[k] != 1.3f * cl) + (chorusR[k] != 1.3f * cr);
            echoMismatches += (echoL[k] != 1.3f * (0.6f * x + el)) + (echoR[k] != 1.3f * (0.6f * x + er));
            echoPeak = std::max(echoPeak, std::max(std::fabs(el), std::fabs(er)));
        }
    }
    EXPECT_GT(echoPeak, 0.0f);
    EXPECT_EQ(chorusMismatches, 0u);
    EXPECT_EQ(echoMismatches, 0u);
}

// The effect paths cross-fade in block steps: a path turned on rises 1 in 0.1 s, one turned off falls
// 1 in 0.05 s. Every path runs whatever the selection, so an amp moved from effects 0 to 2 and back
// plays the dry-only amp plus the echo path (what an amp held at 2 adds to one held at 0) times the
// echo ramp, read block by block.
TEST(Rockman, TheEffectPathsRiseInATenthAndFallInATwentiethOfASecond) {
    const int switchOn = 100, switchOff = 200, blocks = 260;
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * blocks);
    const auto runOf = [&](int effects, bool switching) {
        Rockman amp(kBlock, kRate);
        amp.setMode(0, true);
        amp.setEffects(effects);
        std::vector<float> left(in.size()), right(in.size());
        for (int b = 0; b < blocks; ++b) {
            if (switching && b == switchOn) {
                amp.setEffects(2);
            }
            if (switching && b == switchOff) {
                amp.setEffects(0);
            }
            const std::size_t at = static_cast<std::size_t>(b * kBlock);
            amp.process(&in[at], &in[at], &left[at], &right[at]);
        }
        return left;
    };
    const std::vector<float> dry = runOf(0, false), withEcho = runOf(2, false), moved = runOf(0, true);
    const double rise = kBlock / (0.1 * kRate), fall = kBlock / (0.05 * kRate);
    int heard = 0;
    for (int b = switchOn; b < blocks; ++b) {
        const double expected =
            b < switchOff ? std::min(1.0, (b - switchOn + 1) * rise) : std::max(0.0, 1.0 - (b - switchOff + 1) * fall);
        double along = 0.0, energy = 0.0;
        for (int i = b * kBlock; i < (b + 1) * kBlock; ++i) {
            const double echo = static_cast<double>(withEcho[static_cast<std::size_t>(i)]) - dry[static_cast<std::size_t>(i)];
            along += (static_cast<double>(moved[static_cast<std::size_t>(i)]) - dry[static_cast<std::size_t>(i)]) * echo;
            energy += echo * echo;
        }
        if (energy < 1e-8) {
            continue; // the echo's first tap has not come through yet
        }
        ++heard;
        EXPECT_NEAR(along / energy, expected, 1e-4) << "block " << b;
    }
    EXPECT_GT(heard, 120);
}

// The compressors' envelopes: 12 ms attack and 50 ms release given as 10-90 % times, so the
// coefficients are 1 - exp(-1 / (fs x 0.012 / 2.2)) and 1 - exp(-1 / (fs x 0.05 / 2.2)).
// Each is its formula rounded once to float, at every rate (formed in float, the release stood
// hundreds of float steps off).
TEST(Rockman, TheCompressorEnvelopesAreTheirTimes) {
    for (const double fs : {44100.0, 48000.0, 96000.0}) {
        const Rockman amp(kBlock, static_cast<float>(fs));
        EXPECT_EQ(amp.getAttackCoefficient(), static_cast<float>(-std::expm1(-1.0 / (fs * 0.012 / 2.2)))) << fs;
        EXPECT_EQ(amp.getReleaseCoefficient(), static_cast<float>(-std::expm1(-1.0 / (fs * 0.05 / 2.2)))) << fs;
    }
}

// The clean compressor's side chain: Bell(2 dB, 195 Hz, Q 0.5) into HShelf(15 dB, 6000 Hz, Q 0.707),
// each sample for sample its figures' own section.
TEST(Rockman, TheCleanSideChainIsItsBellAndShelf) {
    const Rockman amp(kBlock, kRate);
    SVBell bell = amp.getSideChainBell();
    SVHighShelf shelf = amp.getSideChainShelf();
    EXPECT_NEAR(bell.getGainDb(), 2.0f, 1e-4f);
    EXPECT_EQ(bell.getFreqHz(), 195.0f);
    EXPECT_EQ(bell.getQ(), 0.5f);
    EXPECT_NEAR(shelf.getGainDb(), 15.0f, 1e-4f);
    EXPECT_EQ(shelf.getFreqHz(), 6000.0f);
    EXPECT_EQ(shelf.getQ(), 0.707f);
    SVBell bellFigures(2.0f, 195.0f, 0.5f, kRate);
    SVHighShelf shelfFigures(15.0f, 6000.0f, 0.707f, kRate);
    for (int i = 0; i < 256; ++i) {
        const float x = std::sin(0.37f * static_cast<float>(i));
        ASSERT_EQ(shelf.processSample(bell.processSample(x)), shelfFigures.processSample(bellFigures.processSample(x)))
            << "sample " << i;
    }
}

// The chorus and echo figures: the chorus mixes (w 0.0174 + x 0.0692) x 6.67 on the left and
// (w 0.0495 + x 0.0237) x 7.47 on the right; the echo reads its first line at 31.4, 52.5, 78.9, 105,
// 131 and 158 ms, its second at 50 ms (fed back by 0.15, and by 0.5 into the first line; 0.78 of it to
// the right), and sums each side's taps by 0.667, 0.833 and 1.
TEST(Rockman, TheChorusMixesAndTheEchoTaps) {
    const struct {
        float value, printed, halfDigit;
    } figures[] = {
        {Rockman::kChorusLeft.wet, 0.0174f, 5e-5f},    {Rockman::kChorusLeft.dry, 0.0692f, 5e-5f},
        {Rockman::kChorusLeft.gain, 6.67f, 5e-3f},     {Rockman::kChorusRight.wet, 0.0495f, 5e-5f},
        {Rockman::kChorusRight.dry, 0.0237f, 5e-5f},   {Rockman::kChorusRight.gain, 7.47f, 5e-3f},
        {Rockman::kEchoTapSeconds[0], 0.0314f, 5e-5f}, {Rockman::kEchoTapSeconds[1], 0.0525f, 5e-5f},
        {Rockman::kEchoTapSeconds[2], 0.0789f, 5e-5f}, {Rockman::kEchoTapSeconds[3], 0.105f, 5e-4f},
        {Rockman::kEchoTapSeconds[4], 0.131f, 5e-4f},  {Rockman::kEchoTapSeconds[5], 0.158f, 5e-4f},
        {Rockman::kEchoLine2Seconds, 0.05f, 5e-3f},    {Rockman::kEchoLine2Feedback, 0.15f, 5e-3f},
        {Rockman::kEchoLine1Feedback, 0.5f, 5e-2f},    {Rockman::kEchoLine2RightShare, 0.78f, 5e-3f},
        {Rockman::kEchoFarTapWeight, 0.667f, 5e-4f},   {Rockman::kEchoMiddleTapWeight, 0.833f, 5e-4f},
    };
    for (const auto& f : figures) {
        EXPECT_NEAR(f.value, f.printed, f.halfDigit) << f.printed;
    }
}

// With the chorus alone the voicing is heard only through the chorus mixes: until the first of it
// has come through the bucket-brigade line each side is the dry path (0.6 x the voicing) times
// 0.0692 x 6.67 / 0.6 on the left and 0.0237 x 7.47 / 0.6 on the right. With the echo added to the
// dry path, the echo's first sound comes from tap t1 on the right and from t2 on the left, 21.1 ms
// later.
TEST(Rockman, TheChorusCarriesTheDryVoicingAndTheEchoSidesStartAtTheirFirstTaps) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 80);
    const auto stereoOf = [&](int effects) {
        Rockman amp(kBlock, kRate);
        amp.setMode(0, true);
        amp.setVolume(0.5f, true);
        amp.setInputGain(0.5f, true);
        amp.setEffects(effects);
        const std::vector<float> silence(kBlock, 0.0f);
        std::vector<float> left(kBlock), right(kBlock);
        for (int b = 0; b < 200; ++b) { // the path ramps rest after 0.1 s
            amp.process(silence.data(), silence.data(), left.data(), right.data());
        }
        std::pair<std::vector<float>, std::vector<float>> out{std::vector<float>(in.size()),
                                                              std::vector<float>(in.size())};
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            amp.process(&in[i], &in[i], &out.first[i], &out.second[i]);
        }
        return out;
    };
    const auto dry = stereoOf(0);
    const auto chorus = stereoOf(1);
    const double leftShare = 0.0692 * 6.67 / 0.6;
    const double rightShare = 0.0237 * 7.47 / 0.6;
    const float scale = peakOf(dry.first);
    ASSERT_GT(scale, 0.01f);
    const std::size_t beforeTheLine = static_cast<std::size_t>(0.012f * kRate);
    for (std::size_t i = 0; i < beforeTheLine; ++i) {
        ASSERT_NEAR(chorus.first[i], dry.first[i] * leftShare, 2e-5 * scale) << i;
        ASSERT_NEAR(chorus.second[i], dry.second[i] * rightShare, 2e-5 * scale) << i;
    }
    const auto dryEcho = stereoOf(2);
    const auto onset = [](const std::vector<float>& with, const std::vector<float>& without) {
        for (std::size_t i = 0; i < with.size(); ++i) {
            if (with[i] != without[i]) {
                return static_cast<double>(i);
            }
        }
        return -1.0;
    };
    const double right = onset(dryEcho.second, dry.second);
    const double left = onset(dryEcho.first, dry.first);
    ASSERT_GE(right, 0.0);
    EXPECT_NEAR(left - right, (0.0525 - 0.0314) * kRate, 2.0);
    EXPECT_NEAR(right, 0.0314 * kRate, 0.002 * kRate) << "the gate opens within 2 ms";
}

// A smoothed mode change fades the output out over about 0.05 s, switches and fades back in; an
// immediate one switches at the next block without silence.
TEST(Rockman, ModeChangesFadeOrSwitch) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 200);
    for (bool immediate : {false, true}) {
        Rockman amp(kBlock, kRate);
        amp.setMode(3, true);
        amp.setVolume(1.0f, true);
        amp.setInputGain(0.5f, true);
        amp.setEffects(0);
        std::vector<float> out(in.size());
        std::vector<float> right(kBlock);
        for (int b = 0; b < 200; ++b) {
            if (b == 100) {
                amp.setMode(0, immediate);
            }
            amp.process(in.data() + b * kBlock, in.data() + b * kBlock, out.data() + b * kBlock, right.data());
        }
        float quietest = INFINITY;
        for (int b = 100; b < 160; ++b) {
            quietest = std::min(quietest,
                                peakOf(std::vector<float>(out.begin() + b * kBlock, out.begin() + (b + 1) * kBlock)));
        }
        const float after = peakOf(std::vector<float>(out.end() - kBlock, out.end()));
        EXPECT_GT(after, 0.01f) << immediate;
        if (immediate) {
            EXPECT_GT(quietest, 0.1f * after);
        } else {
            EXPECT_LT(quietest, 1e-3f * after);
        }
    }
}

// The mode fade block by block, heard through a change from 0 to 4 and back (both run CLEAN2 on the
// same stages, so the faded output is the steady one times the fade): the ramp falls 1 in 0.05 s and
// rises 1 in 0.1 s, one step a block, read through "t5"; the new mode is taken once the tapered fade is
// below 0.0001. Asking again for the pending mode changes nothing; a change while fading in fades out
// again from where the ramp stands; a mode taken at once while fading out turns the ramp upward from
// where it stands (it does not jump back to full).
TEST(Rockman, TheModeFadeFallsRisesAndSwitchesAtItsFigures) {
    constexpr int blocks = 330;
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * blocks);
    const auto build = [] {
        auto amp = std::make_unique<Rockman>(kBlock, kRate);
        amp->setMode(0, true);
        amp->setVolume(1.0f, true);
        amp->setInputGain(0.5f, true);
        amp->setEffects(0);
        return amp;
    };
    const auto steady = build();
    const auto faded = build();
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const StandardTaper t5("t5");
    double ramp = 1.0;
    bool up = true;
    int pending = 0;
    int switches = 0;
    std::vector<float> a(kBlock), b(kBlock), right(kBlock);
    for (int k = 0; k < blocks; ++k) {
        const int request = k == 100 || k == 110 ? 4 : k == 160 ? 0 : -1;
        if (request >= 0) {
            faded->setMode(request, false);
            if (request != pending) {
                pending = request;
                up = false;
            }
        }
        if (k == 230) {
            faded->setMode(4, false);
            pending = 4;
            up = false;
        } else if (k == 236) {
            faded->setMode(0, true);
            pending = 0;
            up = true;
            EXPECT_LT(ramp, 0.9) << "mid-fade";
        }
        const float* x = in.data() + k * kBlock;
        steady->process(x, x, a.data(), right.data());
        faded->process(x, x, b.data(), right.data());
        ramp = up ? std::min(1.0, ramp + 1.0 / (0.1 * blockRate)) : std::max(0.0, ramp - 1.0 / (0.05 * blockRate));
        const double fade = t5.calc(static_cast<float>(ramp));
        if (fade < 0.0001 && !up) {
            up = true;
            ++switches;
        }
        double ab = 0.0, aa = 0.0;
        for (int i = 0; i < kBlock; ++i) {
            ab += static_cast<double>(a[i]) * b[i];
            aa += static_cast<double>(a[i]) * a[i];
        }
        ASSERT_GT(aa, 0.0) << k;
        EXPECT_NEAR(ab / aa, fade, 1e-5 + 1e-4 * fade) << "block " << k;
    }
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(ramp, 1.0);
}

TEST(Rockman, GlidingVolumeSettlesWhereImmediateStarts) {
    const Knobs k{1, 0.05f, 0.7f, 0};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 2000);
    const std::vector<float> glided = runBlocks(factoryOf(k, false, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k, true, false)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f * peakOf(direct, in.size() - kBlock) + 1e-6f) << i;
    }
}

TEST(Rockman, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto amp = std::make_shared<Rockman>(kBlock, kRate);
        auto right = std::make_shared<std::vector<float>>(kBlock);
        const BlockRun run = [amp, right](const float* in, float* out) { amp->process(in, in, out, right->data()); };
        expectSetterFuzzStaysFinite(
            run,
            [&](float a, float b, int step) {
                amp->setVolume(a, step % 2 == 0);
                amp->setInputGain(b, step % 2 == 0);
                amp->setMode(step % 5, step % 3 == 0);
                amp->setEffects(step % 4);
            },
            amplitude, 16.0f);
    }
}

// The knobs go to the tapers as they come: a knob past either end acts as that end, and a NaN, which
// the tapers read at position 0, as 0 (the volume and the input gain each apart, the other sounding).
TEST(Rockman, KnobsPastTheirEndsOrNaNActAsTheirTapersRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 60);
    const struct {
        Knobs given, read;
    } cases[] = {{{2, 1.7f, 0.6f, 0}, {2, 1.0f, 0.6f, 0}},
                 {{2, 0.6f, -0.4f, 0}, {2, 0.6f, 0.0f, 0}},
                 {{2, nan, 0.6f, 0}, {2, 0.0f, 0.6f, 0}},
                 {{2, 0.6f, nan, 0}, {2, 0.6f, 0.0f, 0}},
                 {{3, 0.6f, nan, 3}, {3, 0.6f, 0.0f, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.given.volume << ", gain " << c.given.gain);
        const std::vector<float> out = runOf(c.given, in);
        if (c.read.volume > 0.0f) {
            EXPECT_GT(peakOf(out), 1e-4f);
        }
        EXPECT_EQ(out, runOf(c.read, in));
    }
}

// The left output of the amp, the right one dropped: the flag acts on both sides alike.
BlockRun leftRun(std::shared_ptr<Rockman> amp, int blockSize) {
    auto right = std::make_shared<std::vector<float>>(static_cast<std::size_t>(blockSize));
    return [amp, right](const float* in, float* out) { amp->process(in, in, out, right->data()); };
}

// The volume and the input gain jump with the init flag and glide without it; a new mode is taken at
// once with the flag and faded to without it.
TEST(Rockman, EveryFlaggedKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Rockman>(
        "Rockman",
        [](int blockSize) {
            auto d = std::make_shared<Rockman>(blockSize, kRate);
            d->setMode(0, true);
            d->setVolume(0.4f, true);
            d->setInputGain(0.4f, true);
            d->setEffects(0);
            return d;
        },
        leftRun, kBlock,
        {{"mode", [](Rockman& d, bool f) { d.setMode(2, f); }},
         {"volume", [](Rockman& d, bool f) { d.setVolume(0.9f, f); }},
         {"input gain", [](Rockman& d, bool f) { d.setInputGain(0.9f, f); }}});
}

} // namespace
