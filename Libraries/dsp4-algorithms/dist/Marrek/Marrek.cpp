#include "dist/Marrek/Marrek.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/MarrekTables.h"

namespace {

constexpr int kFactor = 4;
constexpr int kFilterChoice = 6;

} // namespace

// A negative block size is taken as 0 (no samples a block) here and in the channels, so the buffers
// keep a defined length.
Marrek::Marrek(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      blend(drive_controls::blockRate(blockSize, this->sampleRate)),
      level(drive_controls::blockRate(blockSize, this->sampleRate)), inputStage(blockSize, sampleRate),
      channelA(blockSize, sampleRate, kFactor, kFilterChoice),
      channelBBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      channelB(blockSize, sampleRate, kFactor, kFilterChoice), lowMid(0.0f, 150.0f, 0.707f, sampleRate),
      bassBoost(blockSize, sampleRate), dcBlocker(15.9f, sampleRate, 0.0f),
      inputBuffer(drive_controls::lengthOf(blockSize), 0.0f) {
    levelTaper.init(tables::endpoints(tables::kMarrekLevelTaper));
}

void Marrek::setToneA(float knob, bool immediate) {
    channelA.setTone(knob, immediate);
}

void Marrek::setGainA(float knob, bool immediate) {
    channelA.setGain(knob, immediate);
}

void Marrek::setToneB(float knob, bool immediate) {
    channelB.setTone(knob, immediate);
}

void Marrek::setGainB(float knob, bool immediate) {
    channelB.setGain(knob, immediate);
}

// As it comes, outside 0..1 too; a NaN or an infinity (which would stay in the smoother for good) is
// taken as the nearer end of 0..1.
void Marrek::setBlendAmount(float value, bool immediate) {
    blend.setTarget(drive_controls::finiteKnob(value), immediate);
}

// Looked up when set; the taper holds the knob within 0..1 and reads a NaN as 0, so the smoother
// only ever receives a table value.
void Marrek::setLevel(float knob, bool immediate) {
    level.setTarget(levelTaper.calc(knob), immediate);
}

void Marrek::setBlendMode(bool series) {
    parallel = !series;
    channelA.setStageGain(series ? 0.15f : 1.0f);
    channelB.setStageGain(series ? 0.125f : 1.0f);
    lowMid.setGain(series ? 7.0f : 0.0f);
}

void Marrek::setBassBoostMode(bool on) {
    bassBoost.setBoost(on);
}

void Marrek::process(const float* in, float* out) {
    const int count = blockSize;
    float* b = channelBBuffer.data();
    for (int i = 0; i < count; ++i) {
        const float x = inputStage.process(in[i]);
        out[i] = x;
        b[i] = x;
    }
    channelA.process(out);
    if (!parallel) {
        std::copy(out, out + count, b);
    }
    channelB.process(b);
    const float mix = blend.process();
    const float g = level.process();
    for (int i = 0; i < count; ++i) {
        float d = b[i];
        if (parallel) {
            d = (1.0f - mix) * out[i] + mix * d;
        }
        d = lowMid.processSample(bassBoost.process(d));
        const float state = dcBlocker.process(d);
        out[i] = -(d - state) * g;
    }
    // A blend amount far outside 0..1 (beyond about 1e37) can carry the cross-fade past the
    // largest float, and the stages after it then hold an infinity or a NaN, which every later
    // output sample shows. They start again from rest, so that the pedal plays once the blend is
    // back; a finite block leaves them as they are.
    if (count > 0 && !std::isfinite(out[count - 1])) {
        lowMid.reset();
        bassBoost.reset();
        dcBlocker.reset();
    }
}
