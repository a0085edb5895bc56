#include "pitch/PitchSequencer/PitchSequencerVoice.h"

#include <algorithm>
#include <cmath>

namespace {

// The pan law's π/2 (and its π, twice this, exactly). 1.5707963f is one float step below the float
// nearest π/2 (1.57079637), and it is kept: with it pan 1 lands the sine polynomial on s = 1 exactly,
// so out B carries 0.77633023 + 0.2230851 = 0.99941533 and out A is 0. The nearest float leaves s one
// step below 1 in either grouping of c|c|, and out B at 0.99941516.
constexpr float kHalfPi = 1.5707963f;

} // namespace

// The shifter is built whole, all four section banks, as the bank builds itself from its five
// settings; the voice reads bank D's gated-freeze sum.
PitchSequencerVoice::PitchSequencerVoice(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), shifter_(blockSize, sampleRate, 5.0f, 4.0f, 8000.0f),
      ratio_(1.0f, TimeConstantSec{0.01f}, sampleRate), pan_(0.5f, TimeConstantSec{0.01f}, sampleRate) {
    shifter_.setBankParameter(4);
}

void PitchSequencerVoice::setGlide(float seconds) {
    ratio_.setTimeConstant(seconds);
    shifter_.setOutputBank(std::max(seconds, 0.01f));
}

// The equal-power pair from polynomial approximations of cos and sin of c = p·π/2. Cosine:
// d = 1 - |c|·2/π, d + 0.54641336·d·(1 - d²). Sine: s = 4c/π - 4c|c|/π², s·(0.77633023 +
// 0.2230851·|s|). |c|·2/π is formed as |c| / (π/2), the same float as (|c|·2) / π (doubling is
// exact). The sine's second term is 0.40528473 (4/π²) times the product c|c|, as 4c|c|/π² groups
// it: so pan 1 lands exactly on d = 0 (out A silent) and s = 1 (out B at 0.77633023 + 0.2230851 =
// 0.99941533). Taken left to right, (0.40528473 c)|c| leaves s one step below 1 there and out B at
// 0.99941528.
// The pan law belongs to this voice; the sequencer only sets the position, so these polynomial
// forms hold, not exact cos and sin (0.707 on both sides at the centre): a centred step comes out
// at 0.705 and 0.708 and a hard-right one at 0.99941533.
std::pair<float, float> PitchSequencerVoice::panGains(float p) {
    const float c = p * kHalfPi;
    const float d = 1.0f - std::fabs(c) / kHalfPi;
    const float cosine = d + 0.54641336f * d * (1.0f - d * d);
    const float s = 1.2732395f * c - 0.40528473f * (c * std::fabs(c));
    const float sine = s * (0.77633023f + 0.2230851f * std::fabs(s));
    return {cosine, sine};
}

void PitchSequencerVoice::process(float x, float& outA, float& outB) {
    const float r = ratio_.process();
    const float p = pan_.process();
    // The ratio goes to the output sections (the tuned bands of bank D) and the sample is the
    // output bank's sum, the gated-freeze sum, whose freeze switch and mode the sequencer's Freeze
    // and FreezeMode drive through the section and detect modes. The bank has no plain sum of every
    // section, only its per-mode sums, and the sequencer that owns the voice plays the gated freeze,
    // so that sum is the one read. The ratio goes to bank D's tuned bands alone: that sum reads no
    // other band's ratio, so writing it to every section of the four banks would give the same
    // samples and take the sequencer's cost a block up by about four fifths (the four hundred or so
    // band writes a sample).
    shifter_.setRatioD(r);
    const float y = shifter_.processGatedFreeze(x);
    const auto [gc, gs] = panGains(p);
    outA = y * gc;
    outB = y * gs;
}
