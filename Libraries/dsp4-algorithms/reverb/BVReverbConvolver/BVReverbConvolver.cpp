#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

#include <algorithm>
#include <utility>

#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-utility/Platform/Linux/AudioFileReader.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "BVReverbConvolver";
constexpr std::size_t kFrame = BVReverbConvolverData::kFrame;
constexpr std::size_t kMidPartition = BVReverbConvolverData::kMidPartition;

void addInto(float* out, const float* from, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] += from[i];
    }
}

void zero(std::vector<float>& buffer) {
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}
} // namespace

BVReverbConvolver::BVReverbConvolver(int, float sampleRate, int setting, std::string label, Worker workerKind,
                                     std::string_view irFolder)
    : sampleRate(sampleRate), setting(setting), label(std::move(label)), midWrite(kFrame, 0.0f), midRead(kFrame, 0.0f),
      tailRead(kFrame, 0.0f), frameInput(kFrame, 0.0f), workerInput(kFrame, 0.0f), tailWrite(kFrame, 0.0f) {
    vlx::VelmarLogger::log(kTag, "constructor called");
    loadIrTable(irFolder);
    currentData = irData[0]; // the first row
    if (workerKind == Worker::OwnThread) {
        worker = std::thread([this] {
            while (processBackground()) {
            }
        });
    }
}

void BVReverbConvolver::loadIrTable(std::string_view irFolder) {
    AudioFileReader reader(sampleRate);
    std::vector<float> scratch(BVReverbConvolverData::kMaxSamples);
    std::shared_ptr<BVReverbConvolverData> empty;
    for (std::size_t row = 0; row < kReverbIrCount; ++row) {
        // A file the reader refuses (missing, more than one channel, another rate) holds nothing:
        // the row gets the empty response.
        reader.loadFile(reverbIrPath(ReverbIrTable[row], irFolder));
        const std::int64_t available = std::max<std::int64_t>(reader.getNumSamplesPerChannel(), 0);
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(available, static_cast<std::int64_t>(BVReverbConvolverData::kMaxSamples)));
        if (count > 0) {
            reader.readSamples(scratch.data(), static_cast<int>(count));
        }
        if (count == 0) {
            // Every row without samples shares one empty response (no taps, silence).
            if (!empty) {
                empty = std::make_shared<BVReverbConvolverData>(nullptr, 0);
            }
            irData[row] = empty;
        } else {
            irData[row] = std::make_shared<BVReverbConvolverData>(scratch.data(), count);
        }
        reader.unload();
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
    BVReverbConvolverData& data = *currentData;
    int done = 0;
    while (done < count) {
        // A chunk ends at the next 128-sample boundary of the frame or at the end of the call.
        const int chunk = static_cast<int>(
            std::min(kMidPartition - framePos % kMidPartition, static_cast<std::size_t>(count - done)));
        // The input is kept before out is written, so out may alias in.
        float* frame = frameInput.data() + framePos;
        std::copy(in + done, in + done + chunk, frame);
        float* y = out + done;
        data.fir.process(frame, y, chunk);
        addInto(y, midRead.data() + framePos, chunk);
        addInto(y, tailRead.data() + framePos, chunk);
        framePos += static_cast<std::size_t>(chunk);
        done += chunk;

        if (framePos % kMidPartition == 0) {
            const std::size_t first = framePos - kMidPartition;
            data.middle.calc(frameInput.data() + first, midWrite.data() + first);
        }
        if (framePos == kFrame) {
            std::swap(midWrite, midRead);
            handOverFrame();
            framePos = 0;
        }
    }
    busy.exchange(false);
}

void BVReverbConvolver::handOverFrame() {
    if (tailSteps.load() != handOvers) {
        // The worker still works on the previous frame: its result is due now and missing, so
        // the coming frame plays no tail, and the result is dropped when it arrives (played a
        // frame late it would not line up with the head). This frame's input is not handed over.
        VLX_LOG_WARN("Convolution background thread overruning");
        zero(tailRead);
        tailClearPending = true;
        return;
    }
    if (tailClearPending) {
        zero(tailWrite);
        tailClearPending = false;
    }
    std::swap(tailWrite, tailRead);
    std::copy(frameInput.begin(), frameInput.end(), workerInput.begin());
    ++handOvers;
    signal();
}

bool BVReverbConvolver::processBackground() {
    {
        std::unique_lock<std::mutex> lock(workMutex_);
        workCondition_.wait(lock, [this] { return workFlag_ != 0 || stopping; });
        if (stopping) {
            return false;
        }
        workFlag_ = 0;
    }
    {
        // The tail is computed on the worker's thread, which the audio thread's scope does not reach.
        const DenormalFlushScope flushDenormals;
        std::lock_guard<std::mutex> lock(sectionMutex);
        currentData->tail.calc(workerInput.data(), tailWrite.data());
    }
    tailSteps.fetch_add(1);
    return true;
}

bool BVReverbConvolver::setImpulseResponse(std::string_view name) {
    enabled.exchange(false);
    const std::string text(name);
    vlx::VelmarLogger::log(kTag, "trying to change the impulse response data to %s", text.c_str());
    const ReverbIrRow* row = findReverbIr(name);
    if (row == nullptr) {
        vlx::VelmarLogger::log(kTag, "Invalid IR name %s", text.c_str());
        return false;
    }
    switchTo(static_cast<std::size_t>(row - ReverbIrTable.data()));
    return true;
}

void BVReverbConvolver::switchTo(std::size_t row) {
    // enabled is clear; once busy falls the audio thread stays out until it is set again.
    while (busy.load()) {
    }
    std::shared_ptr<BVReverbConvolverData> previous;
    {
        std::lock_guard<std::mutex> lock(sectionMutex);
        previous = std::exchange(currentData, irData[row]);
        currentRow = row;
        vlx::VelmarLogger::log(kTag, "Resetting currentData");
        currentData->clearState();
        framePos = 0;
        tailClearPending = false;
        for (std::vector<float>* buffer : {&frameInput, &midWrite, &midRead, &tailWrite, &tailRead, &workerInput}) {
            zero(*buffer);
        }
    }
    // A replaced response's FFTs are destroyed here, outside the worker's lock.
    previous.reset();
    enabled.exchange(true);
}

bool BVReverbConvolver::loadImpulseResponse(std::string_view name, const float* samples, std::size_t count) {
    const ReverbIrRow* row = findReverbIr(name);
    if (row == nullptr) {
        vlx::VelmarLogger::log(kTag, "Invalid IR name %s", std::string(name).c_str());
        return false;
    }
    const auto index = static_cast<std::size_t>(row - ReverbIrTable.data());
    irData[index] = std::make_shared<BVReverbConvolverData>(samples, count);
    if (index == currentRow && enabled.load()) {
        enabled.exchange(false);
        switchTo(index);
    }
    return true;
}
