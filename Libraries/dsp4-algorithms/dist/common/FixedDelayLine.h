#pragma once

#include <cstddef>
#include <vector>

// A fixed integer delay: a ring of `length` samples whose write position runs `delay` samples ahead
// of its read position. Per sample the input is written and the write position advances, then the
// output is read and the read position advances, both wrapping. Sized at construction; process
// allocates nothing; in place (out == first) is allowed. A length of 0 is taken as 1: a ring
// with no slot would have nowhere to write (its owner builds 30 slots).
class FixedDelayLine {
public:
    FixedDelayLine(std::size_t length, std::size_t delay) : ring(length > 0 ? length : 1), write(delay % ring.size()) {}

    void process(const float* first, const float* last, float* out) {
        const std::size_t size = ring.size();
        for (; first != last; ++first, ++out) {
            ring[write] = *first;
            write = write + 1 == size ? 0 : write + 1;
            *out = ring[read];
            read = read + 1 == size ? 0 : read + 1;
        }
    }

    void clear() {
        for (float& x : ring) {
            x = 0.0f;
        }
    }

private:
    std::vector<float> ring;
    std::size_t read = 0;
    std::size_t write;
};
