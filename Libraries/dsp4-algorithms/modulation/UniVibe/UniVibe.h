#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "modulation/UniVibe/UniVibeStage.h"
#include "tables/ModulationTables.h"
#include "tables/UniVibeCurves.h"

// Four-stage phase vibrato and chorus: four phase-shift stages in series, each corner following
// its stage's tabulated one-cycle curve at the LFO phase; the curves (and the rate, from a grid)
// are chosen by the intensity and speed positions. Vibrato is the shifted signal alone, chorus
// 0.58 dry + 0.42 shifted; a voicing chain of shelves and bells that the intensity and speed set,
// a 10 Hz DC blocker, an optional 6 kHz high-cut and the volume (-60 dB at 0, never silence)
// follow. Mono: the inputs are summed and both outputs carry the result.
//
// Controls: speed, intensity and volume knobs 0..1 (limited; NaN taken as 0), the rate 0..8.3 Hz
// as a speed of rate / 8.3 (always gliding); intensity, speed and volume glide once per block
// unless set immediately. Mode and input buffer mode are 0 or 1 (other values are ignored).
// Built for one block size and sample rate; one owner thread; process allocates, locks and logs
// nothing.
//
// The rate table and the four stage waveform tables are constants shared by every instance, held
// with the library's other constant tables: the vibrato reads its rate grid as rateTable (stored as
// tables::kUniVibeRateTable) and its stage waveforms as stageWaveforms, the sets
// tables::kUniVibeStage1Curves to kUniVibeStage4Curves. The waveforms are the curve sets' own
// values, and they reach past the narrow ranges a smooth stand-in sweep would keep: stage 1 peaks
// at up to 2470 Hz, stage 3 rests at up to 640 Hz and peaks at up to 22 kHz, stage 4 rests at up to
// 850 Hz and peaks at up to 3 kHz, in the fast, intense cells. The sets hold: each value is the
// corner the stage takes in that cell and phase.
class UniVibe {
public:
    static constexpr float kMaxRateHz = 8.3f;
    // The LFO rate in Hz at each intensity row (0..5) and speed column (0..8).
    static constexpr const float (&rateTable)[tables::kUniVibeRateRows][tables::kUniVibeRateColumns] =
        tables::kUniVibeRateTable;
    // Each stage's corner frequencies over one LFO cycle, per grid cell (stage 1 first, stage 4 last).
    static constexpr const tables::UniVibeCurveSet* stageWaveforms[4] = {
        &tables::kUniVibeStage1Curves, &tables::kUniVibeStage2Curves, &tables::kUniVibeStage3Curves,
        &tables::kUniVibeStage4Curves};

    UniVibe(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setRate(float hz, bool immediate);
    void setSpeed(float knob, bool immediate);
    void setIntensity(float knob, bool immediate);
    void setVolume(float knob, bool immediate);
    // The two switches take 0 or 1 as a whole number, so that any other value can reach them and
    // leave the switch where it is, and the init flag every setter takes, unused: a switch has
    // nothing to glide. The unit passes its bool alone, so the flag may be left out.
    void setMode(int value, bool immediate = false);
    void setInputBufferMode(int value, bool immediate = false);

    // The four stage frequencies of cell (row, column) of the curve sets at phase (0 <= phase < 64).
    static void cellFrequencies(int row, int column, float phase, float (&stageHz)[4]) {
        tables::uniVibeCellFrequencies(row, column, phase, stageHz);
    }
    // The four stage frequencies at row position row (0..5), column position column (0..8) and phase:
    // the cells around (row, column) blended, row 4 skipped while 3.12 <= column <= 5.12 and
    // 3 <= row < 5. process computes the same blend each sample into stageFreqs.
    static void stageFrequencies(float row, float column, float phase, float (&stageHz)[4]) {
        tables::uniVibeStageFrequencies(row, column, phase, stageHz);
    }

    float getStageFrequency(int stage) const {
        return stageFreqs[static_cast<std::size_t>(stage < 0 ? 0 : (stage > 3 ? 3 : stage))];
    }
    float getPhase() const { return phase; }
    float getEqGain() const { return eqGain; }
    float getModeGain() const { return modeGain; }
    int getMode() const { return mode; }
    // The three block-rate glides: 0 intensity (row position), 1 speed (column position), 2 volume.
    const SmoothedValue& getGlide(int which) const {
        return which <= 0 ? intensity : (which == 1 ? speed : volume);
    }

private:
    void updateVoicing();
    void processMono(float* x);

    int blockSize;
    float sampleRate;
    std::vector<float> buffer;
    float phase = 0.0f;
    float phaseIncrement = 0.0f;
    // Each stage's corner frequency for the sample in hand (4 values), blended from the four grid
    // corners' frequencies at the phase: (row, column), (row, next column), (next row, column),
    // (next row, next column), 4 values each.
    std::vector<float> stageFreqs;
    std::vector<float> corner00;
    std::vector<float> corner01;
    std::vector<float> corner10;
    std::vector<float> corner11;
    UniVibeStage stages[4];
    SmoothedValue intensity;
    SmoothedValue speed;
    SmoothedValue volume;
    std::uint8_t mode = 1;            // 0 vibrato, 1 chorus
    std::uint8_t inputBufferMode = 1; // 1 adds the high-cut
    float modeGain = 1.995f;
    OnePoleLpfWithZero highCut;
    OnePoleLag dcBlocker;
    SVLowShelf shelf170;
    SVLowShelf shelf150;
    SVBell bell2350;
    SVBell bell3440;
    SVBell bell250;
    SVBell bell860;
    SVBell bell6250;
    float eqGain = 1.0f;
    // Each taper beside the endpoints it was built from.
    std::vector<float> voicingEndpoints;
    TaperPiecewiseLinear voicingTaper;
    std::vector<float> speedEndpointsA;
    TaperPiecewiseLinear speedTaperA;
    std::vector<float> speedEndpointsB;
    TaperPiecewiseLinear speedTaperB;
    float speedKnob = 0.5f;
    std::vector<float> intensityEndpointsA;
    TaperPiecewiseLinear intensityTaperA;
    std::vector<float> intensityEndpointsB;
    TaperPiecewiseLinear intensityTaperB;
    float intensityKnob = 0.5f;
    std::vector<float> volumeEndpoints;
    TaperPiecewiseLinear volumeTaper;
};
