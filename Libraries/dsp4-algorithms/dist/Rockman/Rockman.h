#pragma once

#include <vector>

#include "common/LowPass.h"
#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Rockman headphone amp: four fixed preamp voicings ("mode": 0 CLEAN2, 1 CLEAN1, 2 EDGE, 3 DIST)
// each with its compressor, the edge and distortion ones through a five-times oversampled clipper,
// then a bucket-brigade stereo chorus and a stereo multi-tap echo ("effects": 0 dry, 1 chorus, 2 dry
// and echo, otherwise chorus and echo), "inputgain" retuning the voicings and "volume" the output
// (0.0001, 1.3 at 0.5, 2). A smoothed mode change fades out over 0.05 s, switches and fades back in
// over 0.1 s; the effect paths cross-fade the same way. The voicings' stages shared between modes
// keep their state across a change.
//
// Built at mode 3, effects 3, gain 0.5 and volume 0.5. A setter hands the knob to its tapers, which hold
// it to 0..1 and read a NaN at position 0, so a NaN knob sets what 0 sets; the gains and the volume
// glide in block steps.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class Rockman {
public:
    Rockman(int blockSize, float sampleRate);

    void setMode(int mode, bool immediate);
    // The selection alone: the three path ramps always move toward the new flags, so there is no
    // immediate form and no init flag to take. The unit makes this same call, with the value only,
    // from the control's init and set handlers alike.
    void setEffects(int effects);
    void setVolume(float knob, bool immediate);
    void setInputGain(float knob, bool immediate);

    // One block; the inputs and the outputs are separate buffers.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // The clipper's transfer at the oversampled rate: the rail knee (ceiling 5.14, floor -4.16) and
    // then the diode knee (ceiling 1.76, floor -1.59), each a quadratic bend over its width.
    static float clip(float v);

    // The chorus outputs from the line's filtered output w and the voicing x: (w wet + x dry) gain,
    // left (0.0174, 0.0692, 6.67), right (0.0495, 0.0237, 7.47).
    struct ChorusMix {
        float wet;
        float dry;
        float gain;
    };
    static constexpr ChorusMix kChorusLeft{0.0174f, 0.0692f, 6.67f};
    static constexpr ChorusMix kChorusRight{0.0495f, 0.0237f, 7.47f};
    // The echo's six taps on its first line, t1 to t6, in seconds (31.4 to 158 ms).
    static constexpr float kEchoTapSeconds[6] = {0.0314f, 0.0525f, 0.0789f, 0.105f, 0.131f, 0.158f};
    // The voicings' trims: the common head's drive trim, the CLEAN2 and CLEAN1 output trims; the
    // clipper's drive and its trim after the knees; the chorus's wet lift and its clock law (the LFO
    // swing times 7857 Hz x 0.5 above 22260 Hz); the echo's output trim and its right side's share.
    static constexpr float kHeadTrim = 0.5957f;
    static constexpr float kClean2Trim = 0.3981f;
    static constexpr float kClean1Trim = 0.4411f;
    static constexpr float kClipDrive = 158.49f;
    static constexpr float kClipTrim = 0.004467f;
    static constexpr float kChorusWetLift = 1.7783f;
    static constexpr float kChorusClockSpan = 7857.0f;
    static constexpr float kChorusClockBase = 22260.0f;
    static constexpr float kEchoTrim = 0.08925f;
    static constexpr float kEchoRightShare = 0.7f;
    // The echo's second line: read at 50 ms, fed back by 0.15 into itself and, through a 200 Hz
    // high-pass, by 0.5 into the first line; 0.78 of it joins the right side. Each side sums three taps,
    // the farthest by 0.667, the middle one by 0.833 and the nearest whole.
    static constexpr float kEchoLine2Seconds = 0.05f;
    static constexpr float kEchoLine2Feedback = 0.15f;
    static constexpr float kEchoLine1Feedback = 0.5f;
    static constexpr float kEchoLine2RightShare = 0.78f;
    static constexpr float kEchoFarTapWeight = 0.667f;
    static constexpr float kEchoMiddleTapWeight = 0.833f;

    // The knob tapers by letter, 'A' to 'K' (the input gain's A to J, the volume's K); read-only.
    // Any other letter gives K.
    const TaperPiecewiseLinear& getTaper(char name) const;
    // The low-pass filters ending the EDGE and DIST voicings.
    const LowPass& getEdgeLowPass() const { return edgeLowPass; }
    const LowPass& getDistLowPass() const { return distLowPass; }
    // The chorus's clock triangle, its bucket-brigade line and its two low-passes (0 before the
    // line, 1 after it); read-only.
    const LfoTriangle& getChorusLfo() const { return chorusLfo; }
    const BbdDelay& getChorusLine() const { return chorusLine; }
    const SVLpf& getChorusLowPass(int which) const { return which == 0 ? chorusLowPass1 : chorusLowPass2; }
    // The clean compressor's side-chain bell and high shelf, in that order; read-only.
    const SVBell& getSideChainBell() const { return sideBell; }
    const SVHighShelf& getSideChainShelf() const { return sideShelf; }
    // The echo's input gate; read-only.
    const EnvelopeGate& getEchoGate() const { return echoGate; }
    // The echo's two delay lines (0 the six-tap 200 ms line, 1 the 100 ms one); read-only.
    const FractionalDelay& getEchoLine(int which) const { return which == 0 ? echoLine1 : echoLine2; }
    // The compressor envelopes' per-sample attack and release coefficients.
    float getAttackCoefficient() const { return attack; }
    float getReleaseCoefficient() const { return release; }

