/*
 * Gives a diffusion stage index-checked access to its delays and runs a block of samples through
 * one delay line. A delay's own processRun in the header deals with an empty line, then passes its
 * buffer, position and gains here and keeps the returned position for the next block. The run is
 * cut where the line wraps.
 */
#include "dsp4-math/DiffusionDelay.h"

#include <algorithm>
#include <cstring>

#include "dsp4-math/TargetClones.h"

// A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
DiffusionDelayList::DiffusionDelayList(int count) : delays_(static_cast<std::size_t>(std::max(count, 0))) {}

float DiffusionDelayList::getFf(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getFf() : 0.0f;
}

void DiffusionDelayList::setFf(int i, float ff) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setFf(ff);
    }
}

float DiffusionDelayList::getFb(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getFb() : 0.0f;
}

void DiffusionDelayList::setFb(int i, float fb) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setFb(fb);
    }
}

int DiffusionDelayList::getLength(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getLength() : 0;
}

// Zeroes the line even when the length stays the same, and may allocate when it grows.
void DiffusionDelayList::resize(int i, int length) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].resize(length);
    }
}

void DiffusionDelayList::clear() {
    for (DiffusionDelay& delay : delays_) {
        delay.clear();
    }
}

DSP4_TARGET_CLONES int diffusiondelay::processRun(float* line, int size, int position, float ff, float fb,
                                                 const float* in, float* out, int count) {
    typedef float Lanes __attribute__((vector_size(8 * sizeof(float))));
    int done = 0;
    while (done < count) {
        // Up to the line's wrap: distinct slots, in and out read and written sample by sample.
        const int span = std::min(count - done, size - position);
        // With size 10, position 7 and count 12 the spans are 3 and 9, and the position returned
        // is 9; the second span takes one group of eight and one single sample.
        float* slot = line + position;
        const float* x = in + done;
        float* y = out + done;
        int k = 0;
        for (; k + 8 <= span; k += 8) {
            // Both loads come before both stores, so out may equal in; memcpy needs no alignment.
            Lanes d;
            Lanes v;
            std::memcpy(&d, slot + k, sizeof d);
            std::memcpy(&v, x + k, sizeof v);
            const Lanes written = d * fb + v;
            const Lanes result = v * ff + d;
            std::memcpy(slot + k, &written, sizeof written);
            std::memcpy(y + k, &result, sizeof result);
        }
        for (; k < span; ++k) {
            const float d = slot[k];
            const float v = x[k];
            slot[k] = d * fb + v;
            y[k] = v * ff + d;
        }
        position += span;
        if (position == size) {
            position = 0;
        }
        done += span;
    }
    return position;
}
