#pragma once

#include <array>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/FittedCurve.h"

// The three stages of TimmyV3. A setting applied at once jumps the stage's smoothers (3.2 ms) and
// clears its filter history (a click is possible); one that glides clears nothing. One owner thread;
// nothing allocates after construction.
//
// The unit names its block's steps apart (two gain filters, a clip stage and a tone filter); the
// stages and their members belong to the algorithm, so its classes below (the two first stages of one
// abstract first stage, the clipper and the tone stage) hold. The steps run in the same order either way.

// The op-amp gain stage, a fifth-order non-inverting amplifier: in its feedback path the 1 MΩ gain
// pot (with 1 kΩ in series) across 100 pF and a 1 nF treble leg through the treble pot (2.2 kΩ plus
// 100 kΩ x position); to ground the main leg, the bass leg (0.1 µF through 10 kΩ plus 100 kΩ x (1 -
// position)) and a 4.7 nF presence leg through 22 kΩ. Its gain is 1 at DC and at very high frequencies.
// The boost switch chooses the main leg: 10 kΩ with 47 nF off, 3.3 kΩ with 100 nF on. The three
// positions are smoothed at the sample rate and the coefficients follow them every sample.
class TimmyV3FirstStage {
public:
    struct MainLeg {
        double resistance;
        double capacitance;
    };

    // Positions held within 0.001..0.9999999 (gain) and 0.00001..0.99999 (bass, treble).
    void setGain(float position, bool immediate);
    void setBass(float position, bool immediate);
    void setTreble(float position, bool immediate);
    // The positions as held, where the smoothers glide to.
    float getGainTarget() const { return gain.getTarget(); }
    float getBassTarget() const { return bass.getTarget(); }
    float getTrebleTarget() const { return treble.getTarget(); }
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getBassSmoother() const { return bass; }
    const SmoothedValue& getTrebleSmoother() const { return treble; }
    // count samples in place.
    void process(float* buffer, int count);
    void reset();

    // The coefficients for the three positions: the variant's main leg in the shared network.
    virtual void computeCoefficients(double gain, double bass, double treble) = 0;

protected:
    TimmyV3FirstStage(int blockSize, float sampleRate, MainLeg mainLeg);
    ~TimmyV3FirstStage() = default;
    TimmyV3FirstStage(const TimmyV3FirstStage&) = default;
    TimmyV3FirstStage& operator=(const TimmyV3FirstStage&) = default;

    // The shared network with the variant's main leg.
    void design(double gain, double bass, double treble, MainLeg mainLeg);

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    // (2 fs)^1 .. (2 fs)^5: the bilinear transform's powers, no prewarping.
    double k1, k2, k3, k4, k5;
    // a0 kept: the step divides its sum by it.
    std::array<double, 6> b{};
    std::array<double, 6> a{1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::array<double, 5> x{};
    std::array<double, 5> y{};
    SmoothedValue gain;
    SmoothedValue bass;
    SmoothedValue treble;
    // The positions the coefficients were last worked out for. computeCoefficients is a pure function
    // of the three positions, so a sample whose smoothed positions equal these would work out the
    // coefficients it already holds: that call is skipped, and the output is the same bit for bit.
    std::array<float, 3> designedFor{-1.0f, -1.0f, -1.0f};
};

// The boost switch off: the main leg is 10 kOhm with 47 nF.
class TimmyV3FirstStageBoostOff final : public TimmyV3FirstStage {
public:
    TimmyV3FirstStageBoostOff(int blockSize, float sampleRate);
    void computeCoefficients(double gain, double bass, double treble) override;

    static constexpr MainLeg kMainLeg{10000.0, 4.7e-8};
};

// The boost switch on: the main leg is 3.3 kOhm with 100 nF.
class TimmyV3FirstStageBoostOn final : public TimmyV3FirstStage {
public:
    TimmyV3FirstStageBoostOn(int blockSize, float sampleRate);
    void computeCoefficients(double gain, double bass, double treble) override;

    static constexpr MainLeg kMainLeg{3300.0, 1e-7};
};

// The diode pair at five times the sample rate: a three-piece curve (lower piece below the lower
// threshold, middle below the upper one, upper at and above it) whose value is negated. Set 1,
// symmetric, passes small signals unchanged and rises to about 2.28 at 3000; set 2 is lower on the
// negative side.
class TimmyV3Clipper {
public:
    TimmyV3Clipper(int blockSize, float sampleRate);
    TimmyV3Clipper(const TimmyV3Clipper&) = delete;
    TimmyV3Clipper& operator=(const TimmyV3Clipper&) = delete;

