#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp4-utility/Platform/Linux/AudioFile.h"
#include "utility/UserIRPreProcessor/FloatWavFile.h"
#include "utility/UserIRPreProcessor/OneShotResampler.h"

// Turns an audio file that the user imports as a cabinet impulse response into the form the
// device takes: one channel of outputLength samples at the target rate, peak-normalised, faded
// out over one millisecond before a silent tail, written as a 32-bit float WAV file (see
// FloatWavFile for the exact bytes).
//
// One object serves one import: the constructor reads the input, process() writes the output
// file, then the object is destroyed. Everything runs synchronously on the caller's thread (the
// SDK worker); nothing here starts a thread or takes a lock. The input's size, duration and rate
// are capped (constants below), which bounds the memory and the time one import takes.
//
// Success and failure show only as the output file: after process() a file exists at the output
// path if and only if the input was usable and the complete file was written. An input that
// cannot be read, is not WAV or AIFF, holds no sample or a non-finite one, or exceeds a limit is
// refused at construction ("UserIRPreProcessor Error Loading Input File"); a result with no
// sample above the tail threshold (silence, channels that cancel, a lone impulse that the tail
// rule removes) is not written. The output file is created exclusively, so the path must name
// nothing yet, ideally inside a private directory (see UserIRScratchFiles).
class UserIRPreProcessor {
public:
    // Input limits. Only the first outputLength samples at the target rate are kept (93 ms for
    // the device's 4096 samples at 44,100 Hz); the limits are far above any impulse response.
    static constexpr std::uintmax_t kMaxInputFileBytes = 4u * 1024u * 1024u;
    static constexpr double kMaxInputSeconds = 10.0;
    static constexpr std::uint32_t kMinInputSampleRate = 8000;
    static constexpr std::uint32_t kMaxInputSampleRate = 384000;

    // Samples whose magnitude is at or below this count as silence at the end of the response.
    static constexpr double kTailThreshold = 1e-5;

    // targetSampleRate and outputLength are positive; outputLength is truncated to a count.
    UserIRPreProcessor(std::string inputFilePath, std::string outputFilePath, float targetSampleRate,
                       float outputLength, float normalizeLevel);

    UserIRPreProcessor(const UserIRPreProcessor&) = delete;
    UserIRPreProcessor& operator=(const UserIRPreProcessor&) = delete;

    // Runs once per object. Does nothing when the input was refused.
    void process();

private:
    void mixDownChannels();
    void resample();
    void normalize();
    void trimTail();
    void writeFile();

    // Each member is computed from the ones before it: keep this order.
    std::string inputFilePath;
    vlx::AudioFile inputFile;
    float inputSampleRate;
    std::int32_t numSamplesPerChannel;
    std::int32_t numChannels;
    double channelScale;
    std::vector<double> outputBuffer;
    std::string outputFilePath;
    FloatWavFile outputFile;
    float targetSampleRate;
    std::int32_t fadeLength;
    float normalizeLevel;
    OneShotResampler resampler;
    bool isLoaded;
};
