#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "TempDir.h"
#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTargetRate = 44100.0f;
constexpr float kOutputLength = 4096.0f;
constexpr float kNormalizeLevel = 0.9772372f;

// A cabinet-like response: a decaying 700 Hz ring plus a quieter 3 kHz one, 0.2 s long, so it is
// still well above the tail threshold at the end of the 4096 kept samples. It rises smoothly over
// its first 3 ms, which keeps it band-limited even at 8 kHz: every rate then samples the
// same signal, and the imports of all rates can be compared sample by sample.
std::vector<double> cabinetResponse(int rate, double seconds = 0.2) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<double> samples(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double rise = t < 0.003 ? std::pow(std::sin(kPi / 2 * t / 0.003), 2) : 1.0;
        samples[n] = 0.8 * rise * std::exp(-t / 0.02) *
                     (std::sin(2 * kPi * 700 * t) + 0.3 * std::sin(2 * kPi * 3000 * t));
    }
    return samples;
}

// Runs one import the way the user-IR handler does.
void runImport(const std::string& input, const std::string& output) {
    UserIRPreProcessor preProcessor(input, output, kTargetRate, kOutputLength, kNormalizeLevel);
    preProcessor.process();
}

// The header of every device IR file: 44,100 Hz, one channel, 4096 float samples.
const std::array<std::uint8_t, 46> kDeviceHeader = {
    'R', 'I', 'F', 'F', 0x26, 0x40, 0x00, 0x00, // 16,430 - 8
    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
    18, 0, 0, 0,                                // format chunk size
    3, 0,                                       // IEEE float
    1, 0,                                       // one channel
    0x44, 0xAC, 0x00, 0x00,                     // 44,100 Hz
    0x10, 0xB1, 0x02, 0x00,                     // 176,400 bytes per second
    4, 0, 32, 0, 0, 0,                          // bytes per frame, bits, extension size
    'd', 'a', 't', 'a', 0x00, 0x40, 0x00, 0x00, // 16,384 data bytes
};

struct FormatCase {
    const char* name;
    int format;
    int channels;
    int rate;
    float tolerance; // against the float mono 44,100 Hz import of the same response
};

