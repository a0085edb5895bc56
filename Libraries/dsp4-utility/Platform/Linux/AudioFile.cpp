/*
 * Decodes a WAV or AIFF file through libsndfile into one vector of doubles per channel. Loading
 * resets the object, checks the container, its stated length and the encoding, reads all frames in
 * one call, and then splits them by channel. The members take the file's values only after the
 * full read has succeeded, so a refused file leaves the reset state behind.
 */
#include "dsp4-utility/Platform/Linux/AudioFile.h"

#include <sndfile.h>

#include <array>
#include <cstdio>
#include <memory>

namespace vlx {
namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

bool isWavOrAiff(int format) {
    // The format word also carries the sample encoding; the mask leaves only the container type.
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_AIFF;
}

int bitDepthOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        // 0 marks an encoding not listed above, which load() treats as a failure.
        return 0;
    }
}

// libsndfile quietly reads a file cut short as a shorter one. Both containers state their own
// length in bytes 4 to 7 (RIFF little-endian, AIFF's FORM big-endian): a file holding less than
// that is truncated.
bool containerIsComplete(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::array<unsigned char, 8> header{};
    if (std::fread(header.data(), 1, header.size(), file.get()) != header.size() ||
        std::fseek(file.get(), 0, SEEK_END) != 0) {
        return false;
    }
    const long fileSize = std::ftell(file.get());
    std::uint64_t declared = 0;
    if (std::equal(header.begin(), header.begin() + 4, "RIFF")) {
        // The top byte is widened before its shift, because a value of 0x80 or more shifted by 24
        // does not fit a signed 32-bit int.
        declared = header[4] | (header[5] << 8) | (header[6] << 16) | (std::uint64_t{header[7]} << 24);
    } else if (std::equal(header.begin(), header.begin() + 4, "FORM")) {
        declared = (std::uint64_t{header[4]} << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
    } else {
        return false;
    }
    // The stated length leaves out the 8 bytes of tag and length field: a declared 2084 needs a
    // file of at least 2092 bytes. Extra bytes at the end are accepted.
    return fileSize >= 0 && declared + 8 <= static_cast<std::uint64_t>(fileSize);
}

} // namespace

AudioFile::AudioFile() {
    clear();
}

void AudioFile::clear() {
    // One empty channel, not none, so the channel count reads 1 even after a failed load.
    samples.assign(1, {});
    sampleRate = 44100;
    bitDepth = 16;
}

bool AudioFile::load(const std::string& path) {
    clear();
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || !isWavOrAiff(info.format) || info.channels <= 0 || info.samplerate <= 0 ||
        !containerIsComplete(path)) {
        return false;
    }
    const int depth = bitDepthOf(info.format);
    if (depth == 0) {
        return false;
    }
    // Integers are scaled to [-1, 1] by the library; floats are passed through unchanged.
    sf_command(file.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);

    const auto channels = static_cast<std::size_t>(info.channels);
    const auto frames = static_cast<std::size_t>(info.frames);
    std::vector<double> interleaved(frames * channels);
    const sf_count_t read = sf_readf_double(file.get(), interleaved.data(), info.frames);
    if (read != info.frames) {
        // The header promises more frames than the file holds: a truncated file.
        return false;
    }

    samples.assign(channels, std::vector<double>(frames));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            // Frames arrive interleaved: with 2 channels, frame 3 of channel 1 is at index 3 * 2 +
            // 1 = 7.
            samples[channel][frame] = interleaved[frame * channels + channel];
        }
    }
    sampleRate = static_cast<std::uint32_t>(info.samplerate);
    bitDepth = depth;
    return true;
}

} // namespace vlx
