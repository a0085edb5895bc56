#pragma once

#include <vector>

#include "common/LowPass.h"
#include "dist/Rockman/RockmanStages.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The Rockman headphone amp: four fixed preamp voicings ("mode": 0 CLEAN2, 1 CLEAN1, 2 EDGE, 3 DIST)
// each with its compressor, the edge and distortion ones through a five-times oversampled clipper,
// then a bucket-brigade stereo chorus and a stereo multi-tap echo ("effects": 0 dry, 1 chorus, 2 dry
// and echo, otherwise chorus and echo), "inputgain" retuning the voicings and "volume" the output
// (0.0001, 1.3 at 0.5, 2). A smoothed mode change fades out over 0.05 s, switches and fades back in
// over 0.1 s; the effect paths cross-fade the same way. The voicings' stages shared between modes
// keep their state across a change.
//
// Built at mode 3, effects 3, gain 0.5 and volume 0.5. A setter takes a NaN knob as 0 and holds it to
// 0..1; the gains and the volume glide in block steps.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class Rockman {
public:
    Rockman(int blockSize, float sampleRate);

    void setMode(int mode, bool immediate);
    // The unit's control row hands the init flag to every setter of this model, effects included; the
    // paths always cross-fade, so the flag changes nothing.
    void setEffects(int effects, bool immediate);
    void setVolume(float knob, bool immediate);
    void setInputGain(float knob, bool immediate);

    // One block; the inputs and the outputs are separate buffers.
    void process(const float* inL, const float* inR, float* outL, float* outR);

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

    int blockSize;
    [[maybe_unused]] float sampleRate;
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
    RockmanClipper clipper;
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
    LowPass edgeLowPass;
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
    LowPass distLowPass;

    RockmanChorus chorus;
    RockmanEcho echo;
    LinearRamp modeFade;
    LinearRamp dryRamp;
    LinearRamp chorusRamp;
    LinearRamp echoRamp;
    StandardTaper fadeTaper;
    std::vector<float> monoBuffer;
    std::vector<float> voicingBuffer;
    std::vector<float> chorusLeft;
    std::vector<float> chorusRight;
    std::vector<float> echoLeft;
    std::vector<float> echoRight;
};
