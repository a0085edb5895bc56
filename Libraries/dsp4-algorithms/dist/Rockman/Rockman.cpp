/*
 * Sums a stereo input to mono, shapes it with one of four voicings and mixes the result with
 * chorus and echo into a stereo output. For each block process steps the knob gains, runVoicing
 * fills one mono work buffer, and the chorus and the echo both read that buffer side by side
 * rather than in series. The two clean voicings share a head and a compressor, EDGE borrows that
 * head, and EDGE and DIST share the path from compressor to clipper, so filter states and
 * envelopes carry over between voicings. A mode change therefore waits in pendingMode until the
 * output has faded out.
 */
#include "dist/Rockman/Rockman.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/TargetClones.h"
#include "tables/fitted/RockmanCurves.h"

namespace {

constexpr float kDryMix = 0.6f;
// Highest envelope value the compressor curves are asked for. Above it the gain stays at the
// curve's reading for 0.138, so louder input gets no further gain change.
constexpr float kCompressorCeiling = 0.138f;
// The oversampled buffer is sized as blockSize times this factor, and runClipper counts its loop
// with the same product, so the two have to stay tied to this one constant.
constexpr int kClipFactor = 5;
constexpr int kClipFilterChoice = 10;

// Quadratic knees: above the threshold the value bends over width onto threshold + width; below the
// negative threshold the same mirrored.
float knee(float v, float upper, float lower, float width) {
    // At b = 0 the bend starts from upper and at b = 1 it arrives at upper + width, so the curve
    // has no jump at either end. With upper 1.46 and width 0.3, an input of 1.61 gives b = 0.5 and
    // 1.46 + 0.3 x 0.75 = 1.685; from 1.76 on the output stays at 1.76.
    if (v > upper) {
        const float b = (v - upper) / width;
        return b >= 1.0f ? upper + width : upper + width * (2.0f * b - b * b);
    }
    // lower is passed as a positive magnitude and negated here. With lower 1.29 and width 0.3, an
    // input of -1.44 gives b = 0.5 and -1.515, and the output goes no further down than -1.59.
    if (v < -lower) {
        const float b = (-lower - v) / width;
        return b >= 1.0f ? -lower - width : -lower - width * (2.0f * b - b * b);
    }
    return v;
}

// The rail knee, then the diode knee.
DSP4_ALWAYS_INLINE inline float clipSample(float v) {
    // The inner knee holds the value to -4.16..5.14, the outer one to -1.59..1.76, so the result
    // lies in the narrower range. The halves have different limits, which makes the clipping
    // asymmetric: it adds even harmonics as well as odd ones, and a loud symmetric input can gain
    // a DC offset. Values from -1.29 to 1.46 pass unchanged.
    return knee(knee(v, 4.94f, 3.96f, 0.2f), 1.46f, 1.29f, 0.3f);
}

// Decibels of amplitude, hence the 20: 0 dB gives 1, -9 dB about 0.355 and 8 dB about 2.51.
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

TaperPiecewiseLinear taper(std::vector<float> points) {
    TaperPiecewiseLinear t;
    t.init(std::move(points));
    return t;
}

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& curve) {
    return PiecewiseCubic(curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

// Returns a new filter on each call, so the EDGE and DIST voicings have the same tuning but
// separate states.
LowPass voicingLowPass(int blockSize, float sampleRate) {
    LowPass filter(blockSize, sampleRate);
    filter.setCutoff(10000.0f, false);
    filter.setOrder(4, false);
    return filter;
}

// The bells in turn over the buffer, in one skewed pass (processSVChain: bit for bit the passes
// one after another).
template <int K> void runBells(float* buffer, int count, SVCore* const (&bells)[K]) {
    // K is deduced from the array, so the number of stages cannot disagree with the list. The
    // order of the pointers is the order of processing.
    processSVChain(bells, buffer, count);
}

void runLowPass(LowPass& filter, float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        buffer[i] = filter.processSample(buffer[i]);
    }
}

} // namespace

