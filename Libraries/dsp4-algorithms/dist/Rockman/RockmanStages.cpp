/*
 * Three block stages: a clipper that works in place, and a chorus and an echo that each read one
 * mono input and write a left and a right output. Filter states, delay lines and the echo's two
 * feedback values live in the objects, so consecutive blocks join only if each object sees the
 * signal in order. The chorus and echo step their state-variable low-passes on local copies and
 * store them back before returning. Each process call takes its own sample count, and the
 * clipper's must not exceed the construction block size, which sizes its oversampled buffer.
 */
#include "dist/Rockman/RockmanStages.h"

#include <algorithm>
#include <cstddef>

#include "dist/common/DriveControls.h"

namespace {

// Sizes the oversampled buffer and sets the ratio of both resampling calls, so all three must keep
// using this one value.
constexpr int kFactor = 5;
constexpr int kFilterChoice = 10;
constexpr float kClipDrive = 158.49f;
constexpr float kClipTrim = 0.004467f;

// Quadratic knees: above the threshold the value bends over width onto threshold + width; below the
// negative threshold the same mirrored.
float knee(float v, float upper, float lower, float width) {
    // Both thresholds are passed as positive magnitudes. With upper 4.94 and width 0.2, an input
    // of 5.04 gives b = 0.5 and returns 4.94 + 0.2 x 0.75 = 5.09; from 5.14 up the result stays
    // 5.14. A NaN fails both comparisons and is returned as it came.
    if (v > upper) {
        const float b = (v - upper) / width;
        return b >= 1.0f ? upper + width : upper + width * (2.0f * b - b * b);
    }
    if (v < -lower) {
        const float b = (-lower - v) / width;
        return b >= 1.0f ? -lower - width : -lower - width * (2.0f * b - b * b);
    }
    return v;
}

} // namespace

RockmanClipper::RockmanClipper(int blockSize, float sampleRate)
    : preLowPass(1000.0f, sampleRate, std::max(blockSize, 1)), preShelf1(blockSize, sampleRate, 29.0f, 0.0f, 100.0f),
      preShelf2(blockSize, sampleRate, 0.0f, -6.5f, 700.0f),
      oversampler(std::max(blockSize, 0), kFactor, kFilterChoice),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f),
      postShelf1(blockSize, sampleRate, 0.0f, 3.5f, 700.0f), postShelf2(blockSize, sampleRate, -29.0f, 0.0f, 100.0f),
      postShelf3(blockSize, sampleRate, 0.0f, 23.0f, 2500.0f) {}

void RockmanClipper::process(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        // After this gain, a filtered level of about 0.0092 already reaches the diode knee's 1.46
        // threshold.
        buffer[i] = preShelf2.process(preShelf1.process(preLowPass.process(buffer[i]))) * kClipDrive;
    }
    const int length = count * kFactor;
    float* up = oversampled.data();
    oversampler.getUpsampler().upsample(buffer, up, count, kFactor);
    // The knees hold no state, so the size of the chunks handed to the lambda does not affect
    // their result.
    oversampler.filterAround(up, length, [&](float* chunk, int samples) {
        for (int i = 0; i < samples; ++i) {
            chunk[i] = knee(knee(chunk[i], 4.94f, 3.96f, 0.2f), 1.46f, 1.29f, 0.3f);
        }
    });
    oversampler.getDownsampler().downsample(up, buffer, count, kFactor);
    for (int i = 0; i < count; ++i) {
        buffer[i] = postShelf3.process(postShelf2.process(postShelf1.process(buffer[i]))) * kClipTrim;
    }
}

RockmanChorus::RockmanChorus(int blockSize, float sampleRate)
    : lfo(0.526f, 0.0f, sampleRate, 0.77f, 0.0f),
      bbd(1024, 25000.0f, blockSize, sampleRate, 0.125f, 1.0f / 18.0f, 0.125f, -60.0f),
      preLowPass(0.0f, 7857.0f, 0.707f, sampleRate), postLowPass(0.0f, 7857.0f, 0.707f, sampleRate) {
    bbd.setDepth(0.0f);
}

