#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace diffusiondelay {
// count steps of a line of size samples (at least 1) from position, as process() takes them one by
// one, bit for bit; out may equal in. Returns the position after them. The samples between two
// wraps of the line take distinct slots, each read before its write, so they run side by side.
int processRun(float* line, int size, int position, float ff, float fb, const float* in, float* out, int count);
} // namespace diffusiondelay

// The record and step of a diffusion delay over the type of its position: the reverbs' delay keeps
// an int, the diffusion element of the reverb blocks an unsigned one; both run this one step.
template <class P>
class BasicDiffusionDelay {
public:
    using Position = P;

    BasicDiffusionDelay() = default;
    BasicDiffusionDelay(float ff, float fb) : ff_(ff), fb_(fb) {}

    float process(float x) {
        if (buffer_.empty()) {
            return x * ff_; // no line yet
        }
        float& slot = buffer_[static_cast<std::size_t>(index_)];
        const float d = slot;
        slot = d * fb_ + x;
        if (++index_ == static_cast<Position>(buffer_.size())) {
            index_ = 0;
        }
        return x * ff_ + d;
    }

    // process() over [first, last) into out, sample by sample; out may be first.
    void process(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = process(*first);
        }
    }

    // count process() calls in turn, bit for bit; out may equal in.
    void processRun(const float* in, float* out, int count) {
        if (buffer_.empty()) {
            for (int i = 0; i < count; ++i) {
                out[i] = in[i] * ff_;
            }
            return;
        }
        index_ = static_cast<Position>(diffusiondelay::processRun(buffer_.data(), getLength(),
                                                                  static_cast<int>(index_), ff_, fb_, in, out, count));
    }

    float getFf() const { return ff_; }
    void setFf(float ff) { ff_ = ff; }
    float getFb() const { return fb_; }
    void setFb(float fb) { fb_ = fb; }

    int getLength() const { return static_cast<int>(buffer_.size()); }
    // The line becomes n zeros (none for n below 1); the position stays, taken back to the start
    // only when it would lie past the end of the new line.
    void resize(int length) {
        buffer_.assign(static_cast<std::size_t>(length > 0 ? length : 0), 0.0f);
        if (static_cast<int>(index_) >= getLength()) {
            index_ = 0;
        }
    }
    // Zeros; the position stays.
    void clear() { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }
    void zeroGains() {
        ff_ = 0.0f;
        fb_ = 0.0f;
    }

private:
    std::vector<float> buffer_;
    Position index_ = 0;
    float ff_ = 1.0f;
    float fb_ = 0.0f;
};

// One delay of a reverb's diffusion stage: y = x·ff + d, line <- d·fb + x, where d is the sample
// written one line length ago. With ff = -g and fb = g it is the reverbs' Schroeder-style
// diffuser: the direct path -g·x, then echoes one line length apart that decay by g each pass.
// (Its numerator is -g + (1 + g²)·z^-N, so unlike the textbook all-pass its magnitude ripples
// slightly; the reverbs are voiced with this form.) Its position is an int.
class DiffusionDelay : public BasicDiffusionDelay<int> {
public:
    DiffusionDelay() = default;
    DiffusionDelay(float ff, float fb) : BasicDiffusionDelay(ff, fb) {}
};

// The four (or more) delays of one diffusion stage. Per-element operations with an index outside
// the list do nothing (getters return 0).
class DiffusionDelayList {
public:
    explicit DiffusionDelayList(int count);

    int size() const { return static_cast<int>(delays_.size()); }
    DiffusionDelay& operator[](int i) { return delays_[static_cast<std::size_t>(i)]; }

    float getFf(int i) const;
    void setFf(int i, float ff);
    float getFb(int i) const;
    void setFb(int i, float fb);
    int getLength(int i) const;
    void resize(int i, int length);
    // Clears every line.
    void clear();

private:
    bool valid(int i) const { return i >= 0 && i < size(); }

    std::vector<DiffusionDelay> delays_;
};
