#include "dist/Fuzz/Fuzz.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/FuzzTables.h"

using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 3;

} // namespace

// A negative block size is held at 0 (a block of nothing): it would size the buffers below and run
// process past them.
Fuzz::Fuzz(int blockSize, float sampleRate, float inputScale)
    : blockSize(std::max(blockSize, 0)), inputGain(inputScale / kFullScaleDivisor),
      gain(0.5f, SmoothedValue::kDefaultCutoffHz, kOversampling * sampleRate),
      octave(0.2f, SmoothedValue::kDefaultCutoffHz, kOversampling * sampleRate),
      level(0.2f, SmoothedValue::kDefaultCutoffHz, sampleRate), highPass(200.0f, sampleRate, 0.0f),
      tone(1000.0f, sampleRate), envelope(20.0f, kOversampling * sampleRate, 0.0f),
      work(lengthOf(blockSize)), oversampled(lengthOf(blockSize * kOversampling)), mono(lengthOf(blockSize)) {}

// The setters below: a NaN passes their limits unchanged and would stay in the smoother it drives
// for good, silencing every later block; the last setting stays.
void Fuzz::setGain(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    if (knob < 0.001f) {
        VLX_LOG_ERROR("knob value < 0.0");
        knob = 0.001f;
    } else if (knob > 1.0f) {
        VLX_LOG_ERROR("knob value > 1.0");
        knob = 1.0f;
    }
    gain.setTarget(knob, immediate);
}

void Fuzz::setLevel(float dB, bool immediate) {
    if (std::isnan(dB)) {
        return;
    }
    if (dB < -60.0f || dB > 0.0f) {
        VLX_LOG_ERROR("level out of bounds, -60-0dB");
        dB = std::clamp(dB, -60.0f, 0.0f);
    }
    level.setTarget(std::pow(10.0f, dB * 0.05f), immediate);
}

void Fuzz::setOctaveLevel(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    if (knob < 0.0f) {
        VLX_LOG_ERROR("knob value < 0.0");
        knob = 0.0f;
    } else if (knob > 1.0f) {
        VLX_LOG_ERROR("knob value > 1.0");
        knob = 1.0f;
    }
    const float internal = 0.5f * knob;
    vlx::VelmarLogger::log("RUVO_Fuzz", "Octave(internal) set, %f", static_cast<double>(internal));
    octave.setTarget(internal, immediate);
}

void Fuzz::setLowTone(float knob) {
    if (!std::isnan(knob)) {
        tone.setLowTone(kToneSpan * knob + kToneFloor);
    }
}

void Fuzz::setHighTone(float knob) {
    if (!std::isnan(knob)) {
        tone.setHighTone(kToneSpan * knob + kToneFloor);
    }
}

float Fuzz::applyShaper(float y) {
    const float* breakpoints = tables::kFuzzTransistorBreakpoints;
    const auto segment =
        std::upper_bound(breakpoints, breakpoints + std::size(tables::kFuzzTransistorBreakpoints), y) - breakpoints;
    const float* r = tables::kFuzzTransistorRows[segment];
    return ((r[0] * y + r[1]) * y + r[2]) * y + r[3];
}

void Fuzz::process(float* in1, float* in2, float* out1, float* out2) {
    const int n = blockSize;
    const int size = n * kOversampling;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        mono[k] = 0.5f * in1[i] + 0.5f * in2[i];
        work[k] = mono[k] * inputGain;
    }
    const float drive = kDrive * gain.process();
    const float octaveWeight = kOctaveWeight * octave.process();
    const float l = level.process();

    float* os = oversampled.data();
    Upsampler().upsample(work.data(), os, n, kOversampling);
    // The envelope and the shaper treat their samples one after another: chunk by chunk between
    // the two cascades' shared pass.
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 9 % more instructions a block (229,100 against 210,800 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiImaging, antiAliasing, os, size, [&](float* chunk, int count) {
        // A local copy keeps the follower's state in a register while the chunk is written.
        OnePoleLag follower = envelope;
        for (int i = 0; i < count; ++i) {
            const float v = chunk[i];
            const float magnitude = std::fabs(v);
            const float env = follower.process(magnitude);
            const float y = std::clamp((v + octaveWeight * (magnitude - env)) * drive, -1.0f, 1.0f);
            chunk[i] = applyShaper(y);
        }
        envelope = follower;
    });
    Downsampler().downsample(os, work.data(), n, kOversampling);

    highPass.processHighPass(work.data(), work.data() + n, work.data());
    // The tone's result stays in work and the levelled block in mono, so both buffers hold the
    // block's last stages after the call.
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        work[k] = tone.process(work[k]);
        mono[k] = l * work[k];
        out1[i] = mono[k];
        out2[i] = mono[k];
    }
}

void Fuzz::applyTone(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        *out = tone.process(*first);
    }
}

void Fuzz::reset() {
    antiImaging.reset();
    antiAliasing.reset();
    highPass.reset();
    envelope.reset();
    tone.reset();
    for (SmoothedValue* smoother : {&gain, &octave, &level}) {
        smoother->setImmediate(smoother->getTarget());
    }
}