private:
    // The first stage of each voicing reads the mono input and writes the voicing buffer; the rest run
    // in place on it.
    void runHead(const float* in, float* buffer, float driveGain);
    void runCleanCompressor(float* buffer, float inputGain, float outputGain);
    void runDriveCompressor(float* buffer);
    void runDriveBody(float* buffer, OnePoleLpfWithZero& wide, OnePoleLpfWithZero& narrow1,
                      OnePoleLpfWithZero& narrow2);
    void runVoicing(int mode, const float* in, float* buffer, float clean, float edge, float dist, float compIn,
                    float compOut);
    // The edge and distortion voicings' clipper: a 1 kHz low-pass with a zero and two shelves ahead,
    // x 158.49, then at five times the rate a rail knee (5.14 above, -4.16 below) and a diode knee
    // (1.76 above, -1.59 below), each quadratic over 0.2 and 0.3; then three shelves undo the
    // pre-emphasis and x 0.004467.
    void runClipper(float* buffer);
    // The bucket-brigade stereo chorus: a 1024-stage line whose clock a 0.526 Hz triangle sweeps
    // between about 23.2 and 29.2 kHz, between two 7857 Hz low-passes, mixed with the dry signal
    // differently on each side.
    void runChorus(const float* in, float* left, float* right);
    // The stereo multi-tap echo: a gated input into a 200 ms line read at six taps (31.4 to 158 ms),
    // a second 50 ms line fed by the last tap that feeds both lines back, and a filtered mix of taps
    // on each side.
    void runEcho(const float* in, float* left, float* right);

    int blockSize;
    float sampleRate;
    int mode = 3;
    int pendingMode = 3;
    [[maybe_unused]] int effectsSelection = 3;
    SmoothedValue cleanGain;
    SmoothedValue edgeGain;
    SmoothedValue distGain;
    SmoothedValue compressorInput;
    SmoothedValue compressorOutput;
    float cleanEnvelope = 0.0f;
    float driveEnvelope = 0.0f;
    float attack;
    float release;
    float echoFeedback1 = 0.0f;
    float echoFeedback2 = 0.0f;
    bool fadeUp = true;
    bool dryOn = false;
    bool chorusOn = true;
    bool echoOn = true;

    TaperPiecewiseLinear taperA;
    TaperPiecewiseLinear taperB;
    TaperPiecewiseLinear taperC;
    TaperPiecewiseLinear taperD;
    TaperPiecewiseLinear taperE;
    TaperPiecewiseLinear taperF;
    TaperPiecewiseLinear taperG;
    TaperPiecewiseLinear taperH;
    TaperPiecewiseLinear taperI;
    TaperPiecewiseLinear taperJ;
    TaperPiecewiseLinear taperK;
    SmoothedValue volume;
    PiecewiseCubic cleanCurve;
    PiecewiseCubic driveCurve;

    // The head of CLEAN2, CLEAN1 and EDGE.
    OnePoleHpf headHighPass;
    FirstOrderShelf headShelf1;
    FirstOrderShelf headShelf2;
    SVBell headBell;
    // The clean compressor's side chain and the clean voicings' 20 Hz high-pass.
    SVBell sideBell;
    SVHighShelf sideShelf;
    OnePoleHpf cleanHighPass;
    // CLEAN2.
    FirstOrderShelf clean2Shelf1;
    FirstOrderShelf clean2Shelf2;
    SVBell clean2Bell1;
    SVBell clean2Bell2;
    SVBell clean2Bell3;
    // CLEAN1.
    FirstOrderShelf clean1Shelf1;
    FirstOrderShelf clean1Shelf2;
    FirstOrderShelf clean1Shelf3;
    SVBell clean1Bell1;
    SVBell clean1Bell2;
    SVBell clean1Bell3;
    SVBell clean1Bell4;
    SVBell clean1Bell5;
    SVBell clean1Bell6;
    // Shared by EDGE and DIST.
    SVBell driveBell;
    SVHpf driveHighPass800;
    OnePoleHpf driveHighPass93;
    // The clipper's filters, before and after the knees.
    OnePoleLpfWithZero clipLowPass;
    FirstOrderShelf clipShelf1;
    FirstOrderShelf clipShelf2;
    FirstOrderShelf clipShelf3;
    FirstOrderShelf clipShelf4;
    FirstOrderShelf clipShelf5;
    SVHighShelf driveHighShelf;
    FirstOrderShelf driveShelf;
    OnePoleLpfWithZero driveLowPass1;
    OnePoleLpfWithZero driveLowPass2;
    SVBell driveCut;
    // EDGE.
    OnePoleLpfWithZero edgeWide;
    OnePoleLpfWithZero edgeNarrow1;
    OnePoleLpfWithZero edgeNarrow2;
    SVBell edgeBell1;
    SVBell edgeBell2;
    SVBell edgeBell3;
    // DIST.
    OnePoleHpf distHighPass1;
    OnePoleHpf distHighPass2;
    FirstOrderShelf distShelf1;
    FirstOrderShelf distShelf2;
    SVBell distInputBell;
    OnePoleLpfWithZero distWide;
    OnePoleLpfWithZero distNarrow1;
    OnePoleLpfWithZero distNarrow2;
    SVBell distBell1;
    SVBell distBell2;
    SVBell distBell3;
    SVBell distBell4;
    SVBell distBell5;
    SVBell distBell6;
    OnePoleHpf distHighPass40;
    BqPeak distPeak1;
    BqPeak distPeak2;
    BqPeak distPeak3;
    BqPeak distPeak4;
    BqPeak distPeak5;
    // The echo: the input's low-passes, the feedback high-pass, each side's output filters.
    OnePoleLpfWithZero echoInputLowPass;
    SVLpf echoInputLowPass1;
    SVLpf echoInputLowPass2;
    OnePoleHpf echoFeedbackHighPass;
    OnePoleLpfWithZero echoLeftLowPass;
    SVLpf echoLeftLowPass1;
    SVLpf echoLeftLowPass2;
    OnePoleHpf echoLeftHighPass;
    OnePoleLpfWithZero echoRightLowPass;
    SVLpf echoRightLowPass1;
    SVLpf echoRightLowPass2;
    OnePoleHpf echoRightHighPass;

    UpDownSampler oversampler;
    std::vector<float> oversampled;
    std::vector<float> monoBuffer;
    std::vector<float> voicingBuffer;
    std::vector<float> chorusLeft;
    std::vector<float> chorusRight;
    std::vector<float> echoLeft;
    std::vector<float> echoRight;
    LfoTriangle chorusLfo;
    BbdDelay chorusLine;
    SVLpf chorusLowPass1;
    SVLpf chorusLowPass2;
    EnvelopeGate echoGate;
    FractionalDelay echoLine1;
    FractionalDelay echoLine2;
    LinearRamp modeFade;
    LinearRamp dryRamp;
    LinearRamp chorusRamp;
    LinearRamp echoRamp;
    StandardTaper fadeTaper;
    LowPass edgeLowPass;
    LowPass distLowPass;
};
