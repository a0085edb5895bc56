#include "pitch/Freqout/FreqoutAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kNoteOnLevel = 0.0013968f;
constexpr float kNoteOffLevel = 0.0002f;
constexpr int kFramesPerVote = 20;
constexpr float kSilentFrequencyHz = 82.0f;

} // namespace

FreqoutAnalyzer::FreqoutAnalyzer(int hopSize, int fftSize, float sampleRate)
    : FreqoutPitchTracker(hopSize, fftSize, sampleRate) {}

int FreqoutAnalyzer::lowerBin() const {
    return static_cast<int>(std::ceil(70.0f * static_cast<float>(fftSize) / sampleRate));
}

// The bins searched index the vote arrays, so the upper bound is kept inside them (a bound the
// peak finder's own limit, binLimit - 2, already lies under for the 2,048-point frame). The
// bounds are otherwise handed on as they are: the peak finder raises a lower one below 2 (above
// about 143 kHz) and lowers an upper one past its limit (below about 3 kHz) itself, with its
// error record, on every frame.
int FreqoutAnalyzer::upperBin() const {
    return std::min(static_cast<int>(std::floor(1500.0f * static_cast<float>(fftSize) / sampleRate)), kVoteBins - 1);
}

void FreqoutAnalyzer::clearVotes() {
    binHits.fill(0);
    binMagnitudeSums.fill(0.0f);
}

