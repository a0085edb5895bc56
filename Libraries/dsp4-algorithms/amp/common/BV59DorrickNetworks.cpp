/*
 * Runs the amp's two passive networks, a two-channel volume mixer and a tone stack, as
 * time-varying fourth-order filters. Knob setters store only smoothed targets, which must be
 * advanced once per sample in the process loops. Each loop compares the fresh positions with the
 * last designed ones and rebuilds the analogue polynomials only when they differ, then filters the
 * sample. The filter sections and smoothers carry their state from block to block, so blocks must
 * arrive in order.
 */
#include "amp/common/BV59DorrickNetworks.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"

namespace {

using ampstage::taperOf;
using ampstage::validBlock;

// With these ends a knob at 0.5 stays at 0.5: (0.5 - 3/22) x 1.375 = 0.5. A knob at 0.25 lands
// near 0.156.
constexpr float kKnobLow = 0.13636364f; // 3/22
constexpr float kKnobHigh = 0.8636364f; // 19/22
constexpr float kVolumeTimeSec = 0.0032f;
constexpr float kToneTimeSec = 0.05f;
constexpr double kPotEnd = 1e-4;

// A pot at either end of its travel would short a branch the network's polynomials divide by: a
// position is held within kPotEnd of its ends.
double inTravel(double p) {
    // Written so that a NaN fails the first comparison and lands on kPotEnd. Holding a value twice
    // changes nothing, so process() and analogue() can both apply it and still agree on the
    // position.
    return p > kPotEnd ? (p < 1.0 - kPotEnd ? p : 1.0 - kPotEnd) : kPotEnd;
}

constexpr std::array<float, 5> kBrightPositionTaper{0.0f, 0.25f, 0.6f, 0.85f, 1.0f};
// The two gain tables are linear factors, the shelf table is in dB. None of the three rises
// steadily: both gains drop again at the last point, so a louder knob doesn't imply a larger gain
// here.
constexpr std::array<float, 5> kBrightGainTaper{0.881f, 0.881f, 2.03f, 2.65f, 2.5f};
constexpr std::array<float, 5> kNormalGainTaper{0.901f, 0.901f, 2.22f, 3.26f, 2.43f};
constexpr std::array<float, 5> kShelfGainDbTaper{0.0f, 0.0f, -1.3f, -3.0f, -2.3f};

// Treble and middle stop short of 1 at full knob, so the upper travel limit only matters for bass,
// whose last point is held to 0.9999. At their first point all three are lifted from 0 to 0.0001.
constexpr std::array<float, 11> kTrebleTaper{0.0f,      0.067819f, 0.067819f, 0.102272f, 0.234714f, 0.313042f,
                                             0.411016f, 0.517171f, 0.644671f, 0.674434f, 0.699109f};
constexpr std::array<float, 11> kMiddleTaper{0.0f,      0.073551f, 0.073551f, 0.173357f, 0.350153f, 0.400721f,
                                             0.482517f, 0.623324f, 0.734841f, 0.81172f,  0.82064f};
constexpr std::array<float, 11> kBassTaper{0.0f,       0.005742972f, 0.03018072f, 0.05552209f, 0.07550201f, 0.09748996f,
                                           0.1190763f, 0.4086345f,   0.687751f,   0.9819277f,  1.0f};

} // namespace

// The scale reduces to 1 / (hi - lo), worked in double before rounding to float; hi must lie above
// lo. For 3/22 and 19/22 it is 22/16 = 1.375.
KnobRange::KnobRange(float lo_, float hi_)
    : lo(lo_), scale(static_cast<float>(1.0 / (1.0 - (1.0 - static_cast<double>(hi_) + static_cast<double>(lo_))))) {}

float KnobRange::map(float knob) const {
    const float v = knob - lo;
    const float p = (v > 0.0f ? v : 0.0f) * scale; // a NaN knob lands at 0
    return p < 1.0f ? p : 1.0f;
}

// blockSize_ is declared first and so is already validated when highPass_ takes it. The shelf, its
// smoother and lastShelfDb_ all start at 0.5 dB; keep the three equal, or the first sample's
// comparison no longer reflects the shelf's real design.
BV59DorrickVolumeNetwork::BV59DorrickVolumeNetwork(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), bright_(0.0f, TimeConstantSec{kVolumeTimeSec}, sampleRate),
      normal_(0.0f, TimeConstantSec{kVolumeTimeSec}, sampleRate), highPass_(10.0f, sampleRate, blockSize_),
      brightRange_(kKnobLow, kKnobHigh), normalRange_(kKnobLow, kKnobHigh),
      brightPositionTaper_(taperOf(kBrightPositionTaper)), brightGainTaper_(taperOf(kBrightGainTaper)),
      brightGain_(1.0f, TimeConstantSec{kVolumeTimeSec}, sampleRate), normalGainTaper_(taperOf(kNormalGainTaper)),
      normalGain_(1.0f, TimeConstantSec{kVolumeTimeSec}, sampleRate), brightShelf_(0.5f, 2000.0f, 0.7f, sampleRate),
      shelfGainTaper_(taperOf(kShelfGainDbTaper)), shelfGain_(0.5f, TimeConstantSec{kVolumeTimeSec}, sampleRate),
      brightPath_(sampleRate), normalPath_(sampleRate) {}

