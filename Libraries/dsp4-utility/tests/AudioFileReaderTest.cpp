/*
 * Checks the audio file loader and the mono reader against files that libsndfile writes into a
 * temporary directory. The samples come from one known ramp, so each test can compute again what
 * it expects to read back. The AudioFile tests cover the accepted encodings and the refusal of
 * damaged or foreign files. The AudioFileReader tests cover the limits on channel count and rate,
 * the state after a refused load, and the cases in which the caller's buffer must stay as it was.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "dsp4-utility/Platform/Linux/AudioFile.h"
#include "dsp4-utility/Platform/Linux/AudioFileReader.h"

namespace {

// A short ramp that every bit depth represents closely.
std::vector<double> ramp(int frames) {
    std::vector<double> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Climbs from -0.5 in steps of 1/frames and stays below 0.5: with 300 frames the last
        // value is -0.5 + 299/300, about 0.497. The cast comes before the division, which would
        // otherwise be an integer one and give 0 for each i.
        samples[static_cast<std::size_t>(i)] = -0.5 + static_cast<double>(i) / frames;
    }
    return samples;
}

// Writes interleaved channels of the same ramp, the second channel negated.
std::string writeAudio(const TempDir& dir, const std::string& name, int format, int channels, int rate, int frames) {
    const std::string path = dir.file(name);
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // ADD_FAILURE records the failure and lets the helper go on to return a path; the fatal
        // ASSERT macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "cannot write " << name << ": " << sf_strerror(nullptr);
        return path;
    }
    const auto mono = ramp(frames);
    std::vector<double> interleaved;
    for (double s : mono) {
        interleaved.push_back(s);
        // Serves one or two channels. A higher count would leave fewer than frames * channels
        // values in the buffer, and the write below would read past its end.
        if (channels == 2) {
            interleaved.push_back(-s);
        }
    }
    // The count is in frames, not values: 300 stereo frames take 600 values from the buffer.
    sf_writef_double(file, interleaved.data(), frames);
    // Closing completes the header and the data on disk, so it must come before a test opens the
    // returned path.
    sf_close(file);
    return path;
}

// One encoding to write and read back, with the bit depth the loader must report and the largest
// error allowed in a sample.
struct FormatCase {
    const char* name;
    int format;
    int bitDepth;
    double tolerance;
};

// Each integer tolerance is wider than one quantisation step of its depth: the step is 1/128 at 8
// bits against 1/64 allowed, and 1/32768, about 3.1e-5, at 16 bits against 1e-4.
const FormatCase kFormats[] = {
    {"wav8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8, 1.0 / 64}, {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16, 1e-4},
    {"wav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24, 1e-6},   {"wav32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32, 1e-8},
    {"wavfloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32, 1e-7}, {"aiff8", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8, 1.0 / 64},
    {"aiff16", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16, 1e-4}, {"aiff24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24, 1e-6},
    {"aiff32", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 32, 1e-8}, {"aifffloat", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 32, 1e-7},
};

TEST(AudioFile, ReadsEveryFormatIntoPerChannelDoubles) {
    TempDir dir;
    constexpr int kFrames = 300;
    const auto expected = ramp(kFrames);
    for (const auto& f : kFormats) {
        for (int channels : {1, 2}) {
            const std::string name = std::string(f.name) + "-" + std::to_string(channels);
            const auto path = writeAudio(dir, name, f.format, channels, 48000, kFrames);
            vlx::AudioFile file;
            ASSERT_TRUE(file.load(path)) << name;
            EXPECT_EQ(file.getNumChannels(), static_cast<std::size_t>(channels)) << name;
            EXPECT_EQ(file.getNumSamplesPerChannel(), static_cast<std::size_t>(kFrames)) << name;
            EXPECT_EQ(file.getSampleRate(), 48000u) << name;
            EXPECT_EQ(file.getBitDepth(), f.bitDepth) << name;
            // The stride checks nine samples spread over the file, 0, 37 and so on up to 296. None
            // of them is zero in the ramp, so the sign check on the right channel below means
            // something at each one.
            for (int i = 0; i < kFrames; i += 37) {
                EXPECT_NEAR(file.samples[0][static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)],
                            f.tolerance)
                    << name << " sample " << i;
                if (channels == 2) {
                    EXPECT_NEAR(file.samples[1][static_cast<std::size_t>(i)], -expected[static_cast<std::size_t>(i)],
                                f.tolerance)
                        << name << " right sample " << i;
                }
            }
        }
    }
}

TEST(AudioFile, RefusesWhatIsNotAWholeWavOrAiff) {
    TempDir dir;
    const auto wav = writeAudio(dir, "good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 4000);
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::string path;
    };
    // Twenty bytes end before a WAV header is complete, while half of the file keeps the header
    // and loses about half of the 8000 sample bytes it announces. The flac case is a well-formed
    // audio file, refused for its container alone.
    const Case cases[] = {
        {"missing", dir.file("missing.wav")},
        {"empty", dir.write("empty.wav", "")},
        {"header only", dir.write("header.wav", bytes.substr(0, 20))},
        {"truncated samples", dir.write("truncated.wav", bytes.substr(0, bytes.size() / 2))},
        {"text", dir.write("text.wav", "this is not audio at all, just some words in a file")},
        {"flac", writeAudio(dir, "x.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, 100)},
    };
    for (const auto& c : cases) {
        vlx::AudioFile file;
        EXPECT_FALSE(file.load(c.path)) << c.name;
        EXPECT_EQ(file.getNumChannels(), 1u) << c.name << ": a failed load leaves a fresh object";
        EXPECT_EQ(file.getNumSamplesPerChannel(), 0u) << c.name;
    }
}

TEST(AudioFileReader, AcceptsOnlyMonoFilesAtTheSystemRate) {
    TempDir dir;
    const auto mono = writeAudio(dir, "mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 44100, 512);
    const auto stereo = writeAudio(dir, "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, 512);
    // Each refused file breaks one rule only: this one is mono at the wrong rate, the stereo one
    // has the right rate.
    const auto otherRate = writeAudio(dir, "48k.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 48000, 512);

    AudioFileReader reader(44100.9f); // the rate is truncated
    ASSERT_TRUE(reader.loadFile(mono));
    EXPECT_EQ(reader.getNumChannels(), 1);
    EXPECT_EQ(reader.getNumSamplesPerChannel(), 512);
    EXPECT_EQ(reader.getSampleRate(), 44100.0f);

    // 9.0 lies outside the ramp's range, so a sample the reader leaves unwritten fails the
    // comparison below.
    std::vector<float> floats(512, 9.0f);
    std::vector<double> doubles(512, 9.0);
    reader.readSamples(floats.data(), 512);
    reader.readSamplesDouble(doubles.data(), 512);
    const auto expected = ramp(512);
    for (std::size_t i = 0; i < 512; i += 51) {
        EXPECT_NEAR(doubles[i], expected[i], 1e-6);
        EXPECT_FLOAT_EQ(floats[i], static_cast<float>(doubles[i]));
    }

    // A failed load also discards the file loaded before.
    for (const auto& refused : {stereo, otherRate, dir.file("missing.wav")}) {
        // Loaded again in each round because the refused load before it emptied the reader;
        // without this the zero checks would hold even if nothing had been discarded.
        ASSERT_TRUE(reader.loadFile(mono));
        EXPECT_FALSE(reader.loadFile(refused)) << refused;
        EXPECT_EQ(reader.getNumSamplesPerChannel(), 0) << refused;
        EXPECT_EQ(reader.getNumChannels(), 0) << refused;
        EXPECT_EQ(reader.getSampleRate(), 0.0f) << refused;
    }
}

TEST(AudioFileReader, CopiesNothingWithoutAFileOrForCountZero) {
    TempDir dir;
    AudioFileReader reader(44100.0f);
    std::vector<float> out(8, 3.0f);
    reader.readSamples(out.data(), 8);
    EXPECT_EQ(out, std::vector<float>(8, 3.0f));

    ASSERT_TRUE(reader.loadFile(writeAudio(dir, "m.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 16)));
    // A file is loaded by now, so the zero count is the only reason for the buffer to keep its 3.0
    // values.
    reader.readSamples(out.data(), 0);
    EXPECT_EQ(out, std::vector<float>(8, 3.0f));

    reader.unload();
    EXPECT_EQ(reader.getNumSamplesPerChannel(), 0);
}

} // namespace
