#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

#include <algorithm>
#include <utility>

#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "BVReverbConvolver";

void addInto(float* out, const float* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[i] += from[i];
    }
}

void zero(std::vector<float>& buffer) {
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}
} // namespace

BVReverbConvolver::BVReverbConvolver(int, float sampleRate, int setting, std::string label, Worker workerKind,
                                     std::string_view irFolder)
    : sampleRate(sampleRate), fileReader(this->sampleRate), midWrite(static_cast<std::size_t>(frame), 0.0f),
      midRead(static_cast<std::size_t>(frame), 0.0f), tailWrite(static_cast<std::size_t>(frame), 0.0f),
      tailRead(static_cast<std::size_t>(frame), 0.0f), frameInput(static_cast<std::size_t>(frame), 0.0f),
      workerInput(static_cast<std::size_t>(frame), 0.0f), setting(setting), label(std::move(label)) {
    vlx::VelmarLogger::log(kTag, "constructor called");
    loadIrTable(irFolder);
    currentData = irData.at(ReverbIrTable[0].name);
    // The thread base leaves the worker's thread to its owner: this engine runs its tail on a
    // thread of its own unless its caller steps processBackground itself.
    if (workerKind == Worker::OwnThread) {
        worker = std::thread([this] {
            while (processBackground()) {
            }
        });
    }
}

void BVReverbConvolver::loadIrTable(std::string_view irFolder) {
    std::vector<float> scratch(BVReverbConvolverData::kMaxSamples);
    for (const ReverbIrRow& row : ReverbIrTable) {
        // A file the reader refuses (missing, more than one channel, another rate) holds nothing:
        // the row gets a response without taps.
        fileReader.loadFile(reverbIrPath(row, irFolder));
        const std::int64_t available = std::max<std::int64_t>(fileReader.getNumSamplesPerChannel(), 0);
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(available, static_cast<std::int64_t>(BVReverbConvolverData::kMaxSamples)));
        if (count > 0) {
            fileReader.readSamples(scratch.data(), static_cast<int>(count));
        }
        irData[row.name] = BVReverbConvolverData::make(scratch.data(), count, midPartition, frame);
    }
}

BVReverbConvolver::~BVReverbConvolver() {
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        stopping = true;
    }
    signal();
    if (worker.joinable()) {
        worker.join();
    }
    vlx::VelmarLogger::log(kTag, "destructor called");
}

void BVReverbConvolver::process(const float* in, float* out, int count) {
    // A count at or below 0 has no samples to run: a negative one, taken as a sample count below,
    // would read and write far past both buffers.
    if (count <= 0) {
        return;
    }
    busy.exchange(true);
    if (!enabled.load()) {
        if (out != in) {
            std::copy(in, in + count, out);
        }
        busy.exchange(false);
        return;
    }
    const BVReverbConvolverData& data = *currentData;
    const auto samples = static_cast<std::size_t>(count);
    const auto partition = static_cast<std::uint64_t>(midPartition);
    const auto frameSize = static_cast<std::uint64_t>(frame);
    data.fir->process(in, out, samples);
    std::size_t i = 0;
    while (i < samples) {
        // A chunk ends at the next 128-sample boundary of the frame or at the end of the block.
        const std::size_t chunk = std::min<std::size_t>(partition - framePos % partition, samples - i);
        addInto(out + i, midRead.data() + readPos, chunk);
        addInto(out + i, tailRead.data() + readPos, chunk);
        readPos += chunk;
        std::copy(in + i, in + i + chunk, frameInput.data() + framePos);
        framePos += chunk;
        i += chunk;

        if (framePos % partition == 0) {
            const std::uint64_t first = framePos - partition;
            data.middle->calc(frameInput.data() + first, midWrite.data() + first);
            if (framePos == frameSize) {
                std::swap(midWrite, midRead);
            }
        }
        if (framePos == frameSize) {
            handOverFrame();
            framePos = 0;
            readPos = 0;
        }
    }
    busy.exchange(false);
}

void BVReverbConvolver::handOverFrame() {
    // A late worker is detected by the count of hand-overs it has finished, not by workPending:
    // signal raises that flag after releasing the mutex, so a worker that wakes and finishes in
    // between clears it before it is raised, and it would then read as late for every frame after.
    if (tailSteps.load() != handOvers) {
        // The worker still works on the previous frame and owns tailWrite and workerInput: swapping
        // or refilling them under it would play a half-written tail. Its result is due now and
        // missing, so the coming frame plays no tail, and the result is dropped when it arrives
        // (played a frame late it would not line up with the head). This frame is not handed over.
        VLX_LOG_WARN("Convolution background thread overruning");
        zero(tailRead);
        tailClearPending.exchange(true);
        return;
    }
    if (tailClearPending.exchange(false)) {
        zero(tailWrite);
    }
    std::swap(tailWrite, tailRead);
    std::copy(frameInput.begin(), frameInput.end(), workerInput.begin());
    ++handOvers;
    signal();
}

bool BVReverbConvolver::processBackground() {
    {
        std::unique_lock<std::mutex> lock(workMutex_);
        workCondition_.wait(lock, [this] { return workReady || stopping; });
        if (stopping) {
            return false;
        }
    }
    {
        // The tail is computed on the worker's thread, which the audio thread's scope does not reach.
        const DenormalFlushScope flushDenormals;
        std::lock_guard<std::mutex> lock(sectionMutex);
        currentData->tail->calc(workerInput.data(), tailWrite.data());
    }
    {
        // Under the mutex: the destructor's signal can come while a step runs.
        std::lock_guard<std::mutex> lock(workMutex_);
        workReady = false;
    }
    workPending.exchange(false);
    tailSteps.fetch_add(1);
    return true;
}

bool BVReverbConvolver::setImpulseResponse(std::string_view name) {
    enabled.exchange(false);
    const std::string text(name);
    vlx::VelmarLogger::log(kTag, "trying to change the impulse response data to %s", text.c_str());
    const auto found = irData.find(name);
    if (found == irData.end()) {
        vlx::VelmarLogger::log(kTag, "Invalid IR name %s", text.c_str());
        return false;
    }
    // enabled is clear; once busy falls the audio thread stays out until it is set again.
    while (busy.load()) {
    }
    {
        // The worker computes under this lock: it never sees a response or a buffer half changed.
        std::lock_guard<std::mutex> lock(sectionMutex);
        currentData = found->second;
        vlx::VelmarLogger::log(kTag, "Resetting currentData");
        currentData->fir->clearHistory();
        currentData->middle->reset();
        currentData->tail->reset();
        framePos = 0;
        readPos = 0;
        for (std::vector<float>* buffer : {&frameInput, &midWrite, &midRead, &tailWrite, &tailRead, &workerInput}) {
            zero(*buffer);
        }
    }
    tailClearPending.exchange(true);
    enabled.exchange(true);
    return true;
}
