#include "dist/Greenbox10/Greenbox10.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/GreenboxTables.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;
using drive_controls::unitKnob;

namespace {
// The largest share that leaves the mix a finite number: with the clean and the driven paths within
// +-1e6 (an input far past full scale, the level at most 1), (1 - B) clean + B driven stays within
// about 1e36, and the 4 Hz high-pass's overshoot and the shelf's lift of 1.5 dB keep it below the
// float's 3.4e38.
constexpr float kLargestBlend = 1e30f;
} // namespace

// A negative block size is held at 0 (a block of nothing): the block copies its samples by that count.
Greenbox10::Greenbox10(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), input(lengthOf(blockSize)),
      inputHpf(18.0f, this->sampleRate, blockSize),
      clipStage(blockSize, sampleRate), toneStage(blockSize, sampleRate), outputHpf(4.0f, sampleRate, blockSize),
      blend(blockRate(blockSize, sampleRate)), level(blockRate(blockSize, sampleRate)), dry(lengthOf(blockSize)),
      outputShelf(1.2f, 250.0f, 0.5f, sampleRate), toneSmoothed(blockRate(blockSize, sampleRate)) {
    driveTaper.init(tables::endpoints(tables::kGreenbox10DriveTaper));
    toneTaper.init(tables::endpoints(tables::kGreenbox10ToneTaper));
    levelTaper.init(tables::endpoints(tables::kGreenbox10LevelTaper));
    shelfGain.init(tables::endpoints(tables::kGreenbox10OutputShelfGain));
    shelfFrequency.init(tables::endpoints(tables::kGreenbox10OutputShelfFrequency));
    shelfQ.init(tables::endpoints(tables::kGreenbox10OutputShelfQ));
}

// Drive and tone: a NaN passes the hold to 0..1 unchanged and would stay in the stages' smoothers
// for good, silencing every later block; the last setting stays.
void Greenbox10::setDrive(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    drive = unitKnob(knob);
    clipStage.setDrive(driveTaper.calc(drive), drive, immediate);
}

void Greenbox10::setTone(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    tone = unitKnob(knob);
    toneStage.setTone(toneTaper.calc(tone), immediate);
    toneSmoothed.setTarget(tone, immediate);
}

void Greenbox10::setLevel(float knob, bool immediate) {
    const float l = levelTaper.calc(unitKnob(knob));
    toneStage.setLevel(l, immediate);
    level.setTarget(l, immediate);
}

void Greenbox10::setBlend(float value, bool immediate) {
    // The share is taken as it comes (2 doubles the driven path, -1 subtracts it; a share of 1e9
    // plays as the linear law gives, its charge in the 4 Hz output high-pass included). Only a NaN,
    // an infinity or a share past kLargestBlend is ignored and the last share stays: such a share
    // times the paths overflows the mix to infinity or NaN, which the high-pass and the shelf would
    // keep for good, making every later block no number.
    if (!(std::fabs(value) <= kLargestBlend)) {
        return;
    }
    blend.setTarget(value, immediate);
}

void Greenbox10::setBassMode(int mode) {
    clipStage.setBassMode(mode);
}

void Greenbox10::process(float* in1, float* in2, float* out1, float* out2) {
    for (int i = 0; i < blockSize; ++i) {
        input[static_cast<std::size_t>(i)] = (in1[i] + in2[i]) * 0.5f;
    }
    std::copy(input.begin(), input.begin() + blockSize, out1);
    run(out1);
    std::copy(out1, out1 + blockSize, out2);
}

void Greenbox10::processMono(const float* in, float* out) {
    std::copy(in, in + blockSize, out);
    run(out);
}

void Greenbox10::run(float* buffer) {
    const float lv = level.process();
    // On a local copy: the state stays in a register instead of being stored and read back a sample.
    OnePoleHpf inputHighPass = inputHpf;
    for (int i = 0; i < blockSize; ++i) {
        const float y = inputHighPass.process(buffer[i]);
        buffer[i] = y;
        dry[static_cast<std::size_t>(i)] = y * lv;
    }
    inputHpf = inputHighPass;
    clipStage.processOversampled(buffer);
    // The drive section's shelf, the tone network, the blend, the output high-pass and shelf in one
    // pass on local copies (each sees its samples in order, as in one pass per stage, and the
    // recursions overlap).
    SVStep driveShelf = clipStage.shelfStep();
    third_order_section::Steps toneNetwork = toneStage.steps();
    const float b = blend.process();
    const float t = toneSmoothed.process();
    outputShelf.setAllParameters(shelfGain.calc(t), shelfFrequency.calc(t), shelfQ.calc(t));
    SVStep shelf(outputShelf);
    OnePoleHpf highPass = outputHpf;
    for (int i = 0; i < blockSize; ++i) {
        const auto toned = static_cast<float>(toneNetwork(driveShelf(buffer[i])));
        buffer[i] = shelf(highPass.process((1.0f - b) * dry[static_cast<std::size_t>(i)] + b * toned));
    }
    clipStage.storeShelf(driveShelf);
    toneStage.store(toneNetwork);
    shelf.store(outputShelf);
    outputHpf = highPass;
}
