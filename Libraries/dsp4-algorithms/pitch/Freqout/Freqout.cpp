#include "pitch/Freqout/Freqout.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

// A block size below 1 gives an empty scratch block: a vector of a negative length would throw from
// the constructor, and the block loops run no sample either way.
Freqout::Freqout(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), dryGain(sampleRate / static_cast<float>(blockSize)),
      synth(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f), frame(kFftSize, 0.0f),
      ring(kRingSize, 0.0f), tracker(kHop, kFftSize, sampleRate), detector(0.5f, sampleRate),
      voice(blockSize, kHop, sampleRate), selector(sampleRate) {
    setFeedbackType(2);
    voice.setOnset(0.6f, false);
    voice.setLevel(0.3f, false);
    detector.setOnset(0.6f);
    dryGain.setTarget(1.0f);
}

void Freqout::setFeedbackType(int type) {
    feedbackType = type >= 0 && type <= 6 ? type : 1;
}

// A knob value past 0..1 is used at the nearer end. Each clamp logs an "Error" record that names
// the knob and the end ("Knob value received for onset is below 0") under this file's source and
// line, and flushes standard output. The records belong to the "Freqout" tag, for which the front
// end's level records have no field; the source names the generator, whose records they are (its
// tone's clamps log theirs the same way). A NaN knob is ignored: it passes both
// checks, and in the smoothers it would leave the tone not a number for good.
void Freqout::setOnset(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    if (value < 0.0f) {
        VLX_LOG_ERROR("Knob value received for onset is below 0");
        value = 0.0f;
    } else if (value > 1.0f) {
        VLX_LOG_ERROR("Knob value received for onset is above 1");
        value = 1.0f;
    }
    voice.setOnset(value, immediate);
    detector.setOnset(value);
}

void Freqout::setLevel(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    if (value < 0.0f) {
        VLX_LOG_ERROR("Knob value received for level is below 0");
        value = 0.0f;
    } else if (value > 1.0f) {
        VLX_LOG_ERROR("Knob value received for level is above 1");
        value = 1.0f;
    }
    voice.setLevel(value, immediate);
}

void Freqout::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        writeCursor.advance() = (inL[i] + inR[i]) * 0.5f;
    }
    samplesSinceAnalysis += blockSize;
    if (samplesSinceAnalysis >= hop) {
        analysisDue = true;
        hopCursor.advanceBy(hop);
        // A block size that divides the hop brings the count to the hop exactly, and the hop
        // cursor lies a frame behind the input. Any other one passes the hop: the rest is kept
        // toward the next analysis, and the frame cursor is set a frame behind the write cursor,
        // where the hop cursor no longer is. (A block size below 1 never brings the count to the hop;
        // its test stands first all the same, so the remainder by the block size never divides by 0.)
        samplesSinceAnalysis %= hop;
        if (blockSize <= 0 || hop % blockSize != 0) {
            frameCursor = writeCursor;
            frameCursor.advanceBy(kRingSize - kFftSize);
        }
    }
    if (analysisDue) {
        // The latest kFftSize samples, oldest first: the frame cursor advances before each read.
        for (int j = 0; j < kFftSize; ++j) {
            frame[static_cast<std::size_t>(j)] = frameCursor.advance();
        }
        detectedFrequency = tracker.analyze(frame.data(), detectedLevel);
        float held = detectedFrequency;
        bool replace = false;
        detector.process(detectedFrequency, detectedLevel, noteOn, noteSign, held, replace);
        if (replace) {
            detectedFrequency = held;
        }
        analysisDue = false;
        frameCursor = hopCursor;
    }
    // The selector's block step is select, the name its own class gives it.
    outputFrequency = selector.select(feedbackType, detectedFrequency, detectedLevel, noteOn, noteSign);
    readout[5] = detector.getStateCode();
    readout[9] = selector.getMultiplier();
    voice.process(outputFrequency, noteSign, synth.data());
    const float dry = dryGain.process();
    for (int i = 0; i < blockSize; ++i) {
        const float s = synth[static_cast<std::size_t>(i)];
        outL[i] = dry * inL[i] + s;
        outR[i] = dry * inR[i] + s;
    }
}
