#include "dist/KingOfTone/KingOfTone.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/KingOfToneTables.h"

using drive_controls::lengthOf;

namespace {

constexpr float kLeastGainKnob = 1e-5f;
constexpr float kMostGainKnob = 0.9999f;

float clamped(float knob, float low, float high) {
    return std::min(std::max(knob, low), high);
}

} // namespace

// Curve A is the gain and presence law (the presence taper also maps the tone knob), curve B the volume law.
// Tone and presence both read curve A, so the class holds three tapers: a fourth, a second copy of curve B,
// would have no reader.
// A negative block size is taken as 0 (the buffers hold at least one sample), so that no size can make a
// buffer's length wrap round to a huge allocation.
KingOfTone::KingOfTone(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), work(lengthOf(blockSize)), input(lengthOf(blockSize)),
      dcBlocker(16.0f, sampleRate, 0.0f), gainStage(blockSize, sampleRate), clipStage(blockSize, sampleRate),
      toneStack(blockSize, sampleRate) {
    gainTaper.init(tables::endpoints(tables::KingOfToneCurveA));
    presenceTaper.init(tables::endpoints(tables::KingOfToneCurveA));
    volumeTaper.init(tables::endpoints(tables::KingOfToneCurveB));
}

void KingOfTone::setGain(float knob, bool immediate) {
    const float g = gainTaper.calc(clamped(knob, kLeastGainKnob, kMostGainKnob));
    gainStage.setGain(g, immediate);
    clipStage.setGain(g, immediate);
}

void KingOfTone::setTone(float knob, bool immediate) {
    toneStack.setTone(presenceTaper.calc(clamped(knob, 0.0f, 1.0f)), immediate);
}

void KingOfTone::setPres(float knob, bool immediate) {
    toneStack.setPresence(presenceTaper.calc(clamped(knob, 0.0f, 1.0f)), immediate);
}

void KingOfTone::setVolume(float knob, bool immediate) {
    toneStack.setVolume(volumeTaper.calc(clamped(knob, 0.0f, 1.0f)), immediate);
}

void KingOfTone::setMode(int mode) {
    clipStage.setMode(mode == 0 || mode == 1 ? mode : 2);
}

// The block code lives here with the drive it runs, not in the unit's generated source: the drive
// library builds, tests and benchmarks each drive on its own, without the unit library.
void KingOfTone::process(const float* src, float* dst) {
    const int n = blockSize;
    float* w = work.data();
    dcBlocker.processHighPass(src, src + n, w);
    gainStage.processFilter(w, n);
    gainStage.processClip(w, n);
    clipStage.processFilter(w, n);
    clipStage.processClip(w, n);
    toneStack.process(w, n);
    std::copy(w, w + n, dst);
}
