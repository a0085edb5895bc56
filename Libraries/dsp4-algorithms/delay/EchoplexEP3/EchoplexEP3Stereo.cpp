/*
 * Runs two preamps and two tapes through a block under one set of controls, one modulation step
 * per sample and one seamless-change state. Each sample moves both heads, then either clears a
 * chunk of both tapes or takes the echo gain, runs the tapes, mixes, and last checks for the end
 * of a fade-out. The record filters' state lives in a RecordPair during the block: it is loaded
 * before the loop, loaded again after a filter reset, and stored back at the end.
 */
#include "delay/EchoplexEP3/EchoplexEP3Stereo.h"

#include <algorithm>
#include <array>

#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"

namespace {
// Paired with the sample rate, since both delay times glide per sample.
constexpr float kDelaySmoothingSec = 0.1f;
} // namespace

// A block size below 1 is taken as 1, so that every buffer holds a sample and the block-rate
// smoothers have a finite rate.
EchoplexEP3Stereo::EchoplexEP3Stereo(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      wetLeft(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f), wetRight(wetLeft.size(), 0.0f),
      leftTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      rightTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(control(0.0f, this->blockSize, sampleRate)),
      recordLevel(control(0.0f, this->blockSize, sampleRate)), dry(control(0.0f, this->blockSize, sampleRate)),
      wet(control(0.0f, this->blockSize, sampleRate)), noiseLevel(control(0.0f, this->blockSize, sampleRate)),
      bias(control(0.8f, this->blockSize, sampleRate)), wowFlutter(control(0.8f, this->blockSize, sampleRate)),
      hissGate(control(1.0f, this->blockSize, sampleRate, kGateSec)), noiseTaper("t20"), mixTaper("t35", 0.5f),
      leftPreamp(this->blockSize, sampleRate), rightPreamp(this->blockSize, sampleRate),
      leftTape(kMaxDelaySec, kMinDelaySec, sampleRate, kTapeHissDb),
      rightTape(kMaxDelaySec, kMinDelaySec, sampleRate, kTapeHissDb),
      flutter(2.3f, 0.0f, sampleRate, 0.014f, 0.0f), flutterSwing(0.1f, 90.0f, sampleRate, 0.4f, 0.0f),
      random(-0.01f, 0.01f), slowDrift(0.5f, sampleRate, 0.0f), drift(1.0f, sampleRate),
      glitch(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), period(slowEventPeriod(sampleRate)),
      slowEvent(0.07f, 0.1f, sampleRate, 0.0f, 1.0f, 0.0f), fadeLength(sampleRate * fadeTime),
      fadeStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))),
      tapeSize(static_cast<unsigned>(leftTape.getBufferSize())) {
    leftTape.setHeadGain(0, 1.0f);
    rightTape.setHeadGain(0, 1.0f);
}

float EchoplexEP3Stereo::heldTime(float seconds) const {
    // Written so that a NaN, which fails the comparison, gives the minimum rather than passing
    // through.
    return seconds > minDelaySec ? std::min(seconds, maxDelaySec) : minDelaySec;
}

void EchoplexEP3Stereo::setDelayTimeLeft(float seconds, bool immediate) {
    leftTime.setTarget(heldTime(seconds), immediate);
}

void EchoplexEP3Stereo::setDelayTimeRight(float seconds, bool immediate) {
    rightTime.setTarget(heldTime(seconds), immediate);
}

void EchoplexEP3Stereo::setDelayTimeSeamless(float leftSeconds, float rightSeconds) {
    // Both times are kept as given and held to range by the setters when finishFadeOut applies
    // them. Until then the tapes go on with their current times.
    pendingLeftSec = leftSeconds;
    pendingRightSec = rightSeconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

// Each tape's time glides to its own setting; both share the wow and flutter.
DSP4_ALWAYS_INLINE inline void EchoplexEP3Stereo::moveHeads(float wowFlutter) {
    const float tL = leftTime.process();
    const float tR = rightTime.process();
    // Taken once for both tapes: a second step would run the oscillators and the slow-event
    // counter at twice their rate and part the two sides. The flutter still scales with each
    // side's time: at full depth and a peak of 0.014, 0.3 s moves by 2.1 ms and 0.6 s by 4.2 ms.
    const Step m = stepModulation();
    leftTape.setDelayTime(timeFor(tL, wowFlutter, m));
    rightTape.setDelayTime(timeFor(tR, wowFlutter, m));
}

DSP4_ALWAYS_INLINE inline void EchoplexEP3Stereo::clearTapes() {
    // One range serves both tapes, which are built with the same arguments; tapeSize is read from
    // the left one. With 72,000 samples, 140 chunks of 512 clear 71,680 and the 141st is cut to
    // 320.
    const unsigned end = std::min(tapeSize, clearPosition + clearChunk);
    leftTape.fillRange(clearPosition, end, 0.0f);
    rightTape.fillRange(clearPosition, end, 0.0f);
    clearPosition = end;
    if (clearPosition >= tapeSize) {
        clearPosition = 0;
        // The fade-in starts on the next sample, as process has already chosen the clearing path
        // for this one.
        changeState = 3;
    }
}

// The echoes' gain for this sample: the fade-out's or the fade-in's, else 1. The fade-in takes its
// step here; the fade-out's is taken once the sample is out.
DSP4_ALWAYS_INLINE inline float EchoplexEP3Stereo::stepEchoGain() {
    if (changeState == 1) {
        // Read before finishFadeOut steps the position, so the first faded sample still has a gain
        // of 1.
        return 1.0f - fadePosition;
    }
    // Only the running state gets here from process, which handles clearing before it asks for a
    // gain.
    if (changeState != 3) {
        return 1.0f;
    }
    // Rises as the fourth power of the position: 0.5 gives 0.0625, so the new echoes enter gently.
    const float squared = fadePosition * fadePosition;
    const float g = squared * squared;
    fadePosition += fadeStep;
    if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
        fadePosition = 0.0f;
        // The gain for this sample is already in g, so returning to the running state here affects
        // only the next one.
        changeState = 0;
    }
    return g;
}

