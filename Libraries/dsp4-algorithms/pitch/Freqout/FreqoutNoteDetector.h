#pragma once

#include <array>
#include <cstdint>

// Decides once per analysis frame whether a steady note sounds, so that the feedback tone may
// swell, and which frequency it follows. A note starts when the measured pitch has stayed
// within the tolerance of the previous frame's pitch, loud enough, in 16 of the last 20 frames;
// it is released when it fades under a floor or leaves its pitch window twice in a row, and
// after a release its frequency stays in force for a number of frames set by the onset (the
// tone's fall time in hops). A non-number frequency never votes. Plain value class.
class FreqoutNoteDetector {
public:
    FreqoutNoteDetector(float toleranceSemitones, float sampleRate);

    void setOnset(float onset);
    // One frame. frequencyOut is written only when useFrequency comes back true.
    void process(float frequency, float magnitude, bool& activeOut, float& directionOut, float& frequencyOut,
                 bool& useFrequency);

    float getStateCode() const { return stateCode; }
    int getHoldFrames() const { return holdFrames; }
    float getToleranceSemitones() const { return toleranceSemitones; }

private:
    void release();
    void centreWindow();

    float sampleRate;
    float onThreshold = 0.0013968025f;
    float offThreshold = 0.0002f;
    float voteThreshold = 0.8f;
    float toleranceSemitones;
    float lowBound;
    float highBound;
    std::int32_t outOfRangeCount = 0;
    std::int32_t holdCountdown = 0;
    std::int32_t holdFrames = 28;
    bool active = false;
    float direction = -1.0f;
    float lastFrequency = 0.0f;
    float heldFrequency = 0.0f;
    std::array<float, 20> votes{};
    std::array<float, 20> voteWeights;
    // After the detector's own fields: the branch the last frame took (0 to 5), which the
    // generator's diagnostic readout shows as the tracker state. The branch taken is no function of
    // the fields above, so it is recorded here.
    float stateCode = 0.0f;
};
