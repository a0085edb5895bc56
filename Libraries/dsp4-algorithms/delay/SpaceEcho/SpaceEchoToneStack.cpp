#include "delay/SpaceEcho/SpaceEchoToneStack.h"

#include <algorithm>

namespace {
constexpr float kSmoothingSec = 0.1f;

// The hold of a position to 0.001..0.999, written so that a NaN (which a plain clamp passes on)
// lands on the lower end: a NaN in a smoother would stay there and silence the echoes for good.
float position(float x) {
    return x > 0.001f ? std::min(x, 0.999f) : 0.001f;
}
} // namespace

// The smoothers advance once per block, at fs/n; a block size of 0 (no block is ever run) is
// taken as 1 so that the rate stays finite.
SpaceEchoToneStack::SpaceEchoToneStack(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), c(2.0 * static_cast<double>(sampleRate)), c2(c * c), c3(c2 * c),
      bass(0.5f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      treble(0.5f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))) {
    design(0.5, 0.5);
}

void SpaceEchoToneStack::setBass(float x, bool immediate) {
    bass.setTarget(position(x), immediate);
}

void SpaceEchoToneStack::setTreble(float x, bool immediate) {
    treble.setTarget(position(x), immediate);
}

void SpaceEchoToneStack::reset() {
    s1 = 0.0;
    s2 = 0.0;
    s3 = 0.0;
}

void SpaceEchoToneStack::design(double a, double b) {
    const double a2b2 = a * a * b * b;
    const double a2b = a * a * b;
    const double ab2 = a * b * b;
    const double ab = a * b;
    const double aa = a * a;
    const double bb = b * b;
    const double d0 = 3e9 - 2.5e9 * a;
    const double d1 = 487500.0 * a2b - 5362500.0 * aa + 487500.0 * ab2 - 975000.0 * ab + 5316675.0 * a - 585000.0 * bb +
                      331500.0 * b + 1283490.0;
    const double d2 = 950.625 * a2b2 - 190.125 * a2b - 2751.10875 * aa - 950.625 * ab2 + 190.125 * ab + 2751.10875 * a -
                      190.125 * bb + 76.05 * b + 131.94675;
    const double d3 =
        0.37074375 * a2b2 - 0.1482975 * a2b - 0.2572961625 * aa - 0.37074375 * ab2 + 0.1482975 * ab + 0.2572961625 * a;
    const double n0 = -2.5e9 * a - 5e8;
    const double n1 = 4875000.0 * aa + 487500.0 * a2b + 487500.0 * ab2 - 975000.0 * ab - 4920825.0 * a + 97500.0 * bb -
                      351000.0 * b - 984165.0;
    const double n2 = -950.625 * a2b2 + 1711.125 * a2b + 1990.60875 * aa + 950.625 * ab2 - 1711.125 * ab -
                      1990.60875 * a + 190.125 * bb - 304.2 * b - 17.87175;
    const double n3 =
        -0.37074375 * a2b2 + 0.59319 * a2b + 0.0348499125 * aa + 0.37074375 * ab2 - 0.59319 * ab - 0.0348499125 * a;
    const double e = d0 + d1 * c + d2 * c2 + d3 * c3;
    b0 = (n0 + n1 * c + n2 * c2 + n3 * c3) / e;
    b1 = (3.0 * n0 + n1 * c - n2 * c2 - 3.0 * n3 * c3) / e;
    b2 = (3.0 * n0 - n1 * c - n2 * c2 + 3.0 * n3 * c3) / e;
    b3 = (n0 - n1 * c + n2 * c2 - n3 * c3) / e;
    a1 = (3.0 * d0 + d1 * c - d2 * c2 - 3.0 * d3 * c3) / e;
    a2 = (3.0 * d0 - d1 * c - d2 * c2 + 3.0 * d3 * c3) / e;
    a3 = (d0 - d1 * c + d2 * c2 - d3 * c3) / e;
}

void SpaceEchoToneStack::process(const float* in, float* out) {
    design(static_cast<double>(bass.process()), static_cast<double>(treble.process()));
    for (int i = 0; i < blockSize; ++i) {
        const double x = static_cast<double>(in[i]);
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y + s3;
        s3 = b3 * x - a3 * y;
        out[i] = static_cast<float>(y);
    }
}
