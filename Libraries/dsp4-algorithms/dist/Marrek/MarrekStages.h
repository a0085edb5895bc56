#pragma once

#include <array>
#include <memory>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of Marrek. One owner thread; nothing allocates after construction.

// The input stage: a 2.34 Hz high-pass (68 nF into 1 MΩ) into a non-inverting op-amp stage whose gain
// is 11 in the low mids and 24.75 at high frequencies (33 kΩ over 3.3 kΩ, and 2.4 kΩ with 22 nF).
class MarrekInputStage {
public:
    MarrekInputStage(int blockSize, float sampleRate);
    float process(float x);
    void reset();
    // Works the coefficients out again from the components (the constructor does it).
    void updateCoefficients();

private:
    [[maybe_unused]] int blockSize; // it runs one sample a call
    float sampleRate;
    // Farad and ohm. R4 sets the op-amp's bias and cancels out of the response.
    double c1 = 22e-9;
    double c2 = 68e-9;
    double r1 = 2400.0;
    double r2 = 33000.0;
    double r3 = 3300.0;
    [[maybe_unused]] double r4 = 4.7e6;
    double r5 = 1e6;
    double k;        // 2 fs
    double kSquared; // k^2
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    // The last input, and the two before it and the two last outputs.
    double x0 = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// The switchable bass boost: an inverting stage of -0.4545 above its shelf, about 0.95 below it near
// 213 Hz with the boost off, about 2.59 below it near 50 Hz with the boost on.
class MarrekBassBoostStage {
public:
    MarrekBassBoostStage(int blockSize, float sampleRate);
    void setBoost(bool on);
    float process(float x);
    void reset();
    // Works the coefficients out again from the components (setBoost does it itself).
    void updateCoefficients();

private:
    [[maybe_unused]] int blockSize; // it runs one sample a call
    float sampleRate;
    // Farad and ohm.
    double capacitor = 6.8e-9;
    double inputResistor = 220000.0;
    double seriesResistor = 100000.0;
    double variableResistor;
    double k; // 2 fs
    double b0 = 0.0, b1 = 0.0, a0 = 1.0, a1 = 0.0;
    // The last input, and the one before it and the last output.
    double x0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// One distortion channel, at four times the sample rate: a hard clipper, the pre-gain and the stage
// gain, then an inverting op-amp gain stage whose feedback pot follows the gain knob and a family of
// saturating curves that the gain knob morphs through; back at the sample rate a tone low-pass, a
// presence shelf and a gain-dependent output trim. Gain and tone glide in block steps (3.2 ms). The
// two channels differ in the values they are built with.
class MarrekDistortionStage {
public:
    struct Voicing {
        const std::vector<float>& driveTaper;
        std::vector<float> preGainTaper;
        float minimumGain;
        std::vector<float> morphTaper;
        float clipCeiling;
        float clipFloor;
        std::vector<float> outputTaper;
        double r1;
        double r2;
        double rp;
        double c1;
        double c2;
    };

    // Builds the parts both channels share, the tone taper among them; the channel's own values
    // (Voicing and curves) are loaded by the subclass constructor through load().
    MarrekDistortionStage(int blockSize, float sampleRate, int factor, int filterChoice);
    MarrekDistortionStage(const MarrekDistortionStage&) = delete;
    MarrekDistortionStage& operator=(const MarrekDistortionStage&) = delete;
    // Releases the output and tone tapers, then deletes the curves first to last (a vector leaves
    // the order of destroying its elements open), then the three knob tapers and the two buffers go
    // with the members, in reverse order of declaration.
    virtual ~MarrekDistortionStage();

    // Held to [minimum gain, 0.9999] (a NaN as the minimum).
    void setGain(float value, bool immediate);
    // As it comes (the tone table holds it to 0..1 when it is read); a NaN or an infinity as the
    // nearer end of 0..1.
    void setTone(float value, bool immediate);
    void setStageGain(float gain) { stageGain = gain; }
    float getStageGain() const { return stageGain; }
    // The presence shelf, as built.
    const BqHighShelf& getPresenceShelf() const { return presenceShelf; }
    // The hard clip's bounds ahead of the transfer curves, and how many curves the gain morphs through.
    float getClipFloor() const { return clipFloor; }
    float getClipCeiling() const { return clipCeiling; }
    int getCurveCount() const { return static_cast<int>(curves.size()); }
    // The oversamplers of the transfer curves and of the hard clip, as built.
    UpDownSampler& getShapingOversampler() { return shapingOversampler; }
    UpDownSampler& getClipOversampler() { return clipOversampler; }
    // One whole block in place: the drive's block form, which the unit calls.
    virtual void process(float* block);
    // The gain stage's coefficients for the drive pot at position (process does it once a block).
    void updateFilter(double position);
    // Read-backs: the gain stage's coefficients as last computed (b0, b1, b2, a0, a1, a2, before the
    // division by a0), and the tone low-pass as the last block tuned it.
    std::array<double, 6> getGainStageCoefficients() const { return {b0, b1, b2, a0, a1, a2}; }
    const OnePoleLpf& getToneLowPass() const { return toneLowPass; }
    // What the last block took from the gain knob (its one gain value a, which the next block
    // keeps while the gain is settled): the pre-gain, the morph position m through the curves and
    // the output trim.
    float getPreGain() const { return preGainTaper.calc(gain.getCurrent()); }
    float getMorphPosition() const {
        return static_cast<float>(curves.size() - 1) * morphTaper.calc(gain.getCurrent());
    }
    float getOutputTrim() const { return outputTaper.calc(gain.getCurrent()); }
    // The gain and tone glides, one step a block.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getToneSmoother() const { return tone; }

protected:
    // The channel's values: its drive, pre-gain, morph and output tapers, minimum gain, clip bounds,
    // gain-stage components and curve list. Called once, by the subclass constructor.
    void load(const Voicing& voicing, std::vector<std::unique_ptr<ICubicSpline<float>>> curveList);

private:
    float sampleRate;
    int blockSize;
    int factor;
    int filterChoice;
    int oversampledLength;
    UpDownSampler shapingOversampler;
    std::vector<float> shapingBuffer;
    UpDownSampler clipOversampler;
    std::vector<float> clipBuffer;
    SmoothedValue gain;
    SmoothedValue tone;
    TaperPiecewiseLinear driveTaper;
    TaperPiecewiseLinear preGainTaper;
    float minimumGain;
    BqHighShelf presenceShelf;
    TaperPiecewiseLinear morphTaper;
    float clipCeiling;
    float clipFloor;
    double r1;
    double r2;
    double rp;
    [[maybe_unused]] double rpSquared; // the network takes the pot only linearly
    double c1;
    double c2;
    double k;        // 2 fs M
    double kSquared; // k^2
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    // The gain stage's last two inputs and outputs.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    float stageGain = 1.0f;
    std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
    OnePoleLpf toneLowPass;
    TaperPiecewiseLinear toneTaper;
    TaperPiecewiseLinear outputTaper;
};

// Channel A: five curves (slopes about -2.55 to -34.3), a 100 kΩ gain pot.
class MarrekStageA : public MarrekDistortionStage {
public:
    MarrekStageA(int blockSize, float sampleRate, int factor, int filterChoice);
};

// Channel B: nine curves (slopes about -1.03 to -280; the morph reaches the sixth), a 250 kΩ gain pot.
class MarrekStageB : public MarrekDistortionStage {
public:
    MarrekStageB(int blockSize, float sampleRate, int factor, int filterChoice);
};