// Both tapes' steps, their records shaped side by side; returns what the heads play.
DSP4_ALWAYS_INLINE inline std::array<float, 2> EchoplexEP3Stereo::runTapes(float recordL, float recordR,
                                                                           EchoplexTapeDelay::RecordPair& records) {
    float shapedL = 0.0f;
    float shapedR = 0.0f;
    // Both tapes play first, each handing back its record signal through the last argument,
    // because the shaping takes the two signals together. Only then are the shaped values written
    // to the tapes.
    const float playedL = leftTape.play(recordL, nullptr, shapedL);
    const float playedR = rightTape.play(recordR, nullptr, shapedR);
    records.shape(leftTape, shapedL, rightTape, shapedR, shapedL, shapedR);
    leftTape.writeRecord(shapedL);
    rightTape.writeRecord(shapedR);
    return {playedL, playedR};
}

// At the fade-out's end the new times apply with the filters and the modulation restarted.
DSP4_ALWAYS_INLINE inline void EchoplexEP3Stereo::finishFadeOut(EchoplexTapeDelay::RecordPair& records) {
    if (changeState != 1) {
        return;
    }
    // Stepped after the tapes have run and the sample is mixed, so the resets below cannot touch
    // the sample they follow.
    fadePosition += fadeStep;
    if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
        fadePosition = 0.0f;
        changeState = 2;
        leftTape.resetFilters();
        rightTape.resetFilters();
        // The pair must take up the reset filters at once; otherwise it would carry the old state
        // on and store it back over the reset at the end of the block.
        records.load(leftTape, rightTape);
        resetModulation();
        // Immediate, so the times jump instead of gliding; moveHeads uses them from the next
        // sample on.
        setDelayTimeLeft(pendingLeftSec, true);
        setDelayTimeRight(pendingRightSec, true);
    }
}

void EchoplexEP3Stereo::process(float* inL, float* inR, float* outL, float* outR) {
    const Block block = stepControls();
    applyControls(block, leftTape);
    applyControls(block, rightTape);
    // The inputs are overwritten with the preamp output, which the loop then uses both to record
    // and as the dry path.
    leftPreamp.process(inL, inL + blockSize, inL);
    rightPreamp.process(inR, inR + blockSize, inR);
    // The two tapes' record filters stay side by side over the block.
    EchoplexTapeDelay::RecordPair records;
    records.load(leftTape, rightTape);

    for (int i = 0; i < blockSize; ++i) {
        // Done before the state is looked at, so the delay times and modulation keep moving while
        // the tapes are cleared.
        moveHeads(block.wowFlutter);
        // Both inputs are read before either output is written, which lets the outputs share the
        // input buffers.
        const float xL = inL[i];
        const float xR = inR[i];
        // The tapes and their filters are not stepped while clearing; the echo is zero and the dry
        // path carries on.
        if (changeState == 2) {
            clearTapes();
            wetLeft[static_cast<std::size_t>(i)] = 0.0f;
            wetRight[static_cast<std::size_t>(i)] = 0.0f;
            outL[i] = block.wet * wetLeft[static_cast<std::size_t>(i)] + block.dry * xL;
            outR[i] = block.wet * wetRight[static_cast<std::size_t>(i)] + block.dry * xR;
            continue;
        }
        const float g = stepEchoGain();
        // The gain scales what is recorded as well as what is heard, so little of the input
        // reaches the tape near the silent end of a fade.
        const std::array<float, 2> played = runTapes(block.recordLevel * xL * g, block.recordLevel * xR * g, records);
        // The fade scales the gained playback: (10^0.15 x played) x g (g is 1 outside a fade), as
        // in EchoplexEP3::process.
        wetLeft[static_cast<std::size_t>(i)] = outputGain * played[0] * g;
        wetRight[static_cast<std::size_t>(i)] = outputGain * played[1] * g;
        outL[i] = block.wet * wetLeft[static_cast<std::size_t>(i)] + block.dry * xL;
        outR[i] = block.wet * wetRight[static_cast<std::size_t>(i)] + block.dry * xR;
        finishFadeOut(records);
    }
    // Hands the filter state back to the tapes, where the next block's load picks it up.
    records.store(leftTape, rightTape);
}
