#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A delay-time change without the pitch sweep of a gliding line: the echoes fade out over 10 ms,
// the line is cleared a fixed chunk per step while the echoes stay silent, the new time is
// applied, and the echoes fade back in along the fourth power of a 10 ms ramp. The owning delay
// decides what each phase does to its own signals; this keeps the seamless-change state every
// such delay holds, as one member: the state, the fade time (10 ms) and length (fs x 10 ms), the
// ramp and its step 1/floor(fs x 10 ms), the clear position and the clear chunk. The pending time
// and the length of the lines being cleared stay with the owner, which knows its lines and the
// unit its time is held in. A start during a change begins again at the fade-out.
//
// One owner thread; nothing here allocates.
class SeamlessTimeChange {
public:
    enum class Phase { running, fadingOut, clearing, fadingIn };

    static constexpr float kFadeSec = 0.01f;

    SeamlessTimeChange(float sampleRate, std::size_t clearChunk)
        : fadeLength(sampleRate * kFadeSec),
          fadeIncrement(1.0f / static_cast<float>(static_cast<int>(sampleRate * kFadeSec))), clearChunk(clearChunk) {}

    void start() {
        phase = Phase::fadingOut;
        fadePosition = 0.0f;
        clearPosition = 0;
    }

    Phase getPhase() const { return phase; }
    float getFadePosition() const { return fadePosition; }
    float fadeOutGain() const { return 1.0f - fadePosition; }
    float fadeInGain() const {
        const float squared = fadePosition * fadePosition;
        return squared * squared;
    }

    // A fade lasts floor(fs x 10 ms) samples: the float sum of that many steps of 1/floor(fs x 10 ms)
    // can stop a rounding short of 1 (at 96000 Hz and 22050 Hz, one sample more), so a fade ends
    // within half a step of 1.
    static bool fadeEnds(float position, float step) { return position >= 1.0f - 0.5f * step; }

    // One fade step. Returns true when the fade-out has ended: the owner applies the new time
    // and clears its filters, and the clearing phase begins.
    bool stepFadeOut() {
        fadePosition += fadeIncrement;
        if (!fadeEnds(fadePosition, fadeIncrement)) {
            return false;
        }
        fadePosition = 0.0f;
        phase = Phase::clearing;
        return true;
    }

    void stepFadeIn() {
        fadePosition += fadeIncrement;
        if (fadeEnds(fadePosition, fadeIncrement)) {
            fadePosition = 0.0f;
            phase = Phase::running;
        }
    }

    // The echoes' gain for this sample: 1 while running or clearing, else the fade's gain.
    float echoGain() const {
        switch (phase) {
        case Phase::running:
        case Phase::clearing:
            break;
        case Phase::fadingOut:
            return fadeOutGain();
        case Phase::fadingIn:
            return fadeInGain();
        }
        return 1.0f;
    }

    // echoGain for an owner that empties its lines at once when the fade-out ends: the fade-in
    // takes its step here (the fade-out's step is the owner's, through stepFadeOut).
    float stepEchoGain() {
        const float g = echoGain();
        if (phase == Phase::fadingIn) {
            stepFadeIn();
        }
        return g;
    }

    // Zeroes the next chunk of every line (all of the same length). Returns true when the last
    // chunk is done and the fade-in begins.
    template <typename... Lines> bool stepClear(Lines&... lines) {
        return stepClearWith(first(lines...).size(), [&](std::size_t from, std::size_t to) {
            (std::fill(lines.begin() + static_cast<std::ptrdiff_t>(from),
                       lines.begin() + static_cast<std::ptrdiff_t>(to), 0.0f),
             ...);
        });
    }

    // The same for lines of `length` cells that `clear(from, to)` zeroes.
    template <typename Clear> bool stepClearWith(std::size_t length, Clear clear) {
        const std::size_t end = std::min(length, clearPosition + clearChunk);
        clear(clearPosition, end);
        clearPosition = end;
        if (clearPosition < length) {
            return false;
        }
        clearPosition = 0;
        phase = Phase::fadingIn;
        return true;
    }

private:
    template <typename Line, typename... Rest> static const Line& first(const Line& line, const Rest&...) {
        return line;
    }

    Phase phase = Phase::running;
    [[maybe_unused]] float fadeTime = kFadeSec;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeIncrement;
    std::size_t clearPosition = 0;
    std::size_t clearChunk;
};