    void selectCurves(bool second);
    // count samples (at most one block) in place.
    void process(float* buffer, int count);

    // Where each set's pieces meet: below the lower threshold the lower piece, below the upper one the
    // middle piece, else the upper piece.
    static constexpr float kSet1LowerThreshold = -10.0f;
    static constexpr float kSet1UpperThreshold = 9.994047f;
    static constexpr float kSet2LowerThreshold = -10.0f;
    static constexpr float kSet2UpperThreshold = 9.995963f;
    // The oversampler around the curves, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:
    struct CurveSet {
        explicit CurveSet(const tables::FittedSpline<254>& lower, const tables::FittedSpline<254>& middle,
                          const tables::FittedSpline<254>& upper, float lowerThreshold, float upperThreshold);
        float calc(float x);

        CubicSpline<254, float> lower;
        CubicSpline<254, float> middle;
        CubicSpline<254, float> upper;
        float lowerThreshold;
        float upperThreshold;
    };

    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    // Constants of the class, so the resampling loops are built for the factor.
    static constexpr int oversamplingFactor = 5;
    static constexpr int filterChoice = 10;
    UpDownSampler oversampler;
    std::vector<float> workBuffer; // one block at the oversampled rate
    CurveSet first;
    CurveSet second;
    CurveSet* active;
};

// The passive treble and volume network, third order with no response at DC: 0.82 µF into a 51 kΩ
// bias, 18 kΩ onto an 18 nF treble leg through the treble pot (3254 Ω plus 25 kΩ x position), 1 kΩ
// onto 3.3 nF, then 3260 Ω into the 50 kΩ volume pot, whose wiper is the output. Its two positions
// are smoothed at the block rate and the coefficients follow them once per block.
//
// The block's coefficients come from the treble and the volume, not from the bass and the treble:
// the bass pot sits in the gain stage's ground leg, which this network does not hold, while the
// volume pot's wiper is this network's output. Driven by the bass instead, the network would turn
// the bass knob into a second volume and leave the volume knob with nothing to move.
class TimmyV3ToneStage {
public:
    TimmyV3ToneStage(int blockSize, float sampleRate);

    // Held within 0.00001..0.99999 (treble) and 0.0000001..0.999999 (volume).
    void setTreble(float position, bool immediate);
    void setVolume(float position, bool immediate);
    // The positions as held, where the smoothers glide to.
    float getTrebleTarget() const { return treble.getTarget(); }
    float getVolumeTarget() const { return volume.getTarget(); }
    const SmoothedValue& getTrebleSmoother() const { return treble; }
    const SmoothedValue& getVolumeSmoother() const { return volume; }
    // The parts in the order the fields below hold them (farads, then ohms).
    std::array<double, 10> getComponents() const {
        return {trebleCap,      shuntCap,       couplingCap, biasResistor, trebleMin,
                seriesResistor, volumeSeries,   middleResistor, volumePot, treblePot};
    }
    // count samples (at most one block) in place.
    void process(float* buffer, int count);
    void reset();

private:
    void design(double treble, double volume);

    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float sampleRate;
    // The parts, farads and ohms: the treble leg's and the shunt capacitors, the coupling capacitor,
    // the bias resistor, the treble pot's fixed part, the series, volume-series and middle resistors,
    // the volume pot and the treble pot.
    double trebleCap = 1.8e-8;
    double shuntCap = 3.3e-9;
    double couplingCap = 8.2e-7;
    double biasResistor = 51000.0;
    double trebleMin = 3254.0;
    double seriesResistor = 18000.0;
    double volumeSeries = 3260.0;
    double middleResistor = 1000.0;
    double volumePot = 50000.0;
    double treblePot = 25000.0;
    // (2 fs)^1 .. (2 fs)^3.
    double k1, k2, k3;
    // a0 kept: the step divides its sum by it.
    std::array<double, 4> b{};
    std::array<double, 4> a{1.0, 0.0, 0.0, 0.0};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    SmoothedValue treble;
    SmoothedValue volume;
};
