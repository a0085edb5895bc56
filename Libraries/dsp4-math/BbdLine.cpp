#include "dsp4-math/BbdLine.h"

#include <algorithm>

#include "dsp4-utility/VelmarLogger.h"

namespace {

// Elliptic low-pass, order 12, 0.4 dB ripple to 19.5 kHz, 100 dB stop band, at 705.6 kHz
// (16 x 44.1 kHz); the overall gain sits in the first section. Rows a1, a2, b2, b1, b0.
constexpr upsamplefilters::Section kSections[6] = {
    {-1.9239713f, 0.92645437f, 1.2256301e-05f, -1.3680202e-05f, 1.2256301e-05f},
    {-1.9329965f, 0.94208175f, 1.0f, -1.8581585f, 1.0f},
    {-1.9448057f, 0.96240646f, 1.0f, -1.9321178f, 1.0f},
    {-1.9545497f, 0.97884631f, 1.0f, -1.9519323f, 1.0f},
    {-1.9614451f, 0.98976421f, 1.0f, -1.9591049f, 1.0f},
    {-1.9668519f, 0.99699163f, 1.0f, -1.9616473f, 1.0f},
};

int validRingSize(int stages) {
    if (stages < 2) {
        VLX_LOG_WARN("invalid stage count %d, using 2", stages);
        return 1;
    }
    return stages / 2;
}

} // namespace

BbdLine::Filter::Filter() : SectionCascade<6>(kSections) {}

BbdLine::BbdLine(int stages, float clockHz, int blockSize, float sampleRate)
    : ring_(static_cast<std::size_t>(validRingSize(stages)), 0.0f), blockSize_(blockSize < 0 ? 0 : blockSize),
      oversampledBlockSize_(kOversampling * blockSize_), sampleRate_(sampleRate),
      oversampledRate_(kOversampling * sampleRate), oversampledPeriod_(1.0f / oversampledRate_), clockHz_(clockHz),
      clockPeriod_(1.0f / clockHz), writeIndex_(ring_.size() - 1) {
    for (auto& w : work_) {
        w.assign(static_cast<std::size_t>(oversampledBlockSize_), 0.0f);
    }
}

void BbdLine::process(const float* in, float* out, const float* clockRates) {
    if (blockSize_ <= 0) {
        return;
    }
    // u holds the repeated input, filtered in place; w the held bucket output, filtered in place.
    // The block goes through in chunks, each chunk's anti-aliasing running beside the previous
    // chunk's reconstruction, which is what lets the two cascades share vector lanes.
    float* u = work_[0].data();
    float* w = work_[1].data();
    upsampler_.upsample(in, u, blockSize_, kOversampling);
    const int n = oversampledBlockSize_;
    int begin = 0;
    int end = std::min(kChunk, n);
    antiAliasing_[0].process(u, u + end, u);
    clock(u, w, begin, end, clockRates);
    while (end < n) {
        const int next = std::min(end + kChunk, n);
        const int paired = std::min(next - end, end - begin);
        Filter::processPair(antiAliasing_[0], u + end, u + end, reconstruction_[0], w + begin, w + begin, paired);
        antiAliasing_[0].process(u + end + paired, u + next, u + end + paired);
        reconstruction_[0].process(w + begin + paired, w + end, w + begin + paired);
        clock(u, w, end, next, clockRates);
        begin = end;
        end = next;
    }
    reconstruction_[0].process(w + begin, w + end, w + begin);
    downsampler_.downsample(w, out, blockSize_, kOversampling);
}

void BbdLine::clock(const float* x, float* y, int begin, int end, const float* clockRates) {
    const std::size_t buckets = ring_.size();
    for (int i = begin; i < end; ++i) {
        if (i % kOversampling == 0) {
            setClockRate(clockRates[i / kOversampling]);
        }
        const float v = x[i];
        const float d = timeSinceTick_ - clockPeriod_;
        if (d > 0.0f) {
            // A tick fell d seconds before this sample: the input interpolated back to it goes in.
            ring_[writeIndex_] = v + d * oversampledRate_ * (previousInput_ - v);
            writeIndex_ = writeIndex_ + 1 == buckets ? 0 : writeIndex_ + 1;
            heldOutput_ = ring_[readIndex_];
            readIndex_ = readIndex_ + 1 == buckets ? 0 : readIndex_ + 1;
            timeSinceTick_ = d;
        }
        timeSinceTick_ += oversampledPeriod_;
        previousInput_ = v;
        y[i] = heldOutput_;
    }
}

void BbdLine::setClockRate(float hz) {
    hz = hz > kMinClockHz ? hz : kMinClockHz;
    hz = hz < kMaxClockHz ? hz : kMaxClockHz;
    clockHz_ = hz;
    clockPeriod_ = 1.0f / hz;
}
