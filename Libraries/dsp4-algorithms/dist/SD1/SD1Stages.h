#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The three circuit stages of SD1, each an analog network whose coefficients follow its smoothed
// control (3.2 ms, stepped every sample at the rate it is built for) and are taken to that rate by
// the bilinear transform without prewarping (k = 2 rate) every sample the control moves (a settled
// control costs no redesign: the same control gives the same coefficients), filtering in double,
// direct form I, each output stored as float. Every control starts at 0 and glides to what its setter
// gives. One owner thread; nothing allocates.

// The op-amp gain network: gain follows the drive pot's fraction (about 4.7 at the pot's end, 119
// at its other), and the drive taper scales the result.
class SD1DriveStage {
public:
    // length: the samples of a full block at rate.
    SD1DriveStage(int length, float rate);

    // The knob 0..1.
    void setDrive(float knob, bool immediate);
    // The control's glide, stepped every sample.
    const SmoothedValue& getDriveSmoother() const { return driveSmoother; }
    // In place over the first count samples of the oversampled block, not always the full length
    // the stage was built for: SD1 runs a range longer than a block in pieces, and a shorter last
    // piece run over the full length would step the network's history and the glide through samples
    // left over from the block before, so every later block would start from them. Over a full block
    // (the units' only call) the two are the same samples. The level stage runs alike.
    void process(float* buffer, int count);
    // The prototype at the drive pot's fraction m: {N0, N1, N2, N3} and {D0, D1, D2, D3} of
    // H(s) = (N3 s^3 + N2 s^2 + N1 s + N0) / (D3 s^3 + D2 s^2 + D1 s + D0), the terms the stage
    // transforms (N0 is 0).
    static void analogue(double m, std::array<double, 4>& n, std::array<double, 4>& d) {
        n = {0.0, 3618.0, 7.443378252 + 180.24876 * m, 0.001217082672 + 0.03228336 * m};
        d = {2010000.0, 4448.64954, 1.579464612, 0.000151731792};
    }
    // The fixed gain after the network, ahead of the drive taper's scale.
    static constexpr double kOutputGain = 0.00453361628243487;

private:
    void design(double p);
    void run(float* buffer, int count, double gain);

    [[maybe_unused]] int length;
    [[maybe_unused]] float rate;
    double k;
    double outputScale = kOutputGain;
    // Divided through by A = D0 + D1 k + D2 k^2 + D3 k^3.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
    SmoothedValue driveSmoother;
    TaperPiecewiseLinear drivePotTaper;
    TaperPiecewiseLinear driveGainTaper;
    // The last design kept beside the stage's own members: the drive the coefficients and the output
    // gain were last worked out for, whether the glide has settled, and that output gain. Held so that
    // a settled control costs no redesign per sample, which keeps the unit within its instruction
    // budget; the same drive gives the same coefficients, so the samples are the same.
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
    double outputGain = 0.0;
};

// The three-pole tone network: unity at DC, the treble rising with the tone pot's position.
class SD1ToneStage {
public:
    SD1ToneStage(int length, float rate);

    // The knob 0..1, through the tone pot's law.
    void setTone(float knob, bool immediate);
    // The control's glide, stepped every sample.
    const SmoothedValue& getToneSmoother() const { return toneSmoother; }
    void process(float* buffer, int count);
    // The prototype at tone position x: {N0, N1, N2} and {D0, D1, D2, D3} of
    // H(s) = (N2 s^2 + N1 s + N0) / (D3 s^3 + D2 s^2 + D1 s + D0), the terms updateCoefficients
    // transforms.
    static void analogue(double x, std::array<double, 3>& n, std::array<double, 4>& d);

private:
    // The coefficients for the smoothed tone position x (0..1): the network's prototype at x taken
    // through the bilinear transform. process calls it for each sample whose position differs from
    // the one last designed for; the same position gives the same coefficients, so a settled
    // control skips the work and the filter runs as with a call every sample.
    void updateCoefficients(double x);
    void run(float* buffer, int count);

    [[maybe_unused]] int length;
    [[maybe_unused]] float rate;
    double k;
    double outputScale = 1.0;
    // Divided through by A; a0 itself is stored normalised (A / A) and not read by the step.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    [[maybe_unused]] double a0 = 1.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
    SmoothedValue toneSmoother;
    TaperPiecewiseLinear toneTaper;
    // The position last designed for and whether the glide has settled: kept, as the drive
    // stage's, so that a settled control costs no redesign per sample (the instruction budget).
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
};

// The level network: a band-pass of the pot position c, silent at c = 0.
class SD1LevelStage {
public:
    SD1LevelStage(int length, float rate);

    // The knob 0..1, through the level pot's law.
    void setLevel(float knob, bool immediate);
    // The control's glide, stepped every sample.
    const SmoothedValue& getLevelSmoother() const { return levelSmoother; }
    // In place over the first count samples, as the drive stage's process (and for its reason).
    void process(float* buffer, int count);
    // The prototype at the level pot's value c: {N0, N1, N2} and {D0, D1, D2} of
    // H(s) = (N2 s^2 + N1 s + N0) / (D2 s^2 + D1 s + D0), the terms the stage transforms (N0 is 0,
    // D0 is 1).
    static void analogue(double c, std::array<double, 3>& n, std::array<double, 3>& d) {
        n = {0.0, 0.01 * c, 0.00048034 * c};
        d = {1.0, 0.060034 + 0.00047 * c, 5.76408e-4 + 5.64e-6 * c - 4.7e-6 * (c * c)};
    }
    // The fixed gain after the network.
    static constexpr double kOutputGain = 0.925;

private:
    void design(double c);
    void run(float* buffer, int count);

    [[maybe_unused]] int length;
    [[maybe_unused]] float rate;
    double k;
    double outputScale = kOutputGain;
    // Divided through by A; a0 itself is stored normalised (A / A) and not read by the step.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    [[maybe_unused]] double a0 = 1.0;
    double a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
    SmoothedValue levelSmoother;
    TaperPiecewiseLinear levelTaper;
    // The position last designed for and whether the glide has settled: kept, as the drive
    // stage's, so that a settled control costs no redesign per sample (the instruction budget).
    float designedFor = -1.0f;
    bool settled = false; // the last glide step left it unchanged
};