// All three tables are read at the mapped knob p, not at the tapered position, and the smoothers
// share one time constant so that position, gain and shelf glide together.
void BV59DorrickVolumeNetwork::setBrightVolume(float knob, bool immediate) {
    const float p = brightRange_.map(knob);
    bright_.setTarget(brightPositionTaper_.calc(p), immediate);
    brightGain_.setTarget(brightGainTaper_.calc(p), immediate);
    shelfGain_.setTarget(shelfGainTaper_.calc(p), immediate);
}

void BV59DorrickVolumeNetwork::setNormalVolume(float knob, bool immediate) {
    const float p = normalRange_.map(knob);
    normal_.setTarget(p, immediate);
    normalGain_.setTarget(normalGainTaper_.calc(p), immediate);
}

// Every term of the first three entries contains a and every term of the next three contains b, so
// a pot at 0 silences its own path whatever the other does. With both at 0 the denominator still
// starts at 540000, so the division stays defined.
std::array<double, 11> BV59DorrickVolumeNetwork::analogCoefficients(double a, double b) {
    const double a2 = a * a, b2 = b * b, ab = a * b;
    return {11340.0 * a + 42000.0 * ab,
            -3.57 * a2 * b - 1764.0 * a * b2 - 0.9639 * a2 + 1768.452 * ab + 477.48204 * a,
            0.14994 * a2 * b2 - 0.15001497 * a2 * b - 0.14994 * a * b2 - 0.0405040419 * a2 + 0.15001497 * ab +
                0.0405040419 * a,
            11340.0 * b + 42000.0 * ab,
            1767.4881 * ab - 1767.57 * a2 * b + 477.48204 * b,
            0.0405385281 * ab - 0.04055877 * a2 * b + 2.02419e-5 * b,
            1000000.0 * a + 1000000.0 * b + 540000.0,
            -42085.0 * a2 - 10.0 * ab - 42000.0 * b2 + 84101.35 * a + 84147.25 * b + 45434.0475,
            0.42 * a * b2 - 6.726375 * a2 * b - 1771.23559125 * a2 + 6.30423375 * ab - 1769.3025 * b2 +
                1771.0391902125 * a + 1771.04158275 * b + 955.9024903125,
            0.28250775 * a2 * b2 - 0.28272143025 * a2 * b - 0.2824266375 * a * b2 - 0.1169138355525 * a2 +
                0.2826402410475 * ab - 0.035886123 * b2 + 0.116871662446875 * a + 0.03590410220775 * b +
                0.0097143596170425,
            3.04190775e-6 * a2 * b2 - 3.043428703875e-6 * a2 * b - 3.0403896075e-6 * a * b2 - 8.2172575004625e-7 * a2 +
                3.04190980230375e-6 * ab - 1.5181425e-9 * b2 + 8.21315646622012e-7 * a + 1.51890157125e-9 * b +
                4.101034242375e-10};
}

void BV59DorrickVolumeNetwork::process(const float* bright, const float* normal, float* out) {
    // The bright shelf one sample at a time on a local copy of its state, taken again after each
    // redesign (which keeps the state): its block form's arithmetic in the same order.
    BiQuad::Step shelf(brightShelf_);
    for (int i = 0; i < blockSize_; ++i) {
        const float a = bright_.process();
        const float b = normal_.process();
        const float g1 = brightGain_.process();
        const float g2 = normalGain_.process();
        const float shelfDb = shelfGain_.process();
        if (shelfDb != lastShelfDb_) {
            shelf.store(brightShelf_);
            brightShelf_.setGain(shelfDb);
            shelf = BiQuad::Step(brightShelf_);
            lastShelfDb_ = shelfDb;
        }
        // Either pot moving redesigns both paths, since the shared denominator depends on a and b
        // together. The stored -1 can't match the starting positions of 0, which forces a design
        // before the first sample is filtered.
        if (a != lastBright_ || b != lastNormal_) {
            const std::array<double, 11> c = analogCoefficients(a, b);
            const CircuitSection<4>::Polynomial denominator{c[6], c[7], c[8], c[9], c[10]};
            brightPath_.setAnalogIntegerFirst({0.0, c[0], c[1], c[2], 0.0}, denominator);
            normalPath_.setAnalogIntegerFirst({0.0, c[3], c[4], c[5], 0.0}, denominator);
            lastBright_ = a;
            lastNormal_ = b;
        }
        const float u = static_cast<float>(brightPath_.processSampleNumeratorFirst(bright[i]));
        const float v = static_cast<float>(normalPath_.processSampleNumeratorFirst(normal[i]));
        out[i] = g2 * v + g1 * shelf(u);
    }
    // Without this the local copy's history would be lost and the next block would start from
    // stale shelf state.
    shelf.store(brightShelf_);
    highPass_.processBlock(out, out);
}