void RockmanChorus::process(const float* in, float* left, float* right, int count) {
    // The low-passes on local copies of their states (their block form's arithmetic); the line's
    // block form over parts of the block, each sample's clock from the triangle.
    SVStep pre(preLowPass);
    SVStep post(postLowPass);
    constexpr int kPart = 64;
    float clocks[kPart];
    float wet[kPart];
    // Fixed stack arrays serve any count: 150 samples run as 64, 64 and 22.
    for (int done = 0; done < count; done += kPart) {
        const int n = std::min(kPart, count - done);
        for (int i = 0; i < n; ++i) {
            // A triangle value of 0 gives 26188.5 Hz, and -1 would give the 22260 Hz base.
            clocks[i] = (lfo.process() + 1.0f) * 7857.0f * 0.5f + 22260.0f;
            wet[i] = pre(in[done + i]);
        }
        bbd.processBlock(wet, clocks, 256000.0f, wet, n);
        for (int i = 0; i < n; ++i) {
            // The dry sample is read before either output is written, so the input may share a
            // buffer with one of them.
            const float x = in[done + i];
            const float w = post(wet[i]) * 1.7783f;
            // With the lift included, the left side carries about 0.21 wet to 0.46 dry and the
            // right about 0.66 wet to 0.18 dry, which sets the two sides apart.
            left[done + i] = (w * 0.0174f + x * 0.0692f) * 6.67f;
            right[done + i] = (w * 0.0495f + x * 0.0237f) * 7.47f;
        }
    }
    // Without these stores the next block would resume from stale filter states and break the
    // waveform at the boundary.
    pre.store(preLowPass);
    post.store(postLowPass);
}

RockmanEcho::OutputFilter::OutputFilter(int blockSize, float sampleRate)
    : lowPassWithZero(4000.0f, sampleRate, std::max(blockSize, 1)), lowPass1(0.0f, 4000.0f, 0.707f, sampleRate),
      lowPass2(0.0f, 4000.0f, 0.707f, sampleRate), highPass(80.0f, sampleRate, std::max(blockSize, 1)) {}

RockmanEcho::RockmanEcho(int blockSize, float sampleRate)
    : sampleRate(sampleRate), gate(sampleRate, 0.1f, 0.25f, 0.01f),
      inputLowPassWithZero(4000.0f, sampleRate, std::max(blockSize, 1)),
      inputLowPass1(0.0f, 4000.0f, 0.707f, sampleRate), inputLowPass2(0.0f, 4000.0f, 0.707f, sampleRate),
      line1(static_cast<std::size_t>(sampleRate * 0.2f), FractionalDelay::kLinear),
      line2(static_cast<std::size_t>(sampleRate * 0.1f), FractionalDelay::kLinear),
      feedbackHighPass(200.0f, sampleRate, std::max(blockSize, 1)), leftFilter(blockSize, sampleRate),
      rightFilter(blockSize, sampleRate) {
    gate.setThreshold(-67.0f);
    gate.setHysteresis(0.0f);
}

void RockmanEcho::process(const float* in, float* left, float* right, int count) {
    const float fs = sampleRate;
    // The state-variable low-passes on local copies of their states (their block form's arithmetic).
    SVStep input1(inputLowPass1);
    SVStep input2(inputLowPass2);
    // Only the two state-variable low-passes of each output filter are copied; its other two
    // filters advance their members directly and need no store.
    SVStep left1(leftFilter.lowPass1);
    SVStep left2(leftFilter.lowPass2);
    SVStep right1(rightFilter.lowPass1);
    SVStep right2(rightFilter.lowPass2);
    for (int i = 0; i < count; ++i) {
        const float g = gate.process(in[i], in[i]);
        // Feedback joins after the gate, so a closing gate stops new input while the repeats die
        // away. The value added here was computed on the previous sample.
        const float w = input2(input1(inputLowPassWithZero.process(g + feedback1)));
        line1.write(w);
        const float t1 = line1.read(fs * 0.0314f);
        const float t2 = line1.read(fs * 0.0525f);
        const float t3 = line1.read(fs * 0.0789f);
        const float t4 = line1.read(fs * 0.105f);
        const float t5 = line1.read(fs * 0.131f);
        const float t6 = line1.read(fs * 0.158f);
        // The second line repeats its own output about every 50 ms at 0.15, while the path back
        // through the first line takes about 208 ms (158 + 50) plus filter delay.
        const float y2 = line2.process(t6 + feedback2, fs * 0.05f);
        feedback2 = y2 * 0.15f;
        feedback1 = feedbackHighPass.process(y2) * 0.5f;
        // Left takes the even taps and right the odd ones, so the repeats alternate between sides,
        // starting on the right at 31.4 ms and then on the left at 52.5 ms.
        left[i] = leftFilter.process(t6 * 0.667f + t4 * 0.833f + t2, left1, left2) * 0.08925f;
        right[i] = rightFilter.process(t5 * 0.667f + t3 * 0.833f + t1 + y2 * 0.78f, right1, right2) * 0.7f * 0.08925f;
    }
    input1.store(inputLowPass1);
    input2.store(inputLowPass2);
    left1.store(leftFilter.lowPass1);
    left2.store(leftFilter.lowPass2);
    right1.store(rightFilter.lowPass1);
    right2.store(rightFilter.lowPass2);
}