// Every readable kind becomes the same device file: header, length, peak, tail, and a waveform
// that matches the reference import within what the bit depth and the resampling allow.
TEST(UserIRPreProcessorTest, EveryInputFormatBecomesTheDeviceFile) {
    TempDir dir;
    writeAudio(dir.file("reference.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {cabinetResponse(44100)});
    runImport(dir.file("reference.wav"), dir.file("reference.out"));
    const std::vector<float> reference = wavFloatSamples(readBytes(dir.file("reference.out")));
    ASSERT_EQ(reference.size(), 4096u);

    const FormatCase cases[] = {
        {"wav16_mono_44100", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 1e-4f},
        {"wav24_stereo_48000", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 2e-5f},
        {"wavfloat_mono_96000", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 96000, 2e-5f},
        {"wav8_mono_22050", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 2e-2f},
        {"wav32_stereo_88200", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 88200, 2e-5f},
        {"wavdouble_mono_192000", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 192000, 2e-5f},
        {"aiff16_stereo_44100", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, 1e-4f},
        {"aiff24_mono_32000", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 32000, 2e-5f},
        // Upsampling from 8 kHz: the 3 kHz ring sits near the input's band edge.
        {"aifffloat_stereo_8000", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 8000, 1e-3f},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.file(std::string(c.name) + ".in");
        const std::string output = dir.file(std::string(c.name) + ".out");
        writeAudio(input, c.format, c.rate, std::vector<std::vector<double>>(c.channels, cabinetResponse(c.rate)));
        runImport(input, output);

        const std::vector<std::uint8_t> bytes = readBytes(output);
        ASSERT_EQ(bytes.size(), 16430u);
        EXPECT_TRUE(std::equal(kDeviceHeader.begin(), kDeviceHeader.end(), bytes.begin()));
        const std::vector<float> samples = wavFloatSamples(bytes);
        ASSERT_EQ(samples.size(), 4096u);

        float peak = 0.0f;
        float worst = 0.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            worst = std::max(worst, std::abs(samples[i] - reference[i]));
        }
        EXPECT_NEAR(peak, kNormalizeLevel, 1e-6f);
        EXPECT_LT(worst, c.tolerance);
        EXPECT_EQ(samples.back(), 0.0f) << "the fade ends at the last sample above the threshold";
        EXPECT_NE(samples[4094], 0.0f);

        // Any WAV reader takes the file as mono float at 44,100 Hz.
        SF_INFO info{};
        SNDFILE* file = sf_open(output.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_EQ(info.frames, 4096);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        sf_close(file);
    }
}

// The exact result at the target rate, computed independently: the first 4096 samples scaled to
// the peak level, a one-millisecond quarter-cosine fade (44 samples) that reaches zero at the
// last sample above 1e-5, and zeros from there on.
std::vector<float> expectedAtTargetRate(const std::vector<double>& input) {
    std::vector<double> y(4096, 0.0);
    std::copy_n(input.begin(), std::min<std::size_t>(input.size(), y.size()), y.begin());
    double peak = 0.0;
    for (double s : y) {
        peak = std::max(peak, std::abs(s));
    }
    const auto gain = static_cast<float>(static_cast<double>(kNormalizeLevel) / peak);
    for (double& s : y) {
        s *= gain;
    }
    int last = 4095;
    while (std::abs(y[static_cast<std::size_t>(last)]) <= 1e-5) {
        --last;
    }
    const int fade = std::min(44, last);
    for (int x = 0; x < fade; ++x) {
        const float g = std::cos(3.1415927f * static_cast<float>(x) / (2.0f * static_cast<float>(fade)));
        y[static_cast<std::size_t>(last - fade + x)] *= g;
    }
    std::fill(y.begin() + last, y.end(), 0.0);
    return std::vector<float>(y.begin(), y.end());
}

TEST(UserIRPreProcessorTest, AtTheTargetRateKeepsTheSamplesScaledFadedAndTrimmed) {
    std::vector<double> shortDecay(1000);
    for (std::size_t n = 0; n < shortDecay.size(); ++n) {
        shortDecay[n] = (n % 2 ? -0.6 : 0.6) * std::exp(-static_cast<double>(n) / 250.0);
    }
    std::vector<double> veryShort(31);
    for (std::size_t n = 0; n < veryShort.size(); ++n) {
        veryShort[n] = 0.25 - 0.005 * static_cast<double>(n);
    }
    std::vector<double> paddedShort = shortDecay;
    paddedShort.resize(6000, 0.0);
    struct Case {
        const char* name;
        std::vector<double> input;
    };
    const Case cases[] = {
        {"longer than the output: fade over samples 4051 to 4094", cabinetResponse(44100)},
        {"short response: fade before its last sample", shortDecay},
        {"short response followed by silence in the file", paddedShort},
        {"last sample above the threshold at index 30: fade over all before it", veryShort},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAudio(dir.file("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {c.input});
        std::filesystem::remove(dir.file("out.wav"));
        runImport(dir.file("in.wav"), dir.file("out.wav"));
        std::vector<double> stored; // the file holds floats
        for (double s : c.input) {
            stored.push_back(static_cast<float>(s));
        }
        EXPECT_EQ(wavFloatSamples(readBytes(dir.file("out.wav"))), expectedAtTargetRate(stored));
    }
}

TEST(UserIRPreProcessorTest, StereoWithIdenticalChannelsGivesTheMonoFile) {
    TempDir dir;
    const auto response = cabinetResponse(48000);
    writeAudio(dir.file("mono.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, {response});
    writeAudio(dir.file("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, {response, response});
    runImport(dir.file("mono.wav"), dir.file("mono.out"));
    runImport(dir.file("stereo.wav"), dir.file("stereo.out"));
    const auto mono = readBytes(dir.file("mono.out"));
    EXPECT_EQ(mono.size(), 16430u);
    EXPECT_EQ(readBytes(dir.file("stereo.out")), mono);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every refused or unusable input leaves no output file behind, and the pre-processor itself
// leaves nothing else in the directory either.
TEST(UserIRPreProcessorTest, UnusableInputsGiveNoOutputFile) {
    using Writer = std::function<void(const std::string&)>;
    const auto audio = [](int format, int rate, std::vector<std::vector<double>> channels) -> Writer {
        return [=](const std::string& path) { writeAudio(path, format, rate, channels); };
    };
    std::vector<double> withNaN = cabinetResponse(44100);
    withNaN[100] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withInfinity = cabinetResponse(44100);
    withInfinity[100] = std::numeric_limits<double>::infinity();
    std::vector<double> unitImpulse(4096, 0.0);
    unitImpulse[0] = 1.0;
    const auto response = cabinetResponse(44100);
    std::vector<double> inverted = response;
    for (double& s : inverted) {
        s = -s;
    }
    // A response whose peak is denormal as a float: its normalising gain would not fit a float.
    std::vector<double> denormalPeak = cabinetResponse(48000);
    const double responsePeak = std::abs(*std::max_element(
        denormalPeak.begin(), denormalPeak.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    for (double& s : denormalPeak) {
        s *= 1e-39 / responsePeak;
    }
    // Within the duration limit but over the size limit: 3 s of 384 kHz stereo floats (9.2 MB).
    const std::vector<double> threeSeconds(3 * 384000, 0.1);
    const std::vector<double> tooLong(static_cast<std::size_t>(8000 * (UserIRPreProcessor::kMaxInputSeconds + 1)), 0.1);

    struct Case {
        const char* name;
        Writer write;
    };
    const Case cases[] = {
        {"missing file", [](const std::string&) {}},
        {"empty file", [](const std::string& path) { writeBytes(path, ""); }},
        {"not audio", [](const std::string& path) { writeBytes(path, "This is a text file, not a WAV file.\n"); }},
        {"truncated WAV",
         [&](const std::string& path) {
             writeAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, {response});
             std::filesystem::resize_file(path, 2000);
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"oversized", audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 384000, {threeSeconds, threeSeconds})},
        {"too long", audio(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, {tooLong})},
        {"rate too low", audio(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000, {cabinetResponse(4000)})},
        {"rate too high", audio(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 768000, {cabinetResponse(768000, 0.05)})},
        {"NaN sample", audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {withNaN})},
        {"infinite sample", audio(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 44100, {withInfinity})},
        {"silence", audio(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, {std::vector<double>(4800, 0.0)})},
        {"peak in the float denormal range", audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, {denormalPeak})},
        {"channels that cancel", audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {response, inverted})},
        {"unit impulse, removed whole by the tail rule", audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {unitImpulse})},
        {"response only after the kept 93 ms",
         audio(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, {[&] {
                   std::vector<double> late(8000, 0.0);
                   std::copy_n(response.begin(), 3000, late.begin() + 5000);
                   return late;
               }()})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.write(dir.file("input.tmp"));
        const auto before = directoryEntries(dir.file(""));
        runImport(dir.file("input.tmp"), dir.file("output.tmp"));
        EXPECT_FALSE(std::filesystem::exists(dir.file("output.tmp")));
        EXPECT_EQ(directoryEntries(dir.file("")), before);
    }
}

TEST(UserIRPreProcessorTest, NeverReplacesAnExistingFileAndLeavesNothingWhenTheWriteFails) {
    TempDir dir;
    writeAudio(dir.file("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {cabinetResponse(44100)});

    writeBytes(dir.file("taken.out"), "somebody else's file");
    runImport(dir.file("in.wav"), dir.file("taken.out"));
    const auto kept = readBytes(dir.file("taken.out"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "somebody else's file");

    std::filesystem::create_symlink(dir.file("target"), dir.file("link.out"));
    runImport(dir.file("in.wav"), dir.file("link.out"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("target")));

    runImport(dir.file("in.wav"), dir.file("missing-directory/out.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-directory")));
}

} // namespace