BV59DorrickTonestack::BV59DorrickTonestack(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), treble_(0.5f, TimeConstantSec{kToneTimeSec}, sampleRate),
      middle_(0.5f, TimeConstantSec{kToneTimeSec}, sampleRate), bass_(0.5f, TimeConstantSec{kToneTimeSec}, sampleRate),
      trebleTaper_(taperOf(kTrebleTaper)), middleTaper_(taperOf(kMiddleTaper)),
      bassTaper_(taperOf(kBassTaper)), section_(sampleRate) {
    // The 0.5 given to the smoothers above is a raw knob value; these calls replace it with the
    // tapered position, so a new stack sits at mid knob without a glide.
    treble_.setImmediate(trebleTaper_.calc(0.5f));
    middle_.setImmediate(middleTaper_.calc(0.5f));
    bass_.setImmediate(bassTaper_.calc(0.5f));
}

// The returned value is the target, which a gliding smoother has yet to reach. An immediate change
// to one control clears the history of the whole section, which all three share.
float BV59DorrickTonestack::set(SmoothedValue& position, const TaperPiecewiseLinear& taper, float knob,
                                bool immediate) {
    // The knob goes to the taper as it is: only the volume network's two controls pass a
    // KnobRange first (the tone stack's members hold none, and each of its setters is "the
    // control's taper at the knob"). The taper holds the knob within 0..1, a NaN at 0.
    const float value = taper.calc(knob);
    if (immediate) {
        position.setImmediate(value);
        reset();
    } else {
        position.setTarget(value);
    }
    return value;
}

float BV59DorrickTonestack::setTreble(float knob, bool immediate) {
    return set(treble_, trebleTaper_, knob, immediate);
}

float BV59DorrickTonestack::setMiddle(float knob, bool immediate) {
    return set(middle_, middleTaper_, knob, immediate);
}

float BV59DorrickTonestack::setBass(float knob, bool immediate) {
    return set(bass_, bassTaper_, knob, immediate);
}

CircuitSection<4>::Analog BV59DorrickTonestack::analogue(double treble, double middle, double bass) {
    treble = inTravel(treble);
    middle = inTravel(middle);
    bass = inTravel(bass);
    CircuitSection<4>::Analog h;
    for (const Term& term : kTerms) {
        // Coefficient 7, for example, is not below 5 and gives 7 % 5 = 2, so its product is added
        // to the denominator's s^2 entry.
        const std::size_t power = static_cast<std::size_t>(term.coefficient % 5);
        (term.coefficient < 5 ? h.n : h.d)[power] +=
            term.constant * std::pow(treble, term.treble) * std::pow(middle, term.middle) * std::pow(bass, term.bass);
    }
    return h;
}

void BV59DorrickTonestack::process(const float* in, float* out) {
    for (int i = 0; i < blockSize_; ++i) {
        // All three smoothers advance on every sample, even when no redesign follows, or the
        // glides would lose their timing.
        const float knobs[3] = {treble_.process(), middle_.process(), bass_.process()};
        // The network is designed at the positions held within the travel, as analogue() holds
        // them: a knob gliding beyond an end (far beyond, from a value out of range, for seconds)
        // leaves the design as it is rather than redoing it on every sample.
        const double p[3] = {inTravel(knobs[0]), inTravel(knobs[1]), inTravel(knobs[2])};
        if (p[0] != last_[0] || p[1] != last_[1] || p[2] != last_[2]) {
            const CircuitSection<4>::Analog h = analogue(p[0], p[1], p[2]);
            section_.setAnalogIntegerFirst(h.n, h.d);
            for (int j = 0; j < 3; ++j) {
                last_[j] = p[j];
            }
        }
        out[i] = static_cast<float>(section_.processSampleNumeratorFirst(in[i]));
    }
}

void BV59DorrickTonestack::reset() {
    section_.clear();
}
