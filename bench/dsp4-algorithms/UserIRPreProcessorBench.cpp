// One user-IR import (read, mix down, resample, normalise, trim, write) for a typical file and for
// the largest inputs the limits let through. The import runs on the SDK worker thread, which
// also sends the device's heartbeat every 250 ms: an import should stay well below that.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"

namespace {

std::string writeInput(const std::string& directory, int format, int rate, int channels, double seconds) {
    const std::string path = directory + "/input.tmp";
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<double> interleaved(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        interleaved[i] = 0.5 * std::exp(-static_cast<double>(i) / (0.05 * rate * channels)) *
                         std::sin(static_cast<double>(i) * 0.01);
    }
    sf_writef_double(file, interleaved.data(), frames);
    sf_close(file);
    return path;
}

void runImports(benchmark::State& state, int format, int rate, int channels, double seconds) {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnock-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string input = writeInput(pattern, format, rate, channels, seconds);
    const std::string output = pattern + "/output.tmp";
    state.counters["inputMiB"] = static_cast<double>(std::filesystem::file_size(input)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        std::filesystem::remove(output);
        UserIRPreProcessor preProcessor(input, output, 44100.0f, 4096.0f, 0.9772372f);
        preProcessor.process();
    }
    if (!std::filesystem::exists(output)) {
        state.SkipWithError("the import wrote no file");
    }
    std::filesystem::remove_all(pattern);
}

void BM_ImportTypical48kStereo(benchmark::State& state) {
    runImports(state, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 0.5);
}
// Just under the 4 MiB size limit.
void BM_ImportLargest384kMono(benchmark::State& state) {
    runImports(state, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 384000, 1, 5.4);
}
// Just under the size limit with the most samples per byte, and at the 10 s duration limit.
void BM_ImportLargestEightChannels8Bit(benchmark::State& state) {
    runImports(state, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 52000, 8, 10.0);
}
void BM_ImportUpsample8k(benchmark::State& state) {
    runImports(state, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 10.0);
}

} // namespace

BENCHMARK(BM_ImportTypical48kStereo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargest384kMono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargestEightChannels8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportUpsample8k)->Unit(benchmark::kMillisecond);