float FreqoutAnalyzer::refine(int bin) const {
    // Each complex value read as its real and imaginary float, in that order.
    const float* now = reinterpret_cast<const float*>(frame.spectrum.get());
    const float* before = reinterpret_cast<const float*>(frame.previousSpectrum.get());
    const float phase = std::atan2(now[2 * bin + 1], now[2 * bin]);
    const float previousPhase = std::atan2(before[2 * bin + 1], before[2 * bin]);
    const float binHz = static_cast<float>(bin) * sampleRate / static_cast<float>(fftSize);
    float best = 0.0f;
    float bestDistance = -1.0f;
    for (int j = 0; j < 16; ++j) {
        const float candidate = (kTwoPi * static_cast<float>(j) + phase - previousPhase) / (kTwoPi * hopPeriod);
        const float distance = std::fabs(candidate - binHz);
        if (bestDistance < 0.0f || distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void FreqoutAnalyzer::endViews() {
    peakMagnitudeView = nullptr;
    peakBinView = nullptr;
    magnitudeView = nullptr;
}

// The frame's own window, the Hann window it is built with ("hanning"), weights the samples, not
// a Hamming window: the frame's construction fixes its window; the analysis only applies it.
void FreqoutAnalyzer::transform(const float* samples, int n) {
    frame.computing = true;
    float* windowed = frame.timeFrame.get();
    for (int j = 0; j < n; ++j) {
        windowed[j] = frame.windowCoefficients[static_cast<std::size_t>(j)] * samples[j];
    }
    // The previous spectrum is kept for the phase advance that refines the chosen bin.
    std::copy_n(frame.spectrum.get(), n / 2, frame.previousSpectrum.get());
    // The transform writes the ordered layout as float pairs, which the complex values are.
    float* x = reinterpret_cast<float*>(frame.spectrum.get());
    frame.fft->forward(windowed, x);
    frame.magnitudes[0] = std::sqrt(x[0] * x[0] + x[1] * x[1]);
    // The modulus of bin k times the square root of 2 times inverseSize, in that order.
    const float root2 = std::sqrt(2.0f);
    for (int k = 1; k < n / 2; ++k) {
        frame.magnitudes[static_cast<std::size_t>(k)] =
            std::sqrt(x[2 * k] * x[2 * k] + x[2 * k + 1] * x[2 * k + 1]) * root2 * frame.inverseSize;
    }
    frame.computing = false;
    frame.spectrumReady = true;
}

int FreqoutAnalyzer::largestPeak(int count) const {
    int largest = 0;
    for (int p = 1; p < count; ++p) {
        if (frame.peakMagnitudes[static_cast<std::size_t>(p)] >
            frame.peakMagnitudes[static_cast<std::size_t>(largest)]) {
            largest = p;
        }
    }
    return largest;
}

void FreqoutAnalyzer::gateNote(float peakLevel) {
    if (peakLevel >= kNoteOnLevel && !tracking) {
        tracking = true;
        framesSinceReset = 0;
    }
    if (peakLevel <= kNoteOffLevel && tracking) {
        tracking = false;
        framesSinceReset = 0;
        clearVotes();
    }
}

void FreqoutAnalyzer::castVotes(int count) {
    if (framesSinceReset >= kFramesPerVote) {
        clearVotes();
        framesSinceReset = 0;
    }
    for (int p = 0; p < count; ++p) {
        const auto bin = static_cast<std::size_t>(frame.peakBins[static_cast<std::size_t>(p)]);
        binHits[bin] += 1;
        binMagnitudeSums[bin] += frame.peakMagnitudes[static_cast<std::size_t>(p)];
    }
}

int FreqoutAnalyzer::electBin(int fallbackBin) {
    int strongest = 0;
    for (int b = 1; b < kVoteBins; ++b) {
        if (binHits[static_cast<std::size_t>(b)] > binHits[static_cast<std::size_t>(strongest)]) {
            strongest = b;
        }
    }
    const float strongestSum = binMagnitudeSums[static_cast<std::size_t>(strongest)];
    const float quarterHits = 0.25f * static_cast<float>(binHits[static_cast<std::size_t>(strongest)]);
    int candidates = 0;
    for (int b = 0; b < kVoteBins; ++b) {
        if (static_cast<float>(binHits[static_cast<std::size_t>(b)]) > quarterHits) {
            candidateBins[static_cast<std::size_t>(candidates++)] = b;
        }
    }
    // The lowest bin counted often enough and not far weaker than the winner is the
    // fundamental; a harmonic that merely out-votes it loses.
    const float floor = 0.25f * std::max(strongestSum, 2e-5f);
    for (int c = 0; c < candidates; ++c) {
        const int b = candidateBins[static_cast<std::size_t>(c)];
        if (binMagnitudeSums[static_cast<std::size_t>(b)] > floor) {
            return b;
        }
    }
    return fallbackBin;
}

int FreqoutAnalyzer::firstAudiblePeak(int count, int fallbackBin) const {
    for (int p = 0; p < count; ++p) {
        if (frame.peakMagnitudes[static_cast<std::size_t>(p)] > kNoteOffLevel) {
            return frame.peakBins[static_cast<std::size_t>(p)];
        }
    }
    return fallbackBin;
}

float FreqoutAnalyzer::analyze(const float* samples, float& level) {
    const int n = frame.preparedLength;
    if (n == 0) {
        level = 0.0f;
        return kSilentFrequencyHz;
    }
    transform(samples, n);

    magnitudeView = frame.magnitudes.data();
    peakBinView = frame.peakBins.data();
    peakMagnitudeView = frame.peakMagnitudes.data();
    const int count = frame.peakFinder.findpeaks(magnitudeView, lowerBin(), upperBin(), peakBinView, peakMagnitudeView);
    if (count == 0) {
        tracking = false;
        framesSinceReset = 0;
        clearVotes();
        level = 0.0f;
        endViews();
        return kSilentFrequencyHz;
    }

    const int largest = largestPeak(count);
    const float peakLevel = frame.peakMagnitudes[static_cast<std::size_t>(largest)];
    gateNote(peakLevel);

    previousBin = currentBin;
    if (tracking) {
        castVotes(count);
        currentBin = electBin(currentBin);
        ++framesSinceReset;
    } else {
        currentBin = firstAudiblePeak(count, frame.peakBins[static_cast<std::size_t>(largest)]);
    }
    level = peakLevel;
    endViews();
    return refine(currentBin);
}
