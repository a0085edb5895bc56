#pragma once

#include <array>

#include "dist/TubeDriver/TubeDriverLevelTerms.h"
#include "dsp4-math/SmoothedValue.h"

// The two linear networks of TubeDriver. Their positions glide in block steps (3.2 ms) and their
// coefficients follow once per block. A setting applied at once jumps the position and clears the
// network's history. One owner thread; nothing allocates.

// The op-amp drive stage, third order: a coupling high-pass of 47 nF into the bias node (the bias
// divider's two 10 kΩ legs and the 1 MΩ bias resistor, in parallel: about 5 kΩ, a corner near 680 Hz),
// then an inverting stage from 22 µF and 680 Ω in, with the 500 kΩ drive pot and 120 pF across it as
// its feedback, so that its gain is proportional to the drive position (about 735 at 1).
class TubeDriverDriveStage {
public:
    TubeDriverDriveStage(int blockSize, float sampleRate);

    // Held to 0.01..0.99.
    void setDrive(float position, bool immediate);
    void process(float* buffer, int count);
    void reset();

    // The drive position's block-rate smoother.
    const SmoothedValue& getDriveSmoother() const { return drive; }
    // The parts in their order, farads and ohms.
    std::array<double, 8> getParts() const {
        return {feedbackCap, couplingCap, inputCap, biasResistor, inputResistor, drivePot, upperBiasLeg, lowerBiasLeg};
    }

private:
    void updateCoefficients(double position);

    int blockSize;
    float sampleRate;
    // The parts, farads and ohms.
    double feedbackCap = 1.2e-10;
    double couplingCap = 4.7e-8;
    double inputCap = 2.2e-5;
    double biasResistor = 1e6;
    double inputResistor = 680.0;
    double drivePot = 5e5;
    double upperBiasLeg = 10000.0;
    double lowerBiasLeg = 10000.0;
    std::array<double, 3> twoFsPowers; // 2 fs, (2 fs)^2, (2 fs)^3
    // b0..b3 and a0..a3 (a0 not normalised); the last three inputs and outputs.
    std::array<double, 4> b{};
    std::array<double, 4> a{1.0};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    SmoothedValue drive;
};

// The level network, fourth order with no response at DC: the passive bass/treble stack of
// TubeDriverLevelTerms.h, the low position on its 100 kOhm bass pot and the high position on its
// 500 kOhm treble pot. The analog response, rebuilt once per block from both positions, is made
// digital by the bilinear transform without prewarping, every coefficient divided by a0, and run in
// transposed direct form II.
class TubeDriverToneStage {
public:
    TubeDriverToneStage(int blockSize, float sampleRate);

    // Held to 0.01..0.99.
    void setLow(float position, bool immediate);
    // 0.99 and above act as 0.999, below 0.01 as 0.01.
    void setHigh(float position, bool immediate);
    void process(float* buffer, int count);
    void reset();

    // The low and high positions' block-rate smoothers.
    const SmoothedValue& getLowSmoother() const { return low; }
    const SmoothedValue& getHighSmoother() const { return high; }
    // The parts in their order, farads and ohms.
    std::array<double, 11> getParts() const {
        return {trebleCap, outputCap, upperBassCap, lowerBassCap, highPot, lowPot,
                bassFoot,  trebleReturn, load,       bassFeed,     bassWiper};
    }

private:
    void updateCoefficients(double low, double high);

    int blockSize;
    float sampleRate;
    // The parts, farads and ohms.
    double trebleCap = 3.3e-10;
    double outputCap = 1e-7;
    double upperBassCap = 4.7e-8;
    double lowerBassCap = 4.7e-8;
    double highPot = 5e5;
    double lowPot = 1e5;
    double bassFoot = 2179.0;
    double trebleReturn = 20000.0;
    double load = 220000.0;
    double bassFeed = 26830.0;
    double bassWiper = 90000.0;
    std::array<double, 4> twoFsPowers; // 2 fs, (2 fs)^2, (2 fs)^3, (2 fs)^4
    // b0..b4 and a1..a4 (a[0] is a1), normalised so that a0 is 1; the four transposed-direct-form-II
    // states.
    std::array<double, 5> b{};
    std::array<double, 4> a{};
    std::array<double, 4> s{};
    SmoothedValue low;
    SmoothedValue high;
};

// The block code knows the two networks by their places in the signal path: the input filter
// ahead of the triodes and the output equaliser after them. The classes keep the names the drive
// gives its members (drive stage, level network); these are the same classes under the block's names.
using TubeDriverInputFilter = TubeDriverDriveStage;
using TubeDriverOutputEq = TubeDriverToneStage;