// A negative block size is taken as 0 (the buffers are sized from it, and a vector cannot be sized
// from a negative count) and each buffer keeps at least one sample; the one-pole stages are built
// for at least one sample, which those buffers hold.
Rockman::Rockman(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      cleanGain(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      edgeGain(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      distGain(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      compressorInput(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      compressorOutput(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      attack(onepole::oneMinusExp(1.0 / (static_cast<double>(sampleRate) * 0.012 / 2.2))),
      release(onepole::oneMinusExp(1.0 / (static_cast<double>(sampleRate) * 0.05 / 2.2))),
      taperA(taper({-9.0f, -5.0f, 0.0f, 3.0f, 6.25f})), taperB(taper({0.1f, 0.5f, 1.0f})),
      taperC(taper({10000.0f, 10000.0f, 10000.0f, 9500.0f, 9500.0f})),
      taperD(taper({14000.0f, 14000.0f, 12000.0f, 12000.0f, 10000.0f})),
      taperE(taper({4.0f, 3.5f, 0.0f, -1.0f, -3.33f})), taperF(taper({-0.7f, -0.7f, -0.5f, -0.3f, -0.2f})),
      taperG(taper({2300.0f, 1950.0f, 1500.0f, 1225.0f, 1050.0f})), taperH(taper({-2.0f, -1.0f, 0.0f, 0.0f, 0.0f})),
      taperI(taper({8.0f, 8.0f, 10.0f})), taperJ(taper({-9.0f, -9.0f, -11.0f})), taperK(taper({0.0001f, 1.3f, 2.0f})),
      volume(sampleRate), cleanCurve(curveOf(tables::kRockmanCleanCompressorCurve)),
      driveCurve(curveOf(tables::kRockmanDriveCompressorCurve)),
      headHighPass(10000.0f, sampleRate, std::max(blockSize, 1)),
      headShelf1(blockSize, sampleRate, -3.0f, 0.0f, 2000.0f), headShelf2(blockSize, sampleRate, 0.0f, 0.0f, 12000.0f),
      headBell(-1.8f, 4000.0f, 0.5f, sampleRate), sideBell(2.0f, 195.0f, 0.5f, sampleRate),
      sideShelf(15.0f, 6000.0f, 0.707f, sampleRate), cleanHighPass(20.0f, sampleRate, std::max(blockSize, 1)),
      clean2Shelf1(blockSize, sampleRate, 25.0f, 0.0f, 125.0f), clean2Shelf2(blockSize, sampleRate, -7.0f, 0.0f, 80.0f),
      clean2Bell1(-2.0f, 18000.0f, 0.4f, sampleRate), clean2Bell2(0.5f, 3500.0f, 0.2f, sampleRate),
      clean2Bell3(-1.0f, 300.0f, 0.2f, sampleRate), clean1Shelf1(blockSize, sampleRate, 0.0f, 12.0f, 4000.0f),
      clean1Shelf2(blockSize, sampleRate, 0.0f, -55.0f, 12000.0f),
      clean1Shelf3(blockSize, sampleRate, 10.0f, 0.0f, 60.0f), clean1Bell1(5.5f, 580.0f, 1.5f, sampleRate),
      clean1Bell2(-5.5f, 1400.0f, 0.65f, sampleRate), clean1Bell3(23.5f, 4200.0f, 1.0f, sampleRate),
      clean1Bell4(5.0f, 3150.0f, 2.0f, sampleRate), clean1Bell5(3.3f, 20000.0f, 0.5f, sampleRate),
      clean1Bell6(-53.5f, 11800.0f, 2.6f, sampleRate), driveBell(1.25f, 2000.0f, 0.85f, sampleRate),
      driveHighPass800(0.0f, 800.0f, 0.707f, sampleRate), driveHighPass93(93.0f, sampleRate, std::max(blockSize, 1)),
      clipLowPass(1000.0f, sampleRate, std::max(blockSize, 1)), clipShelf1(blockSize, sampleRate, 29.0f, 0.0f, 100.0f),
      clipShelf2(blockSize, sampleRate, 0.0f, -6.5f, 700.0f), clipShelf3(blockSize, sampleRate, 0.0f, 3.5f, 700.0f),
      clipShelf4(blockSize, sampleRate, -29.0f, 0.0f, 100.0f), clipShelf5(blockSize, sampleRate, 0.0f, 23.0f, 2500.0f),
      driveHighShelf(50.0f, 18500.0f, 1.25f, sampleRate), driveShelf(blockSize, sampleRate, 60.0f, 0.0f, 600.0f),
      driveLowPass1(6000.0f, sampleRate, std::max(blockSize, 1)),
      driveLowPass2(6000.0f, sampleRate, std::max(blockSize, 1)), driveCut(-45.0f, 8000.0f, 0.25f, sampleRate),
      edgeWide(20000.0f, sampleRate, std::max(blockSize, 1)), edgeNarrow1(4750.0f, sampleRate, std::max(blockSize, 1)),
      edgeNarrow2(4750.0f, sampleRate, std::max(blockSize, 1)), edgeBell1(-11.0f, 1500.0f, 0.5f, sampleRate),
      edgeBell2(6.0f, 550.0f, 1.0f, sampleRate), edgeBell3(35.3f, 3800.0f, 0.4f, sampleRate),
      distHighPass1(1500.0f, sampleRate, std::max(blockSize, 1)),
      distHighPass2(1500.0f, sampleRate, std::max(blockSize, 1)), distShelf1(blockSize, sampleRate, 15.0f, 0.0f, 21.0f),
      distShelf2(blockSize, sampleRate, 5.5f, 0.0f, 500.0f), distInputBell(0.0f, 2500.0f, 0.5f, sampleRate),
      distWide(20000.0f, sampleRate, std::max(blockSize, 1)), distNarrow1(4500.0f, sampleRate, std::max(blockSize, 1)),
      distNarrow2(4500.0f, sampleRate, std::max(blockSize, 1)), distBell1(-12.0f, 1500.0f, 0.5f, sampleRate),
      distBell2(6.0f, 550.0f, 1.0f, sampleRate), distBell3(36.75f, 3800.0f, 0.4f, sampleRate),
      distBell4(1.87f, 4894.0f, 7.0f, sampleRate), distBell5(1.8f, 493.0f, 2.97f, sampleRate),
      distBell6(-2.0f, 148.0f, 5.0f, sampleRate), distHighPass40(40.0f, sampleRate, std::max(blockSize, 1)),
      distPeak1(-2.39f, 10859.0f, 7.071068f, sampleRate), distPeak2(3.87f, 7908.0f, 5.946768f, sampleRate),
      distPeak3(-3.28f, 3724.0f, 9.99849f, sampleRate), distPeak4(-2.48f, 212.0f, 7.071068f, sampleRate),
      distPeak5(-6.15f, 10.0f, 0.44194174f, sampleRate), echoInputLowPass(4000.0f, sampleRate, std::max(blockSize, 1)),
      echoInputLowPass1(0.0f, 4000.0f, 0.707f, sampleRate), echoInputLowPass2(0.0f, 4000.0f, 0.707f, sampleRate),
      echoFeedbackHighPass(200.0f, sampleRate, std::max(blockSize, 1)),
      echoLeftLowPass(4000.0f, sampleRate, std::max(blockSize, 1)), echoLeftLowPass1(0.0f, 4000.0f, 0.707f, sampleRate),
      echoLeftLowPass2(0.0f, 4000.0f, 0.707f, sampleRate), echoLeftHighPass(80.0f, sampleRate, std::max(blockSize, 1)),
      echoRightLowPass(4000.0f, sampleRate, std::max(blockSize, 1)),
      echoRightLowPass1(0.0f, 4000.0f, 0.707f, sampleRate), echoRightLowPass2(0.0f, 4000.0f, 0.707f, sampleRate),
      echoRightHighPass(80.0f, sampleRate, std::max(blockSize, 1)),
      oversampler(std::max(blockSize, 0), kClipFactor, kClipFilterChoice),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kClipFactor), 0.0f),
      monoBuffer(drive_controls::lengthOf(blockSize), 0.0f), voicingBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      chorusLeft(drive_controls::lengthOf(blockSize), 0.0f), chorusRight(drive_controls::lengthOf(blockSize), 0.0f),
      echoLeft(drive_controls::lengthOf(blockSize), 0.0f), echoRight(drive_controls::lengthOf(blockSize), 0.0f),
      chorusLfo(0.526f, 0.0f, sampleRate, 0.77f, 0.0f),
      chorusLine(1024, 25000.0f, blockSize, sampleRate, 0.125f, 1.0f / 18.0f, 0.125f, -60.0f),
      chorusLowPass1(0.0f, 7857.0f, 0.707f, sampleRate), chorusLowPass2(0.0f, 7857.0f, 0.707f, sampleRate),
      echoGate(sampleRate, 0.1f, 0.25f, 0.01f),
      echoLine1(static_cast<std::size_t>(sampleRate * 0.2f), FractionalDelay::kLinear),
      echoLine2(static_cast<std::size_t>(sampleRate * 0.1f), FractionalDelay::kLinear),
      modeFade(0.1f, 0.05f, drive_controls::blockRate(blockSize, sampleRate), 0.0f, 1.0f, 1.0f),
      dryRamp(0.1f, 0.05f, drive_controls::blockRate(blockSize, sampleRate), 0.0f, 1.0f, 1.0f),
      chorusRamp(0.1f, 0.05f, drive_controls::blockRate(blockSize, sampleRate), 0.0f, 1.0f, 1.0f),
      echoRamp(0.1f, 0.05f, drive_controls::blockRate(blockSize, sampleRate), 0.0f, 1.0f, 1.0f), fadeTaper("t5"),
      edgeLowPass(voicingLowPass(blockSize, sampleRate)), distLowPass(voicingLowPass(blockSize, sampleRate)) {
    chorusLine.setDepth(0.0f);
    echoGate.setThreshold(-67.0f);
    echoGate.setHysteresis(0.0f);
    // Needs the tapers, which the initializer list has built by now. Mid-knob lands on the middle
    // point of each taper: 0 dB for the clean and edge gains, -0.5 dB for dist, 8 dB into the
    // clean compressor and -9 dB out of it. Being immediate, it replaces the 1.0 the gain
    // smoothers were built with, so the first block does not glide.
    setInputGain(0.5f, true);
    volume.setImmediate(taperK.calc(0.5f));
    // Starts with chorus and echo on and the separate dry path off.
    setEffects(3);
}

// The immediate form swaps the voicing at once, without waiting for silence, and turns the fade
// upwards from wherever it stands. Otherwise the value is only noted and the fade sent down;
// process makes the swap at the bottom. Repeating the pending value does nothing, so a caller may
// send the mode again without restarting the fade. A further change during the fade replaces the
// pending one, and the last request wins.
void Rockman::setMode(int value, bool immediate) {
    if (immediate) {
        mode = value;
        pendingMode = value;
        fadeUp = true;
    } else if (value != pendingMode) {
        pendingMode = value;
        fadeUp = false;
    }
}

// 0 is dry alone, 1 chorus alone, 2 dry with echo, and 3 or any other value chorus with echo. The
// dry path is off whenever the chorus is on because runChorus mixes its own share of the straight
// signal into both sides. Only flags change here; the ramps in process turn them into gains.
void Rockman::setEffects(int effects) {
    effectsSelection = effects;
    dryOn = effects == 0 || effects == 2;
    chorusOn = effects != 0 && effects != 2;
    echoOn = effects != 0 && effects != 1;
}

// The knob goes to the tapers as it comes: their lookups hold it to 0..1 and read a NaN at
// position 0, so nothing past them sees a NaN.
void Rockman::setVolume(float knob, bool immediate) {
    volume.setTarget(taperK.calc(knob), immediate);
}

// One knob sets the drive of all the voicings, so a later mode change needs no new call. The
// immediate flag reaches the gain smoothers alone; the filter settings are passed on without it.
void Rockman::setInputGain(float knob, bool immediate) {
    // EDGE reads its gain through a second taper that keeps its knob position within 0.1..1. At
    // knob 0, c is 0.1, which lies 0.4 of the way from -9 to -5 dB, so the edge gain is -7.4 dB
    // where the clean gain is -9 dB.
    const float c = taperB.calc(knob);
    cleanGain.setTarget(dbToGain(taperA.calc(knob)), immediate);
    headHighPass.setFreq(taperC.calc(c));
    edgeGain.setTarget(dbToGain(taperA.calc(c)), immediate);
    headShelf2.setCenterFreqHz(taperD.calc(knob));
    headShelf2.setGainPiDB(taperE.calc(knob));
    distGain.setTarget(dbToGain(taperF.calc(knob)), immediate);
    distHighPass1.setFreq(taperG.calc(knob));
    distHighPass2.setFreq(taperG.calc(knob));
    distInputBell.setGainDB(taperH.calc(knob));
    // The input gain rises as the output gain falls: 8 and -9 dB at mid-knob, 10 and -11 dB at
    // full. Their sum stays at -1 dB, so once the glides settle the knob changes how hard the
    // compressor is driven, not the gain around it. Edit the two tapers as a pair.
    compressorInput.setTarget(dbToGain(taperI.calc(knob)), immediate);
    compressorOutput.setTarget(dbToGain(taperJ.calc(knob)), immediate);
}

// Copies the signal from in to buffer through the first filter and works in place after that, so
// in is left intact.
void Rockman::runHead(const float* in, float* buffer, float driveGain) {
    headHighPass.processBlock(in, buffer);
    headShelf1.processBlock(buffer);
    headShelf2.processBlock(buffer);
    headBell.processInPlace(buffer, blockSize);
    // Times the drive gain, then times the head's trim: two roundings, in that order.
    for (int i = 0; i < blockSize; ++i) {
        buffer[i] = buffer[i] * driveGain * kHeadTrim;
    }
}

// Feed-forward compressor: the side chain's bell and shelf only colour the level that is measured,
// while the audio itself is x times the gain read from the curve.
void Rockman::runCleanCompressor(float* buffer, float inputGain, float outputGain) {
    float e = cleanEnvelope;
    // The side chain's filters on local copies of their states (their block form's arithmetic).
    SVStep bell(sideBell);
    SVStep shelf(sideShelf);
    for (int i = 0; i < blockSize; ++i) {
        const float x = buffer[i] * inputGain;
        const float level = std::fabs(shelf(bell(x)));
        // One-pole follower that moves faster upwards than downwards. The coefficients come from
        // 0.012 / 2.2 and 0.05 / 2.2 seconds, time constants of about 5.5 ms and 22.7 ms; 2.2 time
        // constants are the 10 to 90 percent rise of a one-pole.
        e += (level - e) * (level > e ? attack : release);
        // Only the lookup is capped, not e. After a very loud passage the gain therefore holds
        // still until e has decayed below the ceiling, and only then starts to recover.
        buffer[i] = cleanCurve.calc(std::min(e, kCompressorCeiling)) * x * outputGain;
    }
    // The envelope and both filter states go back to the members; without this the next block
    // would resume from this block's starting states and click.
    cleanEnvelope = e;
    bell.store(sideBell);
    shelf.store(sideShelf);
}

// Same follower as the clean compressor, but on the unfiltered signal and with no gains around it.
// It has its own envelope, which EDGE and DIST share, so a switch between those two continues from
// the last level.
void Rockman::runDriveCompressor(float* buffer) {
    float e = driveEnvelope;
    for (int i = 0; i < blockSize; ++i) {
        const float x = buffer[i];
        const float level = std::fabs(x);
        e += (level - e) * (level > e ? attack : release);
        buffer[i] = driveCurve.calc(std::min(e, kCompressorCeiling)) * x;
    }
    driveEnvelope = e;
}

// The part EDGE and DIST share from the compressor to the clipper's filters, with each voicing's own
// low-passes ahead of the 800 Hz high-pass.
void Rockman::runDriveBody(float* buffer, OnePoleLpfWithZero& wide, OnePoleLpfWithZero& narrow1,
                           OnePoleLpfWithZero& narrow2) {
    runDriveCompressor(buffer);
    driveBell.processInPlace(buffer, blockSize);
    wide.processBlock(buffer, buffer);
    narrow1.processBlock(buffer, buffer);
    narrow2.processBlock(buffer, buffer);
    driveHighPass800.processInPlace(buffer, blockSize);
    driveHighPass93.processBlock(buffer, buffer);
    // The clipper is not linear, so the filters around it cannot trade places with it: those ahead
    // decide which frequencies are driven into clipping, those after shape the harmonics it made.
    runClipper(buffer);
    driveHighShelf.processInPlace(buffer, blockSize);
    driveShelf.processBlock(buffer);
    driveLowPass1.processBlock(buffer, buffer);
    driveLowPass2.processBlock(buffer, buffer);
    driveCut.processInPlace(buffer, blockSize);
}

// Fills b from in, then works on b in place. Only the chosen voicing's stages advance; the others
// keep the states they had when last used, which is one reason the swap is made while the output
// is faded out. All the gains are passed in, and each case picks the ones it needs.
void Rockman::runVoicing(int which, const float* in, float* b, float clean, float edge, float dist, float compIn,
                         float compOut) {
    const int n = blockSize;
    switch (which) {
    case 1:
        runHead(in, b, clean);
        runCleanCompressor(b, compIn, compOut);
        cleanHighPass.processBlock(b, b);
        clean1Shelf1.processBlock(b);
        clean1Shelf2.processBlock(b);
        clean1Shelf3.processBlock(b);
        {
            SVCore* const bells[6] = {&clean1Bell1, &clean1Bell2, &clean1Bell3, &clean1Bell4, &clean1Bell5, &clean1Bell6};
            runBells(b, n, bells);
        }
        drive_controls::scaleBlock(b, n, kClean1Trim);
        break;
    case 2:
        runHead(in, b, edge);
        runDriveBody(b, edgeWide, edgeNarrow1, edgeNarrow2);
        {
            SVCore* const bells[3] = {&edgeBell1, &edgeBell2, &edgeBell3};
            runBells(b, n, bells);
        }
        runLowPass(edgeLowPass, b, n);
        break;
    case 3:
        // DIST does not use runHead: it has its own high-passes, shelves and bell, and takes its
        // drive gain after them, just ahead of the shared compressor.
        distHighPass1.processBlock(in, b);
        distHighPass2.processBlock(b, b);
        distShelf1.processBlock(b);
        distShelf2.processBlock(b);
        distInputBell.processInPlace(b, n);
        drive_controls::scaleBlock(b, n, dist);
        runDriveBody(b, distWide, distNarrow1, distNarrow2);
        {
            SVCore* const bells[6] = {&distBell1, &distBell2, &distBell3, &distBell4, &distBell5, &distBell6};
            runBells(b, n, bells);
        }
        distHighPass40.processBlock(b, b);
        for (BqPeak* peak : {&distPeak1, &distPeak2, &distPeak3, &distPeak4, &distPeak5}) {
            peak->process(b, b + n, b);
        }
        runLowPass(distLowPass, b, n);
        break;
    // Mode 0 and any value outside 1..3 land here, so b is filled whatever setMode was given.
    default:
        runHead(in, b, clean);
        runCleanCompressor(b, compIn, compOut);
        cleanHighPass.processBlock(b, b);
        clean2Shelf1.processBlock(b);
        clean2Shelf2.processBlock(b);
        {
            SVCore* const bells[3] = {&clean2Bell1, &clean2Bell2, &clean2Bell3};
            runBells(b, n, bells);
        }
        drive_controls::scaleBlock(b, n, kClean2Trim);
        break;
    }
}

void Rockman::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize;
    // Each smoother takes one step per block, whether or not the present voicing uses it, so a
    // gain moved during another mode has gone on gliding by the time it is heard. The values hold
    // for the whole block.
    const float v = volume.process();
    const float clean = cleanGain.process();
    const float edge = edgeGain.process();
    const float dist = distGain.process();
    const float compIn = compressorInput.process();
    const float compOut = compressorOutput.process();
    float* mono = monoBuffer.data();
    for (int i = 0; i < n; ++i) {
        // Both inputs are read completely before any output is written, so the outputs may be the
        // input buffers.
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    float* voiced = voicingBuffer.data();
    runVoicing(mode, mono, voiced, clean, edge, dist, compIn, compOut);
    // Chorus and echo run even when switched off. Their delay lines stay filled with current
    // signal, so switching one on fades in a running effect rather than an empty or stale line.
    runChorus(voiced, chorusLeft.data(), chorusRight.data());
    runEcho(voiced, echoLeft.data(), echoRight.data());

    const float fade = fadeTaper.calc(modeFade.step(fadeUp));
    // The swap comes after this block's voicing has been run, so the new mode is first heard in
    // the next block, and this one ends the old mode at under 0.0001 of full level (-80 dB).
    // Testing fadeUp as well keeps a fade that is just starting upwards from being taken for the
    // bottom of a fade-out.
    if (fade < 0.0001f && !fadeUp) {
        mode = pendingMode;
        fadeUp = true;
    }
    const float gd = dryRamp.step(dryOn);
    const float gc = chorusRamp.step(chorusOn);
    const float ge = echoRamp.step(echoOn);
    for (int i = 0; i < n; ++i) {
        const float dry = kDryMix * gd * voiced[i];
        // Volume and mode fade scale the whole sum, so a mode change also ducks the echo tail,
        // though the echo keeps circulating underneath. The dry part is the same on both sides and
        // sits in the centre.
        outL[i] = v * fade *
                  (gc * chorusLeft[static_cast<std::size_t>(i)] + dry + ge * echoLeft[static_cast<std::size_t>(i)]);
        outR[i] = v * fade *
                  (gc * chorusRight[static_cast<std::size_t>(i)] + dry + ge * echoRight[static_cast<std::size_t>(i)]);
    }
}

const TaperPiecewiseLinear& Rockman::getTaper(char name) const {
    switch (name) {
    case 'A':
        return taperA;
    case 'B':
        return taperB;
    case 'C':
        return taperC;
    case 'D':
        return taperD;
    case 'E':
        return taperE;
    case 'F':
        return taperF;
    case 'G':
        return taperG;
    case 'H':
        return taperH;
    case 'I':
        return taperI;
    case 'J':
        return taperJ;
    // K as well as any letter without a taper.
    default:
        return taperK;
    }
}

// Gives out the same function runClipper applies, so a reading of the curve matches the audio
// path.
float Rockman::clip(float v) {
    return clipSample(v);
}

void Rockman::runClipper(float* buffer) {
    const int count = blockSize;
    for (int i = 0; i < count; ++i) {
        // clipShelf1 and clipShelf4 are built with 29 and -29 dB at the same 100 Hz, so the tilt
        // put on ahead of the clipping is taken off after it. Change one together with the other,
        // or the tone of quiet, unclipped signals shifts.
        buffer[i] = clipShelf2.process(clipShelf1.process(clipLowPass.process(buffer[i]))) * kClipDrive;
    }
    const int length = count * kClipFactor;
    float* up = oversampled.data();
    // Clipping makes harmonics that would fold back into the audible range at the plain rate. The
    // up filter removes the images left by upsampling before the knees see them, and the down
    // filter has to run before samples are dropped, as folded harmonics can no longer be
    // separated. A block of 64 is 320 samples here.
    oversampler.getUpsampler().upsample(buffer, up, count, kClipFactor);
    oversampler.getUpFilter()->process(up, up + length, up);
    for (int i = 0; i < length; ++i) {
        up[i] = clipSample(up[i]);
    }
    oversampler.getDownFilter()->process(up, up + length, up);
    oversampler.getDownsampler().downsample(up, buffer, count, kClipFactor);
    for (int i = 0; i < count; ++i) {
        buffer[i] = clipShelf5.process(clipShelf4.process(clipShelf3.process(buffer[i]))) * kClipTrim;
    }
}

void Rockman::runChorus(const float* in, float* left, float* right) {
    // The low-passes on local copies of their states (their block form's arithmetic); the line's
    // block form over parts of the block, each sample's clock from the triangle.
    SVStep pre(chorusLowPass1);
    SVStep post(chorusLowPass2);
    // Fixed part size, so the work arrays can live on the stack whatever the block size. A block
    // of 150 goes through as 64, 64 and 22 samples.
    constexpr int kPart = 64;
    float clocks[kPart];
    float wet[kPart];
    const int count = blockSize;
    for (int done = 0; done < count; done += kPart) {
        const int n = std::min(kPart, count - done);
        for (int i = 0; i < n; ++i) {
            // Maps the triangle from -1..1 onto the clock range: -1 gives the base, 0 the base
            // plus half the span, 1 the base plus the full span.
            clocks[i] = (chorusLfo.process() + 1.0f) * kChorusClockSpan * 0.5f + kChorusClockBase;
            wet[i] = pre(in[done + i]);
        }
        chorusLine.processBlock(wet, clocks, 256000.0f, wet, n);
        for (int i = 0; i < n; ++i) {
            const float x = in[done + i];
            const float w = post(wet[i]) * kChorusWetLift;
            // Both sides use the same wet sample; the stereo image comes from the different wet,
            // dry and gain weights, not from a second delay line.
            left[done + i] = (w * kChorusLeft.wet + x * kChorusLeft.dry) * kChorusLeft.gain;
            right[done + i] = (w * kChorusRight.wet + x * kChorusRight.dry) * kChorusRight.gain;
        }
    }
    pre.store(chorusLowPass1);
    post.store(chorusLowPass2);
}

void Rockman::runEcho(const float* in, float* left, float* right) {
    const float fs = sampleRate;
    // The state-variable low-passes on local copies of their states (their block form's arithmetic).
    SVStep input1(echoInputLowPass1);
    SVStep input2(echoInputLowPass2);
    SVStep left1(echoLeftLowPass1);
    SVStep left2(echoLeftLowPass2);
    SVStep right1(echoRightLowPass1);
    SVStep right2(echoRightLowPass2);
    for (int i = 0; i < blockSize; ++i) {
        // The input serves as both the signal and the gate's key. Feedback is added after the
        // gate, so a closed gate stops new input noise but lets the repeats ring out.
        const float g = echoGate.process(in[i], in[i]);
        const float w = input2(input1(echoInputLowPass.process(g + echoFeedback1)));
        // Written before the taps are read, so each delay counts from the present sample. The line
        // is built for 0.2 seconds (9600 samples at 48 kHz) and the tap times have to fit in it;
        // echoLine2 has 0.1 seconds for its own.
        echoLine1.write(w);
        const float t1 = echoLine1.read(fs * kEchoTapSeconds[0]);
        const float t2 = echoLine1.read(fs * kEchoTapSeconds[1]);
        const float t3 = echoLine1.read(fs * kEchoTapSeconds[2]);
        const float t4 = echoLine1.read(fs * kEchoTapSeconds[3]);
        const float t5 = echoLine1.read(fs * kEchoTapSeconds[4]);
        const float t6 = echoLine1.read(fs * kEchoTapSeconds[5]);
        // The last tap feeds a second line with its own feedback loop, and that line's output also
        // returns to the first line through a high-pass, which keeps lows from building up over
        // the repeats. Both feedback values are members used on the next sample, so the loops run
        // on across block borders.
        const float y2 = echoLine2.process(t6 + echoFeedback2, fs * kEchoLine2Seconds);
        echoFeedback2 = y2 * kEchoLine2Feedback;
        echoFeedback1 = echoFeedbackHighPass.process(y2) * kEchoLine1Feedback;
        // Left takes taps 2, 4 and 6, right takes 1, 3 and 5 plus a share of the second line,
        // which spreads the repeats over the two sides. Each side has its own filters and states.
        left[i] = echoLeftHighPass.process(left2(left1(
                      echoLeftLowPass.process(t6 * kEchoFarTapWeight + t4 * kEchoMiddleTapWeight + t2)))) *
                  kEchoTrim;
        right[i] = echoRightHighPass.process(right2(right1(echoRightLowPass.process(
                       t5 * kEchoFarTapWeight + t3 * kEchoMiddleTapWeight + t1 + y2 * kEchoLine2RightShare)))) *
                   kEchoRightShare * kEchoTrim;
    }
    // Stores all six copies back; one left out would restart from an old state in each block.
    input1.store(echoInputLowPass1);
    input2.store(echoInputLowPass2);
    left1.store(echoLeftLowPass1);
    left2.store(echoLeftLowPass2);
    right1.store(echoRightLowPass1);
    right2.store(echoRightLowPass2);
}
